/*
 * Works out an appointment's proposed price, tax figure and duration, along with the date
 * arithmetic, the text for extras and the list of photos to delete. Amounts and times arrive as
 * text, and one that can't be read makes the whole result empty instead of counting as zero. Price
 * and duration both start from chosen(), which finds the service and the breed's supplement. Date
 * functions work on wall-clock time labelled UTC.
 */
#include "editors/casehorairecalculs.h"

#include <cmath>

#include "foundation/core/lookups.h"
#include "foundation/io/files.h"
#include "foundation/text/utils.h"

namespace
{

// Only the breed value that was asked for is filled; the other stays 0.
struct Chosen {
    SoinsInfo soins;
    double racePrice = 0;
    double raceHours = 0;
};

// The service at the chosen code's position, and the breed's extras (the
// first breed when the name is unknown; none without breeds).
std::optional<Chosen> chosen(const PropositionInputs &in, bool price)
{
    // The code list and the service list are matched by position, so the index is also checked
    // against the length of the second.
    const int at = findInArrayString(in.listCodeSoins, in.codeSoins);
    if (at < 0 || at >= in.soins.size())
        return std::nullopt;
    Chosen c;
    c.soins = in.soins.at(at);
    if (const auto race = findInAnimalInfoList(in.races, getIdRaceInList(in.races, in.race))) {
        // Just the field in question is read, so a breed with an unreadable duration can still be
        // priced.
        const auto value = strToDouble(price ? race->tarifExtra() : race->tempsExtra());
        if (!value)
            return std::nullopt;
        (price ? c.racePrice : c.raceHours) = *value;
    }
    return c;
}

} // namespace

std::optional<QString> calculPrix(const PropositionInputs &in)
{
    const auto c = chosen(in, true);
    if (!c)
        return std::nullopt;
    const auto service = strToDouble(c->soins.tarifExtra());
    if (!service)
        return std::nullopt;
    double base = *service;
    // With "0" the service adds to the animal and breed prices; with any other value it replaces
    // them. Animal 10, breed 5, service 40 and extras 7.5 give 62.5 in the first case and 47.5 in
    // the second.
    if (c->soins.tarifAbsolu() == QLatin1String("0")) {
        const auto animal = strToDouble(in.tarifExtraAnimal);
        if (!animal)
            return std::nullopt;
        base = (*animal + c->racePrice) + *service;
    }
    double extras = 0;
    for (const SoinsExtraInfo &extra : in.extras) {
        const auto amount = strToDouble(extra.montantSoinsExtra());
        if (!amount)
            return std::nullopt;
        extras += *amount;
    }
    // 17 digits keep the double intact; the default of 6 would turn 12345.67 into 12345.7 before
    // formatting.
    return getMoneyFormat(QString::number(base + extras, 'g', 17));
}

std::optional<QString> calculTaxes(const QString &prix, const QString &tauxTPS, const QString &tauxTVQ)
{
    const Result<TaxLines> lines = taxLines(prix, tauxTPS, tauxTVQ);
    if (!lines)
        return std::nullopt;
    // Returns the figure the price doesn't already show: the amount before taxes when they are
    // included, the total when they are not.
    return centsText(lines->taxesIncluded ? lines->beforeTaxes : lines->total);
}

std::optional<QString> calculDuree(const PropositionInputs &in)
{
    const auto c = chosen(in, false);
    if (!c)
        return std::nullopt;
    const auto service = strToDouble(c->soins.soinsTempsExtra());
    if (!service)
        return std::nullopt;
    double hours = *service;
    if (c->soins.tempsAbsolu() == QLatin1String("0")) {
        const auto animal = strToDouble(in.tempsExtraAnimal);
        if (!animal)
            return std::nullopt;
        // The animal's time is in minutes, the breed's and the service's in hours. Animal 30,
        // breed 0.25 and service 1 make 1.75 hours; with 10 minutes of extras the result is 115.
        hours = ((*animal / 60) + c->raceHours) + *service;
    }
    double extras = 0;
    for (const SoinsExtraInfo &extra : in.extras) {
        const auto minutes = strToDouble(extra.dureeSoinsExtra());
        if (!minutes)
            return std::nullopt;
        extras += *minutes;
    }
    // Rounded rather than cut, so a product landing just under a whole minute doesn't lose it.
    return QString::number(qint64(std::round(hours * 60 + extras)));
}

QString soinsExtraPlaceholderTag()
{
    return QStringLiteral("éditer");
}

QString soinsExtraInfoString(const QList<SoinsExtraInfo> &extras, const QStringList &tags)
{
    QString out;
    for (int i = 0; i < extras.size(); ++i) {
        // Tags match extras by position. An extra beyond the end of the tags is kept.
        if (i < tags.size() && tags.at(i) == soinsExtraPlaceholderTag())
            continue;
        const SoinsExtraInfo &e = extras.at(i);
        out += QStringList{e.codeSoinsExtra(), e.descSoinsExtra(), e.montantSoinsExtra(), e.dureeSoinsExtra()}.join(
                   QLatin1Char(';')) +
               QLatin1Char('~');
    }
    return out;
}

QDateTime dateDebutFromText(const QString &text)
{
    static const QString model = QStringLiteral("2000-01-01 12:00");
    // The model supplies whatever the text lacks: "2024-03-05" becomes "2024-03-05 12:00", and
    // anything past the minutes is cut off.
    const QString full = (text + model.mid(text.size())).left(16);
    QDateTime at = QDateTime::fromString(full, QStringLiteral("yyyy-MM-dd HH:mm"));
    at.setTimeSpec(Qt::UTC); // wall clock: no daylight-saving gap or overlap
    return at;
}

static QDateTime wall(const QDateTime &at)
{
    return QDateTime(at.date(), at.time(), Qt::UTC);
}

qint64 minutesBetween(const QDateTime &start, const QDateTime &end)
{
    // Between 01:30 and 03:30 this gives 120 even on a day when the clocks change. Part minutes
    // are dropped, and an end before the start gives a negative number.
    return wall(start).secsTo(wall(end)) / 60;
}

QDateTime addMinutesWall(const QDateTime &start, qint64 minutes)
{
    return wall(start).addSecs(minutes * 60);
}

QString startHoursText(const QDateTime &start)
{
    // Dividing by 60.0 keeps the fraction: 14:30 becomes 14.5.
    return doubleToTimeStrFormat(start.time().hour() + start.time().minute() / 60.0);
}

QString endHoursText(const QString &dureeMinutes, const QString &startHours)
{
    const auto duree = strToDouble(dureeMinutes);
    const auto start = strToDouble(startHours);
    if (!duree || !start)
        return QString();
    // The start is in decimal hours: 90 minutes from 9.5 is (90 + 570) / 60 = 11.
    return doubleToTimeStrFormat((*duree + *start * 60) / 60);
}

std::optional<int> dureeOfSlot(const QString &hreDebut, const QString &hreFin)
{
    const auto debut = strHeureToMinute(hreDebut);
    const auto fin = strHeureToMinute(hreFin);
    if (!debut || !fin)
        return std::nullopt;
    return *fin - *debut;
}

QStringList photoObjectsToDelete(const QString &idSalon, const QStringList &storedNames, const QStringList &savedNames)
{
    QStringList objects;
    for (qsizetype i = 0; i < storedNames.size(); ++i) {
        const QString &stored = storedNames.at(i);
        // value() returns an empty string past the end, so a stored photo with no saved name at
        // its position is listed too. Stored a, b, c against saved a, empty, d lists b and c.
        if (stored.isEmpty() || stored == savedNames.value(i))
            continue;
        if (const auto object = photoObjectPath(idSalon, stored))
            objects.append(*object);
    }
    return objects;
}

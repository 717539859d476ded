/*
 * Builds the heading and notes of the information panel from one record. The record's type picks
 * the layout: a note of the day, another slot with a dash in its type, or a full appointment.
 */
#include "interactions/infopaneltext.h"

#include <QLocale>

#include "foundation/text/phone.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"

namespace
{

// An unreadable date or hour gives an empty string, so the heading keeps its " - " with nothing on
// that side.
QString moment(const CaseHoraire &r, const QString &hours, bool withDay)
{
    const Result<QDateTime> at = getDateTimeFromStrings(r.dateJour(), hours);
    if (!at)
        return QString();
    if (!withDay)
        return getTimePart(*at);
    return QLocale(QLocale::French, QLocale::Canada).toString(*at, QStringLiteral("d MMM HH:mm"));
}

// A note of blanks counts as none and gives no label either.
QString notePart(const QString &label, const QString &note)
{
    const QString trimmed = note.trimmed();
    return trimmed.isEmpty() ? QString() : label + QStringLiteral(": ") + trimmed;
}

} // namespace

InfoPanelText infoPanelText(const CaseHoraire &r, bool pension)
{
    // Must come before the dash test, which "-99" would also pass.
    if (r.typeCase() == QLatin1String("-99"))
        return {QStringLiteral("note du jour"), r.noteRDV().trimmed()};
    // A type such as "-3" shows only its hours and its note; the day is left out even for
    // boarding.
    if (r.typeCase().contains(QLatin1Char('-')))
        return {moment(r, r.hreDebut(), false) + QStringLiteral(" - ") + moment(r, r.hreFin(), false),
                r.noteRDV().trimmed()};
    QString heading = moment(r, r.hreDebut(), pension) + QStringLiteral(" - ") + moment(r, r.hreFin(), pension);
    // "C" marks a main number equal to the cell number, "M" any other.
    heading += QLatin1Char('\n') + (r.tel() == r.telCell() ? QStringLiteral("C") : QStringLiteral("M")) +
               phoneFormat(r.tel(), QStringLiteral("-"));
    heading += QLatin1Char('\n') + r.prenomClient() + QLatin1Char(' ') + r.nomClient();
    heading += QLatin1Char('\n') + r.nomAnimal() + QStringLiteral("  ") + r.nomFr();
    heading += QStringLiteral("\n[") + r.codeSoins() + QLatin1Char(']') + r.codeSoinsExtras() + QLatin1Char(' ') +
               getMoneyFormat(r.prixFinal()) + QStringLiteral("$  (") + getMoneyFormat(r.prixAvTx()) +
               QStringLiteral("$)");
    QString notes = notePart(QStringLiteral("NC"), r.noteClient());
    const QString na = notePart(QStringLiteral("NA"), r.noteAnimal());
    if (!na.isEmpty())
        notes += QLatin1Char('\n') + na;
    const QString nr = notePart(QStringLiteral("NR"), r.noteRDV());
    if (!nr.isEmpty())
        notes += QLatin1Char('\n') + nr;
    // Each later note brings its own line break in front. With only an animal note the text is
    // "\nNA: ...", and trimming removes that first break.
    return {heading, notes.trimmed()};
}

/*
 * Reads a backup's JSON into appointment records and derives what a list of them shows: the
 * groomers' names, one groomer's records, and each row's texts. A groomer is identified here by
 * the full name backupToiletteur builds, so the menu and the filter must both use it to agree. No
 * state is kept, and the records are not changed.
 */
#include "reports/localbackuprows.h"

#include <QLocale>

#include "foundation/text/fixedwords.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"

LocalBackupRecords readLocalBackup(const QString &text)
{
    const Result<QList<CaseHoraire>> records = CaseHoraire::listFromJson(text.toUtf8());
    // The flag tells a failed read from a valid backup without appointments, since both give an
    // empty list.
    if (!records)
        return LocalBackupRecords{{}, false};
    return LocalBackupRecords{*records, true};
}

// Two groomers with the same first and last names count as one.
QString backupToiletteur(const CaseHoraire &record)
{
    return record.prenomToiletteur() + QLatin1Char(' ') + record.nomToiletteur();
}

// Names come in order of first appearance, without duplicates; the entry for all groomers is last,
// and is there even without records.
QStringList backupToiletteurNames(const QList<CaseHoraire> &records)
{
    QStringList names;
    for (const CaseHoraire &r : records) {
        const QString name = backupToiletteur(r);
        if (!names.contains(name))
            names.append(name);
    }
    names.append(FixedWords::tous());
    return names;
}

QList<CaseHoraire> backupRecordsFor(const QList<CaseHoraire> &records, const QString &filter)
{
    if (filter == FixedWords::tous())
        return records;
    QList<CaseHoraire> out;
    for (const CaseHoraire &r : records) {
        if (backupToiletteur(r) == filter)
            out.append(r);
    }
    return out;
}

namespace
{

// Hours that are no number show as midnight rather than failing the row.
QString durationText(const CaseHoraire &r)
{
    // From 9.5 to 11 the difference is "1.5", which is formatted as a time and then gets "h" in
    // place of ":". If either hour does not read, the duration counts as "0".
    const Result<double> start = strToDouble(r.hreDebut());
    const Result<double> end = strToDouble(r.hreFin());
    const QString hours =
        start && end ? QString::number(*end - *start, 'g', QLocale::FloatingPointShortest) : QStringLiteral("0");
    return floatToTimeFormat(hours).replace(QLatin1Char(':'), QLatin1Char('h'));
}

} // namespace

QString backupRowTitle(const CaseHoraire &r)
{
    QStringList lines;
    lines.append(QStringLiteral("[") + (r.prenomToiletteur() + QLatin1Char(' ') + r.nomToiletteur().left(1)).toUpper() +
                 QStringLiteral("]  ") + r.dateJour() + QLatin1Char(' ') + floatToTimeFormat(r.hreDebut()) +
                 QStringLiteral(" (") + durationText(r) + QLatin1Char(')'));
    lines.append(r.prenomClient() + QLatin1Char(' ') + r.nomClient() + QStringLiteral(" (") +
                 phoneFormat(backupRowPhone(r), QStringLiteral("-")) + QLatin1Char(')'));
    // The client's and the animal's notes take a line only when present, so the title's height
    // varies from row to row.
    if (!r.noteClient().isEmpty())
        lines.append(QStringLiteral("NC: ") + r.noteClient());
    lines.append(r.descSoins() + QLatin1Char(' ') +
                 (r.descSoinsExtras().isEmpty() ? QString() : QStringLiteral(" + ") + r.descSoinsExtras()));
    QString animal = r.nomAnimal() + QStringLiteral(" - ") + r.nomFr();
    if (!r.noteAnimal().isEmpty())
        animal += QStringLiteral("\nNA: ") + r.noteAnimal();
    lines.append(animal);
    return lines.join(QLatin1Char('\n'));
}

// The cell number comes first, then the home number; the result is empty when the record has
// neither.
QString backupRowPhone(const CaseHoraire &r)
{
    return r.telCell().isEmpty() ? r.telMaison() : r.telCell();
}

// Ends after the comma and a line break, ready for the message to follow.
QString backupGreeting(const CaseHoraire &r)
{
    return QStringLiteral("Bonjour ") + r.prenomClient() + QStringLiteral(",\n");
}

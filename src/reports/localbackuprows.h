#pragma once

// The offline viewer's rows, without widgets: the records of the local
// backup, its groomer filter and the texts of one row.

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/records/casehoraire.h"

struct LocalBackupRecords {
    QList<CaseHoraire> records;
    bool readable = true; // false: the text is no JSON list of slots
};

// The backup's text as the main screen read it from "localBackup.json".
LocalBackupRecords readLocalBackup(const QString &text);

// "prenomToiletteur nomToiletteur".
QString backupToiletteur(const CaseHoraire &record);
// Each groomer once, in the order of their first record, then "Tous".
QStringList backupToiletteurNames(const QList<CaseHoraire> &records);
// The records of one groomer, or all of them for "Tous", in file order.
QList<CaseHoraire> backupRecordsFor(const QList<CaseHoraire> &records, const QString &filter);

// The title's lines: groomer, date, start and duration; client and phone;
// the client's note; the services; the animal, its breed and its note.
QString backupRowTitle(const CaseHoraire &record);
// The cell phone, or the home phone when there is none.
QString backupRowPhone(const CaseHoraire &record);
// "Bonjour <prénom>," and a line break: the SMS and mail greeting.
QString backupGreeting(const CaseHoraire &record);

#pragma once

// The day total: the appointments the web service counts for a period and a
// groomer, as "Revenu-Service.csv" with their totals and the takings by
// payment type, opened once written.

#include <QList>
#include <QString>
#include <functional>

#include "foundation/core/result.h"
#include "foundation/io/revenuecsv.h"
#include "foundation/records/casehoraire.h"

class QWidget;
class Session;
class WebService;

// The whole file text, line ends "\n", accents removed. An empty price or
// tip counts 0; any other amount or rate that does not read is the error.
Result<QString> dayTotalCsv(const QList<CaseHoraire> &records);

inline const QString dayTotalFileName = revenueFileName;

// Asks for the period's appointments under a busy overlay on context, writes
// the file and opens it as text/csv. A failure ends the overlay and toasts.
// done(path) runs at the end, "" when no file was written.
void getStatsMessage(QWidget *context, WebService *webService, Session *session, const QString &dateDebut,
                     const QString &dateFin, const QString &idToiletteur,
                     std::function<void(const QString &path)> done = {});

/*
 * Fetches the appointments of a period, turns them into CSV text, writes the file and opens it.
 * The work runs in one chain after the reply: build the text, find the path, write, open, then
 * report through finish. A failure at any of the first steps toasts its reason and reports an
 * empty path. The overlay lives from the request until finish.
 */
#include "editors/lists/daytotal.h"

#include <QPointer>

#include "foundation/io/files.h"
#include "foundation/io/revenuecsv.h"
#include "foundation/records/casehoraire.h"
#include "foundation/requests/caserequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/accents.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/loadingoverlay.h"

Result<QString> dayTotalCsv(const QList<CaseHoraire> &records)
{
    const Result<QString> text = revenueCsv(records, RevenueCsvStyle{UnreadableAmount::Fails, false});
    if (!text)
        return text.error();
    // Accents go last, so headings and record texts are treated alike.
    return removeAccent(*text);
}

void getStatsMessage(QWidget *context, WebService *webService, Session *session, const QString &dateDebut,
                     const QString &dateFin, const QString &idToiletteur, std::function<void(const QString &)> done)
{
    // With one of these missing no request is sent and done does not run.
    if (!context || !webService || !session)
        return;
    QPointer<LoadingOverlay> overlay = new LoadingOverlay(context);
    overlay->setObjectName(QStringLiteral("dayTotalOverlay"));
    overlay->setBusy(true);
    // The reply may arrive after the widget is gone; the guard is then null and no toast is shown
    // on it.
    QPointer<QWidget> guard(context);
    auto finish = [overlay, done](const QString &path) {
        if (overlay)
            overlay->deleteLater();
        if (done)
            done(path);
    };
    CaseHoraireRequests::stats(
        {*webService, *session}, dateDebut, dateFin, idToiletteur, context,
        [guard, finish](const Result<QList<CaseHoraire>> &records) {
            // A failed request and an amount that does not read end up in the same Result, so one
            // branch handles both.
            Result<QString> text = records ? dayTotalCsv(*records) : Result<QString>(records.error());
            if (!text) {
                if (guard)
                    textToastBottom(guard, text.errorText());
                finish(QString());
                return;
            }
            // A missing data folder is made into an error here, so it is toasted like a failed
            // write.
            const std::optional<QString> path = localDataFile(dayTotalFileName);
            const Result<bool> written =
                path ? writeCsv(*path, *text)
                     : Result<bool>(ServiceError::make(ServiceError::Kind::Format,
                                                       QStringLiteral("Dossier de données introuvable")));
            if (!written) {
                if (guard)
                    textToastBottom(guard, written.errorText());
                finish(QString());
                return;
            }
            openWrittenFile(guard, *path, QStringLiteral("text/csv"));
            finish(*path);
        });
}

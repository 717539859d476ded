/*
 * Runs the CSV exports for the chosen extraction, groomer, dates and typed parameters.
 * extractToFile() picks one of five request methods by the extraction's text, and a started export
 * keeps the editor busy until its answer comes. The answer is turned into CSV text, the busy state
 * is cleared, and writeDataAndOpenFile() writes the file and reports the result as a signal.
 * Request errors go through fail(), which frees the editor before it toasts. start() adds the
 * stored queries to the menu; the fixed extractions work without it.
 */
#include "reports/exporteditor.h"

#include <QPointer>

#include "foundation/io/files.h"
#include "foundation/io/revenuecsv.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/depenseinfo.h"
#include "foundation/requests/caserequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/fixedwords.h"

namespace
{

QString noData()
{
    return QStringLiteral("Aucune donnée à exporter");
}

} // namespace

// seams.webService is dereferenced for the base class, so it must point to a live service before
// the editor is built.
ExportEditor::ExportEditor(const QString &license, const ExportPageArgs &args, const QDate &today,
                           const ExportSeams &seams, QObject *parent)
    : EditorModel(*seams.webService, license, parent), m_seams(seams), m_params0(args.params),
      m_toiletteurs(args.toiletteurs.withTous()), m_extractions(Extraction::fixed()),
      m_extraction(Extraction::revenu()), m_toiletteur(FixedWords::tous()), m_dateDebut(today), m_dateFin(today)
{
    m_fields = exportFieldsFor(m_extraction, m_requetes);
}

// Call it once: the titles are appended to m_extractions, so another run would list the stored
// queries again.
void ExportEditor::start()
{
    m_loadingRequetes = true;
    web().post(QStringLiteral("getRequete.php"), form(), this, [this](const ServiceReply &reply) {
        m_loadingRequetes = false;
        const Result<QList<RequeteInfo>> list = strictLoad<RequeteInfo>(reply);
        if (!list) {
            // The fixed extractions stay usable.
            emit toast(QStringLiteral("Requêtes non chargées: ") + list.errorText());
            emit stateChanged();
            return;
        }
        m_requetes = *list;
        for (const RequeteInfo &q : m_requetes)
            m_extractions.append(q.titreRequete());
        // The user may have chosen an entry while the list was loading, so the fields are worked
        // out again with the queries known.
        m_fields = exportFieldsFor(m_extraction, m_requetes);
        emit stateChanged();
    });
}

// The name's position in the list gives the id, so the third name yields the third id; a name that
// is not found falls back to the id of "Tous".
QString ExportEditor::idToiletteur() const
{
    const qsizetype at = m_toiletteurs.indexOfPrenom(m_toiletteur);
    return at >= 0 ? m_toiletteurs.id(at) : FixedWords::idTous();
}

// The entry is not checked here: a title with no stored query behind it is reported when
// getCustomMessage() looks it up.
void ExportEditor::onSelectExtraction(const QString &entry)
{
    m_extraction = entry;
    m_fields = exportFieldsFor(entry, m_requetes);
    emit stateChanged();
}

void ExportEditor::onSelectToiletteur(const QString &name)
{
    if (m_toiletteurs.indexOfPrenom(name) < 0)
        return;
    m_toiletteur = name;
    emit stateChanged();
}

void ExportEditor::setDateDebut(const QDate &day)
{
    if (!day.isValid())
        return;
    m_dateDebut = day;
    // A start past the end drags the end along: with March 1 to 10, choosing March 15 gives March
    // 15 to 15.
    if (m_dateDebut > m_dateFin)
        m_dateFin = day;
    emit stateChanged();
}

void ExportEditor::setDateFin(const QDate &day)
{
    if (!day.isValid())
        return;
    m_dateFin = day;
    if (m_dateDebut > m_dateFin)
        m_dateDebut = day;
    emit stateChanged();
}

// No stateChanged here, since the text comes from the field that already shows it. An index
// outside 0 to 2 is dropped.
void ExportEditor::setParam(int i, const QString &text)
{
    if (i < 0 || i >= int(m_params.size()))
        return;
    m_params[i] = text;
}

void ExportEditor::setRunning(bool running)
{
    // Only a real change clears the text and signals, so fail() can be called when nothing runs.
    if (isBusy() == running)
        return;
    setBusy(running);
    m_busyText.clear();
    emit stateChanged();
}

void ExportEditor::fail(const QString &message)
{
    setRunning(false);
    emit toast(message);
}

void ExportEditor::extractToFile()
{
    // One export at a time: a second press would mix two files' states.
    if (isBusy())
        return;
    if (m_extraction == Extraction::depenses())
        getDepenseMessage();
    else if (m_extraction == Extraction::revenu())
        getStatsMessage();
    else if (m_extraction == Extraction::clients())
        getClientsMessage();
    else if (m_extraction == Extraction::kilometrage())
        getDistanceMessage();
    else
        getCustomMessage();
}

// On a failed load the export is already ended through fail(), so a caller that gets nullopt just
// returns. An empty list comes back as a value.
template <class R> std::optional<QList<R>> ExportEditor::records(const ServiceReply &reply)
{
    const Result<QList<R>> list = strictLoad<R>(reply);
    if (!list) {
        fail(list.errorText());
        return std::nullopt;
    }
    return *list;
}

// Does not touch the busy state: callers clear it first. Each call emits either writeFailed or
// fileWritten.
void ExportEditor::writeDataAndOpenFile(const QString &title, const QString &text)
{
    const QString name = exportFileName(title);
    const Result<QString> path = writeExportCsv(name, text);
    if (!path) {
        emit writeFailed(QStringLiteral("Le fichier %1 n'a pas pu être écrit: %2").arg(name, path.errorText()));
        return;
    }
    emit fileWritten(*path);
}

void ExportEditor::getStatsMessage()
{
    setRunning(true);
    CaseHoraireRequests::stats(
        {web(), license()}, dateDebutText(), dateFinText(), idToiletteur(), this,
        [this](const Result<QList<CaseHoraire>> &list) {
            if (!list)
                return fail(list.errorText());
            const Result<QString> text = revenueCsv(*list, RevenueCsvStyle{UnreadableAmount::CountsZero, true});
            setRunning(false);
            writeDataAndOpenFile(Extraction::revenu(), text ? *text : QString());
        });
}

void ExportEditor::getClientsMessage()
{
    setRunning(true);
    // Neither the dates nor the groomer are sent: the client list does not depend on them.
    web().post(QStringLiteral("searchClientExtract.php"), form({{QStringLiteral("search"), {}}}), this,
               [this](const ServiceReply &reply) {
                   const std::optional<QList<ClientInfo>> list = records<ClientInfo>(reply);
                   if (!list)
                       return;
                   // No totals to say anything: an empty list is no file.
                   if (list->isEmpty())
                       return fail(noData());
                   const QString text = clientListCsv(*list);
                   setRunning(false);
                   writeDataAndOpenFile(Extraction::clients(), text);
               });
}

void ExportEditor::getDistanceMessage()
{
    // This refusal and the next come before setRunning(true), so they have no busy state to undo.
    if (m_params0.adresseInitiale().trimmed().isEmpty()) {
        emit addressError(QStringLiteral("\nVotre adresse initiale dans les paramètres"));
        return;
    }
    if (!m_seams.mileageExport) {
        emit toast(QStringLiteral("Le calcul du kilométrage n'est pas encore disponible"));
        return;
    }
    setRunning(true);
    MileageJob job{&web(), license(), dateDebutText(), dateFinText(), idToiletteur(), m_params0, this, {}};
    // The callbacks may come after the editor is gone; the pointer is then null and they do
    // nothing.
    QPointer<ExportEditor> guard(this);
    job.progress = [guard](int done, int total) {
        // A progress call after the end would put back a text that setRunning() has cleared, so it
        // is dropped.
        if (!guard || !guard->isBusy())
            return;
        guard->m_busyText = QStringLiteral("Distances: %1 / %2").arg(done).arg(total);
        emit guard->stateChanged();
    };
    m_seams.mileageExport(job, [guard](const MileageOutcome &outcome) {
        if (!guard)
            return;
        // The outcome is read in a fixed order: a text wins, then address errors, then the failure
        // message. With none of the three, the user is told there is no data.
        if (outcome.text) {
            guard->setRunning(false);
            guard->writeDataAndOpenFile(Extraction::kilometrage(), *outcome.text);
        } else if (!outcome.addressErrors.isEmpty()) {
            guard->setRunning(false);
            emit guard->addressError(outcome.addressErrors);
        } else {
            guard->fail(outcome.failure.isEmpty() ? noData() : outcome.failure);
        }
    });
}

QString ExportEditor::imageLink(const QString &name) const
{
    return depenseImageLink(m_seams.storageBaseUrl, m_seams.storageBucket, m_params0.idSalon(), name);
}

void ExportEditor::getDepenseMessage()
{
    setRunning(true);
    web().post(QStringLiteral("getStatsDepense.php"),
               form({{QStringLiteral("dateDebut"), dateDebutText()}, {QStringLiteral("dateFin"), dateFinText()}}), this,
               [this](const ServiceReply &reply) {
                   const std::optional<QList<DepenseInfo>> list = records<DepenseInfo>(reply);
                   if (!list)
                       return;
                   const QString text = depenseCsv(*list, [this](const QString &name) { return imageLink(name); });
                   setRunning(false);
                   writeDataAndOpenFile(Extraction::depenses(), text);
               });
}

void ExportEditor::getCustomMessage()
{
    const std::optional<RequeteInfo> query = storedQueryFor(m_extraction, m_requetes);
    if (!query) {
        emit toast(QStringLiteral("Requête introuvable: ") + m_extraction);
        return;
    }
    // m_params is not cleared when another extraction is chosen, so it can hold texts of fields
    // that are now hidden; the labels passed beside it are those of the current extraction.
    QueryValues values{idToiletteur(), dateDebutText(), dateFinText(), m_params, m_fields.paramLabels};
    const Result<QString> sql = fillStoredQuery(query->requeteSql(), values);
    if (!sql) {
        emit toast(sql.errorText());
        return;
    }
    setRunning(true);
    // stored is a copy of the query, so the file is built and named for the one that was run, even
    // if the user picks another entry meanwhile.
    web().post(QStringLiteral("getStatsCustom.php"), form({{QStringLiteral("custom"), *sql}}), this,
               [this, stored = *query](const ServiceReply &reply) {
                   // The body is taken as plain text, not as a record list, so records() does not
                   // apply and the checks are made here in turn: failure, status, text, then
                   // content.
                   if (reply.failed()) {
                       fail(reply.failure->text);
                       return;
                   }
                   // An error page is no result: it never goes into the file.
                   if (reply.status != 200) {
                       fail(statusError(reply.status).text);
                       return;
                   }
                   const Result<QString> rows = reply.text();
                   if (!rows) {
                       fail(rows.errorText());
                       return;
                   }
                   if (rows->trimmed().isEmpty()) {
                       fail(noData());
                       return;
                   }
                   const QString text = storedQueryCsv(stored, *rows);
                   setRunning(false);
                   writeDataAndOpenFile(stored.titreRequete(), text);
               });
}

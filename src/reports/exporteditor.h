#pragma once

// The exports screen without its widgets: the extraction menu with the
// stored queries, the groomer, date and parameter fields and which of them
// show, and the exports themselves, from the request to the written and
// opened file. The page shows its state and forwards the user's choices;
// tests drive it directly against the stand-in.

#include <QDate>
#include <QStringList>
#include <array>

#include "foundation/records/paramappinfo.h"
#include "foundation/records/requeteinfo.h"
#include "foundation/records/toiletteurs.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"
#include "reports/exportseams.h"
#include "reports/exporttexts.h"

class ServiceReply;

class ExportEditor : public EditorModel
{
    Q_OBJECT
public:
    // Opened with the main screen's arguments; the dates start on today.
    ExportEditor(const QString &license, const ExportPageArgs &args, const QDate &today, const ExportSeams &seams,
                 QObject *parent = nullptr);

    // Asks the web service for the stored queries.
    void start();

    const QStringList &extractions() const { return m_extractions; }
    const QList<RequeteInfo> &requetes() const { return m_requetes; }
    bool isLoadingRequetes() const { return m_loadingRequetes; }
    // The groomers offered, "Tous" last.
    const Toiletteurs &toiletteurs() const { return m_toiletteurs; }

    const QString &extraction() const { return m_extraction; }
    const QString &toiletteur() const { return m_toiletteur; }
    // The id at the groomer name's position ("1001" for "Tous").
    QString idToiletteur() const;
    const QDate &dateDebut() const { return m_dateDebut; }
    const QDate &dateFin() const { return m_dateFin; }
    QString dateDebutText() const { return m_dateDebut.toString(Qt::ISODate); }
    QString dateFinText() const { return m_dateFin.toString(Qt::ISODate); }
    const QString &param(int i) const { return m_params.at(i); }
    const ExportFields &fields() const { return m_fields; }
    // isBusy(): an export runs. What the busy state says beside its spinner ("" nothing): the mileage
    // export's legs done of all legs.
    const QString &busyText() const { return m_busyText; }

    void onSelectExtraction(const QString &entry);
    void onSelectToiletteur(const QString &name);
    // A chosen day; the other date follows so the start is never after the end.
    void setDateDebut(const QDate &day);
    void setDateFin(const QDate &day);
    void setParam(int i, const QString &text);

    // The export button: runs the chosen extraction; ignored while one runs.
    void extractToFile();

signals:
    // The address dialog ("Adresse invalide pour:") with this body.
    void addressError(const QString &text);
    // A file that could not be written.
    void writeFailed(const QString &text);
    // Written and handed to its application.
    void fileWritten(const QString &path);

private:
    // An export starts or ends: the progress text goes.
    void setRunning(bool running);
    // Ends a running export: the busy state goes, the message is toasted.
    void fail(const QString &message);
    // Checks what a list export got; the message when it cannot go on. An
    // empty list is the exporter's to judge: files with totals still say 0.
    template <class R> std::optional<QList<R>> records(const ServiceReply &reply);
    void writeDataAndOpenFile(const QString &title, const QString &text);
    void getStatsMessage();
    void getClientsMessage();
    void getDistanceMessage();
    void getDepenseMessage();
    void getCustomMessage();
    QString imageLink(const QString &name) const;

    ExportSeams m_seams;
    ParamAppInfo m_params0;
    Toiletteurs m_toiletteurs;
    QStringList m_extractions;
    QList<RequeteInfo> m_requetes;
    bool m_loadingRequetes = false;
    QString m_extraction;
    QString m_toiletteur;
    QDate m_dateDebut;
    QDate m_dateFin;
    std::array<QString, 3> m_params;
    ExportFields m_fields;
    QString m_busyText;
};

#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

#include "devservice/lib/demostore.h"
#include "devservice/lib/httpserver.h"

// One request as the log keeps it: the script (or route) and its fields in order.
struct LoggedRequest {
    QString script;
    QList<QPair<QString, QString>> fields;
    QByteArray method;
    QByteArray contentType;
    QByteArray body; // as it arrived

    QString value(const QString &name) const;
    QStringList names() const;
};

// A scripted failure for one script: any mix of a status, a delay, other
// body bytes, another content type, or a dropped connection. The script runs
// in every case: a drop loses only its reply.
struct Fault {
    std::optional<int> status;
    int delayMs = 0;
    std::optional<QByteArray> body;
    std::optional<QByteArray> contentType;
    bool drop = false; // the request is read, then the connection closes without a reply
    // The reply goes out as kept alive and the connection closes right after,
    // so the client's next request on it is lost on the way.
    bool closeAfterReply = false;
};

// The stand-in web service: every script the program posts, on its own store,
// plus the maps and storage routes. The account key is checked on every
// request that carries one.
class DevService : public QObject
{
    Q_OBJECT
public:
    struct ScriptRequest {
        QString script;
        QList<QPair<QString, QString>> fields;
        QString value(const QString &name) const;
    };
    using ScriptHandler = std::function<HttpResponse(const ScriptRequest &)>;
    using RouteHandler = std::function<HttpResponse(const HttpRequest &)>;

    // dataDir empty: demo data in memory only; else loaded from and saved to it.
    explicit DevService(const QString &dataDir = QString(), QObject *parent = nullptr);
    ~DevService() override;

    bool listen(quint16 port = 0);
    quint16 port() const;
    QString errorString() const;
    // http://127.0.0.1:PORT/ : what installation.ini's webservice/baseUrl points at.
    QUrl baseUrl() const;

    DemoStore &store() { return m_store; }
    void saveStore();

    // Scripts that answer whatever the license holds (the login, the password
    // recovery and the version check) are registered with checkLicense false.
    void addScript(const QString &script, ScriptHandler handler, bool checkLicense = true);
    // A GET/POST/DELETE route outside the scripts (maps, storage), matched by path prefix.
    void addRoute(const QByteArray &method, const QString &pathPrefix, RouteHandler handler);

    void setFault(const QString &script, const Fault &fault);
    void clearFaults();

    const QList<LoggedRequest> &requestLog() const { return m_log; }
    QStringList loggedScripts() const;
    void clearLog();
    // Also append each request to this file as its reply leaves, one line
    // each: "METHOD script STATUS name=value&..." (STATUS "dropped" for a
    // dropped connection; secrets masked; "%", "&", "=" and control
    // characters in names and values as %XX).
    void setLogFile(const QString &path);

signals:
    void requestLogged(const LoggedRequest &request);
    // As each reply leaves (none for a dropped connection): the bytes of its body.
    void replied(const QString &script, int status, qsizetype bodyBytes);

private:
    void handle(const HttpRequest &request, const HttpServer::Responder &responder);
    void answer(const LoggedRequest &entry, HttpResponse response, const HttpServer::Responder &responder);
    void writeLogLine(const LoggedRequest &entry, const QByteArray &outcome) const;

    struct Script {
        ScriptHandler handler;
        bool checkLicense = true;
    };
    struct Route {
        QByteArray method;
        QString prefix;
        RouteHandler handler;
    };

    HttpServer m_server;
    DemoStore m_store;
    QString m_dataDir;
    QHash<QString, Script> m_scripts;
    QList<Route> m_routes;
    QHash<QString, Fault> m_faults;
    QList<LoggedRequest> m_log;
    QString m_logFile;
};

// A JSON array reply of records, each written by its toJson.
HttpResponse jsonObjectsResponse(const QList<JsonFields> &objects);
template <class R> HttpResponse jsonList(const QList<R> &list)
{
    QList<JsonFields> objects;
    objects.reserve(list.size());
    for (const R &record : list)
        objects.append(record.toJson());
    return jsonObjectsResponse(objects);
}
// Slots as a JSON array, each with its receipt number (which toJson leaves out).
HttpResponse casesResponse(const QList<CaseHoraire> &cases);
// A drawn demo picture as the bytes of an image file ("PNG", "JPEG").
QByteArray encodedImage(const QImage &image, const char *format);

// Registers the scripts of each area; DevService's constructor calls them all.
void registerStartupScripts(DevService &service);
// The fixed credentials the stand-in's password recovery accepts.
QString devRecoveryKey();
QString devRecoveryToken();
void registerMapsRoutes(DevService &service);
void registerStorageRoutes(DevService &service);
void registerTabScripts(DevService &service);
void registerFrameScripts(DevService &service);
void registerEditorScripts(DevService &service);
void registerActionScripts(DevService &service);
void registerCaseHoraireSaveScripts(DevService &service);
void registerListScripts(DevService &service);
void registerCaseNaScripts(DevService &service);

// The stored slot with this id, or nullptr.
CaseHoraire *findCase(DemoStore &store, const QString &id);
void registerInteractionScripts(DevService &service);
void registerAnimalScripts(DevService &service);
void registerMenuScripts(DevService &service);
void registerTemplateScripts(DevService &service);
void registerDepenseScripts(DevService &service);
void registerReportScripts(DevService &service);
void registerConfigScripts(DevService &service);
void registerAttenteScripts(DevService &service);
void registerClientScripts(DevService &service);
void registerPanelScripts(DevService &service);

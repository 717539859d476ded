/*
 * Serves HTTP requests from a table of named script handlers and a list of prefix routes, both
 * filled by the register functions the constructor calls. A request enters at handle(), which
 * records it, picks a handler and hands the result to answer(); there a fault set for that name
 * may change, delay or drop the reply. The in-memory log grows on arrival, while the log file gets
 * its line when the reply leaves. Handlers share the one store held here, so it is loaded or
 * seeded before they are registered.
 */
#include "devservice/lib/devservice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "foundation/core/json.h"

namespace
{

// Matched against the whole decoded name, case included, so a new secret field must be added here
// exactly as clients send it.
const QStringList maskedFields = {QStringLiteral("password"), QStringLiteral("license"), QStringLiteral("token"),
                                  QStringLiteral("key")};

// With duplicate names the first one wins. A missing name gives a null string, which compares
// equal to an empty one, so callers cannot tell the two apart with ==.
QString fieldValue(const QList<QPair<QString, QString>> &fields, const QString &name)
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return QString();
}

// A field value on one log line: the separators, "%" and control characters
// as %XX, everything else as it came.
QByteArray logValue(const QString &value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        // Where char is signed, the UTF-8 bytes of accented letters are negative and would pass
        // the < 0x20 test; the cast keeps them unescaped. A newline, byte 10, becomes "a", then
        // "0a", then "%0A", so an entry never spills onto a second line.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '&' || c == '=' || byte < 0x20 || byte == 0x7f)
            out += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

// "METHOD script " and the fields in the order they came, secrets masked.
QByteArray logLine(const LoggedRequest &entry, const QByteArray &outcome)
{
    QByteArrayList parts;
    for (const auto &[key, value] : entry.fields)
        parts.append(logValue(key) + '=' + (maskedFields.contains(key) ? QByteArray("***") : logValue(value)));
    return entry.method + ' ' + logValue(entry.script) + ' ' + outcome + ' ' + parts.join('&') + '\n';
}

// Uploads (files, multipart) log their query; forms log their fields.
bool isFormBody(const QByteArray &contentType)
{
    // A request without the header counts as a form. The prefix test lets a trailing ";
    // charset=..." through.
    return contentType.isEmpty() || contentType.startsWith("application/x-www-form-urlencoded");
}

} // namespace

QString LoggedRequest::value(const QString &name) const
{
    return fieldValue(fields, name);
}

QStringList LoggedRequest::names() const
{
    QStringList out;
    for (const auto &field : fields)
        out.append(field.first);
    return out;
}

QString DevService::ScriptRequest::value(const QString &name) const
{
    return fieldValue(fields, name);
}

// The callback only stores "this" here; it runs once listen() has been called and requests arrive,
// when the members declared after m_server exist.
DevService::DevService(const QString &dataDir, QObject *parent)
    : QObject(parent), m_server([this](const HttpRequest &request, const HttpServer::Responder &responder) {
          handle(request, responder);
      }),
      m_dataDir(dataDir)
{
    // An empty dataDir skips the load. When a load fails, the demo data is seeded and written to
    // the directory at once.
    if (m_dataDir.isEmpty() || !m_store.load(m_dataDir)) {
        m_store.seedDemo(QDate::currentDate());
        if (!m_dataDir.isEmpty())
            saveStore();
    }
    // The store must be filled by now: registerEditorScripts(), for one, walks its animals to add
    // their photos. Order also matters among routes, since handle() takes the first matching
    // prefix.
    registerStartupScripts(*this);
    registerMapsRoutes(*this);
    registerStorageRoutes(*this);
    registerTabScripts(*this);
    registerFrameScripts(*this);
    registerEditorScripts(*this);
    registerActionScripts(*this);
    registerCaseHoraireSaveScripts(*this);
    registerListScripts(*this);
    registerCaseNaScripts(*this);
    registerInteractionScripts(*this);
    registerAnimalScripts(*this);
    registerMenuScripts(*this);
    registerTemplateScripts(*this);
    registerDepenseScripts(*this);
    registerReportScripts(*this);
    registerConfigScripts(*this);
    registerAttenteScripts(*this);
    registerClientScripts(*this);
    registerPanelScripts(*this);
}

DevService::~DevService() = default;

bool DevService::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 DevService::port() const
{
    return m_server.port();
}

QString DevService::errorString() const
{
    return m_server.errorString();
}

QUrl DevService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port()));
}

void DevService::saveStore()
{
    if (!m_dataDir.isEmpty())
        m_store.save(m_dataDir);
}

// Registering a name again replaces its earlier handler, unlike addRoute(), where the earlier
// entry keeps precedence.
void DevService::addScript(const QString &script, ScriptHandler handler, bool checkLicense)
{
    m_scripts.insert(script, Script{std::move(handler), checkLicense});
}

void DevService::addRoute(const QByteArray &method, const QString &pathPrefix, RouteHandler handler)
{
    m_routes.append(Route{method, pathPrefix, std::move(handler)});
}

// A fault stays in force for every later request to that name until it is replaced or cleared. The
// key is the path without its leading slash, so the full path of a route works too.
void DevService::setFault(const QString &script, const Fault &fault)
{
    m_faults.insert(script, fault);
}

void DevService::clearFaults()
{
    m_faults.clear();
}

QStringList DevService::loggedScripts() const
{
    QStringList out;
    for (const auto &entry : m_log)
        out.append(entry.script);
    return out;
}

void DevService::clearLog()
{
    m_log.clear();
}

void DevService::setLogFile(const QString &path)
{
    m_logFile = path;
}

void DevService::handle(const HttpRequest &request, const HttpServer::Responder &responder)
{
    const QString name = request.path.mid(1); // drop the leading "/"
    LoggedRequest entry;
    entry.script = name;
    entry.method = request.method;
    entry.contentType = request.headers.value("content-type");
    entry.body = request.body;
    // A form POST yields only its body fields; any query on its URL is left out of them. Every
    // other request yields its query.
    entry.fields = request.method == "POST" && isFormBody(request.headers.value("content-type"))
                       ? decodeFormBody(request.body)
                       : request.query;
    // Recorded before any handler runs, so unknown scripts and requests whose reply is later
    // dropped are in the log as well.
    m_log.append(entry);
    emit requestLogged(entry);

    HttpResponse response = HttpResponse::text(QStringLiteral("error: unknown script"), 404);
    bool found = false;
    if (request.method == "POST" && m_scripts.contains(name)) {
        found = true;
        // The contains() test has to come first, because operator[] would insert an entry with an
        // empty handler for an unknown name. The reference points into the hash, so a handler must
        // not add scripts while it runs.
        const Script &script = m_scripts[name];
        // A request lacking the field is compared as an empty string. The refusal goes out with
        // status 200, so clients have to look at the body.
        if (script.checkLicense && entry.value(QStringLiteral("license")) != m_store.accountKey()) {
            // The real service answers an unknown key with the bare word.
            response = HttpResponse::text(QStringLiteral("error"));
        } else {
            response = script.handler(ScriptRequest{name, entry.fields});
        }
    }
    // Reached for a non-POST request even if a script has that name, and for names no script has.
    // If no route matches either, the 404 prepared above stands.
    if (!found) {
        for (const Route &route : m_routes) {
            if (route.method == request.method && request.path.startsWith(route.prefix)) {
                response = route.handler(request);
                break;
            }
        }
    }
    answer(entry, std::move(response), responder);
}

void DevService::writeLogLine(const LoggedRequest &entry, const QByteArray &outcome) const
{
    if (m_logFile.isEmpty())
        return;
    QFile file(m_logFile);
    if (file.open(QIODevice::Append))
        file.write(logLine(entry, outcome));
}

void DevService::answer(const LoggedRequest &entry, HttpResponse response, const HttpServer::Responder &responder)
{
    // The line is written as the reply leaves, with what was sent.
    const auto fault = m_faults.constFind(entry.script);
    if (fault == m_faults.constEnd()) {
        writeLogLine(entry, QByteArray::number(response.status));
        responder.send(response);
        emit replied(entry.script, response.status, response.body.size());
        return;
    }
    // An unset option keeps what the handler produced, whereas a body set to empty bytes really
    // replaces it with nothing.
    if (fault->status)
        response.status = *fault->status;
    if (fault->body)
        response.body = *fault->body;
    if (fault->contentType)
        response.contentType = *fault->contentType;
    // Copied out because the faults may be cleared or replaced during the delay, which would leave
    // the iterator dangling.
    const bool drop = fault->drop;
    const bool closeAfterReply = fault->closeAfterReply;
    // Everything is captured by value: entry and responder are references to objects that are gone
    // once handle() returns, while a delayed reply runs later.
    auto finish = [this, entry, responder, response, drop, closeAfterReply] {
        writeLogLine(entry, drop ? QByteArray("dropped") : QByteArray::number(response.status));
        if (drop) {
            responder.drop();
            return;
        }
        if (closeAfterReply)
            responder.sendThenClose(response);
        else
            responder.send(response);
        emit replied(entry.script, response.status, response.body.size());
    };
    // Having "this" as context cancels the pending reply if the service is destroyed first.
    // Without a delay the reply is sent before answer() returns.
    if (fault->delayMs > 0)
        QTimer::singleShot(fault->delayMs, this, finish);
    else
        finish();
}

HttpResponse jsonObjectsResponse(const QList<JsonFields> &objects)
{
    return HttpResponse::json(jsonArrayText(objects));
}

HttpResponse casesResponse(const QList<CaseHoraire> &cases)
{
    QList<JsonFields> objects;
    objects.reserve(cases.size());
    for (const CaseHoraire &c : cases)
        objects.append(DemoStore::caseJson(c));
    return jsonObjectsResponse(objects);
}

// The format must be given because a buffer has no file name from which QImage could derive it.
QByteArray encodedImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The pointer leads into the store's own list, so edits through it change the stored slot. It is
// valid only until slots are added or removed.
CaseHoraire *findCase(DemoStore &store, const QString &id)
{
    for (CaseHoraire &c : store.cases) {
        if (c.idCaseHoraire() == id)
            return &c;
    }
    return nullptr;
}

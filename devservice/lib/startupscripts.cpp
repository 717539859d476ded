// Scripts of the start-up: login, password recovery, re-validation, settings,
// statuses, groomers, waiting-list count, calendar loads, reminders, local
// backup, version check; and the salon's logo and the brand image.

#include <QImage>
#include <QPainter>

#include "devservice/lib/devservice.h"

namespace
{

// Registers the handlers a client calls while starting. Each handler reads the shared store when
// its request arrives, so a change made in the store shows in the next answer; none of them writes
// to it. Login and recovery answer plain text whose fields are joined by "~", a refusal begins
// with "error:", and the lists go out as JSON. The calendar loads parse both dates from their
// first ten characters, so a time after the day is ignored, and they query the store only when
// both are valid.
QDate startupDateField(const DevService::ScriptRequest &request, const char *name)
{
    return QDate::fromString(request.value(QLatin1String(name)).left(10), Qt::ISODate);
}

// "succes~salon~e-mail~own groomer~account type~key": fields 3 to 5 are read.
QString sessionReply(const DemoStore &store)
{
    // The order of the fields is the contract with the reader, which splits on "~". The key comes
    // last, and it is the value validateLicenseKeyAndOptions.php later accepts as the license.
    return QStringList{QStringLiteral("succes"),   store.params.nomSalon(),  store.account.email,
                       store.account.idToiletteur, store.account.typeCompte, store.account.key}
        .join(QLatin1Char('~'));
}

// A small PNG in the salon's colours, so the image downloads have something to fetch.
QByteArray demoImage(QRgb colour)
{
    QImage image(120, 45, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(colour));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(5, 5, 35, 35));
    painter.drawRoundedRect(QRect(48, 15, 66, 15), 6, 6);
    // The painter must let go of the image before it is encoded, so that all the drawing has
    // reached the pixels.
    painter.end();
    return encodedImage(image, "PNG");
}

} // namespace

QString devRecoveryKey()
{
    return QStringLiteral("DemoRecoveryKey-0123456789abc");
}

// Goes with devRecoveryKey(): getCourrier.php wants both, each equal to the last character.
QString devRecoveryToken()
{
    return QStringLiteral("3f2b8c1e-5a47-4d9b-9e21-6c0a7d4b8f15");
}

void registerStartupScripts(DevService &service)
{
    // The handlers keep this reference after the function returns, so the store has to live as
    // long as they can be called.
    DemoStore &store = service.store();

    // The login sends an empty license; the re-validation sends the stored key.
    service.addScript(
        QStringLiteral("validateLicenseKeyAndOptions.php"),
        [&store](const DevService::ScriptRequest &r) {
            const QString license = r.value(QStringLiteral("license"));
            // An empty license never counts as a key, which leaves a login to be decided by its
            // e-mail and password.
            const bool byKey = !license.isEmpty() && license == store.account.key;
            // The e-mail is compared without case, the password exactly.
            const bool byPassword =
                r.value(QStringLiteral("username")).compare(store.account.email, Qt::CaseInsensitive) == 0 &&
                r.value(QStringLiteral("password")) == store.account.password;
            if (!byKey && !byPassword)
                return HttpResponse::text(QStringLiteral("error: identifiants invalides"));
            return HttpResponse::text(sessionReply(store));
        },
        false);

    // The forgotten password: the account's password, for the mail.
    service.addScript(
        QStringLiteral("getCourrier.php"),
        [&store](const DevService::ScriptRequest &r) {
            // Key and token are checked before the e-mail, so a request without them gets the same
            // answer whether or not the address is known.
            if (r.value(QStringLiteral("key")) != devRecoveryKey() ||
                r.value(QStringLiteral("token")) != devRecoveryToken())
                return HttpResponse::text(QStringLiteral("error: identifiants invalides"));
            if (r.value(QStringLiteral("courriel")).compare(store.account.email, Qt::CaseInsensitive) != 0)
                return HttpResponse::text(QStringLiteral("error: courriel inconnu"));
            return HttpResponse::text(QStringLiteral("succes~") + store.account.password);
        },
        false);

    service.addScript(QStringLiteral("getParam_V10.php"), [&service, &store](const DevService::ScriptRequest &) {
        // A copy is changed, so the address built below stays out of the store and is worked out
        // again at each request.
        ParamAppInfo params = store.params;
        // The logo lives on the stand-in itself, whatever port it got.
        if (params.urlLogo().isEmpty())
            params.setUrlLogo(service.baseUrl().toString() + QStringLiteral("images/logo.jpg"));
        // The settings travel as a list of one, in the same array form as the other JSON lists.
        return jsonList(QList<ParamAppInfo>{params});
    });

    // The two images are drawn anew for each request. The logo is sent as PNG in spite of its .jpg
    // path, and its content type says so. Another path under the prefix gets a 404.
    service.addRoute("GET", QStringLiteral("/images/"), [](const HttpRequest &request) {
        if (request.path == QLatin1String("/images/logo.jpg"))
            return HttpResponse::bytes(demoImage(0xFF800080), "image/png");
        if (request.path == QLatin1String("/images/brevane.png"))
            return HttpResponse::bytes(demoImage(0xFF39C9BB), "image/png");
        return HttpResponse::text(QStringLiteral("not found"), 404);
    });

    service.addScript(QStringLiteral("getStatut.php"),
                      [&store](const DevService::ScriptRequest &) { return jsonList(store.statuts); });

    service.addScript(QStringLiteral("getToiletteurBySessionV3.php"), [&store](const DevService::ScriptRequest &r) {
        // A "single" account sees only its own groomer.
        if (r.value(QStringLiteral("typeCompte")) == QLatin1String("single")) {
            QList<ToiletteurInfo> own;
            for (const ToiletteurInfo &t : store.toiletteurs) {
                // An id that matches no groomer leaves the list empty, which is still a valid JSON
                // answer and not an error.
                if (t.idToiletteur() == r.value(QStringLiteral("idToiletteur")))
                    own.append(t);
            }
            return jsonList(own);
        }
        // Reached for every account type but the exact word "single", a missing field included.
        return jsonList(store.toiletteurs);
    });

    service.addScript(QStringLiteral("getToiletteurPension.php"),
                      [&store](const DevService::ScriptRequest &) { return jsonList(store.toiletteursPension); });

    service.addScript(QStringLiteral("getNbAttente_V1.php"), [&store](const DevService::ScriptRequest &) {
        // The bare number of all entries, as text and not JSON, with no filter by groomer.
        return HttpResponse::text(QString::number(store.attentes.size()));
    });

    service.addScript(QStringLiteral("getCaseHoraireByToiletteurV14.php"),
                      [&store](const DevService::ScriptRequest &r) {
                          const QDate from = startupDateField(r, "dateDebut");
                          const QDate to = startupDateField(r, "dateFin");
                          if (!from.isValid() || !to.isValid())
                              return HttpResponse::text(QStringLiteral("error: dates invalides"));
                          // Both dates have been checked by now, so casesBetween() never receives
                          // an invalid one.
                          return casesResponse(store.casesBetween(r.value(QStringLiteral("idToiletteur")), from, to));
                      });

    // The same query and the same refusal as the calendar load, under the name the local backup
    // calls; a change to one most likely belongs in the other too.
    service.addScript(QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php"),
                      [&store](const DevService::ScriptRequest &r) {
                          const QDate from = startupDateField(r, "dateDebut");
                          const QDate to = startupDateField(r, "dateFin");
                          if (!from.isValid() || !to.isValid())
                              return HttpResponse::text(QStringLiteral("error: dates invalides"));
                          return casesResponse(store.casesBetween(r.value(QStringLiteral("idToiletteur")), from, to));
                      });

    // A fixed empty array: the store is not consulted, so there is no reminder to show.
    service.addScript(QStringLiteral("getRappel.php"),
                      [](const DevService::ScriptRequest &) { return HttpResponse::json("[]"); });

    // The version check posts an empty form.
    service.addScript(
        QStringLiteral("getLatestVersionWindows.php"),
        [&store](const DevService::ScriptRequest &) {
            // The version is followed by a line feed, which a reader has to strip before
            // comparing.
            return HttpResponse::text(store.latestVersion + QLatin1Char('\n'));
        },
        false);
}

// The settings record and what follows each of its loads: the logo and brand
// image, the local backup, the calendar's hours and the version check.

#include "mainscreen/maincalendar.h"
#include "foundation/settings/mainpreferences.h"

#include "foundation/io/files.h"
#include "foundation/requests/paramrequests.h"
#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/ui/toast.h"
#include "foundation/text/utils_time.h"
#include "foundation/service/webservice.h"

#include <QDebug>

#include <cmath>

// The follow-ups are chained, not parallel: the logo is saved, its callback starts the brand
// image, and that one's callback runs afterImages. Neither callback looks at the result it is
// handed.
void MainCalendar::getParamApp()
{
    ParamRequests::get({*m_app.webService, m_session}, this, [this](const Result<QList<ParamAppInfo>> &records) {
        // A failed load keeps the settings held; the calendar loads on the
        // default hours.
        if (!records) {
            qWarning().noquote() << QStringLiteral("Paramètres: %1").arg(records.errorText());
            textToast(this, QStringLiteral("Paramètres: %1").arg(records.errorText()));
            return;
        }
        // Captures only this and is copied into the nested callbacks, because the reply handler
        // has returned by the time the downloads end. The version is asked for only when
        // setCalendarParam could read the hours.
        auto afterImages = [this] {
            createLocalBackup();
            if (setCalendarParam(m_groomers.nomToiletteur == QLatin1String("Tous")))
                getLatestVersion();
        };
        // An empty list is not an error: the settings held stay, and the follow-ups run at once
        // without saving images.
        if (records->isEmpty()) {
            afterImages();
            return;
        }
        // Must come first: the logo's address below and the hours in setCalendarParam are both
        // read back from the session.
        m_session.setParams(records->first());
        saveImageFromUrl(QUrl(m_session.params().urlLogo), QStringLiteral("logo.jpg"), this,
                         [this, afterImages](const QString &) {
                             saveImageFromUrl(m_app.settings.brandImageUrl, QStringLiteral("brevane.png"), this,
                                              [afterImages](const QString &) { afterImages(); });
                         });
    });
}

void MainCalendar::createLocalBackup()
{
    const QString groomer =
        m_session.typeCompte() == QLatin1String("single") ? m_session.idToiletteurSession() : QStringLiteral("1001");
    const QDateTime now = m_app.clock->now();
    // The range runs from today to 7 * 24 * 3600 = 604800 seconds later, so a backup made at noon
    // on the 10th asks for the 10th to the 17th.
    const Form form = m_session.form({{QStringLiteral("idToiletteur"), groomer},
                                      {QStringLiteral("dateDebut"), getDatePart(now)},
                                      {QStringLiteral("dateFin"), getDatePart(now.addSecs(7 * 24 * 3600))}});
    post(QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php"), form, [this](const ServiceReply &reply) {
        // Failures are only logged. Each check below returns before writeLocalBackup, so the
        // backup already on disk stays as it was.
        auto fail = [](const QString &why) {
            qWarning().noquote() << QStringLiteral("createLocalBackup error: %1").arg(why);
        };
        if (reply.failed())
            return fail(reply.failure->text);
        if (reply.status != 200)
            return fail(statusError(reply.status).text);
        const Result<QString> text = reply.text();
        if (!text)
            return fail(text.errorText());
        // Only a list of slots replaces the backup: the offline viewer must
        // always be able to open what is kept.
        const auto utf8 = reply.utf8();
        // A reply that is not valid UTF-8 is turned into the same kind of result as a decoding
        // error, so one test covers both. The decoded list is only a check; what gets written is
        // the text.
        const auto decoded = utf8 ? CaseHoraire::listFromJson(*utf8) : Result<QList<CaseHoraire>>(utf8.error());
        if (!decoded)
            return fail(decoded.errorText());
        writeLocalBackup(*text);
    });
}

void MainCalendar::writeLocalBackup(const QString &text)
{
    const std::optional<QString> path = localDataFile(QStringLiteral("localBackup.json"));
    // A missing data folder becomes a failed result like a failed write, so both end in the same
    // branch below.
    const Result<bool> written = path ? writeFileBytes(*path, text.toUtf8())
                                      : Result<bool>(ServiceError::make(ServiceError::Kind::Transport,
                                                                        QStringLiteral("dossier local introuvable")));
    if (!written) {
        qWarning().noquote() << QStringLiteral("createLocalBackup error: %1").arg(written.errorText());
        return;
    }
    textToast(this, QStringLiteral("Sauvegarde locale"));
    // Set only after the write succeeded, so the time on screen belongs to a file that exists. It
    // is stored in the preferences as well, for the next start.
    m_startup.savedBackup = m_app.clock->now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    redraw();
    MainPrefs::savedBackup.write(Preferences::shared(), m_startup.savedBackup);
}

// Returns false only when the opening or closing hour cannot be read; the start date and the
// display hours then keep their values. Without a settings record the hours are 7 to 20, with no
// margin added.
bool MainCalendar::setCalendarParam(bool allGroomers)
{
    const QDateTime now = m_app.clock->now();
    double first = 7;
    double last = 20;
    if (!m_session.params().isEmpty()) {
        const Result<double> opening = strTimeFloatFormat(m_session.params().hreOuverture, now);
        const Result<double> closing = strTimeFloatFormat(m_session.params().hreFermeture, now);
        if (!opening || !closing) {
            // No calendar load follows: the overlay goes and the user is told.
            const QString why = QStringLiteral("Heures d'ouverture illisibles: %1")
                                    .arg(opening ? closing.errorText() : opening.errorText());
            qWarning().noquote() << why;
            m_calendar.isLoading = false;
            redraw();
            textToast(this, why);
            return false;
        }
        // Adds half an hour on each side and rounds outwards to whole hours: 9.0 to 18.0 becomes
        // floor(8.5) = 8 to ceil(18.5) = 19, and 8.5 to 17.5 becomes 8 to 18.
        first = std::floor(*opening - 0.5);
        last = std::ceil(*closing + 0.5);
    }
    // The calendar starts 15 days back when all groomers are shown and 45 days back for one.
    m_calendar.dateDebut = now.addSecs(-(allGroomers ? 15 : 45) * 24 * 3600);
    m_display.startHour = first;
    m_display.endHour = last;
    m_display.timeInterval = int(m_display.echelle);
    redraw();
    return true;
}

void MainCalendar::getLatestVersion()
{
    // The one request without an account key.
    post(QStringLiteral("getLatestVersionWindows.php"), Form(), [this](const ServiceReply &reply) {
        const Result<QString> version = strictTrimmedText(reply);
        // An unreadable version is only logged, and the one already held stays.
        if (!version) {
            qWarning().noquote() << QStringLiteral("Version: %1").arg(version.errorText());
            return;
        }
        m_startup.latestVersion = *version;
        redraw();
    });
}

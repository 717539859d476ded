// The main screen's start-up: the re-validation of the account key and the
// loads that follow it, the display preferences read once after the groomer
// load, the settings record and what follows each of its loads (the logo and
// brand image, the local backup, the calendar's hours and the version
// check), the refresh timer, the lifecycle and the ways off the screen.

#include "mainscreen/startup/startupflow.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "foundation/io/files.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/records/toiletteurinfo.h"
#include "foundation/requests/paramrequests.h"
#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/shell/appcontext.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "mainscreen/licensevalidation.h"
#include "mainscreen/startup/connectionproblem.h"
#include "platform/navigation/navigator.h"
#include "platform/secrets/secretstore.h"

// The flow is a child of the screen and is deleted with it at the latest. The session and display
// are kept by reference, so both must outlive the flow. The services are moved into the member,
// which is why the body reads m_services and not the emptied parameter.
StartupFlow::StartupFlow(Services services, Session &session, const CalendarDisplay &display, QWidget &screen)
    : QObject(&screen), m_services(std::move(services)), m_session(session), m_display(display), m_screen(screen)
{
    setObjectName(QStringLiteral("startupFlow"));
    m_startup.username = m_services.placeholderCredential;
    m_startup.password = m_services.placeholderCredential;
}

StartupFlow::~StartupFlow()
{
    // Ends the refresh.
    m_refreshTimer.reset();
}

void StartupFlow::post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done)
{
    m_services.webService.post(script, form, &m_screen, std::move(done));
}

// Sends the held key for validation and ends in one of three ways: no usable text, a refusal, or
// an accepted account passed to applyValidation. The last two both start the refresh timer, so
// refreshDue can also fire after a refusal.
void StartupFlow::start()
{
    LicenseValidation::validate(
        m_services.webService, m_session.license(), m_startup.username, m_startup.password, &m_screen,
        [this](const ServiceReply &reply) {
            const Result<QString> text = textReply(reply);
            if (!text) {
                // No reply to go on: the same choices as a refusal rather than a
                // screen that waits for ever. Nothing can be refreshed, so no timer.
                qWarning().noquote() << QStringLiteral("Re-validation: %1").arg(text.errorText());
                showConnectionProblem(text.errorText());
                return;
            }
            QStringList fields = splitTilde(*text);
            // A reply too short to carry the account, or whose key could not be
            // sent back, is a refusal too.
            const Result<QString> key = checkedAccountKey(tildeField(fields, 5).value_or(QString()));
            // The service's own refusal is tested before the key, so a refused account gets the
            // refusal text even if its key field is unreadable too. In both branches a status
            // other than 200 takes over the message.
            if (replyError(*text)) {
                showConnectionProblem(reply.status == 200 ? refusedKeyText() : statusError(reply.status).text);
            } else if (!key) {
                showConnectionProblem(reply.status == 200 ? unreadableReply(reply, key.error()).text
                                                          : statusError(reply.status).text);
            } else {
                // Field 5 exists here, since a shorter reply was refused above. The checked key
                // replaces the raw field, so applyValidation stores the checked one.
                fields[5] = *key;
                applyValidation(fields);
            }
            // The handle is kept in a member because the destructor ends the refresh by resetting
            // it.
            m_refreshTimer = m_services.clock.every(refreshIntervalMs(), this, [this] { emit refreshDue(); });
        });
}

// Expects at least six fields: 3 is the groomer's id, 4 the account type and 5 the key. The three
// setters must run before loadToiletteurs, which puts the id and the type in its form as soon as
// it is called.
void StartupFlow::applyValidation(const QStringList &fields)
{
    // These two go with the key held before this reply.
    reloadSettings();
    loadStatuts();
    m_session.setIdToiletteurSession(fields.at(3));
    m_session.setTypeCompte(fields.at(4));
    m_session.setLicense(fields.at(5));
    loadToiletteurs();
    loadToiletteursPension();
}

void StartupFlow::showConnectionProblem(const QString &why)
{
    // Nothing will load: the overlay goes, and the screen says why in its
    // place, with the ways on, once the dialog is closed.
    m_startup.refusal = why;
    emit loadingAbandoned();
    showConnectionChoices(why);
}

// Also called again by openOfflineAfterRefusal with a different reason. It leaves
// m_startup.refusal alone, so the first cause stays recorded there.
void StartupFlow::showConnectionChoices(const QString &why)
{
    showDoubleActionDialog(
        &m_screen, connectionProblemTitle(), connectionProblemMessage(why), QStringLiteral("fermer"),
        QStringLiteral("Mode Hors ligne"), [this] { openOfflineAfterRefusal(); },
        QStringLiteral("Se connecter avec un autre compte"), [this] { askOtherAccount(); });
}

// A failed read leads back to the choices, so the user can retry or change account and is not left
// without a way on.
void StartupFlow::openOfflineAfterRefusal()
{
    const Result<QString> backup = readLocalBackup();
    if (!backup) {
        // Nothing to show offline: said, with the choices again.
        showConnectionChoices(backup.errorText());
        return;
    }
    showLocalBackup(*backup);
}

// Logging out removes the stored key, so it takes a second confirmation; cancelling changes
// nothing here.
void StartupFlow::askOtherAccount()
{
    showConfirmDialog(
        &m_screen, QStringLiteral("Déconnexion"),
        QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter? Vous ne pourrez pas accéder au mode HORS LIGNE."),
        QStringLiteral("annuler"), QStringLiteral("Déconnexion"), [this] { logout(); });
}

// Loads the groomers, picks the one to show, then reads the preferences and the waiting count.
// Both of those wait for this load, so neither happens when it fails or when a single account's
// groomer is missing.
void StartupFlow::loadToiletteurs()
{
    const Form form = m_session.form({{QStringLiteral("idToiletteur"), m_session.idToiletteurSession()},
                                      {QStringLiteral("typeCompte"), m_session.typeCompte()}});
    post(QStringLiteral("getToiletteurBySessionV3.php"), form, [this](const ServiceReply &reply) {
        const auto toiletteurs = strictLoad<ToiletteurInfo>(reply);
        if (!toiletteurs) {
            // No groomer, so no calendar load will end the overlay.
            qWarning().noquote() << QStringLiteral("Toiletteurs: %1").arg(toiletteurs.errorText());
            emit loadingAbandoned();
            textToast(&m_screen, toiletteurs.errorText());
            return;
        }
        // The signal goes out before the session takes the new list, so a slot called directly
        // still finds the previous list in the session.
        emit toiletteursLoaded(*toiletteurs);
        m_session.setToiletteurs(*toiletteurs);

        // The position refers to this extended list and not to the session's own, so the name and
        // id below must be read from it too.
        const Toiletteurs offered = m_session.toiletteurs().withTous();
        qsizetype position = offered.indexOfId(m_session.idToiletteurSession());
        if (position < 0) {
            if (m_session.typeCompte() == FixedWords::compteSingle()) {
                // This account sees its own groomer only; without it there is
                // nothing to show.
                emit loadingAbandoned();
                showSimpleAlert(&m_screen, QStringLiteral("Accès refusé"),
                                QStringLiteral("Votre toiletteur ne fait pas partie des toiletteurs de ce compte."),
                                QStringLiteral("fermer"), Theme::color(Theme::Role::DialogButton));
                return;
            }
            // An account of another type whose id is not in the list falls back to its first
            // entry. indexOfId gave -1, which must not reach prenom or id below.
            position = 0;
        }
        // Announced before readPreferences, so the stored groomer name sent with preferencesRead
        // arrives after this choice and can replace it.
        emit toiletteurChosen(offered.prenom(position), offered.id(position));
        readPreferences();
        reloadAttenteCount();
    });
}

// Independent of loadToiletteurs: a failure is only logged, with no toast and no end to the
// overlay, and the session keeps the boarding groomers it had.
void StartupFlow::loadToiletteursPension()
{
    post(QStringLiteral("getToiletteurPension.php"), m_session.form(), [this](const ServiceReply &reply) {
        const auto toiletteurs = strictLoad<ToiletteurInfo>(reply);
        if (!toiletteurs) {
            qWarning().noquote() << QStringLiteral("Toiletteurs pension: %1").arg(toiletteurs.errorText());
            return;
        }
        m_session.setToiletteursPension(*toiletteurs);
    });
}

void StartupFlow::loadStatuts()
{
    post(QStringLiteral("getStatut.php"), m_session.form(), [this](const ServiceReply &reply) {
        const auto statuts = strictLoad<StatutInfo>(reply);
        // On failure no signal is emitted, so listeners keep the statuses they have; the user is
        // told by a toast.
        if (!statuts) {
            qWarning().noquote() << QStringLiteral("Statuts: %1").arg(statuts.errorText());
            textToast(&m_screen, QStringLiteral("Statuts: %1").arg(statuts.errorText()));
            return;
        }
        emit statutsLoaded(*statuts);
    });
}

void StartupFlow::reloadAttenteCount()
{
    post(QStringLiteral("getNbAttente_V1.php"), m_session.form(), [this](const ServiceReply &reply) {
        const Result<qint64> count = strictInteger(reply);
        // A failed count is logged without a toast and emits nothing, so the last count announced
        // stands.
        if (!count) {
            qWarning().noquote() << QStringLiteral("Liste d'attente: %1").arg(count.errorText());
            return;
        }
        emit attenteCountLoaded(int(*count));
    });
}

// Every state is recorded, but only a return to active schedules the resumed signal, and it comes
// after a delay instead of at once.
void StartupFlow::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    m_startup.appLifecycleState = state;
    if (state != Qt::ApplicationActive)
        return;
    m_services.clock.after(resumeDelayMs(), this, [this] { emit resumed(); });
}

void StartupFlow::logout()
{
    // Only the account key goes; the display preferences stay.
    m_services.secrets.remove(licenseKeyName);
    emit loggedOut();
}

// Gives the backup's text, or an error worded for the user, since the callers show errorText as it
// is. A missing folder and a missing file get the same message; a file that exists but cannot be
// opened gets its own. The content is not parsed here, so an empty file counts as a success with
// empty text.
Result<QString> StartupFlow::readLocalBackup() const
{
    const std::optional<QString> path = localDataFile(QStringLiteral("localBackup.json"));
    if (!path || !QFileInfo::exists(*path)) {
        return ServiceError::make(ServiceError::Kind::Range,
                                  QStringLiteral("Il n'y a pas encore de sauvegarde locale sur cet ordinateur: le mode "
                                                 "hors ligne n'a rien à afficher."));
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        return ServiceError::make(
            ServiceError::Kind::Range,
            QStringLiteral("La sauvegarde locale n'a pas pu être lue: le mode hors ligne n'a rien à afficher."));
    }
    return QString::fromUtf8(file.readAll());
}

// Unlike openOfflineAfterRefusal, a failed read ends in a plain alert, with no account choices
// after it.
void StartupFlow::openLocalBackupPage()
{
    const Result<QString> backup = readLocalBackup();
    if (!backup) {
        showSimpleAlert(&m_screen, QStringLiteral("Mode Hors ligne"), backup.errorText(), QStringLiteral("fermer"),
                        Theme::color(Theme::Role::DialogButton));
        return;
    }
    showLocalBackup(*backup);
}

void StartupFlow::showLocalBackup(const QString &text)
{
    Navigator *navigator = Navigator::of(&m_screen);
    // Without a navigator above the screen, or without a page maker among the services, the call
    // does nothing and reports nothing.
    if (!navigator || !m_services.makeLocalBackupPage)
        return;
    // The map application is read from the shared display at this moment, so the page gets the
    // current choice.
    navigator->push(m_services.makeLocalBackupPage(text, m_display.mapApp));
}

// Each outcome ends in afterImages: at once after a failed or empty load, otherwise once the logo
// and then the brand image have called back. The order matters for a good record, which must be in
// the session before its logo address is read.
void StartupFlow::reloadSettings()
{
    ParamRequests::get(
        {m_services.webService, m_session}, &m_screen, [this](const Result<QList<ParamAppInfo>> &records) {
            // The backup, the hours and the version check do not need the
            // record: they run after a failed load too.
            auto afterImages = [this] {
                // This only sends the request, so settingsLoadEnded is emitted without waiting for
                // the backup to be written.
                saveLocalBackup();
                emit settingsLoadEnded();
            };
            // A failed load keeps the settings held, and the hours they give.
            if (!records) {
                qWarning().noquote() << QStringLiteral("Paramètres: %1").arg(records.errorText());
                textToast(&m_screen, QStringLiteral("Paramètres: %1").arg(records.errorText()));
                afterImages();
                return;
            }
            if (records->isEmpty()) {
                afterImages();
                return;
            }
            m_session.setParams(records->first());
            saveImageFromUrl(QUrl(m_session.params().urlLogo()), QStringLiteral("logo.jpg"), &m_screen,
                             [this, afterImages](const QString &) {
                                 saveImageFromUrl(m_services.brandImageUrl, QStringLiteral("brevane.png"), &m_screen,
                                                  [afterImages](const QString &) { afterImages(); });
                             });
        });
}

// A single account backs up its own groomer; other types ask with the id for all. The range is
// today to 604800 seconds later, so from noon on the 10th it covers the 10th to the 17th.
void StartupFlow::saveLocalBackup()
{
    const QString toiletteur =
        m_session.typeCompte() == FixedWords::compteSingle() ? m_session.idToiletteurSession() : FixedWords::idTous();
    const QDateTime now = m_services.clock.now();
    const Form form = m_session.form({{QStringLiteral("idToiletteur"), toiletteur},
                                      {QStringLiteral("dateDebut"), getDatePart(now)},
                                      {QStringLiteral("dateFin"), getDatePart(now.addSecs(7 * 24 * 3600))}});
    post(QStringLiteral("getCaseHoraireByToiletteurV14_localBackup.php"), form, [this](const ServiceReply &reply) {
        // Logs and nothing more. Every failure returns before the write, so the previous backup
        // stays available offline.
        auto fail = [](const QString &why) {
            qWarning().noquote() << QStringLiteral("createLocalBackup error: %1").arg(why);
        };
        if (reply.failed())
            return fail(reply.failure->text);
        if (reply.status != 200)
            return fail(statusError(reply.status).text);
        // Read as the calendar reads its slots: a stray byte is kept as
        // U+FFFD, so it neither stops the backup nor holds a byte the
        // offline viewer cannot read.
        const auto utf8 = replyRecordsUtf8(reply, CaseHoraire::decoding);
        if (!utf8)
            return fail(utf8.errorText());
        // Only a list of slots replaces the backup: the offline viewer must
        // always be able to open what is kept.
        const auto decoded = CaseHoraire::listFromJson(*utf8);
        if (!decoded)
            return fail(decoded.errorText());
        // Writes the very bytes that were just decoded, so what was checked is what the offline
        // viewer will open.
        writeLocalBackup(*utf8);
    });
}

void StartupFlow::writeLocalBackup(const QByteArray &utf8)
{
    const std::optional<QString> path = localDataFile(QStringLiteral("localBackup.json"));
    // A missing data folder is made into a failed result, so it shares the branch below with a
    // failed write.
    const Result<bool> written = path ? writeFileBytes(*path, utf8)
                                      : Result<bool>(ServiceError::make(ServiceError::Kind::Transport,
                                                                        QStringLiteral("dossier local introuvable")));
    if (!written) {
        qWarning().noquote() << QStringLiteral("createLocalBackup error: %1").arg(written.errorText());
        return;
    }
    textToast(&m_screen, QStringLiteral("Sauvegarde locale"));
    // Reached only after a successful write. The time is kept in memory for the screen, announced,
    // then stored so that readPreferences finds it at the next start.
    m_startup.savedBackup = m_services.clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    emit changed();
    MainPrefs::savedBackup.write(Preferences::shared(), m_startup.savedBackup);
}

void StartupFlow::checkLatestVersion()
{
    // The one request without an account key.
    post(QStringLiteral("getLatestVersionWindows.php"), Form(), [this](const ServiceReply &reply) {
        const Result<QString> version = strictTrimmedText(reply);
        // A failure is only logged: no signal goes out and the version held before stays.
        if (!version) {
            qWarning().noquote() << QStringLiteral("Version: %1").arg(version.errorText());
            return;
        }
        m_startup.latestVersion = *version;
        emit changed();
    });
}

// The display is held as a const reference, so the values are read into a copy and handed over
// with preferencesRead; the receiver has to apply them. Fields not read here keep their current
// values in the copy.
void StartupFlow::readPreferences()
{
    const Preferences &prefs = Preferences::shared();

    const QString storedName = MainPrefs::nomToiletteur.read(prefs);

    CalendarDisplay display = m_display;
    display.pensionCellHeight = MainPrefs::pensionCellHeight.read(prefs);
    display.pensionCellWidth = MainPrefs::pensionCellWidth.read(prefs);
    display.pensionCellEchelle = MainPrefs::pensionCellEchelle.read(prefs);
    // Depends on the scale read just above, so the two lines must keep their order.
    display.pensionTimeFormat = ::pensionTimeFormatFor(display.pensionCellEchelle);
    display.pensionNbDays = MainPrefs::pensionNbDays.read(prefs);

    display.fontSize = MainPrefs::sfCalendarFontSize.read(prefs);
    display.echelle = MainPrefs::sfCalendarEchelle.read(prefs);
    display.cellHeight = MainPrefs::cellHeight.read(prefs);
    display.groupRdvWeek = MainPrefs::groupRdvWeek.read(prefs);
    display.groupRdvDay = MainPrefs::groupRdvDay.read(prefs);
    display.infoAbrege = MainPrefs::infoAbrege.read(prefs);

    // Indexes 0 to 6 in the preferences stand for days 1 to 7 in the display, so a hidden index 6
    // appends day 7. The copy already holds the current non-working days and these are added after
    // them, so running this on a filled list would repeat days.
    for (int day = 0; day < 7; ++day) {
        const bool hidden = MainPrefs::hideWeekdays[size_t(day)]->read(prefs);
        display.hidden(day + 1) = hidden;
        if (hidden)
            display.nonWorkingDays.append(day + 1);
    }

    display.mapApp = MainPrefs::mapApp.read(prefs);
    m_startup.savedBackup = MainPrefs::savedBackup.read(prefs);
    // The view's name goes out as stored, without a check, so the receiver must cope with an
    // unknown or empty one.
    emit preferencesRead(display, MainPrefs::lastCalendarView.read(prefs), storedName);
}

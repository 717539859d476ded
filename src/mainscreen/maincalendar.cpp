#include "mainscreen/maincalendar.h"

#include "foundation/ui/dialogs.h"
#include "foundation/io/files.h"
#include "foundation/service/form.h"
#include "platform/navigation/navigator.h"
#include "foundation/service/replycheck.h"
#include "platform/secrets/secretstore.h"
#include "foundation/ui/toast.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "foundation/service/webservice.h"
#include "mainscreen/login/licensevalidation.h"
#include "mainscreen/login/welcomepage.h"
#include "mainscreen/startup/connectionproblem.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

MainCalendar::MainCalendar(const AppContext &app, const QString &key, QWidget *parent)
    : QWidget(parent), m_app(app), m_session(key, this)
{
    setObjectName(QStringLiteral("mainCalendar"));
    // The main screen keeps French (Canada) whatever the pages use.
    setLocale(QLocale(QLocale::French, QLocale::Canada));

    const QDateTime now = m_app.clock->now();
    m_calendar.selectedDate = now;
    m_calendar.dateDebut = now.addDays(-45);
    m_startup.username = m_app.settings.placeholderCredential;
    m_startup.password = m_app.settings.placeholderCredential;

    m_dateDebutDepense = new QLineEdit(this);
    m_dateFinDepense = new QLineEdit(this);
    m_dateDebutDepense->hide();
    m_dateFinDepense->hide();
    m_dateFinDepense->setText(getDatePart(now.addDays(10)));
    m_dateDebutDepense->setText(getDatePart(now.addDays(-365)));

    m_mainController = new ScheduleController(this);
    m_mainController->setDisplayDate(m_calendar.selectedDate);
    m_calendar.selectedAnimalClientInfo = AnimalClientInfo();

    makeInteractions();
    buildFrame();
    getData_validateLicenseKey();

    if (m_app.followApplicationState) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { didChangeAppLifecycleState(state); });
    }
}

MainCalendar::~MainCalendar()
{
    // Ends the refresh; the lifecycle connection goes with the object.
    m_refreshTimer.reset();
}

void MainCalendar::setListSearch(int index, const QString &text)
{
    QString *const searches[10] = {
        nullptr, &m_lists.searchClient,  &m_lists.searchRace,          &m_lists.searchSoins,   nullptr,
        nullptr, &m_lists.searchAttente, &m_lists.searchModeleHoraire, &m_lists.searchDepense, &m_lists.searchRecu};
    if (index >= 0 && index < 10 && searches[index])
        *searches[index] = text;
}

void MainCalendar::post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done)
{
    m_app.webService->post(script, form, this, std::move(done));
}

void MainCalendar::getData_validateLicenseKey()
{
    LicenseValidation::validate(*m_app.webService, m_session.license(), m_startup.username, m_startup.password, this,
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
        if (replyError(*text)) {
            showConnectionProblem(reply.status == 200 ? refusedKeyText() : statusError(reply.status).text);
        } else if (!key) {
            showConnectionProblem(reply.status == 200 ? unreadableReply(reply, key.error()).text
                                                      : statusError(reply.status).text);
        } else {
            fields[5] = *key;
            applyValidation(fields);
        }
        m_refreshTimer = m_app.clock->every(refreshIntervalMs(), this, [this] { refreshTick(); });
    });
}

void MainCalendar::applyValidation(const QStringList &fields)
{
    // These two go with the key held before this reply.
    getParamApp();
    getStatut();
    m_session.setIdToiletteurSession(fields.at(3));
    m_session.setTypeCompte(fields.at(4));
    m_session.setLicense(fields.at(5));
    getData_fillListToiletteuse();
    getData_fillListToiletteurPension();
}

void MainCalendar::showConnectionProblem(const QString &why)
{
    // Nothing will load: the overlay goes, and the screen says why in its
    // place, with the ways on, once the dialog is closed.
    m_calendar.isLoading = false;
    m_startup.refusal = why;
    redraw();
    showConnectionChoices(why);
}

void MainCalendar::showConnectionChoices(const QString &why)
{
    showDoubleActionDialog(
        this, connectionProblemTitle(), connectionProblemMessage(why), QStringLiteral("fermer"),
        QStringLiteral("Mode Hors ligne"), [this] { openOfflineAfterRefusal(); },
        QStringLiteral("Se connecter avec un autre compte"), [this] { askOtherAccount(); });
}

void MainCalendar::openOfflineAfterRefusal()
{
    const Result<QString> backup = readLocalBackup();
    if (!backup) {
        // Nothing to show offline: said, with the choices again.
        showConnectionChoices(backup.errorText());
        return;
    }
    showLocalBackup(*backup);
}

void MainCalendar::askOtherAccount()
{
    showConfirmDialog(
        this, QStringLiteral("Déconnexion"),
        QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter? Vous ne pourrez pas accéder au mode HORS LIGNE."),
        QStringLiteral("annuler"), QStringLiteral("Déconnexion"), [this] { logout(); });
}

void MainCalendar::getData_fillListToiletteuse()
{
    const Form form = m_session.form({{QStringLiteral("idToiletteur"), m_session.idToiletteurSession()},
                                      {QStringLiteral("typeCompte"), m_session.typeCompte()}});
    post(QStringLiteral("getToiletteurBySessionV3.php"), form, [this](const ServiceReply &reply) {
        const auto groomers = strictLoad<ToiletteurInfo>(reply);
        if (!groomers) {
            // No groomer, so no calendar load will end the overlay.
            qWarning().noquote() << QStringLiteral("Toiletteurs: %1").arg(groomers.errorText());
            m_calendar.isLoading = false;
            redraw();
            textToast(this, groomers.errorText());
            return;
        }
        m_listControllerToiletteur.clear();
        for (const ToiletteurInfo &groomer : *groomers) {
            m_listControllerToiletteur.append(m_listControllerToiletteur.isEmpty() ? m_mainController
                                                                                   : new ScheduleController(this));
            m_groomers.listItemToiletteur.append(
                MultiSelectDialogItem<QString>{groomer.idToiletteur, groomer.prenomToiletteur});
            m_groomers.toiletteursAffiches.insert(groomer.idToiletteur);
            m_calendar.listCalendarCaseHoraireToiletteur.append(QList<CalendarCaseHoraire>());
        }
        m_session.setToiletteurs(*groomers);

        const QStringList &names = m_session.listToiletteur();
        const QStringList &ids = m_session.listIdToiletteur();
        qsizetype position = ids.indexOf(m_session.idToiletteurSession());
        if (position < 0) {
            if (m_session.typeCompte() == FixedWords::compteSingle()) {
                // This account sees its own groomer only; without it there is
                // nothing to show.
                m_calendar.isLoading = false;
                redraw();
                showSimpleAlert(this, QStringLiteral("Accès refusé"),
                                QStringLiteral("Votre toiletteur ne fait pas partie des toiletteurs de ce compte."),
                                QStringLiteral("fermer"), QColor(dialogPurple));
                return;
            }
            position = 0;
        }
        m_groomers.nomToiletteur = names.at(position);
        m_groomers.idToiletteur = ids.at(position);
        loadSharedPref();
        getNbListeAttente();
    });
}

void MainCalendar::getData_fillListToiletteurPension()
{
    post(QStringLiteral("getToiletteurPension.php"), m_session.form(), [this](const ServiceReply &reply) {
        const auto groomers = strictLoad<ToiletteurInfo>(reply);
        if (!groomers) {
            qWarning().noquote() << QStringLiteral("Toiletteurs pension: %1").arg(groomers.errorText());
            return;
        }
        m_session.setToiletteursPension(*groomers);
    });
}

void MainCalendar::getStatut()
{
    post(QStringLiteral("getStatut.php"), m_session.form(), [this](const ServiceReply &reply) {
        const auto statuts = strictLoad<StatutInfo>(reply);
        if (!statuts) {
            qWarning().noquote() << QStringLiteral("Statuts: %1").arg(statuts.errorText());
            textToast(this, QStringLiteral("Statuts: %1").arg(statuts.errorText()));
            return;
        }
        m_calendar.listStatut = *statuts;
    });
}

void MainCalendar::getNbListeAttente()
{
    post(QStringLiteral("getNbAttente_V1.php"), m_session.form(), [this](const ServiceReply &reply) {
        const Result<qint64> count = strictInteger(reply);
        if (!count) {
            qWarning().noquote() << QStringLiteral("Liste d'attente: %1").arg(count.errorText());
            return;
        }
        m_lists.nbListeAttente = int(*count);
        redraw();
    });
}

void MainCalendar::refreshTick()
{
    if (m_tab != MainTab::Calendar && m_tab != MainTab::Pension) {
        m_calendar.isRefreshing = false;
        redraw();
        return;
    }
    m_calendar.isRefreshing = false;
    redraw();
    if (m_startup.appLifecycleState != Qt::ApplicationActive)
        return;
    if (m_tab == MainTab::Calendar)
        reloadCalendar();
    else
        reloadPension();
    getNbListeAttente();
}

void MainCalendar::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    m_startup.appLifecycleState = state;
    if (state != Qt::ApplicationActive)
        return;
    m_app.clock->after(resumeDelayMs(), this, [this] {
        m_calendar.isRefreshing = true;
        redraw();
        reloadCalendar();
    });
}

void MainCalendar::logout()
{
    // Only the account key goes; the display preferences stay.
    m_app.secrets->remove(licenseKeyName);
    if (Navigator *navigator = Navigator::of(this))
        navigator->clearTo(new WelcomePage(m_app));
}

Result<QString> MainCalendar::readLocalBackup() const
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

void MainCalendar::openLocalBackupPage()
{
    const Result<QString> backup = readLocalBackup();
    if (!backup) {
        showSimpleAlert(this, QStringLiteral("Mode Hors ligne"), backup.errorText(), QStringLiteral("fermer"),
                        QColor(dialogPurple));
        return;
    }
    showLocalBackup(*backup);
}

void MainCalendar::showLocalBackup(const QString &text)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_app.makeLocalBackupPage)
        return;
    navigator->push(m_app.makeLocalBackupPage(text, m_display.mapApp));
}

void MainCalendar::startLoading()
{
    m_calendar.isLoading = true;
    redraw();
}

void MainCalendar::stopLoading()
{
    m_calendar.isLoading = false;
    redraw();
}

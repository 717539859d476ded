#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/io/mailsenders.h"
#include "foundation/records/casehoraire.h"
#include "foundation/settings/installationsettings.h"
#include "foundation/shell/calendarinteractions.h"
#include "foundation/shell/pageregistry.h"
#include "platform/system/screenclock.h"

class SecretStore;
class WebService;

// The program's service name in the system keychain, and the name of the
// account key under it.
inline const QString keychainService = QStringLiteral("brevane");
inline const QString licenseKeyName = QStringLiteral("licenseKey");

// What the start-up screens share, set once by main() and by each test: the
// web service, where the account key is kept, the installation settings, the
// clock, and the pages of later layers that the main screen opens.
struct AppContext {
    WebService *webService = nullptr;
    SecretStore *secrets = nullptr;
    InstallationSettings settings;
    ScreenClock *clock = &ScreenClock::system();

    // The login's time limit.
    int loginTimeoutMs = 15000;
    // The main screen follows the application's foreground state; tests call
    // MainCalendar::didChangeAppLifecycleState themselves instead.
    bool followApplicationState = true;

    // Sends the password-recovery mail from the no-reply account.
    std::function<void(const QString &html, const QString &recipient, QObject *context, MailSenders::Done done)>
        sendRecoveryMail = [](const QString &html, const QString &recipient, QObject *context, MailSenders::Done done) {
            sendNoReplyEmailSmtp(html, recipient, context, std::move(done));
        };

    // The offline viewer over the text of "localBackup.json" and the maps
    // application, set by installReportPages; nothing opens while unset.
    std::function<QWidget *(const QString &localBackup, const QString &mapApp)> makeLocalBackupPage;

    // The main screen on an account key, with its log-out back to the welcome
    // screen; set by installMainScreen. The login opens nothing while unset.
    std::function<QWidget *(const QString &accountKey)> makeMainScreen;

    // The pages of other screens, installed by their screen folders; a
    // placeholder page stands for each one not installed.
    PageRegistry pages;

    // The receipt of one appointment: loads its extras, then offers to view
    // or mail it; calls shown once its choice is on screen. Not a page: it
    // opens dialogs over context.
    std::function<void(QWidget *context, const CaseHoraire &record, std::function<void()> shown)> envoyerRecu;

    // The day total of a period and groomer ("1001" all of them) as
    // "Revenu-Service.csv", opened once written; busy over context meanwhile.
    std::function<void(QWidget *context, const QString &dateDebut, const QString &dateFin, const QString &idToiletteur)>
        getStatsMessage;
    // The appointment action menu (appointment mail, future appointments,
    // personal calendar file, contact card) at a global position over context.
    std::function<void(QWidget *context, const CaseHoraire &record, const QPoint &globalPos)> showMenuActionRDV;

    // The main screen's appointment actions for the calendar menus, over
    // context. A status change runs refresh once its reply went through; an
    // "error" reply is toasted unless showToast is false.
    std::function<void(QWidget *context, const QString &idCaseHoraire, const QString &idStatut, bool showToast,
                       std::function<void()> refresh)>
        updateStatutCaseHoraire;
    // "Sms conf." and "Soins terminés": the status, then the message, or its
    // copy for the account type that sends by hand.
    std::function<void(QWidget *context, const CaseHoraire &record, std::function<void()> refresh)>
        choisirSmsConfirmation;
    std::function<void(QWidget *context, const CaseHoraire &record, std::function<void()> refresh)>
        choisirSoinsTermines;
    // The reminder message: sent for "admin", copied for the others.
    std::function<void(QWidget *context, const CaseHoraire &record)> choisirRappel;
    // One message for a whole group (the statuses are the menu's).
    std::function<void(QWidget *context, const CaseHoraire &first, const QString &idCaseHoraire,
                       const QString &telCell)>
        choisirSmsConfirmationGroupe;
    std::function<void(QWidget *context, const QString &idCaseHoraire, const QString &telCell)>
        choisirSoinsTerminesGroupe;
    // The phone-SMS menu at a global position.
    std::function<void(QWidget *context, const CaseHoraire &record, const QPoint &globalPos)> showMenuSmsPhone;
    // The calendar's taps, menus, clipboard and page openers over a screen;
    // installed by installInteractions.
    InteractionsFactory makeInteractions;
};

#pragma once

// The actions on one appointment that the main screen, the appointment
// editor and the client screen offer: status changes, SMS requests and the
// texts copied for sending by hand, the phone-SMS menu, the receipt and the
// appointment mail with its invitation. Each screen owns one instance, made
// for its variant, and reads its own account key and settings through its
// Session.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "editors/actions/actiontexts.h"
#include "foundation/records/casehoraire.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"

class PopupMenu;
class ServiceReply;

class CaseHoraireActions : public QObject
{
    Q_OBJECT
public:
    // Which menu chose a status with a message: what the account type that
    // sends by hand gets instead of the request differs between them.
    enum class MenuSource {
        CalendarMenu,     // the main screen's calendar appointment menu
        TileMenu,         // the status menu of the main screen's tiles
        ClientStatusMenu, // the client screen's status menu: copies the confirmation only
        AlwaysRequest,    // the editor's menus and the client screen's action menu
    };

    CaseHoraireActions(ActionScreen screen, WebService *webService, Session *session, QWidget *screenWidget);

    ActionScreen screen() const { return m_screen; }
    void setSession(Session *session) { m_session = session; }

    // What the screen does after a status or border change went through:
    // the main screen reloads its calendar, the others redraw.
    void setStatusRefresh(std::function<void()> refresh) { m_statusRefresh = std::move(refresh); }
    void setBorderRefresh(std::function<void()> refresh) { m_borderRefresh = std::move(refresh); }
    // Called whenever an action that may hold the screen busy ends, shown or not.
    void setBusyEnded(std::function<void()> ended) { m_busyEnded = std::move(ended); }

    // --- Status and messages -----------------------------------------------
    void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut, bool showToast = true);
    void sendSmsConfirmation(const CaseHoraire &record);
    void sendSmsConfirmationCell(const CaseHoraire &record);
    void sendSmsSoinsTermines(const CaseHoraire &record);
    void sendPhoneSmsSoinsTermine(const CaseHoraire &record, const ParamAppInfo &params);
    void sendPhoneSmsMsg1(const CaseHoraire &record);
    void sendPhoneSmsMsg2(const CaseHoraire &record);
    void sendSmsRappel(const CaseHoraire &record);
    void sendSmsConfirmationV2(const CaseHoraire &record, const QString &idCaseHoraire, const QString &telCell);
    void sendSmsSoinsTerminesV2(const QString &idCaseHoraire, const QString &telCell);

    // A menu's "Sms conf." and "Soins terminés": the status, then the message
    // (copied instead of requested for the account type "autonome"; the
    // client screen's status menu sends that type no care-finished text).
    void choisirSmsConfirmation(const CaseHoraire &record, MenuSource source);
    void choisirSoinsTermines(const CaseHoraire &record, MenuSource source);
    // The group forms: the message only, the group menu changes the statuses.
    void choisirSmsConfirmationGroupe(const CaseHoraire &first, const QString &idCaseHoraire, const QString &telCell);
    void choisirSoinsTerminesGroupe(const QString &idCaseHoraire, const QString &telCell);
    // The reminder: requested for "admin", copied for every other account type.
    void choisirRappel(const CaseHoraire &record);

    // The phone-SMS menu at a global position; the choice acts on the record.
    PopupMenu *showMenuSmsPhone(const CaseHoraire &record, const QPoint &globalPos);
    void onClickMenuSmsPhone(const QString &title);
    const CaseHoraire &selectedCaseHoraire() const { return m_selected; }

    // --- Receipt and appointment mail ----------------------------------------
    // shown runs once the dialog is on screen.
    void envoyerRecu(const CaseHoraire &record, std::function<void()> shown = {});
    void envoyerEmailRDV(const CaseHoraire &record, std::function<void()> shown = {});
    void updateBorderColorCaseHoraire(const QString &idCaseHoraire);

    // The files the dialogs write into the local data folder. The editor and
    // the client screen write the text as it is and open it with no type; the
    // main screen writes HTML with CRLF and opens it as text/html. done gets
    // the path, or "" when nothing was written.
    void writeDataAndOpenFile(const QString &fileName, const QString &text,
                              std::function<void(const QString &)> done = {});

private:
    QString license() const;
    ParamAppInfo params() const;
    QString typeCompte() const;
    QWidget *widget() const { return m_widget; }

    void post(const QString &script, const QList<QPair<QString, QString>> &fields,
              std::function<void(const QString &)> onText);
    void postSms(const Result<SmsRequest> &request);
    void copy(const Result<QString> &text);
    void endBusy();
    // The extras of an appointment; failures are told and end the action.
    void loadExtras(const CaseHoraire &record, std::function<void(const QList<SoinsExtraInfo> &)> next);
    // The stay text of a boarding stay ("" otherwise); an empty or error reply ends the action.
    void loadStayText(const CaseHoraire &record, const QString &isHtml, std::function<void(const QString &)> next);
    void mailCaseHoraire(const CaseHoraire &record, const QString &html);
    void failToast(const QString &text);
    // A toast that also ends the busy state.
    void textToastOrFail(const QString &text);

    ActionScreen m_screen;
    QPointer<WebService> m_web;
    QPointer<Session> m_session;
    QPointer<QWidget> m_widget;
    std::function<void()> m_statusRefresh;
    std::function<void()> m_borderRefresh;
    std::function<void()> m_busyEnded;
    CaseHoraire m_selected;
};

// The main screen's receipt hook, the signature the main screen calls.
using RecuHook = std::function<void(QWidget *context, const CaseHoraire &record, std::function<void()> shown)>;
// How the hook finds the main screen's Session from the widget it is given.
using SessionLookup = std::function<Session *(QWidget *context)>;
// The first Session that is a child of context or of one of its ancestors.
Session *nearestSession(QWidget *context);
// Builds the main screen's receipt, with its settings at each button press,
// through one CaseHoraireActions kept as a child of context.
RecuHook mainScreenRecus(WebService *webService, SessionLookup lookup = nearestSession);
// The main screen's actions for context, made on first use.
CaseHoraireActions *mainScreenActions(QWidget *context, WebService *webService, Session *session);

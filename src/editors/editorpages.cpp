/*
 * Fills the application context with functions that other screens call for the day total, the
 * appointment menu and the single appointment actions. Each hook looks up the Session from the
 * widget it is called with, at the time of the call, and shows a toast instead of acting when the
 * Session or the web service is absent. Installing the pages from a full context also installs
 * these hooks.
 */
#include "editors/editorpages.h"

#include <QPointer>

#include "editors/actions/casehoraireactions.h"
#include "editors/editorseams.h"
#include "editors/lists/casehoraireactionmenu.h"
#include "editors/lists/daytotal.h"
#include "foundation/shell/appcontext.h"
#include "foundation/ui/toast.h"

namespace
{

using Main = CaseHoraireActions;

// A hook that runs act on the main screen's appointment actions of its
// context, or says they cannot run without the screen's Session.
template <class Act> auto onMainScreenActions(QPointer<WebService> web, Act act)
{
    // The hook takes the context widget first and passes the remaining arguments on to act
    // unchanged, so one template serves actions with different signatures. The service is a
    // guarded pointer, which reads as null once the service has been deleted.
    return [web, act](QWidget *context, auto &&...args) {
        Session *session = context ? nearestSession(context) : nullptr;
        if (!session || !web) {
            textToast(context, QStringLiteral("Actions du RDV indisponibles"));
            return;
        }
        act(*mainScreenActions(context, web, session), args...);
    };
}

} // namespace

void installEditorPages(PageRegistry &pages, AppContext &app)
{
    // The seams are copied out of the context here, so the service and the storage and maps
    // settings must be set before this call. Later changes to them do not reach the pages.
    installEditorPages(pages, EditorSeams{app.webService, app.settings.storageBaseUrl, app.settings.storageBucket,
                                          app.settings.mapsBaseUrl, app.settings.mapsKey});
    installEditorActions(app);
}

void installEditorActions(AppContext &app)
{
    QPointer<WebService> web(app.webService);
    // Unlike the service, the clock is held as a plain pointer, so it must outlive the hook. A
    // null clock is allowed: the menu then uses the system time.
    ScreenClock *clock = app.clock;
    app.getStatsMessage = [web](QWidget *context, const QString &dateDebut, const QString &dateFin,
                                const QString &idToiletteur) {
        Session *session = context ? nearestSession(context) : nullptr;
        if (!session || !web) {
            textToast(context, QStringLiteral("Total journée indisponible"));
            return;
        }
        getStatsMessage(context, web, session, dateDebut, dateFin, idToiletteur);
    };
    app.showMenuActionRDV = [web, clock](QWidget *context, const CaseHoraire &record, const QPoint &globalPos) {
        Session *session = context ? nearestSession(context) : nullptr;
        if (!session || !web) {
            textToast(context, QStringLiteral("Actions du RDV indisponibles"));
            return;
        }
        CaseHoraireActionMenu::of(context, web, session, [clock] {
            return clock ? clock->now() : QDateTime::currentDateTime();
        })->showMenuActionRDV(record, globalPos);
    };
    // The calendar menus' actions, one hook each.
    app.updateStatutCaseHoraire = onMainScreenActions(
        web, [](Main &a, const QString &id, const QString &statut, bool toast, const std::function<void()> &refresh) {
            // The refresh callback is handed over before the action starts, so it is already in
            // place when the status changes. The SMS and finished-care hooks below keep the same
            // order.
            a.setStatusRefresh(refresh);
            a.updateStatutCaseHoraire(id, statut, toast);
        });
    app.choisirSmsConfirmation =
        onMainScreenActions(web, [](Main &a, const CaseHoraire &r, const std::function<void()> &refresh) {
            a.setStatusRefresh(refresh);
            a.choisirSmsConfirmation(r, Main::MenuSource::CalendarMenu);
        });
    app.choisirSoinsTermines =
        onMainScreenActions(web, [](Main &a, const CaseHoraire &r, const std::function<void()> &refresh) {
            a.setStatusRefresh(refresh);
            a.choisirSoinsTermines(r, Main::MenuSource::CalendarMenu);
        });
    app.choisirRappel = onMainScreenActions(web, [](Main &a, const CaseHoraire &r) { a.choisirRappel(r); });
    app.choisirSmsConfirmationGroupe =
        onMainScreenActions(web, [](Main &a, const CaseHoraire &first, const QString &id, const QString &tel) {
            a.choisirSmsConfirmationGroupe(first, id, tel);
        });
    app.choisirSoinsTerminesGroupe = onMainScreenActions(
        web, [](Main &a, const QString &id, const QString &tel) { a.choisirSoinsTerminesGroupe(id, tel); });
    app.showMenuSmsPhone =
        onMainScreenActions(web, [](Main &a, const CaseHoraire &r, const QPoint &at) { a.showMenuSmsPhone(r, at); });
}

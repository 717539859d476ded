#include "editors/editorpages.h"

#include "editors/actions/appointmentactions.h"
#include "editors/editorseams.h"
#include "editors/lists/appointmentactionmenu.h"
#include "editors/lists/daytotal.h"
#include "foundation/shell/appcontext.h"
#include "foundation/ui/toast.h"

#include <QPointer>

void installEditorPages(PageRegistry &pages, AppContext &app)
{
    installEditorPages(pages, EditorSeams{app.webService, app.settings.storageBaseUrl, app.settings.storageBucket,
                                          app.settings.mapsBaseUrl, app.settings.mapsKey});
    installEditorActions(app);
}

void installEditorActions(AppContext &app)
{
    QPointer<WebService> web(app.webService);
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
        AppointmentActionMenu::of(context, web, session, [clock] {
            return clock ? clock->now() : QDateTime::currentDateTime();
        })->showMenuActionRDV(record, globalPos);
    };
}

#include "interactions/interactionsinstall.h"

#include "foundation/shell/appcontext.h"
#include "interactions/interactioncontroller.h"

void installInteractions(AppContext &app)
{
    const InteractionController::Photos photos{app.settings.storageBaseUrl, app.settings.storageBucket};
    // The editors' hooks are read from app when an item runs: they may be installed after this.
    const AppContext *context = &app;
    app.makeInteractions = [photos, context](const CalendarScreen &screen) -> std::unique_ptr<CalendarInteractions> {
        return std::make_unique<InteractionController>(screen, photos, context);
    };
}

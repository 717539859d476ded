#include "interactions/interactionsinstall.h"

#include "foundation/shell/appcontext.h"
#include "interactions/interactioncontroller.h"

void installInteractions(AppContext &app)
{
    const InteractionController::Photos photos{app.settings.storageBaseUrl, app.settings.storageBucket};
    app.makeInteractions = [photos](CalendarScreen &screen) -> std::unique_ptr<CalendarInteractions> {
        return std::make_unique<InteractionController>(screen, photos);
    };
}

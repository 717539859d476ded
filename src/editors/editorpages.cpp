#include "editors/editorpages.h"

#include "editors/editorseams.h"
#include "foundation/shell/appcontext.h"

void installEditorPages(PageRegistry &pages, const AppContext &app)
{
    installEditorPages(pages, EditorSeams{app.webService, app.settings.storageBaseUrl, app.settings.storageBucket,
                                          app.settings.mapsBaseUrl, app.settings.mapsKey});
}

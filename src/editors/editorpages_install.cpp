#include "editors/casehorairepage.h"
#include "editors/casenapage.h"
#include "editors/editorpages.h"
#include "editors/editorseams.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"

void installEditorPages(PageRegistry &pages, const EditorSeams &seams)
{
    pages.install<CaseHorairePageArgs>(
        [seams](Session &s, const CaseHorairePageArgs &a) -> QWidget * { return new CaseHorairePage(s, a, seams); });
    pages.install<CaseNaPageArgs>(
        [seams](Session &s, const CaseNaPageArgs &a) -> QWidget * { return new CaseNaPage(s, a, seams); });
}

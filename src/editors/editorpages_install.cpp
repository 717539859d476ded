/*
 * Registers one factory per page argument type, each building its page from a Session and those
 * arguments. The factories capture the seams by value, so they can run after the caller's object
 * is gone, but the web service they point to must still exist.
 */
#include "editors/casehorairepage.h"
#include "editors/casenapage.h"
#include "editors/editorpages.h"
#include "editors/editorseams.h"
#include "editors/lists/casehorairelist.h"
#include "editors/lists/casehorairelistdialogtiles.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"

void installEditorPages(PageRegistry &pages, const EditorSeams &seams)
{
    pages.install<CaseHorairePageArgs>(
        [seams](Session &s, const CaseHorairePageArgs &a) -> QWidget * { return new CaseHorairePage(s, a, seams); });
    pages.install<CaseHoraireListArgs>([seams](Session &s, const CaseHoraireListArgs &a) -> QWidget * {
        // This page is set up after construction: the open callback goes in before the client and
        // the animal are given.
        auto *list = new CaseHoraireList(s, seams.webService, ActionScreen::ClientScreen);
        list->setOnOpen(a.onOpen);
        list->setClientAnimal(a.idClient, a.idAnimal);
        return list;
    });
    pages.install<CaseHoraireListDialogArgs>([seams](Session &s, const CaseHoraireListDialogArgs &a) -> QWidget * {
        return new CaseHoraireListDialogTiles(s, seams.webService, a);
    });
    pages.install<CaseNaPageArgs>(
        [seams](Session &s, const CaseNaPageArgs &a) -> QWidget * { return new CaseNaPage(s, a, seams); });
}

#pragma once

// The appointment editor's page over the page fixture, made by the registry
// as the program makes it, with the arguments the main screen gives it.

#include <QLineEdit>

#include "editorfixture.h"
#include "editors/casehorairepage.h"
#include "editors/editorpages.h"
#include "foundation/shell/pageargs.h"
#include "support/pagefixture.h"

struct CaseHorairePageFixture : PageFixture<EditorFixture> {
    CaseHorairePageFixture()
    {
        installEditorPages(pages, EditorSeams{web.get(), service.baseUrl(), QStringLiteral("demo-bucket"), {}, {}});
        navigator.resize(900, 1200);
        // Toasts stay up long enough to be read after the page closed.
        setToastPace(20000);
    }

    CaseHorairePageArgs args(const QString &idCaseHoraire = QStringLiteral("0")) { return start(idCaseHoraire); }

    CaseHorairePage *open(const CaseHorairePageArgs &a) { return push<CaseHorairePage>(a); }

    CaseHorairePage *open(const QString &idCaseHoraire = QStringLiteral("0"), const QString &idClient = QString(),
                          const QString &nomAnimal = QString(), const QString &codeSoins = QString())
    {
        CaseHorairePageArgs a = args(idCaseHoraire);
        a.idClient = idClient;
        a.nomAnimal = nomAnimal;
        a.codeSoins = codeSoins;
        return open(a);
    }
};

inline QString shown(QWidget *page, const QString &name)
{
    auto *edit = page->findChild<QLineEdit *>(name);
    return edit ? edit->text() : QStringLiteral("<none>");
}

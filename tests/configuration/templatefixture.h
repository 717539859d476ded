#pragma once

// The schedule template screens over the page fixture: their pages made by
// the registry, a clock at 10:30, and the groomer lists as the main screen
// hands them.

#include <QToolButton>

#include "configuration/configurationpages.h"
#include "configuration/configurationseams.h"
#include "foundation/shell/pageargs.h"
#include "support/pagefixture.h"

struct TemplateFixture : PageFixture<> {
    TemplateFixture()
    {
        clock.setNow(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
        installModeleHorairePages(pages, ModeleHoraireSeams{web.get(), &clock});
        navigator.resize(800, 1100);
    }

    // The main screen's list: the groomers, "Tous" last.
    Toiletteurs toiletteurs() { return Toiletteurs(store().toiletteurs).withTous(); }

    // Its first names and ids, "Tous" and "1001" last.
    QStringList names()
    {
        QStringList out;
        for (const ToiletteurInfo &t : store().toiletteurs)
            out.append(t.prenomToiletteur());
        out.append(QStringLiteral("Tous"));
        return out;
    }
    QStringList ids()
    {
        QStringList out;
        for (const ToiletteurInfo &t : store().toiletteurs)
            out.append(t.idToiletteur());
        out.append(QStringLiteral("1001"));
        return out;
    }

    template <class Args> QWidget *open(const Args &a) { return push(a); }
};

// The child of that name; a warning names it when the page has none.
template <class W> W *child(QWidget *page, const QString &name)
{
    W *found = TemplateFixture::find<W>(page, name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

#pragma once

// The editor's page on a page stack against the stand-in: made by the
// registry as the program makes it, its closing recorded, with the helpers
// for its widgets, dialogs and toasts.

#include "editorfixture.h"

#include "editors/casehorairepage.h"
#include "editors/editorpages.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

struct PageFixture : EditorFixture {
    Session session{service.store().accountKey()};
    Navigator navigator;
    PageRegistry pages;
    // How the page closed: unset while it is open.
    std::optional<std::optional<QString>> closed;

    PageFixture()
    {
        installEditorPages(pages, EditorSeams{web.get(), service.baseUrl(), QStringLiteral("demo-bucket"), {}, {}});
        navigator.push(new QWidget);
        navigator.resize(900, 1200);
        navigator.show();
    }

    ~PageFixture()
    {
        for (QWidget *w : QApplication::allWidgets()) {
            if (qobject_cast<QDialog *>(w))
                w->deleteLater();
        }
    }

    CaseHorairePageArgs args(const QString &idCaseHoraire = QStringLiteral("0"))
    {
        const CaseHoraireStart s = start(idCaseHoraire);
        return CaseHorairePageArgs{
            idCaseHoraire, {},       s.listToiletteur,    s.listIdToiletteur, s.idToiletteur, QStringLiteral("11"),
            s.dateDebut,   s.params, QStringLiteral("0"), QString(),          QString(),      QString()};
    }

    CaseHorairePage *open(const CaseHorairePageArgs &a)
    {
        QWidget *page = pages.make(session, a);
        navigator.push(page, [this](std::optional<QString> result) { closed = result; });
        return qobject_cast<CaseHorairePage *>(page);
    }

    CaseHorairePage *open(const QString &idCaseHoraire = QStringLiteral("0"), const QString &idClient = QString(),
                          const QString &nomAnimal = QString(), const QString &codeSoins = QString())
    {
        CaseHorairePageArgs a = args(idCaseHoraire);
        a.idClient = idClient;
        a.nomAnimal = nomAnimal;
        a.codeSoins = codeSoins;
        return open(a);
    }

    template <class W> static W *child(QWidget *page, const QString &name) { return page->findChild<W *>(name); }

    static QDialog *dialog(const QString &name)
    {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->isVisible() && d->objectName() == name)
                return d;
        }
        return nullptr;
    }

    static QString dialogText(QDialog *d, const QString &label)
    {
        auto *l = d ? d->findChild<QLabel *>(label) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }

    // Presses the button of that text in the shown dialog of that name.
    static bool press(const QString &name, const QString &text)
    {
        QDialog *d = dialog(name);
        if (!d)
            return false;
        for (QPushButton *b : d->findChildren<QPushButton *>()) {
            if (b->text() == text) {
                b->click();
                return true;
            }
        }
        return false;
    }

    static QString toast()
    {
        ToastWidget *t = ToastView::current();
        return t ? t->text() : QString();
    }

    int storageCalls(const QByteArray &method) const
    {
        int n = 0;
        for (const LoggedRequest &r : service.requestLog())
            n += r.script.startsWith(QLatin1String("v0/b/")) && r.method == method;
        return n;
    }
};

inline QString shown(QWidget *page, const QString &name)
{
    auto *edit = page->findChild<QLineEdit *>(name);
    return edit ? edit->text() : QStringLiteral("<none>");
}

#pragma once

// A page against the stand-in on a page stack of its own: made by the
// registry as the program makes it (the test installs its screen folder's
// makers in pages), its closing recorded, a hand-moved clock (Wednesday
// 2024-05-15 10:00), and the helpers to find and click its widgets. Base is
// the service fixture or a folder's data builder over it.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <optional>

#include "foundation/shell/pageregistry.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/system/screenclock.h"
#include "support/servicefixture.h"
#include "support/uihelpers.h"

template <class Base = ServiceFixture> struct PageFixture : Base, UiHelpers {
    Navigator navigator;
    PageRegistry pages;
    ManualClock clock;
    // How the page closed: unset while it is open.
    std::optional<std::optional<QString>> closed;

    PageFixture()
    {
        navigator.push(new QWidget);
        navigator.resize(700, 900);
        navigator.show();
    }
    ~PageFixture() { closeDialogs(); }

    // The page of args on top, its loads still on their way.
    template <class Page = QWidget, class Args> Page *push(const Args &args)
    {
        QWidget *page = pages.make(this->session, args);
        navigator.push(page, [this](std::optional<QString> result) { closed = result; });
        return qobject_cast<Page *>(page);
    }

    // Waits until ready() holds for the page; warns with what when it does not.
    template <class Page, class Ready> static Page *settled(Page *page, Ready ready, const char *what)
    {
        if (page && !QTest::qWaitFor([page, &ready] { return ready(page); }, 5000))
            qWarning("%s", what);
        return page;
    }

    template <class W = QWidget> static W *find(const QWidget *page, const QString &name)
    {
        return page ? page->findChild<W *>(name) : nullptr;
    }

    static void click(const QWidget *page, const QString &name)
    {
        auto *button = find<QAbstractButton>(page, name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    }

    // "<open>" while the page is open, "<no result>" when it was left by the back arrow.
    QString closedWith() const
    {
        if (!closed)
            return QStringLiteral("<open>");
        return *closed ? **closed : QStringLiteral("<no result>");
    }
};

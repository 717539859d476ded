#pragma once

// What the tab tests share: the stand-in in-process, the main screen opened
// on it past its start-up, the pages it pushes, and the dialogs, menus and
// toasts it shows.

#include "support/startupfixture.h"

#include "mainscreen/tabs/listtab.h"
#include "mainscreen/tabs/listtabs.h"
#include "mainscreen/maincalendar.h"
#include "platform/system/systemservices.h"
#include "foundation/ui/toast.h"

#include <QLineEdit>
#include <QMenu>

// The start-up's fixture (the stand-in, the web service, the keyring, the
// clock, the preferences and the page stack) with the demo data around the
// clock's today, the system's links recorded, and a host for a list tab.
struct TabsFixture : StartupFixture {
    RecordingSystemServices system;
    QWidget host; // shows a list tab when no frame holds it
    MainCalendar *main = nullptr;

    explicit TabsFixture(const QString &typeCompte = QStringLiteral("admin"))
    {
        service.store().seedDemo(clock.now().date());
        service.store().account.typeCompte = typeCompte;
        ToastView::setMillisecondsPerSecond(60000); // toasts stay until the next one
        host.resize(700, 900);
    }

    ~TabsFixture() { ToastView::dismiss(); }

    // Opens the main screen and waits until its account, groomers and
    // settings are in.
    MainCalendar *open()
    {
        main = new MainCalendar(app, service.store().account.key);
        navigator.push(main);
        [&] {
            QTRY_VERIFY(!main->session().typeCompte().isEmpty());
            QTRY_VERIFY(!main->session().listToiletteur().isEmpty());
            QTRY_VERIFY(!main->session().params().isEmpty());
            QTRY_VERIFY(!main->session().listToiletteurPension().isEmpty());
            // The local backup's toast comes late; let it pass before a test
            // looks at toasts of its own.
            QTRY_COMPARE(main->savedBackup, QStringLiteral("2024-05-15 10:00:00"));
        }();
        ToastView::dismiss();
        return main;
    }

    // The list tab of index (1..3, 6..9); put on screen here when no frame
    // has placed it.
    template <class Tab = ListTab> Tab *tab(int index)
    {
        auto *tab = qobject_cast<Tab *>(main->tabWidget(index));
        if (tab && tab->parentWidget() == main && !tab->isVisible()) {
            tab->setParent(&host);
            tab->setGeometry(host.rect());
            tab->show();
            host.show();
        }
        return tab;
    }

    // Shows list tab index and waits for its list.
    template <class Tab = ListTab> Tab *showTab(int index)
    {
        if (index <= 3)
            main->setSelectedIndex(index);
        else {
            main->selectedSubPage = index;
            main->setSelectedIndex(5);
        }
        Tab *shown = tab<Tab>(index);
        [&] { QTRY_VERIFY(shown && !shown->isWaiting() && !shown->isBusy()); }();
        return shown;
    }

    QList<LoggedRequest> requests(const QString &script) const
    {
        QList<LoggedRequest> out;
        for (const LoggedRequest &request : service.requestLog()) {
            if (request.script == script)
                out.append(request);
        }
        return out;
    }
    int count(const QString &script) const { return int(requests(script).size()); }

    static QString toastText()
    {
        ToastWidget *toast = ToastView::current();
        return toast ? toast->text() : QString();
    }

    static QMenu *shownMenu(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<QMenu *>(w);
            if (menu && menu->isVisible() && menu->objectName() == name)
                return menu;
        }
        return nullptr;
    }

    static QAction *menuAction(QMenu *menu, const QString &value)
    {
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == value)
                return action;
        }
        return nullptr;
    }

    // Clicks a tile, or one of its buttons.
    static void clickTile(ListTab *tab, int row, const QString &button = QString())
    {
        TileListView *list = tab->list();
        const QRect rect = button.isEmpty() ? list->tileRect(row) : list->buttonRect(row, button);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Opens a tile's menu and chooses the entry of value.
    void chooseInTileMenu(ListTab *tab, int row, const QString &value)
    {
        clickTile(tab, row, QStringLiteral("menu"));
        QMenu *menu = nullptr;
        [&] { QTRY_VERIFY((menu = shownMenu(QStringLiteral("tileMenu")))); }();
        QAction *action = menuAction(menu, value);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        menu->close();
    }

    // Answers the confirmation dialog shown with the button of text.
    static void answer(const QString &text)
    {
        QDialog *dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = shownDialog())); }();
        QPushButton *b = button(dialog, text);
        QVERIFY2(b, qPrintable(text));
        b->click();
    }

    static QStringList tileTexts(ListTab *tab, int row) { return tab->list()->tiles().at(row).texts(); }
};

#pragma once

// What the frame tests share: the stand-in in-process with slots of their
// own, the main screen opened on it past its start-up and shown on screen,
// and the dialogs, menus and toasts it opens.

#include "foundation/shell/appcontext.h"
#include "support/slotfixture.h"
#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "mainscreen/maincalendar.h"
#include "foundation/settings/mainpreferences.h"
#include "platform/navigation/navigator.h"
#include "foundation/settings/preferences.h"
#include "platform/secrets/secretstore.h"
#include "platform/system/systemservices.h"
#include "foundation/ui/toast.h"
#include "foundation/service/webservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct FrameFixture {
    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    MemorySecretStore secrets;
    // A Wednesday: the timeline opens on it, the week around it is loaded.
    ManualClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    std::unique_ptr<Preferences> prefs;
    RecordingSystemServices system;
    Navigator navigator;
    AppContext app;
    MainCalendar *main = nullptr;

    FrameFixture()
    {
        // Only the fixtures' own slots, on the days the clock shows.
        service.store().cases.clear();
        service.store().latestVersion = QStringLiteral("4.0.0");
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
        prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
        Preferences::install(prefs.get());
        setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
        ToastView::setMillisecondsPerSecond(60000); // a toast stays until the next one
        app.webService = web.get();
        app.secrets = &secrets;
        app.clock = &clock;
        app.followApplicationState = false;
        app.settings.webserviceBaseUrl = service.baseUrl();
        app.settings.placeholderCredential = QStringLiteral("000000000000TEST");
        app.settings.downloadUrl = QUrl(QStringLiteral("https://brevane.test/download"));
        navigator.resize(1200, 800);
        navigator.show();
    }

    ~FrameFixture()
    {
        closeDialogs();
        ToastView::dismiss();
        Preferences::install(nullptr);
        setDocumentsFolder(QString());
    }

    // Opens the main screen and waits for its first calendar load and for
    // the boarding groomers and the statuses.
    MainCalendar *open()
    {
        main = new MainCalendar(app, service.store().account.key);
        navigator.push(main);
        [&] {
            QTRY_VERIFY(!main->session().listToiletteur().isEmpty());
            QTRY_VERIFY(!main->session().listToiletteurPension().isEmpty());
            QTRY_VERIFY(!main->listStatut.isEmpty());
            QTRY_VERIFY(!main->session().params().isEmpty());
            QTRY_VERIFY(service.loggedScripts().contains(QStringLiteral("getCaseHoraireByToiletteurV14.php")));
            QTRY_VERIFY(!main->isLoading);
            // The local backup has been written and said so.
            QTRY_COMPARE(main->savedBackup, QStringLiteral("2024-05-15 10:00:00"));
        }();
        ToastView::dismiss();
        return main;
    }

    template <class W = QWidget> W *find(const QString &name) const
    {
        return main ? main->findChild<W *>(name) : nullptr;
    }

    // The widget of that name inside the visible parent of that name.
    template <class W = QWidget> W *findIn(const QString &parent, const QString &name) const
    {
        QWidget *holder = find(parent);
        return holder ? holder->findChild<W *>(name) : nullptr;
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

    // A field of the last request of script; "<none>" before any.
    QString lastValue(const QString &script, const QString &name) const
    {
        const QList<LoggedRequest> sent = requests(script);
        return sent.isEmpty() ? QStringLiteral("<none>") : sent.last().value(name);
    }

    // Shows the boarding tab and waits for its first load.
    void showBoarding()
    {
        const qsizetype before = requests(QStringLiteral("getCaseHorairePension_V1.php")).size();
        main->onItemTapped(4);
        [&] {
            QTRY_VERIFY(requests(QStringLiteral("getCaseHorairePension_V1.php")).size() > before);
            QTRY_VERIFY(!main->isLoading);
        }();
    }

    void openSideMenu()
    {
        QTest::mouseClick(visibleButton(QStringLiteral("menuButton")), Qt::LeftButton);
        [&] { QTRY_VERIFY(main->isSideMenuOpen()); }();
    }

    // The shown button of that name (every bar has a menu button).
    QAbstractButton *visibleButton(const QString &name) const
    {
        for (QAbstractButton *b : main->findChildren<QAbstractButton *>(name)) {
            if (b->isVisible())
                return b;
        }
        return nullptr;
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

    static QDialog *shownDialog(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (dialog && dialog->isVisible() && dialog->objectName() == name)
                return dialog;
        }
        return nullptr;
    }

    // Triggers the entry of a menu that has that text.
    static bool choose(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    }

    static void closeDialogs()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(w)) {
                dialog->hide();
                dialog->deleteLater();
            }
            if (auto *menu = qobject_cast<QMenu *>(w))
                menu->close();
        }
    }

    static QString toastText()
    {
        ToastWidget *toast = ToastView::current();
        return toast ? toast->text() : QString();
    }
};

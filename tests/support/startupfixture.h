/*
 * Wires an application context to test doubles and shows an empty navigator for pages to be pushed
 * on. The context holds plain pointers to the fixture's members, so it must not be used after the
 * fixture is gone. Recovery mails are recorded instead of sent and answered with an outcome the
 * test chooses. The static helpers search the application's top-level windows, so they also find
 * dialogs that the fixture did not open.
 */
#pragma once

// What the start-up tests share: the stand-in in-process, a WebService on it,
// the in-memory SecretStore, a hand-moved clock, preferences and a Documents
// folder of their own, and a page stack on screen.

#include "foundation/shell/appcontext.h"
#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "platform/navigation/navigator.h"
#include "foundation/settings/preferences.h"
#include "platform/secrets/secretstore.h"
#include "foundation/service/webservice.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct SentMail {
    QString html;
    QString recipient;
};

// Member order matters: web, secrets and clock come before app, which points to them, and so are
// destroyed after it.
struct StartupFixture {
    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    MemorySecretStore secrets;
    // Time starts at 10:00 on 15 May 2024, so dates in the tests do not depend on the day they
    // run.
    ManualClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    std::unique_ptr<Preferences> prefs;
    Navigator navigator;
    AppContext app;
    QList<SentMail> mails;
    SmtpOutcome mailOutcome{true, QString()};

    StartupFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
        prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
        // The installed preferences are a global pointer into this fixture; the destructor resets
        // it before prefs is deleted.
        Preferences::install(prefs.get());
        setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
        app.webService = web.get();
        app.secrets = &secrets;
        app.clock = &clock;
        app.followApplicationState = false;
        app.settings.webserviceBaseUrl = service.baseUrl();
        app.settings.placeholderCredential = QStringLiteral("000000000000TEST");
        app.settings.recoveryKey = devRecoveryKey();
        app.settings.recoveryToken = devRecoveryToken();
        // Plain text is appended here, so the base URL has to end with a slash.
        app.settings.brandImageUrl = QUrl(service.baseUrl().toString() + QStringLiteral("images/brevane.png"));
        app.settings.termsUrl = QUrl(QStringLiteral("https://brevane.test/terms"));
        app.sendRecoveryMail = [this](const QString &html, const QString &recipient, QObject *context,
                                      MailSenders::Done done) {
            mails.append({html, recipient});
            QPointer<QObject> guard(context);
            // The outcome is copied at the time of the call: changing mailOutcome afterwards
            // affects the next mail, not this one.
            const SmtpOutcome outcome = mailOutcome;
            // The answer comes from the event loop, after the sender has returned. It is dropped
            // if the context object has been destroyed by then, or was null.
            QTimer::singleShot(0, [guard, done, outcome] {
                if (guard && done)
                    done(outcome);
            });
        };
        navigator.resize(1000, 700);
        navigator.show();
    }

    ~StartupFixture()
    {
        closeDialogs();
        Preferences::install(nullptr);
        setDocumentsFolder(QString());
    }

    QString localFile(const QString &name) const
    {
        return QDir(dir.filePath(QStringLiteral("Documents"))).filePath(QStringLiteral("brevane/") + name);
    }

    QStringList scripts() const { return service.loggedScripts(); }

    static QDialog *shownDialog(const QString &name = QString())
    {
        // With several dialogs showing and no name given, which one comes back is not defined.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (dialog && dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name))
                return dialog;
        }
        return nullptr;
    }

    static QString labelText(QDialog *dialog, const QString &name)
    {
        auto *label = dialog ? dialog->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    static QPushButton *button(QDialog *dialog, const QString &text)
    {
        // Unlike labelText(), this needs a dialog that is not null.
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    static void closeDialogs()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(w)) {
                // Hiding takes effect at once, so shownDialog() stops finding the dialog; the
                // deletion waits for the event loop.
                dialog->hide();
                dialog->deleteLater();
            }
        }
    }

    template <class Page>
    Page *currentPage() const
    {
        // Null when the page on top is of another type.
        return qobject_cast<Page *>(navigator.currentPage());
    }
};

// The position of the first logged request of script, -1 when none.
inline int firstIndex(const QStringList &scripts, const QString &script)
{
    return int(scripts.indexOf(script));
}

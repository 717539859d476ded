#pragma once

// The schedule template screens against the stand-in: the pages the
// registry makes on a page stack, how they closed, the fields they posted,
// and the helpers for their dialogs, menus and toasts.

#include "configuration/configurationpages.h"
#include "configuration/configurationseams.h"
#include "devservice/lib/devservice.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using Fields = QList<QPair<QString, QString>>;

struct TemplateFixture {
    DevService service;
    std::unique_ptr<WebService> web;
    Session session{service.store().accountKey()};
    Navigator navigator;
    PageRegistry pages;
    ManualClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 30))};
    // How the page closed: unset while it is open.
    std::optional<std::optional<QString>> closed;

    TemplateFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
        installModeleHorairePages(pages, ModeleHoraireSeams{web.get(), &clock});
        navigator.push(new QWidget);
        navigator.resize(800, 1100);
        navigator.show();
    }

    ~TemplateFixture()
    {
        for (QWidget *w : QApplication::allWidgets()) {
            if (qobject_cast<QDialog *>(w))
                w->deleteLater();
        }
    }

    DemoStore &store() { return service.store(); }

    // The main screen's lists: the groomers' first names, "Tous" last.
    QStringList names()
    {
        QStringList out;
        for (const ToiletteurInfo &t : store().toiletteurs)
            out.append(t.prenomToiletteur);
        out.append(QStringLiteral("Tous"));
        return out;
    }
    QStringList ids()
    {
        QStringList out;
        for (const ToiletteurInfo &t : store().toiletteurs)
            out.append(t.idToiletteur);
        out.append(QStringLiteral("1001"));
        return out;
    }

    template <class Args> QWidget *open(const Args &a)
    {
        QWidget *page = pages.make(session, a);
        navigator.push(page, [this](std::optional<QString> result) { closed = result; });
        return page;
    }

    template <class W> static W *child(QWidget *page, const QString &name)
    {
        W *found = page->findChild<W *>(name);
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }

    static QDialog *dialog(const QString &name)
    {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->isVisible() && d->objectName() == name)
                return d;
        }
        return nullptr;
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

    // Triggers the entry of that text in a drop-down button's menu; the
    // menu is filled as it would be when it opens.
    static bool choose(QToolButton *button, const QString &text)
    {
        QMenu *menu = button ? button->menu() : nullptr;
        if (!menu)
            return false;
        emit menu->aboutToShow();
        for (QAction *a : menu->actions()) {
            if (a->text() == text) {
                a->trigger();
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

    int count(const QString &script) const { return int(service.loggedScripts().count(script)); }

    // The fields of the last request to script, the account key first and left out.
    Fields fields(const QString &script)
    {
        const QList<LoggedRequest> &log = service.requestLog();
        for (auto it = log.crbegin(); it != log.crend(); ++it) {
            if (it->script != script)
                continue;
            Fields out = it->fields;
            if (out.isEmpty() || out.first() != qMakePair(QStringLiteral("license"), store().accountKey()))
                return {{QStringLiteral("license"), QStringLiteral("<not first or wrong>")}};
            out.removeFirst();
            return out;
        }
        return {{QStringLiteral("<not posted>"), script}};
    }
};

template <class W> W *child(QWidget *page, const QString &name)
{
    return TemplateFixture::child<W>(page, name);
}

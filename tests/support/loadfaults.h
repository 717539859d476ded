#pragma once

// The ways a load fails as the stand-in plays them, for the tables of the
// screens that must never show a failed load as an empty record or an empty
// list: a status 500, an HTML error page where the records should be, JSON
// of the wrong shape, and a connection dropped before the reply. Beside
// them, what a test reads of a record screen's closed form, and of a client
// search whose client list is held back.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "devservice/lib/devservice.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/typeaheadfield.h"

// Each way, with how the user's text of it starts.
inline QList<QPair<QString, QString>> loadFaultKinds()
{
    return {{QStringLiteral("status 500"), QStringLiteral("Le service a répondu avec le statut 500.")},
            {QStringLiteral("HTML page"), QStringLiteral("Le service a répondu quelque chose d'illisible")},
            {QStringLiteral("wrong shape"), QStringLiteral("Le service a répondu quelque chose d'illisible")},
            {QStringLiteral("dropped"), QStringLiteral("La connexion a été coupée")}};
}

// Columns "fault" (a kind above) and "said", one row per kind.
inline void addLoadFaultRows()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    for (const auto &[kind, said] : loadFaultKinds())
        QTest::newRow(kind.toUtf8().constData()) << kind << said;
}

// The fault of a row, its reply held back delayMs so the wait can be seen.
inline Fault loadFault(const QString &kind, int delayMs = 0)
{
    Fault fault;
    fault.delayMs = delayMs;
    if (kind == QLatin1String("status 500")) {
        fault.status = 500;
    } else if (kind == QLatin1String("HTML page")) {
        fault.body = "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>";
        fault.contentType = "text/html; charset=utf-8";
    } else if (kind == QLatin1String("wrong shape")) {
        fault.body = R"({"records": [{"idClient": "1"}]})";
    } else {
        fault.drop = true;
    }
    return fault;
}

// What a record screen shows in place of its form.
struct RecordNotice {
    QWidget *notice = nullptr;
    QString title;
    QString why;
    QPushButton *retry = nullptr;

    explicit RecordNotice(QWidget *page)
    {
        notice = page->findChild<QWidget *>(QStringLiteral("recordNotice"));
        if (!notice)
            return;
        title = notice->findChild<QLabel *>(QStringLiteral("recordNoticeTitle"))->text();
        why = notice->findChild<QLabel *>(QStringLiteral("recordNoticeWhy"))->text();
        retry = notice->findChild<QPushButton *>(QStringLiteral("recordRetry"));
    }

    bool shown() const { return notice && notice->isVisible(); }
    bool failed() const
    {
        return shown() && title == QStringLiteral("La fiche n'a pas pu être chargée.") && retry->isVisible();
    }
    bool loading() const
    {
        return shown() && title == QStringLiteral("Chargement de la fiche…") && !retry->isVisible();
    }
};

// A field of the form is closed: not shown and not taking input.
inline bool closed(QWidget *field)
{
    return field && !field->isVisible() && !field->isEnabled();
}

// A record screen whose record load fails as fault says, after a wait that
// shows it loading: until "Réessayer" has brought the record, field (one of
// the form's), save and closedToo stay closed (hidden or disabled) and the
// screen says why; one tap asks once. The caller then checks what the form
// shows.
inline void failThenRetry(DevService &service, QWidget *page, const QString &script, QWidget *field, QWidget *save,
                          const QString &said = QStringLiteral("Le service a répondu avec le statut 500."),
                          const QList<QWidget *> &closedToo = {})
{
    const auto allClosed = [&] {
        bool all = closed(field) && !save->isEnabled();
        for (const QWidget *other : closedToo)
            all = all && (!other->isVisible() || !other->isEnabled());
        return all;
    };
    QVERIFY(allClosed());
    QVERIFY(RecordNotice(page).loading());
    QTRY_VERIFY(RecordNotice(page).failed());
    const RecordNotice notice(page);
    QVERIFY2(notice.why.startsWith(said), qPrintable(notice.why));
    QVERIFY(allClosed());
    for (const LoadingOverlay *overlay : page->findChildren<LoadingOverlay *>())
        QVERIFY(!overlay->isBusy());

    service.clearFaults();
    const qsizetype before = service.loggedScripts().count(script);
    notice.retry->click();
    notice.retry->click(); // a second tap while it loads asks nothing more
    QTRY_VERIFY(!RecordNotice(page).shown());
    QCOMPARE(service.loggedScripts().count(script), before + 1);
    QVERIFY(field->isVisible() && field->isEnabled());
    QVERIFY(save->isEnabled());
    for (const QWidget *other : closedToo)
        QVERIFY(other->isEnabled());
}

// The client list of a name search held back: still loading, failed, or
// arriving late; "said" is the search's row for a text that finds nothing yet.
inline void addClientListRows()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("still loading") << QStringLiteral("slow") << QStringLiteral("Chargement des clients…");
    QTest::newRow("failed") << QStringLiteral("status 500")
                            << QStringLiteral(
                                   "Liste des clients non chargée : Le service a répondu avec le statut 500.");
    QTest::newRow("arrives late") << QStringLiteral("late") << QStringLiteral("Chargement des clients…");
}

inline Fault clientListFault(const QString &kind)
{
    if (kind != QLatin1String("slow") && kind != QLatin1String("late"))
        return loadFault(kind);
    Fault fault;
    fault.delayMs = kind == QLatin1String("slow") ? 5000 : 300;
    return fault;
}

// Types typed in search (whose list is held back as fault says) and follows
// it: never "Aucun résultat" while the list is missing, "Réessayer" after a
// failure (one request per tap), and what was typed searched once the list
// arrives, where it finds matches clients.
inline void searchWhileListMissing(DevService &service, TypeAheadField *search, const QString &typed, int matches,
                                   const QString &fault, const QString &said)
{
    const bool failed = fault == QLatin1String("status 500");
    QTest::keyClicks(search->lineEdit(), typed);
    QVERIFY(search->suggestions().isEmpty());
    // Said while the list loads, and once it failed.
    QTRY_COMPARE(search->emptyRow(), said);
    auto *retry = search->findChild<QToolButton *>(QStringLiteral("clientsRetry"));
    QVERIFY(retry);
    QCOMPARE(retry->isVisible(), failed);
    if (fault == QLatin1String("slow"))
        return;
    if (failed) {
        service.clearFaults();
        retry->click();
        retry->click(); // a second tap while it loads asks nothing more
        QCOMPARE(search->emptyRow(), QStringLiteral("Chargement des clients…"));
    }
    QTRY_COMPARE(search->suggestions().size(), matches);
    QCOMPARE(search->emptyRow(), QString());
    QVERIFY(!retry->isVisible());
    QCOMPARE(service.loggedScripts().count(QStringLiteral("searchClientV2.php")), failed ? 2 : 1);
}

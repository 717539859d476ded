/*
 * Turns page arguments into open pages and checks each stage of the way. The type of the arguments
 * selects a maker in the registry, which receives the session and returns a widget; without a
 * widget from a maker, a placeholder takes its place. The session tests cover what pages draw from
 * it, the license put into forms and the lists of groomers. The next two tests call make()
 * directly, while the last goes through open(), which pushes the page on a navigator and hands its
 * result to a callback. Each test builds its own objects, so their order does not matter.
 */
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/pageplaceholder.h"
#include "platform/navigation/navigator.h"
#include "support/groomers.h"

using Results = QList<std::optional<QString>>;

class TestPageRegistry : public QObject
{
    Q_OBJECT
private slots:
    void sessionFormPutsLicenseFirst();
    void sessionListsEndWithTous();
    void installedMakerGetsSessionAndArgs();
    void missingPageOpensItsPlaceholder();
    void resultReachesOpenerWhileItLives();
};

void TestPageRegistry::sessionFormPutsLicenseFirst()
{
    Session session(QStringLiteral("K1"));
    QSignalSpy changed(&session, &Session::changed);
    QCOMPARE(session.form().fields(),
             (QList<QPair<QString, QString>>{{QStringLiteral("license"), QStringLiteral("K1")}}));
    // The spy was attached after construction, so the single signal counted next comes from this
    // call.
    session.setLicense(QStringLiteral("K2"));
    QCOMPARE(changed.count(), 1);
    const Form form = session.form(
        {{QStringLiteral("search"), QStringLiteral("a&b")}, {QStringLiteral("license"), QStringLiteral("x")}});
    // One field from the session plus two from the caller make 3: the caller's own license field
    // is kept, behind the session's K2, and does not replace it.
    QCOMPARE(form.fields().size(), 3);
    QCOMPARE(form.fields().at(0), (QPair<QString, QString>{QStringLiteral("license"), QStringLiteral("K2")}));
    QCOMPARE(form.fields().at(1).first, QStringLiteral("search"));
}

void TestPageRegistry::sessionListsEndWithTous()
{
    Session session(QStringLiteral("K"));
    ToiletteurInfo anne;
    anne.setIdToiletteur(QStringLiteral("3"));
    anne.setPrenomToiletteur(QStringLiteral("Anne"));
    session.setToiletteurs({anne});
    // The session keeps the groomers as loaded; the lists that offer every
    // groomer end with "Tous", the boarding ones never do.
    QCOMPARE(session.toiletteurs().prenoms(), QStringList{QStringLiteral("Anne")});
    // The flag selects the list: false for the ordinary groomers, true for the boarding ones.
    QCOMPARE(session.toiletteursOfferts(false).prenoms(),
             (QStringList{QStringLiteral("Anne"), QStringLiteral("Tous")}));
    // Names and ids match by position, so "Tous" carries the id 1001.
    QCOMPARE(idsOf(session.toiletteursOfferts(false)), (QStringList{QStringLiteral("3"), QStringLiteral("1001")}));
    session.setToiletteursPension({anne});
    QCOMPARE(session.toiletteursOfferts(true).prenoms(), QStringList{QStringLiteral("Anne")});
    QCOMPARE(idsOf(session.toiletteursOfferts(true)), QStringList{QStringLiteral("3")});
    session.setToiletteurs({});
    // An empty list still offers one choice, the added "Tous".
    QCOMPARE(session.toiletteursOfferts(false).prenoms(), QStringList{QStringLiteral("Tous")});
}

void TestPageRegistry::installedMakerGetsSessionAndArgs()
{
    PageRegistry pages;
    Session session(QStringLiteral("K"));
    QString seenRace, seenKey;
    // The maker copies what it was given into the captured strings, so the test can tell that
    // make() passed both the session and the arguments through.
    pages.install<RacePageArgs>([&](Session &s, const RacePageArgs &args) {
        seenRace = args.idRace;
        seenKey = s.license();
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("racePage"));
        return page;
    });
    QVERIFY(pages.installed<RacePageArgs>());
    // Makers are kept by argument type: installing one for races leaves the other types without.
    QVERIFY(!pages.installed<SoinsPageArgs>());
    // The page has no parent, so the test owns what make() returns.
    std::unique_ptr<QWidget> page(pages.make(session, RacePageArgs{QStringLiteral("7")}));
    QCOMPARE(page->objectName(), QStringLiteral("racePage"));
    QCOMPARE(seenRace, QStringLiteral("7"));
    QCOMPARE(seenKey, QStringLiteral("K"));
}

void TestPageRegistry::missingPageOpensItsPlaceholder()
{
    PageRegistry pages;
    Session session(QStringLiteral("K"));
    // A maker that declines also gives the placeholder.
    pages.install<SoinsPageArgs>([](Session &, const SoinsPageArgs &) -> QWidget * { return nullptr; });
    for (QWidget *made : {pages.make(session, CaseHorairePageArgs{}), pages.make(session, SoinsPageArgs{})}) {
        std::unique_ptr<QWidget> page(made);
        // The cast gives null for a missing page as well as for a page of another class, so the
        // check below covers both.
        auto *placeholder = qobject_cast<PagePlaceholder *>(page.get());
        QVERIFY(placeholder);
        QVERIFY(placeholder->title() == CaseHorairePageArgs::title() || placeholder->title() == SoinsPageArgs::title());
    }
}

void TestPageRegistry::resultReachesOpenerWhileItLives()
{
    PageRegistry pages;
    Session session(QStringLiteral("K"));
    Navigator nav;
    auto *home = new QWidget;
    nav.push(home);
    Results results;
    // The first argument leads open() to the page stack and also decides whether the result is
    // still wanted.
    pages.open(home, session, RacePageArgs{QStringLiteral("1")}, [&](std::optional<QString> r) { results.append(r); });
    QCOMPARE(nav.depth(), 2);
    nav.pop(QStringLiteral("saved"));
    // The result is there as soon as pop() returns, with no wait for the event loop.
    QCOMPARE(results, Results{QStringLiteral("saved")});

    // An opener gone before the page closes hears nothing.
    auto *opener = new QWidget(home);
    // A child of the home page finds the same stack. The first pop left the depth at 1, so this
    // page brings it back to 2.
    pages.open(opener, session, RacePageArgs{QStringLiteral("2")},
               [&](std::optional<QString> r) { results.append(r); });
    QCOMPARE(nav.depth(), 2);
    delete opener;
    // Had the callback still been called, even this pop without a value would have added an entry
    // and made the size 2.
    nav.pop();
    QCOMPARE(results.size(), 1);

    // Without a page stack nothing opens.
    QWidget alone;
    // A widget with no navigator above it gets no callback either, not even one with an empty
    // result.
    pages.open(&alone, session, RacePageArgs{}, [&](std::optional<QString> r) { results.append(r); });
    QCOMPARE(results.size(), 1);
}

QTEST_MAIN(TestPageRegistry)
#include "tst_pageregistry.moc"

/*
 * Checks a list of groomers that can carry one extra entry standing for everyone, with id 1001 and
 * first name "Tous". A small helper builds each record from UTF-8 literals, and every test builds
 * its own list, so nothing passes from one test to the next. The tests add and take off the extra
 * entry, look up ids and first names in both directions, and compare the labels given to groomers
 * who share a first name.
 */
#include <QtTest>

#include "foundation/records/toiletteurs.h"

using namespace Qt::StringLiterals;

namespace
{

ToiletteurInfo groomer(const char *id, const char *prenom, const char *nom = "")
{
    ToiletteurInfo t;
    t.setIdToiletteur(QString::fromUtf8(id));
    t.setPrenomToiletteur(QString::fromUtf8(prenom));
    t.setNomToiletteur(QString::fromUtf8(nom));
    return t;
}

} // namespace

class TestToiletteurs : public QObject
{
    Q_OBJECT
private slots:
    void tousIsAddedOnceAndTakenOff();
    // Qt Test calls the slot ending in _data first, then runs lookups() once for each row it
    // filled.
    void lookups_data();
    void lookups();
    void sharedFirstNamesAreToldApart();
};

void TestToiletteurs::tousIsAddedOnceAndTakenOff()
{
    const Toiletteurs some({groomer("4", "Julie"), groomer("9", "Marc")});
    QVERIFY(!some.hasTous());

    // The second withTous() must change nothing: two groomers and one extra entry make 3, with
    // "Tous" last at index 2.
    const Toiletteurs all = some.withTous().withTous();
    QCOMPARE(all.size(), 3);
    QVERIFY(all.hasTous());
    QCOMPARE(all.id(2), QStringLiteral("1001"));
    QCOMPARE(all.prenom(2), QStringLiteral("Tous"));
    QCOMPARE(all.label(2), QStringLiteral("Tous"));
    QCOMPARE(all.prenoms(), (QStringList{u"Julie"_s, u"Marc"_s, u"Tous"_s}));
    QCOMPARE(all.withoutTous(), some);
    QCOMPARE(some.withoutTous(), some);

    // No groomer at all still offers "Tous" alone.
    QCOMPARE(Toiletteurs().withTous().prenoms(), QStringList{u"Tous"_s});
    QVERIFY(Toiletteurs().withoutTous().isEmpty());
}

void TestToiletteurs::lookups_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("prenomOfId");
    QTest::addColumn<QString>("idOfPrenom");

    QTest::newRow("listed") << u"9"_s << u"Marc"_s << u"Marc"_s << u"9"_s;
    QTest::newRow("tous") << u"1001"_s << u"Tous"_s << u"Tous"_s << u"1001"_s;
    QTest::newRow("unknown id") << u"77"_s << u"Luc"_s << u""_s << u""_s;
    // A shared first name finds the first of the two; the id finds each.
    QTest::newRow("shared first name") << u"12"_s << u"Julie"_s << u"Julie"_s << u"4"_s;
    QTest::newRow("empty") << u""_s << u""_s << u""_s << u""_s;
}

void TestToiletteurs::lookups()
{
    QFETCH(QString, id);
    QFETCH(QString, prenom);
    QFETCH(QString, prenomOfId);
    QFETCH(QString, idOfPrenom);
    const Toiletteurs list =
        Toiletteurs({groomer("4", "Julie", "Roy"), groomer("9", "Marc"), groomer("12", "Julie", "Tremblay")})
            .withTous();
    QCOMPARE(list.prenomOf(id), prenomOfId);
    QCOMPARE(list.idOfPrenom(prenom), idOfPrenom);
    QCOMPARE(list.containsId(id), !prenomOfId.isEmpty());
    // An unknown id such as "77" must give an index that id() answers with an empty string, so the
    // two calls chain without a check between them.
    QCOMPARE(list.id(list.indexOfId(id)), prenomOfId.isEmpty() ? QString() : id);
    QCOMPARE(list.id(-1), QString());
    QCOMPARE(list.prenom(list.size()), QString());
}

void TestToiletteurs::sharedFirstNamesAreToldApart()
{
    // "julie " counts as the same first name as "Julie" despite its case and trailing blank, so
    // both get their last name. The label keeps the first name as typed, hence two blanks in
    // "julie  Tremblay". Marc shares his with nobody, so "Gagnon" is left off.
    const Toiletteurs list =
        Toiletteurs({groomer("4", "Julie", "Roy"), groomer("9", "Marc", "Gagnon"), groomer("12", "julie ", "Tremblay")})
            .withTous();
    QCOMPARE(list.labels(), (QStringList{u"Julie Roy"_s, u"Marc"_s, u"julie  Tremblay"_s, u"Tous"_s}));
    QCOMPARE(list.labelOf(QStringLiteral("12")), QStringLiteral("julie  Tremblay"));
    QCOMPARE(list.labelOf(QStringLiteral("1001")), QStringLiteral("Tous"));
    QCOMPARE(list.labelOf(QStringLiteral("77")), QString());
}

QTEST_GUILESS_MAIN(TestToiletteurs)
#include "tst_toiletteurs.moc"

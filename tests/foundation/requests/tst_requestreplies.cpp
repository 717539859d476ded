/*
 * Checks how the text a service sends back becomes an outcome and a French sentence to go with it.
 * Each table row pairs a raw reply with what is expected of it, and the slot of the same name runs
 * once per row. Removals go through a Result, which holds either the reply or a service error,
 * while the refusal text of a save is worked out from the reply alone.
 */
#include <QtTest>

#include "foundation/requests/attenterequests.h"
#include "foundation/requests/caserequests.h"

using namespace Qt::StringLiterals;

// The reply rules the typed requests share between their callers.
class TestRequestReplies : public QObject
{
    Q_OBJECT
private slots:
    void removal_data();
    void removal();
    void caseNaRefusal_data();
    void caseNaRefusal();
};

void TestRequestReplies::removal_data()
{
    QTest::addColumn<bool>("answered"); // false: no reply came
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("said");
    QTest::newRow("succes") << true << u"succes"_s << true << u"Supprimé"_s;
    // An empty reply names no failure.
    QTest::newRow("empty") << true << QString() << true << u"Supprimé"_s;
    QTest::newRow("erreur") << true << u"erreur: entrée introuvable"_s << false << u"erreur: entrée introuvable"_s;
    QTest::newRow("erreur inside") << true << u"<b>une erreur SQL</b>"_s << false << u"<b>une erreur SQL</b>"_s;
    // The word is matched as written, as every reply word is.
    QTest::newRow("capital Erreur") << true << u"Erreur"_s << true << u"Supprimé"_s;
    QTest::newRow("error is not erreur") << true << u"error"_s << true << u"Supprimé"_s;
    QTest::newRow("no reply") << false << QString() << false << u"Le service n'a pas répondu."_s;
}

void TestRequestReplies::removal()
{
    QFETCH(bool, answered);
    QFETCH(QString, reply);
    QFETCH(bool, removed);
    QFETCH(QString, said);
    // A removal is built from a Result so that a lost connection and a refusal take the same path:
    // both count as not removed, and said() gives the error's own text or the reply.
    const AttenteRequests::Removal removal{
        answered ? Result<QString>(reply)
                 : Result<QString>(ServiceError::make(ServiceError::Kind::Socket, u"Le service n'a pas répondu."_s))};
    QCOMPARE(removal.removed(), removed);
    QCOMPARE(removal.said(), said);
    // refused() judges a reply's text, so it has nothing to say when none came; for an answered
    // call it must be the exact opposite of removed().
    if (answered)
        QCOMPARE(AttenteRequests::refused(reply), !removed);
}

void TestRequestReplies::caseNaRefusal_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("said");
    QTest::newRow("doublon") << u"doublon"_s << u"doublon de téléphone"_s;
    // The word decides wherever it stands, and the rest of the reply is dropped from the sentence.
    QTest::newRow("doublon inside") << u"erreur doublon 12"_s << u"doublon de téléphone"_s;
    QTest::newRow("other") << u"refus"_s << u"Erreur de sauvegarde : refus"_s;
    // With nothing to quote, the sentence ends without the " : " that would introduce the reply.
    QTest::newRow("empty") << QString() << u"Erreur de sauvegarde"_s;
}

void TestRequestReplies::caseNaRefusal()
{
    QFETCH(QString, reply);
    QFETCH(QString, said);
    QCOMPARE(CaseNaRequests::refusalText(reply), said);
}

QTEST_GUILESS_MAIN(TestRequestReplies)
#include "tst_requestreplies.moc"

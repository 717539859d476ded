/*
 * Drives the address field with real key and mouse events against a DevService started in the
 * test, and reads the result from the field, its suggestion list and the service's request log.
 * Typing starts a pause, the pause ends in one request through MapsClient, and the reply fills the
 * list; choosing an entry fills the field and must ask nothing more. Faults set on the service
 * delay, refuse or drop a reply, which lets the tests create late and failed answers on purpose.
 * Most tests first type "rue p" and wait for suggestions, so a list that should be emptied has
 * something in it.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>
#include <memory>

#include "devservice/lib/devservice.h"
#include "foundation/ui/autocompleteaddress.h"
#include "platform/net/mapsclient.h"

namespace
{

// The same path serves to count requests in the log and to choose which requests a fault applies
// to.
const QString route = QStringLiteral("maps/api/place/autocomplete/json");

// Waits while the event loop keeps running, so timers fire and replies arrive; a plain sleep would
// hold them back and prove nothing. The tests use it before checking that no further request was
// sent. The extra five seconds are only room for a slow machine.
void letTimePass(int ms)
{
    bool done = false;
    QTimer::singleShot(ms, [&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, ms + 5000);
}

} // namespace

class TestAdresseAutocomplete : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around every test and every data row, so each starts with an
    // empty field and an empty request log. That is why the tests can compare request counts with
    // fixed numbers.
    void init();
    void cleanup();

    void shortTextAsksNothing_data();
    void shortTextAsksNothing();
    void asksOnceAfterThePause();
    void choosingFillsTheFieldAndAsksNothing();
    void editRightAfterChoiceAsksNothing();
    void enterChoosesTheFirst();
    void decodesReplies_data();
    void decodesReplies();
    void refusedReplyEmptiesSilently();
    void failedRequestEmptiesAndSaysSo();
    void onlyTheLatestReplyCounts();
    void noReplyAppliesAfterAChoice();

private:
    int requests() const;
    void type(const QString &text);
    void waitForSuggestions();

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<MapsClient> m_maps;
    // Owns the field below as its child widget. The field in turn holds a plain pointer to the
    // client, so both must be gone before the client is.
    QWidget *m_window = nullptr;
    AdresseAutocomplete *m_field = nullptr;
};

void TestAdresseAutocomplete::init()
{
    m_service = std::make_unique<DevService>();
    // The service must be listening before its address is read for the client on the next line.
    QVERIFY(m_service->listen());
    m_maps = std::make_unique<MapsClient>(m_service->baseUrl(), QStringLiteral("test-maps-key"));
    m_window = new QWidget;
    m_window->resize(500, 400);
    m_field = new AdresseAutocomplete(m_maps.get(), m_window);
    m_field->resize(480, 300);
    m_window->show();
    m_window->activateWindow();
    // Key clicks and hasFocus depend on an active window; without this wait, focus could still be
    // missing when a test starts to type.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_field->lineEdit()->setFocus();
}

void TestAdresseAutocomplete::cleanup()
{
    // Taken down in the reverse order of init: the window deletes the field, then the client it
    // used goes, and the service last, so nothing is left that points to a deleted object.
    delete m_window;
    m_maps.reset();
    m_service.reset();
}

int TestAdresseAutocomplete::requests() const
{
    return int(m_service->loggedScripts().count(route));
}

void TestAdresseAutocomplete::type(const QString &text)
{
    QTest::keyClicks(m_field->lineEdit(), text);
}

// Waits for the list to fill and then expects loading to be over at once, so the two must change
// together when a reply is applied.
void TestAdresseAutocomplete::waitForSuggestions()
{
    QTRY_VERIFY(!m_field->suggestions().isEmpty());
    QVERIFY(!m_field->isLoading());
}

// The length is taken without the blanks around the text: "  abc  " has seven characters but
// counts as three, which is too short to ask.
void TestAdresseAutocomplete::shortTextAsksNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("three characters") << QStringLiteral("abc");
    QTest::newRow("three between blanks") << QStringLiteral("  abc  ");
    QTest::newRow("blanks only") << QStringLiteral("      ");
}

void TestAdresseAutocomplete::shortTextAsksNothing()
{
    QFETCH(QString, text);
    type(QStringLiteral("rue p"));
    waitForSuggestions();
    // Cleared before the spy is made, so the signal of the clearing itself is not counted among
    // those of the typed characters.
    m_field->lineEdit()->clear();
    QSignalSpy changed(m_field, &AdresseAutocomplete::changed);
    type(text);
    QVERIFY(m_field->suggestions().isEmpty()); // emptied at once
    QVERIFY(!m_field->suggestionList()->isVisible());
    // Every typed character is reported, blanks too, even when the text is too short to ask: seven
    // signals for "  abc  ".
    QCOMPARE(changed.count(), text.size());
    letTimePass(600);
    // The one request is that of "rue p" at the start; the short text has added none.
    QCOMPARE(requests(), 1);
}

void TestAdresseAutocomplete::asksOnceAfterThePause()
{
    QElapsedTimer clock;
    type(QStringLiteral(" rue p"));
    // Started after the last key, as the pause counts from there. Straight after typing no request
    // may have been sent, and the one for all six characters comes when the pause is over.
    clock.start();
    QCOMPARE(requests(), 0);
    QTRY_COMPARE(requests(), 1);
    QVERIFY(clock.elapsed() >= AdresseAutocomplete::debounceMs);
    const LoggedRequest sent = m_service->requestLog().last();
    QCOMPARE(sent.names(), (QStringList{QStringLiteral("input"), QStringLiteral("key"), QStringLiteral("components"),
                                        QStringLiteral("language"), QStringLiteral("types")}));
    // The field sent the text without its leading blank, although the blank was typed.
    QCOMPARE(sent.value(QStringLiteral("input")), QStringLiteral("rue p"));
    QCOMPARE(sent.value(QStringLiteral("key")), QStringLiteral("test-maps-key"));
    QCOMPARE(sent.value(QStringLiteral("components")), QStringLiteral("country:ca"));
    QCOMPARE(sent.value(QStringLiteral("language")), QStringLiteral("fr"));
    QCOMPARE(sent.value(QStringLiteral("types")), QStringLiteral("address"));
    waitForSuggestions();
    QCOMPARE(m_field->suggestions(), (QStringList{QStringLiteral("123 Rue Principale, Granby, QC, Canada"),
                                                  QStringLiteral("125 Rue Principale, Granby, QC, Canada")}));
    QCOMPARE(m_field->suggestionList()->count(), 2);
    QVERIFY(m_field->suggestionList()->isVisible());
    letTimePass(500);
    // The arrival of the reply and the showing of the list must not start another request.
    QCOMPARE(requests(), 1);
}

void TestAdresseAutocomplete::choosingFillsTheFieldAndAsksNothing()
{
    type(QStringLiteral("rue p"));
    waitForSuggestions();
    QSignalSpy changed(m_field, &AdresseAutocomplete::changed);
    QListWidget *list = m_field->suggestionList();
    // The click goes to the viewport because an item view receives its mouse events there, and the
    // item's rectangle is in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(m_field->text(), QStringLiteral("125 Rue Principale, Granby, QC, Canada"));
    QCOMPARE(m_field->lineEdit()->cursorPosition(), int(m_field->text().size()));
    // Filling the field counts as one change, so whoever listens learns of the choice once. The
    // wait further down shows that this change does not start a search as typing does.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!list->isVisible());
    QVERIFY(!m_field->lineEdit()->hasFocus());
    letTimePass(600);
    QCOMPARE(requests(), 1);
}

void TestAdresseAutocomplete::editRightAfterChoiceAsksNothing()
{
    type(QStringLiteral("rue p"));
    waitForSuggestions();
    m_field->selectSuggestion(0);
    QSignalSpy changed(m_field, &AdresseAutocomplete::changed);
    m_field->lineEdit()->setFocus();
    type(QStringLiteral(" A")); // within 100 ms of the choice
    // Both characters are still reported. It is the search alone that is held back shortly after a
    // choice, although the text is long enough to ask.
    QCOMPARE(changed.count(), 2);
    letTimePass(600);
    QCOMPARE(requests(), 1);
    QVERIFY(m_field->suggestions().isEmpty());
}

void TestAdresseAutocomplete::enterChoosesTheFirst()
{
    QSignalSpy changed(m_field, &AdresseAutocomplete::changed);
    type(QStringLiteral("rue"));
    changed.clear();
    QTest::keyClick(m_field->lineEdit(), Qt::Key_Return);
    // Three characters give no suggestions, so Enter has nothing to choose and leaves the text
    // alone. The spy was cleared after typing, so the one signal counted is that of the key.
    QCOMPARE(changed.count(), 1); // nothing listed: only reported
    QCOMPARE(m_field->text(), QStringLiteral("rue"));

    type(QStringLiteral(" p"));
    waitForSuggestions();
    changed.clear();
    QTest::keyClick(m_field->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_field->text(), QStringLiteral("123 Rue Principale, Granby, QC, Canada"));
    QCOMPARE(changed.count(), 2); // the Enter, then the choice
    QVERIFY(m_field->suggestions().isEmpty());
}

// A missing list and entries without a description are normal replies: they give fewer suggestions
// or none. A wrong type at any level, or text that is no JSON, makes the whole reply an error.
void TestAdresseAutocomplete::decodesReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("suggestions");
    QTest::newRow("in order") << QByteArray(
                                     R"({"predictions":[{"description":"B","place_id":"1"},{"description":"A"}]})")
                              << true << QStringList{QStringLiteral("B"), QStringLiteral("A")};
    QTest::newRow("no predictions") << QByteArray(R"({"status":"ZERO_RESULTS"})") << true << QStringList{};
    QTest::newRow("without descriptions")
        << QByteArray(R"({"predictions":[{"place_id":"1"},{"description":""}]})") << true << QStringList{};
    QTest::newRow("accents kept") << QByteArray(R"({"predictions":[{"description":"8 Rue du Fort, Québec"}]})") << true
                                  << QStringList{QStringLiteral("8 Rue du Fort, Québec")};
    QTest::newRow("not an object") << QByteArray(R"([{"description":"A"}])") << false << QStringList{};
    QTest::newRow("predictions not a list") << QByteArray(R"({"predictions":"A"})") << false << QStringList{};
    QTest::newRow("a prediction not an object") << QByteArray(R"({"predictions":["A"]})") << false << QStringList{};
    QTest::newRow("not JSON") << QByteArray("<html>") << false << QStringList{};
}

void TestAdresseAutocomplete::decodesReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QStringList, suggestions);
    const Result<QStringList> decoded = decodeAddressSuggestions(body);
    QCOMPARE(decoded.ok(), ok);
    if (ok)
        QCOMPARE(decoded.value(), suggestions);
}

void TestAdresseAutocomplete::refusedReplyEmptiesSilently()
{
    type(QStringLiteral("rue p"));
    waitForSuggestions();
    m_service->setFault(route, Fault{403, 0, QByteArray("{}"), std::nullopt, false});
    // From here on, any warning fails the test, which is how the silence is checked. It is set
    // before the next key so that it covers the refused request.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    type(QStringLiteral("r"));
    // Waits for the second request to reach the service first, so the emptied list is checked
    // against the refused reply.
    QTRY_COMPARE(requests(), 2);
    QTRY_VERIFY(m_field->suggestions().isEmpty());
    QVERIFY(!m_field->isLoading());
}

void TestAdresseAutocomplete::failedRequestEmptiesAndSaysSo()
{
    type(QStringLiteral("rue p"));
    waitForSuggestions();
    Fault drop;
    drop.drop = true;
    m_service->setFault(route, drop);
    // The message is expected as well as hidden: QtTest fails the test if the warning does not
    // come. A dropped connection is thus reported, where the refusal above is not.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Erreur autocomplete adresse: ")));
    type(QStringLiteral("r"));
    QTRY_VERIFY(m_field->suggestions().isEmpty());
    QTRY_VERIFY(!m_field->isLoading());
    QCOMPARE(m_field->text(), QStringLiteral("rue pr")); // still a plain text field
}

// The first reply is held for 700 ms and the second comes without delay, so they arrive in the
// wrong order. The older one must neither replace the suggestions nor change the loading state.
void TestAdresseAutocomplete::onlyTheLatestReplyCounts()
{
    Fault slow;
    slow.delayMs = 700;
    m_service->setFault(route, slow);
    type(QStringLiteral("rue p"));
    // The fault may be cleared only once the first request has reached the service; cleared
    // sooner, that request would be answered at once and nothing would be late.
    QTRY_COMPARE(requests(), 1);
    QVERIFY(m_field->isLoading());
    m_service->clearFaults();
    type(QStringLiteral("rincipale 125"));
    QTRY_COMPARE(requests(), 2);
    QTRY_COMPARE(m_field->suggestions(), QStringList{QStringLiteral("125 Rue Principale, Granby, QC, Canada")});
    letTimePass(900); // the first, slower reply arrives meanwhile
    QCOMPARE(m_field->suggestions(), QStringList{QStringLiteral("125 Rue Principale, Granby, QC, Canada")});
    QVERIFY(!m_field->isLoading());
}

void TestAdresseAutocomplete::noReplyAppliesAfterAChoice()
{
    type(QStringLiteral("rue p"));
    waitForSuggestions();
    Fault slow;
    slow.delayMs = 500;
    m_service->setFault(route, slow);
    type(QStringLiteral("r"));
    QTRY_COMPARE(requests(), 2);
    // Chosen while the second request is still waiting. The list still holds the two entries of
    // the first reply, so index 1 is the address with 125. The reply comes after 500 ms, within
    // the wait of 800, and must not bring the list back.
    m_field->selectSuggestion(1);
    letTimePass(800);
    QVERIFY(m_field->suggestions().isEmpty());
    QVERIFY(!m_field->suggestionList()->isVisible());
    QVERIFY(!m_field->isLoading());
    QCOMPARE(m_field->text(), QStringLiteral("125 Rue Principale, Granby, QC, Canada"));
}

// Creates the application object that the widgets, timers and network replies of these tests need.
QTEST_MAIN(TestAdresseAutocomplete)
#include "tst_autocompleteaddress.moc"

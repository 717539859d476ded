// The client panel's model against the stand-in, without widgets: what the
// search sends and keeps, the panel's three loads and what they change on
// the screen, a failed or superseded load, and what closing, a service or an
// availability choice and a dropped proposal ask of the screen.

#include <QSignalSpy>
#include <QtTest>

#include "foundation/service/session.h"
#include "interactions/clientpanelmodel.h"
#include "support/servicefixture.h"

using namespace Qt::StringLiterals;

// Runs the panel's model inside PanelFixture, which joins a local web service, a recording host
// and the model. A test calls the model, lets the event loop deliver the replies, then compares
// three things: the host's log, the requests the service received and what the model's getters
// return. The fixture writes the model's ready and closed signals into the same log as the host
// calls, so one list comparison checks their relative order. A Fault delays, fails, drops or
// replaces the reply of one script and must be set before the request that should meet it.
// Declaring Fault as a metatype lets it be a column of a data table.
Q_DECLARE_METATYPE(Fault)

namespace
{

// The screen the model changes: what it asked, in order, in one log.
class FakeHost : public ClientPanelHost
{
public:
    explicit FakeHost(ServiceFixture &f) : m_f(f) {}

    Session &session() override { return m_f.session; }
    WebService &webService() override { return *m_f.web; }
    QString chosenCodeSoins() const override { return code; }
    // The value is kept as well as logged, because the model reads it back through
    // chosenCodeSoins() and the closing test checks what is left of it.
    void setChosenCodeSoins(const QString &c) override
    {
        code = c;
        log.append(u"code:"_s + c);
    }
    // Only the id is logged, so an empty client appears as "client:" with nothing after it. That
    // is the entry the closing tests look for.
    void setChosenClient(const AnimalClientInfo &client) override
    {
        idClient = client.idClient();
        log.append(u"client:"_s + client.idClient());
    }
    // The log holds just the number of proposals; the list itself stays in shownDispo for tests
    // that compare its contents.
    void setAvailabilities(const QList<CaseHoraire> &availabilities) override
    {
        shownDispo = availabilities;
        log.append(u"dispo:%1"_s.arg(availabilities.size()));
    }
    QList<QDate> visibleDates() const override { return visible; }
    QDateTime dateDebut() const override { return debut; }
    QString idToiletteur() const override { return toiletteur; }
    void selectToiletteur(const QString &name, const QString &id) override
    {
        log.append(u"select:"_s + name + u':' + id);
    }
    // Logged as "set:" where selectToiletteur logs "select:", so a test can tell which of the two
    // ways of changing groomer the model took.
    void setToiletteur(const QString &name, const QString &id) override { log.append(u"set:"_s + name + u':' + id); }
    void showDateInCalendars(const QDateTime &date) override { log.append(u"show:"_s + date.toString(Qt::ISODate)); }
    // Busy is both a flag and a log entry: tests wait on the flag and check the order in the log.
    void setBusy(bool b) override
    {
        busy = b;
        log.append(b ? u"busy"_s : u"idle"_s);
    }
    void reloadCalendar() override { log.append(u"reload"_s); }
    void dismissClientPanel() override { log.append(u"dismiss"_s); }

    QStringList log;
    QString code;
    QString idClient;
    QList<CaseHoraire> shownDispo;
    bool busy = false;
    // Julie's week of 2024-05-12.
    QList<QDate> visible = week(QDate(2024, 5, 12));
    // The date a load starts from when no day is visible; with visible emptied, the request's
    // dateDeb becomes 2024-04-15.
    QDateTime debut = QDateTime(QDate(2024, 4, 15), QTime(0, 0));
    // Julie's id in the data rows below. Tests overwrite it to show another groomer.
    QString toiletteur = u"11"_s;

    // Seven days in a row with the first included: from 2024-05-12 the last is 2024-05-18, so the
    // 18th counts as shown and the 28th does not.
    static QList<QDate> week(const QDate &first)
    {
        QList<QDate> days;
        for (int i = 0; i < 7; ++i)
            days.append(first.addDays(i));
        return days;
    }

private:
    ServiceFixture &m_f;
};

// Deriving from ServiceFixture has the session and the web service built before host and model,
// which use them, and destroyed after them.
struct PanelFixture : ServiceFixture {
    // The demo data is seeded around a fixed day, so the expected dates and ids do not move with
    // the real date. The session gets the same groomers as the store.
    PanelFixture()
    {
        store().seedDemo(QDate(2024, 5, 15));
        session.setToiletteurs(store().toiletteurs);
        QObject::connect(&model, &ClientPanelModel::panelReady, [this] { host.log.append(u"ready"_s); });
        QObject::connect(&model, &ClientPanelModel::panelClosed, [this] { host.log.append(u"closed"_s); });
    }

    // The search's one result for text.
    AnimalClientInfo found(const QString &text)
    {
        model.search(text);
        // Gives an empty record when the search does not end in time or does not leave exactly one
        // result. Callers therefore check the name or the id before going on.
        if (!QTest::qWaitFor([this] { return !model.isSearching(); }) || model.results().size() != 1)
            return {};
        return model.results().first();
    }
    // Rocky, the animal of Éric Bélanger, with his panel shown.
    bool showRocky()
    {
        const AnimalClientInfo rocky = found(u"Rocky"_s);
        if (rocky.idAnimal() != u"507"_s)
            return false;
        model.showPanel(rocky);
        // Waits for the panel and for the end of the busy state, so a test that clears the log
        // next does not catch late entries of this load.
        return QTest::qWaitFor([this] { return model.isShown() && !host.busy; });
    }
    // Keeps the panel's three scripts in the order they were called, repeats included, and leaves
    // out the rest, such as the search that found the animal.
    QStringList panelScripts() const
    {
        QStringList out;
        for (const QString &s : scripts()) {
            if (s == u"getCaseHoraireByClientV4.php"_s || s == u"getSoinsByAnimal.php"_s || s == u"getDispoV4.php"_s)
                out.append(s);
        }
        return out;
    }

    // The host has to stay declared before the model: the model is built on it, and members are
    // destroyed in reverse order, so the host is still there when the model goes.
    FakeHost host{*this};
    ClientPanelModel model{host};
};

// One proposal of Marc (12) on date at hours.
Fault proposal(const QString &date, const QString &hours)
{
    // As the reply to getDispoV4.php this gives the panel exactly one availability. Only the day
    // and the start hour vary; the end stays at 18. An unreadable date can be passed too, which
    // one data row does.
    Fault f;
    f.body = u"[{\"typeCase\":\"-100\",\"idCaseHoraire\":\"d1\",\"dateJour\":\"%1\",\"hreDebut\":\"%2\","
             "\"hreFin\":\"18\",\"idToiletteur\":\"12\",\"prenomToiletteur\":\"Marc\","
             "\"couleur\":\"#b2ebf2\",\"descFr\":\"Disponible\"}]"_s.arg(date, hours)
                 .toUtf8();
    return f;
}

} // namespace

class TestClientPanelModel : public QObject
{
    Q_OBJECT

private slots:
    void searchSendsFoldedText_data();
    void searchSendsFoldedText();
    void onlyTheNewestSearchShows_data();
    void onlyTheNewestSearchShows();
    void failedSearchKeepsTheResults();

    void panelLoadsThenShows_data();
    void panelLoadsThenShows();
    void failedPanelLoadShowsNoPanel_data();
    void failedPanelLoadShowsNoPanel();
    void failedRebuildKeepsThePanel();
    void serviceChoiceAsksAgainWithItsTime();
    void closingDuringALoadShowsNothing();

    void closing_data();
    void closing();
    void droppedProposal();
    void choosingAnAvailability_data();
    void choosingAnAvailability();
};

// --- The search -------------------------------------------------------------------

void TestClientPanelModel::searchSendsFoldedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("results");

    // Accents go but case stays: "Éric" is sent as "Eric", and "ÉRIC BÉLANGER" below as "ERIC
    // BELANGER", with its space.
    QTest::newRow("first name") << u"Éric"_s << u"Eric"_s << 1;
    QTest::newRow("last name") << u"Bélanger"_s << u"Belanger"_s << 1;
    QTest::newRow("upper case") << u"ÉRIC BÉLANGER"_s << u"ERIC BELANGER"_s << 1;
    QTest::newRow("nobody") << u"Zoé Zzz"_s << u"Zoe Zzz"_s << 0;
}

void TestClientPanelModel::searchSendsFoldedText()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(int, results);

    PanelFixture f;
    // A first search fills the results, so the "nobody" row proves that an empty answer replaces
    // old results. It is also why the request count below is 2 and not 1.
    QCOMPARE(f.found(u"Filou"_s).nomAnimal(), u"Filou"_s);
    QSignalSpy changed(&f.model, &ClientPanelModel::searchChanged);
    f.model.search(typed);
    // The state changes within the call itself, before any reply; the second searchChanged comes
    // when the reply is in.
    QVERIFY(f.model.isSearching());
    QCOMPARE(changed.size(), 1); // the dialog shows the spinner
    QTRY_VERIFY(!f.model.isSearching());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(f.count(u"searchAnimalClient.php"_s), 2);
    QCOMPARE(f.requests(u"searchAnimalClient.php"_s).last().names(), (QStringList{u"license"_s, u"search"_s}));
    QCOMPARE(f.lastValue(u"searchAnimalClient.php"_s, u"search"_s), sent);
    QCOMPARE(f.model.results().size(), results);

    // An empty field asks nothing and empties the results.
    f.model.search(QString());
    QVERIFY(!f.model.isSearching());
    QVERIFY(f.model.results().isEmpty());
    // Gives a request sent by mistake the time to arrive; without this wait the unchanged count
    // would prove nothing.
    QVERIFY(f.awaitReplies());
    QCOMPARE(f.count(u"searchAnimalClient.php"_s), 2);
}

void TestClientPanelModel::onlyTheNewestSearchShows_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("a newer search") << u"Rocky"_s << QStringList{u"Rocky"_s};
    QTest::newRow("emptied") << QString() << QStringList();
    // "<leave>" is a marker the test turns into cancelSearch(); it is never searched for.
    QTest::newRow("left") << u"<leave>"_s << QStringList();
}

// A slow reply that came after a newer search, or after the dialog was left,
// shows nothing.
void TestClientPanelModel::onlyTheNewestSearchShows()
{
    QFETCH(QString, then);
    QFETCH(QStringList, shown);

    PanelFixture f;
    Fault slow;
    slow.delayMs = 300;
    f.service.setFault(u"searchAnimalClient.php"_s, slow);
    f.model.search(u"Filou"_s);
    // The first request must have reached the service before the faults are cleared, otherwise it
    // could be answered at once and never be the late one.
    QVERIFY(f.awaitRequest(u"searchAnimalClient.php"_s, 1));
    f.service.clearFaults();
    if (then == u"<leave>"_s)
        f.model.cancelSearch();
    else
        f.model.search(then);
    // The wait of 400 ms is longer than the 300 ms delay, so the old reply has had its chance to
    // overwrite the results before they are checked.
    QVERIFY(f.awaitReplies(400)); // the slow reply came too
    QVERIFY(!f.model.isSearching());
    QStringList names;
    for (const AnimalClientInfo &r : f.model.results())
        names.append(r.nomAnimal());
    QCOMPARE(names, shown);
}

void TestClientPanelModel::failedSearchKeepsTheResults()
{
    PanelFixture f;
    // Puts Filou in the results first, so that keeping them can be told from never having had any.
    QCOMPARE(f.found(u"Filou"_s).nomAnimal(), u"Filou"_s);
    Fault fault;
    fault.status = 500;
    f.service.setFault(u"searchAnimalClient.php"_s, fault);
    QSignalSpy failed(&f.model, &ClientPanelModel::searchFailed);
    f.model.search(u"Rocky"_s);
    QTRY_COMPARE(failed.size(), 1);
    // Only the start of the message is compared, so whatever detail follows it may change.
    QVERIFY(failed.first().first().toString().startsWith(u"Erreur de chargement"_s));
    QVERIFY(!f.model.isSearching());
    QCOMPARE(f.model.results().size(), 1);
    QCOMPARE(f.model.results().first().nomAnimal(), u"Filou"_s);
}

// --- The panel ----------------------------------------------------------------------

void TestClientPanelModel::panelLoadsThenShows_data()
{
    QTest::addColumn<bool>("calendarShowsDays");
    QTest::addColumn<QString>("dateDeb");
    QTest::addColumn<QString>("dateFin");

    // Ninety days from the first day the calendar shows, before today.
    QTest::newRow("from the first shown day") << true << u"2024-05-12"_s << u"2024-08-10"_s;
    // With no visible day the host's dateDebut() is the start: 2024-04-15 plus 90 days is
    // 2024-07-14, just as 2024-05-12 plus 90 days is 2024-08-10 in the row above.
    QTest::newRow("no day shown: from the history's start") << false << u"2024-04-15"_s << u"2024-07-14"_s;
}

void TestClientPanelModel::panelLoadsThenShows()
{
    QFETCH(bool, calendarShowsDays);
    QFETCH(QString, dateDeb);
    QFETCH(QString, dateFin);

    PanelFixture f;
    if (!calendarShowsDays)
        f.host.visible.clear();
    const AnimalClientInfo rocky = f.found(u"Rocky"_s);
    QCOMPARE(rocky.idAnimal(), u"507"_s);
    f.model.showPanel(rocky);
    // When showPanel() returns, only the busy state has been asked for. The panel counts as shown
    // only after the last load, so the screen never gets half of the data.
    QCOMPARE(f.host.log, QStringList{u"busy"_s});
    QVERIFY(!f.model.isShown());
    QTRY_VERIFY(f.model.isShown());

    // The three loads, one after the other; then the screen is told, the
    // panel shows and the calendar reloads.
    QCOMPARE(f.panelScripts(),
             (QStringList{u"getCaseHoraireByClientV4.php"_s, u"getSoinsByAnimal.php"_s, u"getDispoV4.php"_s}));
    const LoggedRequest rdv = f.requests(u"getCaseHoraireByClientV4.php"_s).last();
    QCOMPARE(rdv.names(), (QStringList{u"license"_s, u"idAnimal"_s, u"idClient"_s}));
    QCOMPARE(rdv.value(u"idAnimal"_s), u"507"_s);
    QCOMPARE(rdv.value(u"idClient"_s), u"107"_s);
    QCOMPARE(f.requests(u"getSoinsByAnimal.php"_s).last().names(), (QStringList{u"license"_s, u"idAnimal"_s}));
    QCOMPARE(f.lastValue(u"getSoinsByAnimal.php"_s, u"idAnimal"_s), u"507"_s);
    const LoggedRequest dispo = f.requests(u"getDispoV4.php"_s).last();
    QCOMPARE(dispo.names(),
             (QStringList{u"license"_s, u"idToiletteur"_s, u"dateDeb"_s, u"dateFin"_s, u"tempsEstime"_s}));
    // The id is 1001, the one the "Tous" row uses further down, although the host shows groomer
    // 11: the request does not follow the groomer on screen.
    QCOMPARE(dispo.value(u"idToiletteur"_s), u"1001"_s);
    QCOMPARE(dispo.value(u"dateDeb"_s), dateDeb);
    QCOMPARE(dispo.value(u"dateFin"_s), dateFin);
    QCOMPARE(dispo.value(u"tempsEstime"_s), u"1"_s); // the golden retriever's first service, the bath

    // The number of proposals comes from the demo data, so it is read from the model instead of
    // being written here. The check that the list is not empty keeps this comparison from passing
    // on "dispo:0".
    const QString proposals = u"dispo:%1"_s.arg(f.model.availabilities().size());
    // The order matters: busy ends first, then the host gets client, service and availabilities,
    // and only then come the ready signal and the reload, which can rely on them. No service was
    // chosen before, so the first one, BAIN, is.
    QCOMPARE(f.host.log,
             (QStringList{u"busy"_s, u"idle"_s, u"client:107"_s, u"code:BAIN"_s, proposals, u"ready"_s, u"reload"_s}));
    QVERIFY(!f.model.availabilities().isEmpty());
    QCOMPARE(f.host.shownDispo.size(), f.model.availabilities().size());
    QCOMPARE(f.model.client().nomAnimal(), u"Rocky"_s);
    QVERIFY(!f.model.caseHoraires().isEmpty()); // the demo books Rocky
    QCOMPARE(f.model.estimatedTime(), u"1"_s);
    QStringList codes;
    for (const SoinsInfo &s : f.model.services())
        codes.append(s.codeSoins());
    QCOMPARE(codes, (QStringList{u"BAIN"_s, u"TOIL"_s}));
}

void TestClientPanelModel::failedPanelLoadShowsNoPanel_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("toast");
    Fault status;
    status.status = 500;
    Fault dropped;
    dropped.drop = true;
    // One row for each of the three loads, so that the chain is broken at every step; the last row
    // drops the connection instead of answering 500 and expects another message.
    QTest::newRow("appointments") << u"getCaseHoraireByClientV4.php"_s << status << u"Erreur de chargement"_s;
    QTest::newRow("services") << u"getSoinsByAnimal.php"_s << status << u"Erreur de chargement"_s;
    QTest::newRow("availabilities") << u"getDispoV4.php"_s << status << u"Erreur de chargement"_s;
    QTest::newRow("availabilities, connection lost") << u"getDispoV4.php"_s << dropped << u"Erreur de connexion"_s;
}

// The busy state ends, the toast says why, and the screen keeps no client
// nor availabilities; what would have come after is not asked.
void TestClientPanelModel::failedPanelLoadShowsNoPanel()
{
    QFETCH(QString, script);
    QFETCH(Fault, fault);
    QFETCH(QString, toast);

    PanelFixture f;
    const AnimalClientInfo rocky = f.found(u"Rocky"_s);
    QCOMPARE(rocky.idAnimal(), u"507"_s);
    // Set after the search has found Rocky, so the panel load is the first thing to meet it.
    f.service.setFault(script, fault);
    QSignalSpy failed(&f.model, &ClientPanelModel::panelFailed);
    f.model.showPanel(rocky);
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().startsWith(toast));
    // Lets a load that wrongly went on send its next request before the scripts are looked at.
    QVERIFY(f.awaitReplies());
    QVERIFY(!f.model.isShown());
    QCOMPARE(f.host.log, (QStringList{u"busy"_s, u"idle"_s}));
    QCOMPARE(f.count(script), 1);
    // The script that failed is the last one called: when the appointments fail, neither services
    // nor availabilities are requested.
    QCOMPARE(f.panelScripts().last(), script);
}

void TestClientPanelModel::failedRebuildKeepsThePanel()
{
    PanelFixture f;
    QVERIFY(f.showRocky());
    // A copy taken before the fault, as the first load must succeed for there to be a panel to
    // keep.
    const QList<CaseHoraire> before = f.model.availabilities();
    f.host.log.clear();
    Fault fault;
    fault.status = 500;
    f.service.setFault(u"getDispoV4.php"_s, fault);
    QSignalSpy failed(&f.model, &ClientPanelModel::panelFailed);
    f.model.chooseService(u"TOIL"_s);
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY(f.model.isShown());
    QCOMPARE(f.model.client().idAnimal(), u"507"_s);
    QCOMPARE(f.model.availabilities().size(), before.size());
    QCOMPARE(f.model.estimatedTime(), u"1"_s);
    // The chosen code reaches the host before the load starts and is not taken back when it fails,
    // while the model keeps its estimated time of 1. No client, availabilities or reload follow
    // the idle entry.
    QCOMPARE(f.host.log, (QStringList{u"code:TOIL"_s, u"busy"_s, u"idle"_s}));
}

void TestClientPanelModel::serviceChoiceAsksAgainWithItsTime()
{
    PanelFixture f;
    QVERIFY(f.showRocky());
    f.host.log.clear();
    f.model.chooseService(u"TOIL"_s);
    // The log was cleared after the first load, so this "ready" can only come from the new one.
    QTRY_VERIFY(!f.host.busy && f.host.log.contains(u"ready"_s));
    QCOMPARE(f.lastValue(u"getDispoV4.php"_s, u"tempsEstime"_s), u"2"_s);
    QCOMPARE(f.model.estimatedTime(), u"2"_s);
    // The appointments are kept, and so is the client.
    QCOMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), 1);
    // Two in all, one from the first load and one from the choice: services and availabilities are
    // asked for again, the appointments are not.
    QCOMPARE(f.count(u"getSoinsByAnimal.php"_s), 2);
    // "code:TOIL" appears twice, once from the choice itself and once when the finished load hands
    // its service to the host. Only the first five entries are compared, because the
    // availabilities entry after them carries a count that depends on the demo.
    QCOMPARE(f.host.log.mid(0, 5),
             (QStringList{u"code:TOIL"_s, u"busy"_s, u"idle"_s, u"client:107"_s, u"code:TOIL"_s}));
    QVERIFY(!f.model.caseHoraires().isEmpty());

    // With no panel shown, a service choice does nothing.
    f.model.dismiss();
    f.host.log.clear();
    f.model.chooseService(u"BAIN"_s);
    QVERIFY(f.host.log.isEmpty());
}

// A load on its way when the panel closes shows nothing when it comes.
void TestClientPanelModel::closingDuringALoadShowsNothing()
{
    PanelFixture f;
    const AnimalClientInfo rocky = f.found(u"Rocky"_s);
    QCOMPARE(rocky.idAnimal(), u"507"_s);
    Fault slow;
    slow.delayMs = 200;
    // The delay is on the first of the three loads, so the panel closes with two of them still to
    // be asked for.
    f.service.setFault(u"getCaseHoraireByClientV4.php"_s, slow);
    f.model.showPanel(rocky);
    QVERIFY(f.awaitRequest(u"getCaseHoraireByClientV4.php"_s, 1));
    f.model.dismiss();
    QVERIFY(f.awaitReplies(300));
    QVERIFY(!f.model.isShown());
    // The idle entry comes from dismiss(), not from the late reply. "closed" and "dismiss" are
    // absent because the panel never showed. No request for the services means the late reply did
    // not carry the chain on.
    QCOMPARE(f.host.log, (QStringList{u"busy"_s, u"idle"_s, u"client:"_s}));
    QCOMPARE(f.count(u"getSoinsByAnimal.php"_s), 0);
}

void TestClientPanelModel::closing_data()
{
    QTest::addColumn<bool>("effacer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("codeAfter");

    QTest::newRow("the bar closed: the service stays")
        << false << QStringList{u"client:"_s, u"closed"_s, u"dismiss"_s} << u"BAIN"_s;
    // clear() empties the service before the client and otherwise asks the same as dismiss(),
    // which leaves BAIN chosen.
    QTest::newRow("Effacer: the service goes too")
        << true << QStringList{u"code:"_s, u"client:"_s, u"closed"_s, u"dismiss"_s} << QString();
}

void TestClientPanelModel::closing()
{
    QFETCH(bool, effacer);
    QFETCH(QStringList, asked);
    QFETCH(QString, codeAfter);

    PanelFixture f;
    QVERIFY(f.showRocky());
    f.host.log.clear();
    effacer ? f.model.clear() : f.model.dismiss();
    QCOMPARE(f.host.log, asked);
    QCOMPARE(f.host.code, codeAfter);
    QVERIFY(!f.model.isShown());
    QVERIFY(f.model.availabilities().isEmpty());
    QVERIFY(f.model.caseHoraires().isEmpty());
    QVERIFY(f.model.services().isEmpty());
    // The text the estimated time goes back to without a panel, not an empty string.
    QCOMPARE(f.model.estimatedTime(), u"0.00"_s);

    // Closed already: the screen is not asked to close it again.
    f.host.log.clear();
    f.model.dismiss();
    // The client is emptied again even so, but the closed signal and the dismissal do not come a
    // second time.
    QCOMPARE(f.host.log, QStringList{u"client:"_s});
}

void TestClientPanelModel::droppedProposal()
{
    PanelFixture f;
    QVERIFY(f.showRocky());
    const QList<CaseHoraire> before = f.model.availabilities();
    // With at least two proposals something remains after the drop, so the lists compared below
    // are not just both empty.
    QVERIFY(before.size() > 1);
    f.host.log.clear();

    // The same slot of another groomer is not it.
    CaseHoraire other = before.first();
    // Only the groomer differs from the real proposal, so a match on day and hours alone would
    // wrongly drop it.
    other.setIdToiletteur(u"99"_s);
    QVERIFY(!f.model.dropAvailability(other));
    QVERIFY(f.host.log.isEmpty());

    QVERIFY(f.model.dropAvailability(before.first()));
    QCOMPARE(f.model.availabilities(), before.mid(1));
    QCOMPARE(f.host.shownDispo, before.mid(1));
    // The host gets the shortened list before the reload, so the calendar is redrawn from the new
    // proposals. One entry of each shows that it is done once.
    QCOMPARE(f.host.log, (QStringList{u"dispo:%1"_s.arg(before.size() - 1), u"reload"_s}));
    // Nothing was asked of the web service for it.
    QVERIFY(f.awaitReplies());
    QCOMPARE(f.count(u"deleteCaseHoraire.php"_s), 0);
}

void TestClientPanelModel::choosingAnAvailability_data()
{
    QTest::addColumn<QString>("shownToiletteur");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("asked");

    // Marc's proposal, Julie's week of 2024-05-12 shown.
    QTest::newRow("Julie, a shown day: Marc selected")
        << u"11"_s << u"2024-05-18"_s << QStringList{u"select:Marc:12"_s, u"show:2024-05-18T16:00:00"_s};
    // The 28th lies outside the shown week of the 12th to the 18th. The groomer is then only set,
    // because the move to that date reloads; on the 18th no move would, so the groomer is selected
    // instead.
    QTest::newRow("Julie, a later week: Marc set, the move reloads")
        << u"11"_s << u"2024-05-28"_s << QStringList{u"set:Marc:12"_s, u"show:2024-05-28T16:00:00"_s};
    QTest::newRow("Marc already") << u"12"_s << u"2024-05-28"_s << QStringList{u"show:2024-05-28T16:00:00"_s};
    // With "Tous" shown the groomer is left alone and only the date is asked for.
    QTest::newRow("Tous") << u"1001"_s << u"2024-05-18"_s << QStringList{u"show:2024-05-18T16:00:00"_s};
    // Without a readable date nothing is asked, not even the change of groomer.
    QTest::newRow("an unreadable date") << u"11"_s << u"le 18"_s << QStringList();
}

void TestClientPanelModel::choosingAnAvailability()
{
    QFETCH(QString, shownToiletteur);
    QFETCH(QString, date);
    QFETCH(QStringList, asked);

    PanelFixture f;
    // The prepared reply must be in place before the panel loads, as the proposals are fetched
    // then and not when one is chosen.
    f.service.setFault(u"getDispoV4.php"_s, proposal(date, u"16"_s));
    QVERIFY(f.showRocky());
    QCOMPARE(f.model.availabilities().size(), 1);
    f.host.toiletteur = shownToiletteur;
    f.host.log.clear();
    // The list holds one proposal, at index 0, so 1 is just past its end and -1 just before its
    // start. Both must be ignored without touching the screen.
    f.model.chooseAvailability(1); // none there
    f.model.chooseAvailability(-1);
    QVERIFY(f.host.log.isEmpty());
    f.model.chooseAvailability(0);
    QCOMPARE(f.host.log, asked);
}

// Starts without a GUI application, which is enough as long as no test here needs widgets or
// pixmaps.
QTEST_GUILESS_MAIN(TestClientPanelModel)
#include "tst_clientpanelmodel.moc"

// The list tabs against the stand-in: the fields each search sends, the
// tiles, the newest reply, failures, the deletions and the waiting-list
// filter and count.

#include <QCheckBox>
#include <QSemaphore>
#include <QToolButton>
#include <algorithm>
#include <atomic>

#include "foundation/io/links.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;

namespace
{

using Fields = QList<QPair<QString, QString>>;

// Builds a waiting-list entry in which only the ids and the origin appointment vary. The fixed
// values are the ones attenteListTiles() expects to read back, so changing one here means changing
// the expected texts there: "1.5" hours is shown as "01:30", and "4505551000" as "450-555-1000".
AttenteInfo attente(const QString &id, const QString &idCase, const QString &dateJourCase, const QString &hreDebutCase)
{
    AttenteInfo a;
    a.setIdAttente(id);
    a.setIdToiletteur(u"11"_s);
    a.setIdClient(u"100"_s);
    a.setIdAnimal(u"500"_s);
    a.setPrenomToiletteur(u"Julie"_s);
    // Stored with a time of day, while the expected subtitle holds only "2024-05-01": the tile has
    // to drop the hours.
    a.setDateInscription(u"2024-05-01 10:00:00"_s);
    a.setCodeDisplay(u"TOIL"_s);
    a.setTempsEstime(u"1.5"_s);
    a.setNomRace(u"Caniche"_s);
    a.setNomAnimal(u"Filou"_s);
    a.setPrenomClient(u"Marie"_s);
    a.setNomClient(u"Bouchard"_s);
    a.setTel(u"4505551000"_s);
    a.setTelCell(u"4505551000"_s);
    a.setCourriel(u"marie@exemple.test"_s);
    a.setAdresse(u"10 rue des Érables"_s);
    a.setNoteDispo(u"Les mardis"_s);
    a.setIdCase(idCase);
    a.setDateJourCase(dateJourCase);
    a.setHreDebutCase(hreDebutCase);
    return a;
}

} // namespace

// Lets an entry be stored in a QVariant, which is how QTest::addColumn and QFETCH carry it in
// attenteListTiles(). The macro has to stand at global scope, hence its place after the unnamed
// namespace.
Q_DECLARE_METATYPE(AttenteInfo)

class TestListTabs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
    // table for the slot of the same name, which then runs once per row. Each test builds its own
    // MainScreenFixture, so changes to its store or its faults do not reach the next test.
    void searchFields_data();
    void searchFields();
    void typingWhileTheListLoads();
    void inactiveClientsBox();
    void onlyChangesAskAgain();
    void keptClientListOnlyFromEmptySearch();
    void clientTiles_data();
    void clientTiles();
    void clientMenu();
    void raceAndServiceTiles_data();
    void raceAndServiceTiles();
    void attenteListTiles_data();
    void attenteListTiles();
    void moreMenuTiles();
    void newestReplyShown();
    void olderReplyDroppedUnread();
    void searchReadOffTheUiThread();
    void failedFetch();
    void deletions_data();
    void deletions();
    void deletionAnnulerSendsNothing();
    void deletionTransportFailure();
    void attenteListFilterAndCount();
};

void TestListTabs::searchFields_data()
{
    // The names list every field in the order sent, the license included; the values leave the
    // license out because the key comes from the fixture's store. Both are compared as whole
    // lists, so an extra, missing or reordered field fails the row.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed"); // into the tab's search text
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values"); // after "license"

    // Only this search folds accents before sending: "Côté é" goes out as "Cote e", while the
    // breed and service rows expect their accents untouched. The final "1" is the value sent while
    // the box for inactive clients is not ticked.
    QTest::newRow("clients, accents folded")
        << 1 << u"Côté é"_s << u"searchClientV1.php"_s << QStringList{u"license"_s, u"search"_s, u"actif"_s}
        << QStringList{u"Cote e"_s, u"1"_s};
    QTest::newRow("breeds, as typed") << 2 << u"Bichon frisé"_s << u"searchRace.php"_s
                                      << QStringList{u"license"_s, u"search"_s} << QStringList{u"Bichon frisé"_s};
    QTest::newRow("services, as typed") << 3 << u"Coupe é"_s << u"searchSoinsV1.php"_s
                                        << QStringList{u"license"_s, u"search"_s} << QStringList{u"Coupe é"_s};
    // With no groomer chosen the request still carries an idToiletteur, and "1001" is the value
    // that stands for all of them. attenteListFilterAndCount() covers the choice of a single
    // groomer.
    QTest::newRow("waiting list, all groomers")
        << 6 << u"Fil"_s << u"searchAttenteV2.php"_s << QStringList{u"license"_s, u"search"_s, u"idToiletteur"_s}
        << QStringList{u"Fil"_s, u"1001"_s};
    QTest::newRow("templates") << 7 << u"Samedi"_s << u"searchModeleHoraire.php"_s
                               << QStringList{u"license"_s, u"search"_s} << QStringList{u"Samedi"_s};
    // The test never touches the two date fields, so the expected dates are the ones the tab
    // starts with under the fixture. A change to those starting values has to be repeated here.
    QTest::newRow("expenses, the date fields as they are")
        << 8 << u"Lames"_s << u"searchDepense_V1.php"_s
        << QStringList{u"license"_s, u"search"_s, u"dateDebut"_s, u"dateFin"_s}
        << QStringList{u"Lames"_s, u"2023-05-16"_s, u"2024-05-25"_s};
    QTest::newRow("receipts") << 9 << u"#30"_s << u"getCaseHoraireRecuV1.php"_s
                              << QStringList{u"license"_s, u"search"_s} << QStringList{u"#30"_s};
}

// The first request when the tab is shown sends "", each change of the text
// one request more with the new text.
void TestListTabs::searchFields()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, script);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    f.showTab(index);
    QCOMPARE(f.count(script), 1);
    const LoggedRequest first = f.requests(script).first();
    QCOMPARE(first.names(), names);
    QCOMPARE(first.value(u"license"_s), f.service.store().account.key);
    QCOMPARE(first.value(u"search"_s), QString());

    // As the app bar's field does: every key stroke stores the text and redraws.
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        // Stores each prefix in turn, so "#30" is searched as "#", "#3" and "#30". The redraw is
        // what makes the tab compare the stored text with its last request and ask again.
        main->listActions().search(index, typed.left(n));
        main->redraw();
    }
    // One request from showing the tab plus one per character: "#30" gives 1 + 3 = 4. A lower
    // count would mean key strokes were merged, a higher one that a redraw asked twice.
    QTRY_COMPARE(f.count(script), 1 + int(typed.size()));
    QTRY_VERIFY(!f.tab(index)->isBusy());
    // The requests go out on several connections and may reach the service
    // in another order: the last key stroke's is the one with the longest text.
    const QList<LoggedRequest> all = f.requests(script);
    // Each prefix is one character longer than the one before, so the longest search text belongs
    // to one request only and picks out the last key stroke whatever the order of arrival.
    const LoggedRequest last = *std::max_element(all.cbegin(), all.cend(), [](const auto &a, const auto &b) {
        return a.value(u"search"_s).size() < b.value(u"search"_s).size();
    });
    QCOMPARE(last.names(), names);
    QStringList sent;
    // Starts at 1 to skip the license, which is the first field and is not among the expected
    // values.
    for (qsizetype i = 1; i < last.fields.size(); ++i)
        sent.append(last.fields.at(i).second);
    QCOMPARE(sent, values);
}

// The busy layer of a pending request leaves the keyboard to the app bar's
// field: every key stroke arrives, and each asks once.
void TestListTabs::typingWhileTheListLoads()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    QLineEdit *field = nullptr;
    // More than one field may carry this object name, so the visible one is taken. Typing into a
    // hidden field would prove nothing about focus.
    for (QLineEdit *edit : main->findChildren<QLineEdit *>(u"searchField"_s)) {
        if (edit->isVisible())
            field = edit;
    }
    if (!field)
        QSKIP("no app bar holds the clients' search field");
    Fault slow;
    // Long enough for all four keys to be typed while a request is still pending; with quick
    // replies the busy layer might be gone before it could get in the way of the keyboard.
    slow.delayMs = 200;
    f.service.setFault(u"searchClientV1.php"_s, slow);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("cote"));
    // Checked without waiting, so the tab must already be busy when the last key has been handled.
    QVERIFY(tab->isBusy());
    QCOMPARE(field->text(), u"cote"_s);
    QVERIFY(field->hasFocus());
    // The request made on showing the tab plus one for each of "c", "co", "cot" and "cote".
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 5);
    QStringList searched;
    for (const LoggedRequest &r : f.requests(u"searchClientV1.php"_s))
        searched.append(r.value(u"search"_s));
    searched.sort(); // as they reached the service, on several connections
    QCOMPARE(searched, (QStringList{QString(), u"c"_s, u"co"_s, u"cot"_s, u"cote"_s}));
    QTRY_VERIFY(!tab->isBusy());
    QCOMPARE(tab->list()->tileCount(), 1);
}

void TestListTabs::inactiveClientsBox()
{
    MainScreenFixture f(FixtureData::Demo);
    // Set before the window opens, so the first list already leaves this client out and the count
    // taken below covers active clients only.
    f.service.store().clients[3].setActif(u"0"_s);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    const int active = tab->list()->tileCount();
    auto *box = tab->findChild<QCheckBox *>(u"inactiveClients"_s);
    QCOMPARE(box->text(), u"Afficher clients inactifs"_s);
    box->click();
    // The click has to reach the shared state at once; the request that follows from it is waited
    // for separately.
    QVERIFY(main->listActions().state().afficherClientsInactifs);
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 2);
    // "0" widens the search rather than turning it round: the list then holds the active clients
    // and the inactive one, which is why the tile count grows by exactly one instead of dropping
    // to one.
    QCOMPARE(f.requests(u"searchClientV1.php"_s).last().value(u"actif"_s), u"0"_s);
    QTRY_COMPARE(tab->list()->tileCount(), active + 1);
    box->click();
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 3);
    QCOMPARE(f.requests(u"searchClientV1.php"_s).last().value(u"actif"_s), u"1"_s);
}

// A redraw that changes nothing the request is made of sends nothing; a
// tab shown again asks again with the text it had.
void TestListTabs::onlyChangesAskAgain()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    f.showTab(2);
    main->listActions().search(2, u"Ca"_s);
    main->redraw();
    QTRY_COMPARE(f.count(u"searchRace.php"_s), 2);
    for (int i = 0; i < 3; ++i) {
        // Changes a part of the state that the breed search does not use, so the redraw after it
        // must not lead to a request.
        main->listActions().showAttenteCount(i); // the badge's redraw, the loads' flags...
        main->redraw();
    }
    // Gives a stray breed request time to show up. Counting straight after the redraws could pass
    // only because such a request had not reached the service yet.
    f.showTab(3); // another list, asked after those redraws
    QCOMPARE(f.count(u"searchRace.php"_s), 2);
    // The third request comes from showing the tab again, although the text has not changed: the
    // rule that equal requests are not repeated holds for redraws, not for a return to the tab.
    f.showTab(2);
    QCOMPARE(f.count(u"searchRace.php"_s), 3);
    QCOMPARE(f.requests(u"searchRace.php"_s).last().value(u"search"_s), u"Ca"_s);
}

// The list handed to the editors is the one of an empty search, even when
// its text was cleared before a filtered reply arrived.
void TestListTabs::keptClientListOnlyFromEmptySearch()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    // Nothing is kept before the client tab has been shown; its first, empty search fills the
    // list.
    QVERIFY(main->listActions().state().listClientInfo.isEmpty());
    f.showTab(1);
    const qsizetype all = f.service.store().clients.size();
    QCOMPARE(main->listActions().state().listClientInfo.size(), all);

    Fault slow;
    slow.delayMs = 300;
    f.service.setFault(u"searchClientV1.php"_s, slow);
    main->listActions().search(1, u"Bouchard"_s);
    main->redraw();
    // Waits until the filtered request has reached the service. Clearing the text earlier would
    // not leave a filtered reply on its way, which is the case under test.
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 2);
    // No redraw follows, so the stored text is empty while the pending request still asks for
    // "Bouchard". Deciding by the stored text when the reply arrives would keep the filtered list;
    // the decision must rest on the text the request was sent with.
    main->listActions().search(1, QString()); // cleared while the filtered reply is on its way
    QTRY_VERIFY(!f.tab(1)->isBusy());
    QCOMPARE(main->listActions().state().listClientInfo.size(), all);
}

void TestListTabs::clientTiles_data()
{
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("telCell");
    QTest::addColumn<QString>("telMaison");
    QTest::addColumn<QString>("actif");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QColor>("avatar");
    // Only a number of exactly ten digits is grouped: "4505551000" becomes "450.555.1000", while
    // the nine digits of "450555100" stay as they are. The initials are put in upper case, accent
    // included, but the name keeps its own case.
    QTest::newRow("ten digits in groups")
        << u"éric"_s << u"lavoie"_s << u"4505551000"_s << u"450555100"_s << u"1"_s
        << QStringList{u"ÉL"_s, u"lavoie, éric"_s, u"C :450.555.1000"_s, u"M :450555100"_s, u"Moka"_s}
        << QColor(0xFF993299);
    // Without a first name the avatar shows one initial, and the title keeps its comma and space:
    // "Zed, ". An empty cell number leaves the bare label "C :" instead of removing the line. The
    // grey avatar marks the inactive client.
    QTest::newRow("no first name, inactive")
        << QString() << u"Zed"_s << QString() << u"8195550000"_s << u"0"_s
        << QStringList{u"Z"_s, u"Zed, "_s, u"C :"_s, u"M :819.555.0000"_s, u"Moka"_s} << QColor(0xFF9E9E9E);
}

void TestListTabs::clientTiles()
{
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, telCell);
    QFETCH(QString, telMaison);
    QFETCH(QString, actif);
    QFETCH(QStringList, texts);
    QFETCH(QColor, avatar);
    MainScreenFixture f(FixtureData::Demo);
    ClientInfo c = f.service.store().clients.first();
    c.setPrenomClient(prenom);
    c.setNomClient(nom);
    c.setTelCell(telCell);
    c.setTelMaison(telMaison);
    c.setActif(actif);
    c.setAnimaux(u"Moka"_s);
    // With one client in the store, tile 0 can only be this one, whatever the sort order.
    f.service.store().clients = {c};
    f.open();
    ListTab *tab = f.showTab(1);
    // The inactive client of the second row is missing from the first list, so the box is ticked
    // for both rows. The second request is then waited for before the tile is read.
    tab->findChild<QCheckBox *>(u"inactiveClients"_s)->click();
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 2);
    QTRY_VERIFY(!tab->isBusy());
    QCOMPARE(tab->list()->tileCount(), 1);
    QCOMPARE(f.tileTexts(tab, 0), texts);
    QCOMPARE(tab->list()->tiles().at(0).avatarColor, avatar);
    // The floating buttons stand over the list, which can scroll its end out from under them.
    QCOMPARE(tab->list()->viewportMargins(), QMargins());
    // The space is the height of the floating buttons plus 16, added after the last tile. The
    // viewport margins stay empty because the list itself still runs beneath the buttons.
    QCOMPARE(tab->list()->bottomMargin(), f.find(u"floatingButtons"_s)->height() + 16);
}

// The menu's entries follow the client's phone, mail and address; the mail
// and the directions go to the system.
void TestListTabs::clientMenu()
{
    MainScreenFixture f(FixtureData::Demo);
    ClientInfo full = f.service.store().clients.first();
    ClientInfo bare = full;
    // The second client differs in id, name, cell number, mail and address. The home number is
    // left as copied, and "Appeler" is expected to stay enabled while "SMS", which needs the cell
    // number, is greyed out. The name "Zzz" sorts the client to tile 1.
    bare.setIdClient(u"990"_s);
    bare.setNomClient(u"Zzz"_s);
    bare.setTelCell(QString());
    bare.setCourriel(QString());
    bare.setAdresseDep(QString());
    f.service.store().clients = {full, bare};
    MainCalendar *main = f.open();
    {
        // The display settings are copied, altered in one field and handed back whole, so the
        // other settings keep their values. The map application chosen here decides which address
        // the directions open further down.
        CalendarDisplay display = main->calendar().state().display;
        display.mapApp = u"Waze"_s;
        main->calendar().changeDisplay(display);
    }
    ListTab *tab = f.showTab(1);
    QCOMPARE(tab->list()->tiles().at(1).key, u"990"_s);

    f.clickTile(tab, 1, u"menu"_s);
    QMenu *menu = nullptr;
    // The assignment inside the macro is repeated on each try, so menu is set as soon as the menu
    // is on screen.
    QTRY_VERIFY((menu = f.shownMenu(u"tileMenu"_s)));
    QStringList entries;
    // Adding " (off)" to disabled entries lets one comparison check the wording, the order and the
    // enabled state together.
    for (QAction *action : menu->actions())
        entries.append(action->text() + (action->isEnabled() ? QString() : u" (off)"_s));
    QCOMPARE(entries,
             (QStringList{u"Appeler"_s, u"SMS (off)"_s, u"courriel (off)"_s, u"Itinéraire (off)"_s, u"Fusionner"_s}));
    menu->close();

    f.chooseInTileMenu(tab, 0, u"courriel"_s);
    QCOMPARE(f.system.openedUrls.size(), 1);
    QCOMPARE(f.system.openedUrls.first(), mailtoUrl(u"Bonjour "_s + full.prenomClient() + u",\n"_s, full.courriel()));

    f.chooseInTileMenu(tab, 0, u"itineraire"_s);
    // The address must be on the clipboard as soon as the entry is chosen, while the map address
    // is waited for: the copy comes first and does not depend on the map opening.
    QCOMPARE(f.system.clipboardHistory.last(), full.adresseDep());
    QTRY_COMPARE(f.system.openedUrls.size(), 2);
    QVERIFY(f.system.openedUrls.last().host().contains(u"waze"_s));

    // "Appeler" and the telephone button do nothing.
    const int requests = int(f.service.requestLog().size());
    f.chooseInTileMenu(tab, 0, u"appeler"_s);
    f.clickTile(tab, 0, u"appeler"_s);
    QCOMPARE(f.navigator.currentPage(), main);
    // Neither action may leave the main page or send a request; the size of the request log before
    // and after shows the latter.
    QCOMPARE(int(f.service.requestLog().size()), requests);
}

void TestListTabs::raceAndServiceTiles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QColor>("avatar");
    // The time arrives in hours and is shown as hours and minutes, so half an hour reads "00h30".
    // The run of spaces before the amount is part of the expected text.
    QTest::newRow("active breed, half an hour")
        << 2 << QStringList{u"M"_s, u"Caniche"_s, u"Temps : 00h30"_s, u"Tarif :    10.00"_s} << QColor(0xFF94004A);
    // The values are set in the test below: "1.5" hours gives "01h30", a tempsAbsolu of "1" adds
    // "(fixe)", and a tarifAbsolu of "0" adds "(variable)". This tile has no leading text, so it
    // yields three texts where the breed yields four.
    QTest::newRow("service of species 1, fixed time, variable price")
        << 3 << QStringList{u"Bain complet  [BAIN]"_s, u"Temps : 01h30 (fixe)"_s, u"Tarif :    40.00  (variable)"_s}
        << QColor(0xFF009688);
}

void TestListTabs::raceAndServiceTiles()
{
    QFETCH(int, index);
    QFETCH(QStringList, texts);
    QFETCH(QColor, avatar);
    MainScreenFixture f(FixtureData::Demo);
    // A reference, so that the changes land in the service's own store; a copy would leave the
    // demo values in place. They are made before the window opens and have no bearing on the breed
    // row.
    SoinsInfo &bain = f.service.store().soins.first();
    bain.setSoinsTempsExtra(u"1.5"_s);
    bain.setTempsAbsolu(u"1"_s);
    bain.setTarifExtra(u"40"_s);
    bain.setTarifAbsolu(u"0"_s);
    f.open();
    ListTab *tab = f.showTab(index);
    QCOMPARE(f.tileTexts(tab, 0), texts);
    QCOMPARE(tab->list()->tiles().at(0).avatarColor, avatar);
    QCOMPARE(tab->list()->viewportMargins(), QMargins());
    QCOMPARE(tab->list()->bottomMargin(), f.find(u"floatingButtons"_s)->height() + 16);
}

void TestListTabs::attenteListTiles_data()
{
    QTest::addColumn<AttenteInfo>("entry");
    QTest::addColumn<QStringList>("subtitle");
    QTest::addColumn<QStringList>("enabled"); // menu entries that can be chosen

    // In the order of the menu, since the enabled entries are collected from top to bottom and
    // compared as a list.
    const QStringList all = {u"appeler"_s,     u"sms"_s,         u"courriel"_s, u"itineraire"_s,
                             u"ficheClient"_s, u"ficheAnimal"_s, u"delete"_s};
    // The blanks around the "0" are deliberate: the id must be trimmed before it is compared, or
    // this entry would be taken for a moved appointment and gain a "Déplacement" line.
    QTest::newRow("from no appointment") << attente(u"1"_s, u" 0 "_s, QString(), QString())
                                         << QStringList{u"2024-05-01"_s, u"Les mardis"_s, u"10 rue des Érables"_s}
                                         << all;
    // The start hour is a decimal number, so "9.5" is shown as "09:30". The extra line comes
    // between the date and the note.
    QTest::newRow("moved from an appointment") << attente(u"2"_s, u"15"_s, u"2024-05-02"_s, u"9.5"_s)
                                               << QStringList{u"2024-05-01"_s, u"Déplacement RDV du 2024-05-02 09:30"_s,
                                                              u"Les mardis"_s, u"10 rue des Érables"_s}
                                               << all;
    // Optional lines disappear altogether when empty, and a note made only of blanks counts as
    // empty. The date "2024-05", shorter than a full one, is shown whole. Calling stays possible
    // because the helper's other number, set with setTel, is still there.
    AttenteInfo bare = attente(u"3"_s, u"0"_s, QString(), QString());
    bare.setNoteDispo(u"  "_s);
    bare.setAdresse(QString());
    bare.setTelCell(QString());
    bare.setCourriel(QString());
    bare.setDateInscription(u"2024-05"_s);
    QTest::newRow("no note, address, cell or mail")
        << bare << QStringList{u"2024-05"_s}
        << QStringList{u"appeler"_s, u"ficheClient"_s, u"ficheAnimal"_s, u"delete"_s};
}

void TestListTabs::attenteListTiles()
{
    QFETCH(AttenteInfo, entry);
    QFETCH(QStringList, subtitle);
    QFETCH(QStringList, enabled);
    MainScreenFixture f(FixtureData::Demo);
    f.service.store().attentes = {entry};
    f.open();
    ListTab *tab = f.showTab(6);
    const Tile tile = tab->list()->tiles().at(0);
    QStringList title;
    for (const TileLine &line : tile.title)
        title.append(line.text);
    // The number is grouped with dashes here, whereas the client tiles use dots: "450-555-1000"
    // against "450.555.1000".
    QCOMPARE(title,
             (QStringList{u"[TOIL] 01:30 (Julie)"_s, u"Caniche (Filou)"_s, u"Marie Bouchard"_s, u"450-555-1000"_s}));
    QStringList sub;
    for (const TileLine &line : tile.subtitle)
        sub.append(line.text);
    QCOMPARE(sub, subtitle);
    QCOMPARE(tile.subtitle.first().color, QColor(0xFF3F51B5));

    f.clickTile(tab, 0, u"menu"_s);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = f.shownMenu(u"tileMenu"_s)));
    QStringList on;
    // Compares the ids stored in the actions' data, not their labels, so a change of wording does
    // not affect this test.
    for (QAction *action : menu->actions()) {
        if (action->isEnabled())
            on.append(action->data().toString());
    }
    QCOMPARE(on, enabled);
    menu->close();
}

// Templates, expenses and receipts: the tiles of the demo data and of the
// cases worth a look.
void TestListTabs::moreMenuTiles()
{
    MainScreenFixture f(FixtureData::Demo);
    DemoStore &store = f.service.store();
    ModeleHoraireInfo noName = store.modeles.first();
    // A template whose groomer has no first name. Its tile keeps the empty brackets, "Dimanche
    // []", and its single initial stays the lower-case "r" of "roy", unlike the client avatars,
    // which use upper case.
    noName.setIdModeleHoraire(u"7001"_s);
    noName.setNomModele(u"Dimanche"_s);
    noName.setPrenomToiletteur(QString());
    noName.setNomToiletteur(u"roy"_s);
    store.modeles.append(noName);
    // A copy of the first expense, same date included, but with only the second picture set. It
    // checks that either picture is enough for the icon.
    DepenseInfo second = store.depenses.first();
    second.setImage1(QString());
    second.setImage2(u"b.jpg"_s);
    second.setIdDepense(u"7002"_s);
    // The new list is built completely from the old one before it is assigned, so reading
    // store.depenses on the right-hand side is sound.
    store.depenses = {store.depenses.at(0), store.depenses.at(1), second};
    f.open();

    ListTab *templates = f.showTab(7);
    QCOMPARE(f.tileTexts(templates, 0), (QStringList{u"JT"_s, u"Semaine normale  [Julie]"_s}));
    QCOMPARE(f.tileTexts(templates, 3), (QStringList{u"r"_s, u"Dimanche  []"_s}));
    QCOMPARE(templates->list()->tiles().at(0).avatarColor, QColor(0xFF800080));

    // Newest first: the two of 2024-05-12, then 2024-05-03.
    ListTab *depenses = f.showTab(8);
    QCOMPARE(f.tileTexts(depenses, 0),
             (QStringList{u"86.23"_s, u"Shampoing hypoallergénique"_s, u"2024-05-12"_s, u"0km"_s}));
    QCOMPARE(f.tileTexts(depenses, 2),
             (QStringList{u"0.00"_s, u"Livraison à domicile Granby"_s, u"2024-05-03"_s, u"24km"_s}));
    // The copy was stored last, yet it stands second: the list is sorted by date, and of the two
    // expenses sharing 2024-05-12 the one stored first stays first.
    QCOMPARE(depenses->list()->tiles().at(1).key, u"7002"_s);
    QVERIFY(!depenses->list()->tiles().at(0).leadingIcon.isNull()); // image1 only
    QVERIFY(!depenses->list()->tiles().at(1).leadingIcon.isNull()); // image2 only
    QVERIFY(depenses->list()->tiles().at(2).leadingIcon.isNull());  // neither

    ListTab *receipts = f.showTab(9);
    // The test does not assume which receipt comes first. It reads the "#" number off the tile,
    // finds the case with that idRecu in the store and builds the other expected texts from it.
    const Tile first = receipts->list()->tiles().at(0);
    QVERIFY(first.leadingText.startsWith(u'#'));
    QVERIFY(first.leadingBold);
    QCOMPARE(first.buttons.at(0).tooltip, u"Envoyer\n   reçu"_s);
    CaseHoraire shown;
    for (const CaseHoraire &c : store.cases) {
        if (u"#"_s + c.idRecu() == first.leadingText)
            shown = c;
    }
    QCOMPARE(f.tileTexts(receipts, 0),
             (QStringList{first.leadingText,
                          shown.prenomClient() + u" "_s + shown.nomClient() + u" ("_s + shown.nomAnimal() + u")"_s,
                          shown.dateJour(), shown.prixAvTx()}));
}

// Fast typing: only the reply to the newest request is shown, and the busy
// layer stays until it has come.
void TestListTabs::newestReplyShown()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(2);
    Fault slow;
    slow.delayMs = 400;
    f.service.setFault(u"searchRace.php"_s, slow);
    main->listActions().search(2, u"Chat"_s);
    main->redraw();
    // The slow request must have reached the service before the fault is cleared; otherwise it
    // would be answered at once and there would be no older reply to overtake.
    QTRY_COMPARE(f.count(u"searchRace.php"_s), 2);
    QVERIFY(tab->isBusy());
    f.service.clearFaults();
    main->listActions().search(2, u"Golden"_s);
    main->redraw();
    // Both spies are created before control goes back to the event loop, so the reply to "Golden"
    // cannot slip by unrecorded.
    QSignalSpy shown(tab, &ListTab::listShown);
    QSignalSpy replies(f.web.get(), &WebService::replied);
    QVERIFY(shown.wait());
    QCOMPARE(tab->list()->tileCount(), 1);
    QCOMPARE(tab->list()->tiles().at(0).title.at(0).text, u"Golden Retriever"_s);
    QVERIFY(!tab->isBusy());
    // The older reply comes later and is not shown.
    auto raceReplies = [&replies] {
        int n = 0;
        for (const QList<QVariant> &reply : replies)
            n += reply.at(0).toString() == u"searchRace.php"_s ? 1 : 0;
        return n;
    };
    // Waits for the older reply as well. Without this the checks below would run before it could
    // do any harm and would pass for the wrong reason.
    QTRY_COMPARE(raceReplies(), 2);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(tab->list()->tiles().at(0).title.at(0).text, u"Golden Retriever"_s);
}

// A reply that a newer search has overtaken is not read at all: coming
// after the newer list it neither replaces it nor, though asked with an
// empty search, the client list kept for the editors.
void TestListTabs::olderReplyDroppedUnread()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    // The size kept from the first, empty search. The store gains one client below, so an older
    // reply that was read after all would show up as all + 1.
    const qsizetype all = main->listActions().state().listClientInfo.size();
    QCOMPARE(all, f.service.store().clients.size());
    ClientInfo added = f.service.store().clients.first();
    added.setIdClient(u"990"_s);
    added.setNomClient(u"Zéphir"_s);
    added.setCourriel(QString());
    f.service.store().clients.append(added); // what the older reply would bring

    // Moves the text away from empty first. The tab was shown with an empty search, and a redraw
    // with the same text sends nothing, so the slow empty search below would otherwise never go
    // out.
    main->listActions().search(1, u"x"_s);
    main->redraw();
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 2);
    QTRY_VERIFY(!tab->isBusy());
    Fault slow;
    slow.delayMs = 400;
    f.service.setFault(u"searchClientV1.php"_s, slow);
    main->listActions().search(1, QString());
    main->redraw();
    // The empty search is now held at the service with its delay. Clearing the fault after this
    // point speeds up only the "Bouchard" search, which is how the replies come to arrive in
    // reverse order.
    QTRY_COMPARE(f.count(u"searchClientV1.php"_s), 3);
    f.service.clearFaults();
    QSignalSpy replies(f.web.get(), &WebService::replied);
    auto clientReplies = [&replies] {
        int n = 0;
        for (const QList<QVariant> &reply : replies)
            n += reply.at(0).toString() == u"searchClientV1.php"_s ? 1 : 0;
        return n;
    };
    main->listActions().search(1, u"Bouchard"_s);
    main->redraw();
    QTRY_COMPARE(clientReplies(), 2); // the newer reply, then the older one
    QVERIFY(!tab->isBusy());
    QCOMPARE(tab->list()->tileCount(), 1);
    QCOMPARE(tab->list()->tile(0).title.at(0).text, u"Bouchard, Marie"_s);
    QCOMPARE(main->listActions().state().listClientInfo.size(), all);
}

// The list is read and decoded on the web service's network thread: while
// that thread is held, the search goes nowhere and the screen keeps its list
// under the busy layer; once it is free, the search's list is shown.
void TestListTabs::searchReadOffTheUiThread()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ListTab *tab = f.showTab(1);
    // Starts with no permits, so acquire() in the callback blocks until release() is called.
    QSemaphore held;
    std::atomic<bool> holding = false;
    // A failed check returns from the test early. Being declared after the fixture, this object is
    // destroyed before it and frees the network thread before the fixture is torn down. On the
    // normal path it releases a second time, which only adds an unused permit.
    struct Release {
        QSemaphore &held;
        ~Release() { held.release(); } // never leaves the thread held
    } release{held};
    QObject context;
    // The callback runs on the network thread and blocks there. It sets the flag first, so the
    // test knows when the thread is really held, and returns an empty continuation because nothing
    // is left to do on the UI thread.
    f.web->postOffThread(u"getStatut.php"_s, main->session().form({}), &context,
                         [&](ServiceReply &&) -> WebService::Continuation {
                             holding = true;
                             held.acquire();
                             return {};
                         });
    // Searching before the thread is held could let the request through and make the checks below
    // depend on timing.
    QTRY_VERIFY(holding);

    main->listActions().search(1, u"Bouchard"_s);
    main->redraw();
    QVERIFY(f.awaitReplies()); // a post of the UI thread's goes through meanwhile
    // Still only the request from showing the tab: the search has been asked for but cannot leave
    // while its thread is blocked.
    QCOMPARE(f.count(u"searchClientV1.php"_s), 1);
    QVERIFY(tab->isBusy());
    QCOMPARE(tab->list()->tileCount(), int(f.service.store().clients.size()));

    held.release();
    QTRY_VERIFY(!tab->isBusy());
    QCOMPARE(f.count(u"searchClientV1.php"_s), 2);
    QCOMPARE(tab->list()->tileCount(), 1);
    QCOMPARE(tab->list()->tile(0).title.at(0).text, u"Bouchard, Marie"_s);
}

// A failed first fetch says why in the tab; a failed later fetch keeps the
// list, ends the busy layer and says why in a toast.
void TestListTabs::failedFetch()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    Fault broken;
    broken.status = 500;
    f.service.setFault(u"searchSoinsV1.php"_s, broken);
    // The tab is selected directly and then fetched by index, since what is awaited here is a
    // failure text and not a list.
    main->setSelectedTab(MainTab(3));
    ListTab *tab = f.tab(3);
    QTRY_COMPARE(tab->failureText(), u"Le service a répondu avec le statut 500."_s);
    // Waiting means that no list has arrived yet, which a failure does not change. It differs from
    // busy, which covers a request made while a list is already shown.
    QVERIFY(tab->isWaiting());

    f.service.clearFaults();
    main->listActions().search(3, u"B"_s); // typing tries again
    main->redraw();
    QTRY_VERIFY(!tab->isWaiting());
    const int shown = tab->list()->tileCount();
    QVERIFY(shown > 0);

    Fault notJson;
    // Well-formed JSON despite the variable's name: the reply is refused when it is decoded,
    // because idSoins is not text. Together with the status 500 above, this covers failures both
    // before and during reading.
    notJson.body = QByteArray("[{\"idSoins\": 5}]"); // a number where the services want text
    notJson.contentType = QByteArray("application/json");
    f.service.setFault(u"searchSoinsV1.php"_s, notJson);
    // Clears any toast still showing, so that the text awaited below can only come from this
    // failure.
    ToastView::dismiss();
    main->listActions().search(3, u"Ba"_s);
    main->redraw();
    QTRY_VERIFY(!f.toastText().isEmpty());
    QVERIFY(!tab->isBusy());
    QVERIFY(!tab->isWaiting());
    QCOMPARE(tab->list()->tileCount(), shown);
}

void TestListTabs::deletions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("idField");
    QTest::addColumn<QString>("confirm");  // the dialog's delete button
    QTest::addColumn<QByteArray>("reply"); // "" the stand-in's own
    QTest::addColumn<QString>("toast");

    // Each list looks for its own failure word: the waiting list and the expenses read "erreur",
    // the templates "error". The other word counts as success, which two rows pin down. A reply
    // that does hold the word is shown as it is. The templates say nothing on success, hence their
    // empty toast.
    QTest::newRow("waiting list") << 6 << u"deleteAttente.php"_s << u"idAttente"_s << u"SUPPRIMER"_s << QByteArray()
                                  << u"Supprimé"_s;
    QTest::newRow("waiting list, erreur") << 6 << u"deleteAttente.php"_s << u"idAttente"_s << u"SUPPRIMER"_s
                                          << QByteArray("erreur: verrou") << u"erreur: verrou"_s;
    QTest::newRow("waiting list reads erreur, not error")
        << 6 << u"deleteAttente.php"_s << u"idAttente"_s << u"SUPPRIMER"_s << QByteArray("error") << u"Supprimé"_s;
    QTest::newRow("template") << 7 << u"deleteModeleHoraire.php"_s << u"idModeleHoraire"_s << u"SUPPRIMER"_s
                              << QByteArray() << QString();
    QTest::newRow("template, error") << 7 << u"deleteModeleHoraire.php"_s << u"idModeleHoraire"_s << u"SUPPRIMER"_s
                                     << QByteArray("error: en usage") << u"error: en usage"_s;
    QTest::newRow("template reads error, not erreur") << 7 << u"deleteModeleHoraire.php"_s << u"idModeleHoraire"_s
                                                      << u"SUPPRIMER"_s << QByteArray("erreur") << QString();
    QTest::newRow("expense") << 8 << u"deleteDepense.php"_s << u"idDepense"_s << u"SUPPRIMER"_s << QByteArray()
                             << u"Supprimé"_s;
    QTest::newRow("expense, erreur") << 8 << u"deleteDepense.php"_s << u"idDepense"_s << u"SUPPRIMER"_s
                                     << QByteArray("erreur: photo") << u"erreur: photo"_s;
}

// The confirmation, the request, the reply word each list reads, and the
// list asked for again in every case.
void TestListTabs::deletions()
{
    QFETCH(int, index);
    QFETCH(QString, script);
    QFETCH(QString, idField);
    QFETCH(QString, confirm);
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    MainScreenFixture f(FixtureData::Demo);
    f.open();
    ListTab *tab = f.showTab(index);
    const int before = tab->list()->tileCount();
    // The tile's key is the record's id, and it is what the delete request must carry.
    const QString id = tab->list()->tiles().at(0).key;
    if (!reply.isEmpty()) {
        Fault answer;
        answer.body = reply;
        f.service.setFault(script, answer);
    }
    const QString listScript = index == 6   ? u"searchAttenteV2.php"_s
                               : index == 7 ? u"searchModeleHoraire.php"_s
                                            : u"searchDepense_V1.php"_s;
    // Counts are taken beforehand and compared as differences, because showing the tab and opening
    // the window have already sent requests of their own.
    const int lists = f.count(listScript);
    const int counts = f.count(u"getNbAttente_V1.php"_s);
    ToastView::dismiss();
    // The waiting list offers deletion in the tile's menu; templates and expenses have a button
    // for it on the tile itself.
    if (index == 6)
        f.chooseInTileMenu(tab, 0, u"delete"_s);
    else
        f.clickTile(tab, 0, u"delete"_s);
    QTRY_VERIFY(f.shownDialog());
    const QString title = f.labelText(f.shownDialog(), u"dialogTitle"_s);
    QCOMPARE(title, index == 6   ? u"Supprimer ce client de la liste d'attente"_s
                    : index == 7 ? u"SUPPRIMER"_s
                                 : u"Supprimer cette dépense?"_s);
    f.answer(confirm);
    QTRY_COMPARE(f.count(script), 1);
    const LoggedRequest request = f.requests(script).first();
    QCOMPARE(request.names(), (QStringList{u"license"_s, idField}));
    QCOMPARE(request.value(idField), id);
    // Holds for the failure replies too: the list is fetched again whatever the service answered.
    QTRY_COMPARE(f.count(listScript), lists + 1);
    QTRY_VERIFY(!tab->isBusy());
    // Read only once the list is no longer busy, so a late toast is not missed in the rows that
    // expect none. This relies on the dismissal made before the deletion.
    QCOMPARE(f.toastText(), toast);
    if (reply.isEmpty()) // the list asked again shows what the service holds
        QCOMPARE(tab->list()->tileCount(), before - 1);
    // A deletion from the waiting list also asks for the badge's count again; the other two lists
    // have no such count.
    if (index == 6)
        QTRY_COMPARE(f.count(u"getNbAttente_V1.php"_s), counts + 1);
}

void TestListTabs::deletionAnnulerSendsNothing()
{
    MainScreenFixture f(FixtureData::Demo);
    f.open();
    ListTab *tab = f.showTab(8);
    f.clickTile(tab, 0, u"delete"_s);
    // The refusing button differs by dialog: "annuler" for an expense, "non" for a template.
    f.answer(u"annuler"_s);
    ListTab *templates = f.showTab(7);
    f.clickTile(templates, 0, u"delete"_s);
    f.answer(u"non"_s);
    // Showing another list gives a wrongly sent deletion time to reach the service before the
    // counts are read.
    f.showTab(6); // asked after the answers
    QCOMPARE(f.count(u"deleteDepense.php"_s), 0);
    QCOMPARE(f.count(u"deleteModeleHoraire.php"_s), 0);
    QCOMPARE(f.count(u"searchDepense_V1.php"_s), 1);
}

// No answer at all: said in a toast, the list left as it was.
void TestListTabs::deletionTransportFailure()
{
    MainScreenFixture f(FixtureData::Demo);
    f.open();
    ListTab *tab = f.showTab(8);
    Fault drop;
    // The connection is dropped with no reply, unlike the error replies in deletions(), which do
    // arrive and carry a text.
    drop.drop = true;
    f.service.setFault(u"deleteDepense.php"_s, drop);
    ToastView::dismiss();
    const int shown = tab->list()->tileCount();
    f.clickTile(tab, 0, u"delete"_s);
    QTRY_VERIFY(f.shownDialog());
    f.answer(u"SUPPRIMER"_s);
    QTRY_VERIFY(!f.toastText().isEmpty());
    QCOMPARE(f.count(u"deleteDepense.php"_s), 1); // posted once, though no reply came
    // Still the one request from showing the tab. An error reply leads to a new fetch, but a lost
    // connection does not.
    QCOMPARE(f.count(u"searchDepense_V1.php"_s), 1);
    QCOMPARE(tab->list()->tileCount(), shown);
}

// The filter's menu, the ids it sends, and the count the unfiltered list sets.
void TestListTabs::attenteListFilterAndCount()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    const int entries = int(f.service.store().attentes.size());
    // The badge's count is there before the tab has ever been shown; it comes from its own request
    // when the window opens.
    QTRY_COMPARE(main->listActions().state().nbListeAttente, entries);
    // Makes the two sources differ by one, so the check after the tab is shown can tell that the
    // count now comes from the list and not from the earlier count request.
    f.service.store().attentes.removeLast(); // the list now has one fewer than the count said
    auto *tab = f.showTab<AttenteTab>(6);
    QCOMPARE(tab->filterName()->text(), u"Tous"_s);
    QCOMPARE(main->listActions().state().nbListeAttente, entries - 1);
    QCOMPARE(main->listActions().state().listAttenteInfo.size(), entries - 1);

    tab->filterButton()->click();
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = f.shownMenu(u"attenteFilterMenu"_s)));
    QStringList names;
    for (QAction *action : menu->actions())
        names.append(action->text());
    QCOMPARE(names, main->session().toiletteursOfferts(false).prenoms());
    f.menuAction(menu, u"12"_s)->trigger(); // Marc, chosen by id
    menu->close();
    // The choice is kept in the calendar's state, and both the filter's label and the idToiletteur
    // of the next request follow from it.
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteurAttente, u"12"_s);
    QTRY_COMPARE(tab->filterName()->text(), u"Marc"_s);
    QTRY_COMPARE(f.count(u"searchAttenteV2.php"_s), 2);
    QCOMPARE(f.requests(u"searchAttenteV2.php"_s).last().value(u"idToiletteur"_s), u"12"_s);
    QTRY_VERIFY(!tab->isBusy());
    QCOMPARE(tab->list()->tileCount(), 1);
    // One groomer's list is not the whole waiting list: the count stays.
    QCOMPARE(main->listActions().state().nbListeAttente, entries - 1);

    // A searched list leaves the count where the last unfiltered one set it.
    main->listActions().search(6, u"Zzz"_s);
    main->redraw();
    QTRY_COMPARE(f.count(u"searchAttenteV2.php"_s), 3);
    QTRY_VERIFY(!tab->isBusy());
    // An empty result is the clearest case: if the searched list set the count, the badge would
    // drop to 0.
    QCOMPARE(tab->list()->tileCount(), 0);
    QCOMPARE(main->listActions().state().nbListeAttente, entries - 1);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestListTabs)
#include "tst_listtabs.moc"

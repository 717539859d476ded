// The waiting-list dialog and the client search panel on the main screen,
// against the stand-in: the dialog's groomer filter, tiles, deletion and
// booking; the client search, the panel's three loads, its availabilities on
// the calendar, the appointment made from one, and the panel's closing.

#include <QPropertyAnimation>
#include <QToolButton>
#include <QVariantAnimation>

#include "foundation/shell/pageargs.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/popupmenu.h"
#include "interactions/attentelistdialog.h"
#include "interactions/clientpanel.h"
#include "interactions/interactioncontroller.h"
#include "platform/widgets/modalbackdrop.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;
using Element = ScheduleHit::Element;

Q_DECLARE_METATYPE(Fault)

namespace
{

const QString attenteTitle = u"  Liste\nattente"_s;

InteractionController *controllerOf(MainCalendar *main)
{
    return dynamic_cast<InteractionController *>(main->interactions());
}

CalendarTapDetails cellAt(const QDateTime &when)
{
    CalendarTapDetails d;
    d.date = when;
    d.targetElement = Element::CalendarCell;
    return d;
}

CalendarTapDetails entryOf(const CalendarCaseHoraire &entry)
{
    CalendarTapDetails d;
    d.date = entry.from;
    d.targetElement = Element::Appointment;
    d.caseHoraires = {entry};
    return d;
}

void clickRow(TileListView *list, int row, const QString &button = QString())
{
    const QRect rect = button.isEmpty() ? list->tileRect(row) : list->buttonRect(row, button);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// A long press on column's cell at when, then the cell menu's waiting list.
AttenteListDialog *openAttenteList(MainScreenFixture &f, const QString &column, const QDateTime &when)
{
    InteractionController *c = controllerOf(f.main);
    f.main->calendar().touchColumn(column);
    f.main->onLongPressCalendar(cellAt(when), column);
    c->onClickMenuCellule(attenteTitle);
    return c->attenteList();
}

QStringList shownTexts(TileListView *list)
{
    QStringList out;
    for (const Tile &t : list->tiles())
        out.append(t.texts().value(0));
    return out;
}

QList<CalendarCaseHoraire> shownAvailabilities(MainCalendar *main)
{
    QList<CalendarCaseHoraire> out;
    for (const CalendarCaseHoraire &e : main->calendar().state().listCalendarCaseHoraire) {
        if (e.typeCase == u"-100"_s)
            out.append(e);
    }
    return out;
}

// Searches text in the client selection dialog opened by the app bar.
ClientPanel *searchClient(MainScreenFixture &f, const QString &text)
{
    ClientPanel *panel = controllerOf(f.main)->clientPanel();
    if (!panel->clientDialog()) {
        QTest::mouseClick(f.visibleButton(u"clientSearchButton"_s), Qt::LeftButton);
        [&] { QTRY_VERIFY(panel->clientDialog() && panel->clientDialog()->isVisible()); }();
    }
    QLineEdit *field = panel->searchField();
    field->setText(text); // typing alone asks nothing
    QTest::keyClick(field, Qt::Key_Return);
    return panel;
}

// Rocky, the animal of Éric Bélanger, chosen in the dialog; waits for its panel.
ClientPanel *choosePanelClient(MainScreenFixture &f)
{
    ClientPanel *panel = searchClient(f, u"Rocky"_s);
    [&] { QTRY_COMPARE(panel->model().results().size(), 1); }();
    [&] { QTRY_COMPARE(panel->resultList()->tileCount(), 1); }();
    clickRow(panel->resultList(), 0);
    [&] { QTRY_VERIFY(panel->bar()); }();
    [&] { QVERIFY(f.settle()); }();
    return panel;
}

struct Recorded {
    std::optional<CaseHorairePageArgs> caseHoraire;
    std::optional<AttentePageArgs> attente;
};

void record(MainScreenFixture &f, Recorded &opened)
{
    f.app.pages.install<CaseHorairePageArgs>([&opened](Session &, const CaseHorairePageArgs &a) -> QWidget * {
        opened.caseHoraire = a;
        return new QWidget;
    });
    f.app.pages.install<AttentePageArgs>([&opened](Session &, const AttentePageArgs &a) -> QWidget * {
        opened.attente = a;
        return new QWidget;
    });
}

} // namespace

class TestPanels : public QObject
{
    Q_OBJECT

private slots:
    void barsClearOfNavigationAndFloatingButtons_data();
    void barsClearOfNavigationAndFloatingButtons();
    void attenteListOpensOnTheColumnsToiletteur_data();
    void attenteListOpensOnTheColumnsToiletteur();
    void toiletteurChoiceReloadsTheDialog();
    void deletion_data();
    void deletion();
    void bookingAnEntry_data();
    void bookingAnEntry();
    void attenteMenuOfACaseHoraire();

    void failedSearchKeepsTheResults();
    void choosingAClientShowsItsAvailabilities();
    void failedPanelLoadShowsNoPanel_data();
    void failedPanelLoadShowsNoPanel();
    void serviceChoiceAsksAgainWithItsTime();
    void choosingAnAvailabilityMovesTheCalendar_data();
    void choosingAnAvailabilityMovesTheCalendar();
    void droppedProposalLeavesTheCalendar();
    void effacerForgetsClientAndService();

    void dialogsOverADimmedWindow_data();
    void dialogsOverADimmedWindow();
};

// --- The waiting-list dialog ----------------------------------------------------

void TestPanels::attenteListOpensOnTheColumnsToiletteur_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("badge");

    // One entry was taken off the stand-in after the start-up counted five.
    QTest::newRow("Marc's column") << u"12"_s << u"Marc"_s << 2 << 5;
    QTest::newRow("every groomer") << u"1001"_s << u"Tous"_s << 4 << 4;
    QTest::newRow("a boarding column") << u"21"_s << QString() << 0 << 5;
}

void TestPanels::attenteListOpensOnTheColumnsToiletteur()
{
    QFETCH(QString, column);
    QFETCH(QString, heading);
    QFETCH(int, tiles);
    QFETCH(int, badge);

    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    QTRY_COMPARE(main->listActions().state().nbListeAttente, 5);
    f.service.store().attentes.removeFirst(); // Julie's
    AttenteListDialog *w = openAttenteList(f, column, QDateTime(QDate(2024, 5, 16), QTime(14, 30)));
    QTRY_VERIFY(w->dialog() && w->dialog()->isVisible());
    const LoggedRequest r = f.requests(u"searchAttenteV2.php"_s).last();
    QCOMPARE(r.names(), (QStringList{u"license"_s, u"search"_s, u"idToiletteur"_s}));
    QCOMPARE(r.value(u"search"_s), QString());
    QCOMPARE(r.value(u"idToiletteur"_s), column);
    QCOMPARE(w->dialog()->findChild<QLabel *>(u"waitingListGroomer"_s)->text(), heading);
    QCOMPARE(w->list()->tileCount(), tiles);
    for (int i = 0; i < tiles; ++i)
        QCOMPARE(w->list()->tiles().at(i).texts().first(), u"#%1"_s.arg(i + 1));
    QCOMPARE(main->listActions().state().nbListeAttente, badge);
    // The filter is the waiting-list tab's too.
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteurAttente, column);
    QVERIFY(!main->calendar().state().isLoading);
}

void TestPanels::toiletteurChoiceReloadsTheDialog()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    AttenteListDialog *w = openAttenteList(f, u"12"_s, QDateTime(QDate(2024, 5, 16), QTime(14, 30)));
    QTRY_VERIFY(w->dialog() && w->dialog()->isVisible());
    QCOMPARE(w->list()->tileCount(), 2);

    QTest::mouseClick(w->dialog()->findChild<QToolButton *>(u"waitingListGroomerButton"_s), Qt::LeftButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = MainScreenFixture::shownMenu(u"waitingListGroomerMenu"_s)));
    QVERIFY(MainScreenFixture::choose(menu, u"Tous"_s));
    QTRY_COMPARE(w->list()->tileCount(), 5);
    QCOMPARE(f.lastValue(u"searchAttenteV2.php"_s, u"idToiletteur"_s), u"1001"_s);
    QCOMPARE(w->dialog()->findChild<QLabel *>(u"waitingListGroomer"_s)->text(), u"Tous"_s);
    QCOMPARE(main->calendar().state().toiletteurs.nomToiletteurAttente, u"Tous"_s);

    // A failed reload keeps the rows, and the groomer they are of.
    Fault fault;
    fault.status = 500;
    f.service.setFault(u"searchAttenteV2.php"_s, fault);
    const int asked = f.count(u"searchAttenteV2.php"_s);
    w->selectToiletteur(u"11"_s); // Julie
    QTRY_VERIFY(f.toastText().startsWith(u"Erreur de chargement"_s));
    QCOMPARE(f.count(u"searchAttenteV2.php"_s), asked + 1);
    QCOMPARE(w->list()->tileCount(), 5);
    QCOMPARE(w->dialog()->findChild<QLabel *>(u"waitingListGroomer"_s)->text(), u"Tous"_s);
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteurAttente, u"1001"_s);
    QVERIFY(!main->calendar().state().isLoading);
}

void TestPanels::deletion_data()
{
    QTest::addColumn<std::optional<Fault>>("fault");
    QTest::addColumn<bool>("blanked");
    QTest::addColumn<QString>("toast");

    QTest::newRow("done") << std::optional<Fault>() << true << u"Supprimé"_s;
    Fault refused;
    refused.body = "erreur: entrée verrouillée";
    QTest::newRow("refused") << std::optional<Fault>(refused) << false << u"erreur: entrée verrouillée"_s;
    Fault dropped;
    dropped.drop = true;
    QTest::newRow("connection lost") << std::optional<Fault>(dropped) << false << u"Erreur de connexion"_s;
}

void TestPanels::deletion()
{
    QFETCH(std::optional<Fault>, fault);
    QFETCH(bool, blanked);
    QFETCH(QString, toast);

    MainScreenFixture f(FixtureData::Demo);
    f.open();
    AttenteListDialog *w = openAttenteList(f, u"1001"_s, QDateTime(QDate(2024, 5, 16), QTime(14, 30)));
    QTRY_VERIFY(w->dialog() && w->dialog()->isVisible());
    const QStringList before = shownTexts(w->list());
    QCOMPARE(before.size(), 5);
    const QString third = w->rows().at(2)->idAttente();
    if (fault)
        f.service.setFault(u"deleteAttente.php"_s, *fault);

    clickRow(w->list(), 2, u"menu"_s);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = MainScreenFixture::shownMenu(u"tileMenu"_s)));
    MainScreenFixture::menuAction(menu, u"delete"_s)->trigger();
    menu->close();
    QDialog *confirm = nullptr;
    QTRY_VERIFY((confirm = MainScreenFixture::shownDialog(u"doubleActionDialog"_s)));
    QCOMPARE(MainScreenFixture::labelText(confirm, u"dialogTitle"_s), u"Supprimer ce client de la liste d'attente"_s);
    QVERIFY(!MainScreenFixture::button(confirm, u"Annuler"_s));
    const int counts = f.count(u"getNbAttente_V1.php"_s);
    MainScreenFixture::button(confirm, u"SUPPRIMER"_s)->click();
    QTRY_COMPARE(f.count(u"deleteAttente.php"_s), 1);
    QCOMPARE(f.lastValue(u"deleteAttente.php"_s, u"idAttente"_s), third);
    QTRY_VERIFY(f.toastText().startsWith(toast));

    QStringList after = before;
    if (blanked)
        after[2] = QString();
    QCOMPARE(shownTexts(w->list()), after);
    QCOMPARE(!w->rows().at(2), blanked);
    if (!fault || !fault->drop)
        QTRY_VERIFY(f.count(u"getNbAttente_V1.php"_s) > counts);
}

void TestPanels::bookingAnEntry_data()
{
    QTest::addColumn<QString>("idAttente");
    QTest::addColumn<bool>("moves"); // the entry wants a stored appointment moved

    QTest::newRow("a new appointment") << u"801"_s << false;
    QTest::newRow("an appointment to move") << u"810"_s << true;
}

void TestPanels::bookingAnEntry()
{
    QFETCH(QString, idAttente);
    QFETCH(bool, moves);

    MainScreenFixture f(FixtureData::Demo);
    Recorded opened;
    record(f, opened);
    MainCalendar *main = f.open();
    const QDateTime cell(QDate(2024, 5, 16), QTime(14, 30));
    AttenteListDialog *w = openAttenteList(f, u"1001"_s, cell);
    QTRY_VERIFY(w->dialog() && w->dialog()->isVisible());
    int row = -1;
    for (int i = 0; i < w->rows().size(); ++i) {
        if (w->rows().at(i)->idAttente() == idAttente)
            row = i;
    }
    QVERIFY(row >= 0);
    const AttenteInfo entry = *w->rows().at(row);
    QCOMPARE(entry.idCase() != u"0"_s, moves);
    QCOMPARE(w->list()->tiles().at(row).texts().join(u'\n').contains(u"Déplacement RDV du "_s), moves);

    clickRow(w->list(), row);
    QVERIFY(opened.caseHoraire);
    QTRY_VERIFY(!w->dialog());
    QCOMPARE(opened.caseHoraire->idCaseHoraire, moves ? entry.idCase() : u"0"_s);
    QCOMPARE(opened.caseHoraire->idAttente, idAttente);
    QCOMPARE(opened.caseHoraire->start, cell);
    QCOMPARE(opened.caseHoraire->idToiletteur, u"1001"_s);
    QCOMPARE(opened.caseHoraire->toiletteurs.prenoms(), main->session().toiletteursOfferts(false).prenoms());
    QCOMPARE(opened.caseHoraire->idClient, QString()); // no client chosen in the panel
}

void TestPanels::attenteMenuOfACaseHoraire()
{
    MainScreenFixture f(FixtureData::Demo);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    Recorded opened;
    record(f, opened);
    MainCalendar *main = f.open();
    QTRY_COMPARE(main->calendar().state().toiletteurs.idToiletteur, u"11"_s);
    InteractionController *c = controllerOf(main);
    CaseHoraire appointment;
    for (const CaseHoraire &slot : std::as_const(f.service.store().cases)) {
        if (slot.typeCase() == u"1"_s && slot.idToiletteur() == u"12"_s && slot.dateJour() == u"2024-05-16"_s) {
            appointment = slot;
            break;
        }
    }
    QVERIFY(!appointment.idCaseHoraire().isEmpty());
    main->calendar().touchColumn(u"12"_s);
    c->showMenuListeAttente(appointment);
    QVERIFY(c->attenteList()->menu());
    QStringList titles;
    for (const MenuItem &item : c->attenteList()->menu()->items)
        titles.append(item.title);
    QCOMPARE(titles, (QStringList{u" Ajout \nà liste"_s, u"Visualiser \n     liste"_s}));

    // A new entry tied to the appointment, for the calendar's groomer.
    c->attenteList()->menu()->itemClicked(c->attenteList()->menu()->items.at(0));
    QVERIFY(opened.attente);
    QCOMPARE(opened.attente->idAttente, u"0"_s);
    QCOMPARE(opened.attente->idCaseHoraire, appointment.idCaseHoraire());
    QCOMPARE(opened.attente->idToiletteur, u"11"_s);
    f.navigator.pop(u"cancel"_s);

    // The dialog at the appointment's start, for the pressed column.
    c->showMenuListeAttente(appointment);
    c->attenteList()->menu()->itemClicked(c->attenteList()->menu()->items.at(1));
    QTRY_VERIFY(c->attenteList()->dialog() && c->attenteList()->dialog()->isVisible());
    QCOMPARE(f.lastValue(u"searchAttenteV2.php"_s, u"idToiletteur"_s), u"12"_s);
    clickRow(c->attenteList()->list(), 0);
    QVERIFY(opened.caseHoraire);
    QCOMPARE(opened.caseHoraire->start, *getDateTimeFromStrings(appointment.dateJour(), appointment.hreDebut()));
}

// --- The client search panel ------------------------------------------------------

void TestPanels::failedSearchKeepsTheResults()
{
    MainScreenFixture f(FixtureData::Demo);
    f.open();
    ClientPanel *panel = searchClient(f, u"Filou"_s);
    QTRY_COMPARE(panel->resultList()->tileCount(), 1);
    Fault fault;
    fault.status = 500;
    f.service.setFault(u"searchAnimalClient.php"_s, fault);
    searchClient(f, u"Rocky"_s);
    QTRY_VERIFY(f.toastText().startsWith(u"Erreur de chargement"_s));
    QCOMPARE(panel->resultList()->tileCount(), 1);
    QVERIFY(panel->resultList()->isVisible()); // no spinner left
    QCOMPARE(panel->searchField()->text(), u"Rocky"_s);
}

void TestPanels::choosingAClientShowsItsAvailabilities()
{
    MainScreenFixture f(FixtureData::Demo);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    Recorded opened;
    record(f, opened);
    MainCalendar *main = f.open();
    QTRY_COMPARE(main->calendar().state().toiletteurs.idToiletteur, u"11"_s);
    const qsizetype before = f.scripts().size();
    ClientPanel *panel = choosePanelClient(f);
    QVERIFY(!panel->clientDialog());

    // The three loads, one after the other, then the calendar.
    const QStringList after = f.scripts().mid(before);
    QStringList loads;
    for (const QString &s : after) {
        if (s == u"getCaseHoraireByClientV4.php"_s || s == u"getSoinsByAnimal.php"_s || s == u"getDispoV4.php"_s)
            loads.append(s);
    }
    QCOMPARE(loads, (QStringList{u"getCaseHoraireByClientV4.php"_s, u"getSoinsByAnimal.php"_s, u"getDispoV4.php"_s}));
    QVERIFY(after.lastIndexOf(u"getCaseHoraireByToiletteurV14.php"_s) > after.indexOf(u"getDispoV4.php"_s));
    const LoggedRequest rdv = f.requests(u"getCaseHoraireByClientV4.php"_s).last();
    QCOMPARE(rdv.names(), (QStringList{u"license"_s, u"idAnimal"_s, u"idClient"_s}));
    QCOMPARE(rdv.value(u"idAnimal"_s), u"507"_s);
    QCOMPARE(rdv.value(u"idClient"_s), u"107"_s);
    QCOMPARE(f.lastValue(u"getSoinsByAnimal.php"_s, u"idAnimal"_s), u"507"_s);
    const LoggedRequest dispo = f.requests(u"getDispoV4.php"_s).last();
    QCOMPARE(dispo.names(),
             (QStringList{u"license"_s, u"idToiletteur"_s, u"dateDeb"_s, u"dateFin"_s, u"tempsEstime"_s}));
    QCOMPARE(dispo.value(u"idToiletteur"_s), u"1001"_s);
    // Ninety days from the first day the calendar shows, before today.
    QCOMPARE(dispo.value(u"dateDeb"_s), u"2024-05-12"_s);
    QCOMPARE(dispo.value(u"dateFin"_s), u"2024-08-10"_s);
    QCOMPARE(dispo.value(u"tempsEstime"_s), u"1"_s); // the golden retriever's first service, the bath
    QCOMPARE(main->calendar().state().codeSoins, u"BAIN"_s);
    QCOMPARE(panel->bar()->findChild<QLabel *>(u"panelClientName"_s)->text(), u"Éric Bélanger"_s);
    QCOMPARE(panel->bar()->findChild<QLabel *>(u"panelCode"_s)->text(), u"[BAIN]"_s);
    QCOMPARE(panel->bar()->findChild<QLabel *>(u"panelTime"_s)->text(), u"01:00"_s);

    // Julie's availabilities are on her calendar, and only hers.
    QVERIFY(panel->model().availabilities().size() > 1);
    const QList<CalendarCaseHoraire> shown = shownAvailabilities(main);
    QVERIFY(!shown.isEmpty());
    for (const CalendarCaseHoraire &e : shown)
        QCOMPARE(e.caseHoraire->idToiletteur(), u"11"_s);

    // Two taps on one open a new appointment there for the client.
    const CalendarCaseHoraire proposal = shown.first();
    main->calendar().touchColumn(u"11"_s);
    main->onTapCalendar(entryOf(proposal), u"11"_s);
    QVERIFY(!opened.caseHoraire);
    main->onTapCalendar(entryOf(proposal), u"11"_s);
    QVERIFY(opened.caseHoraire);
    QCOMPARE(opened.caseHoraire->idCaseHoraire, u"0"_s);
    QCOMPARE(opened.caseHoraire->start, proposal.from);
    QCOMPARE(opened.caseHoraire->idToiletteur, u"11"_s);
    QCOMPARE(opened.caseHoraire->idClient, u"107"_s);
    QCOMPARE(opened.caseHoraire->nomAnimal, u"Rocky"_s);
    QCOMPARE(opened.caseHoraire->codeSoins, u"BAIN"_s);

    // Saving it closes the panel and forgets the client; the service stays.
    const int loads0 = int(f.calendarLoads().size());
    f.navigator.pop(u"saved~succes~0~2024-05-13~x~11~no"_s);
    QTRY_VERIFY(!panel->bar());
    QTRY_VERIFY(f.calendarLoads().size() > loads0);
    QVERIFY(f.settle());
    QVERIFY(main->calendar().state().listDispo.isEmpty());
    QCOMPARE(main->calendar().state().selectedAnimalClientInfo.idClient(), QString());
    QCOMPARE(main->calendar().state().codeSoins, u"BAIN"_s);
    QVERIFY(shownAvailabilities(main).isEmpty());
}

void TestPanels::failedPanelLoadShowsNoPanel_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<Fault>("fault");
    Fault status;
    status.status = 500;
    Fault dropped;
    dropped.drop = true;
    // Which load fails is the model's; here, that the screen shows it.
    QTest::newRow("availabilities") << u"getDispoV4.php"_s << status;
    QTest::newRow("availabilities, connection lost") << u"getDispoV4.php"_s << dropped;
}

void TestPanels::failedPanelLoadShowsNoPanel()
{
    QFETCH(QString, script);
    QFETCH(Fault, fault);

    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    f.service.setFault(script, fault);
    ClientPanel *panel = searchClient(f, u"Rocky"_s);
    QTRY_COMPARE(panel->resultList()->tileCount(), 1);
    clickRow(panel->resultList(), 0);
    QTRY_VERIFY(f.toastText().startsWith(u"Erreur de"_s));
    QTRY_VERIFY(!main->calendar().state().isLoading);
    QVERIFY(!panel->bar());
    QCOMPARE(main->calendar().state().selectedAnimalClientInfo.idClient(), QString());
    QVERIFY(main->calendar().state().listDispo.isEmpty());
    QCOMPARE(f.count(script), 1);
}

void TestPanels::serviceChoiceAsksAgainWithItsTime()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ClientPanel *panel = choosePanelClient(f);
    QVERIFY(!panel->model().caseHoraires().isEmpty()); // the demo books Rocky
    SlideInBar *first = panel->bar();

    QTest::mouseClick(first->findChild<QToolButton *>(u"panelServiceButton"_s), Qt::LeftButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = MainScreenFixture::shownMenu(u"panelServiceMenu"_s)));
    QStringList codes;
    for (QAction *a : menu->actions())
        codes.append(a->data().toString());
    QCOMPARE(codes, (QStringList{u"BAIN"_s, u"TOIL"_s}));
    QVERIFY(MainScreenFixture::choose(menu, u"TOIL"_s));
    QTRY_COMPARE(f.count(u"getDispoV4.php"_s), 2);
    QCOMPARE(f.lastValue(u"getDispoV4.php"_s, u"tempsEstime"_s), u"2"_s);
    QTRY_VERIFY(panel->bar() && panel->bar() != first);
    // The appointments are kept, and so is the client: a rebuild forgets nothing.
    QCOMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), 1);
    QCOMPARE(f.count(u"getSoinsByAnimal.php"_s), 2);
    QCOMPARE(main->calendar().state().selectedAnimalClientInfo.idAnimal(), u"507"_s);
    QCOMPARE(main->calendar().state().codeSoins, u"TOIL"_s);
    QCOMPARE(panel->bar()->findChild<QLabel *>(u"panelCode"_s)->text(), u"[TOIL]"_s);
}

void TestPanels::choosingAnAvailabilityMovesTheCalendar_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("listName"); // what the groomer list calls Marc (12)
    QTest::addColumn<QString>("name");     // what the availability calls him

    // Julie's week of 2024-05-12 is shown.
    QTest::newRow("Marc, a later week") << u"2024-05-28"_s << u"10.5"_s << u"Marc"_s << u"Marc"_s;
    QTest::newRow("Marc, the last shown day") << u"2024-05-18"_s << u"16"_s << u"Marc"_s << u"Marc"_s;
    // The availability's groomer id decides, not the first name.
    QTest::newRow("a second Julie, the last shown day") << u"2024-05-18"_s << u"16"_s << u"Julie"_s << u"Julie"_s;
    QTest::newRow("a second Julie, a later week") << u"2024-05-28"_s << u"10.5"_s << u"Julie"_s << u"Julie"_s;
    QTest::newRow("Marc renamed since") << u"2024-05-18"_s << u"16"_s << u"Marc-André"_s << u"Marc"_s;
}

void TestPanels::choosingAnAvailabilityMovesTheCalendar()
{
    QFETCH(QString, date);
    QFETCH(QString, hours);
    QFETCH(QString, listName);
    QFETCH(QString, name);

    MainScreenFixture f(FixtureData::Demo);
    f.service.store().toiletteurs[1].setPrenomToiletteur(listName);
    MainPrefs::nomToiletteur.write(*f.prefs, u"Julie"_s);
    MainCalendar *main = f.open();
    QTRY_COMPARE(main->calendar().state().toiletteurs.idToiletteur, u"11"_s);
    Fault proposals;
    proposals.body = u"[{\"typeCase\":\"-100\",\"idCaseHoraire\":\"d1\",\"dateJour\":\"%1\",\"hreDebut\":\"%2\","
                     "\"hreFin\":\"18\",\"idToiletteur\":\"12\",\"prenomToiletteur\":\"%3\","
                     "\"couleur\":\"#b2ebf2\",\"descFr\":\"Disponible\"}]"_s.arg(date, hours, name)
                         .toUtf8();
    f.service.setFault(u"getDispoV4.php"_s, proposals);
    ClientPanel *panel = choosePanelClient(f);
    QCOMPARE(panel->model().availabilities().size(), 1);
    const int loads = int(f.calendarLoads().size());

    QTest::mouseClick(panel->bar()->findChild<QToolButton *>(u"panelDispoButton"_s), Qt::LeftButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = MainScreenFixture::shownMenu(u"panelDispoMenu"_s)));
    auto *tiles = menu->findChild<TileListView *>(u"panelDispoMenuTiles"_s);
    QCOMPARE(tiles->tileCount(), 1);
    QCOMPARE(tiles->tiles().first().trailingText, floatToTimeFormat(hours) + u"-18:00"_s);
    clickRow(tiles, 0);

    const QDateTime at = *getDateTimeFromStrings(date, hours);
    QTRY_COMPARE(main->calendar().state().toiletteurs.idToiletteur, u"12"_s);
    QCOMPARE(main->calendar().state().toiletteurs.nomToiletteur, listName);
    QCOMPARE(main->calendar().state().selectedDate, at);
    // Marc's calendar around the availability is asked for, the proposal on it.
    QTRY_VERIFY(f.calendarLoads().size() > loads);
    QTRY_VERIFY(f.settle());
    const LoggedRequest last = f.calendarLoads().last();
    QCOMPARE(last.value(u"idToiletteur"_s), u"12"_s);
    QVERIFY(last.value(u"dateDebut"_s) <= date && date <= last.value(u"dateFin"_s));
    QCOMPARE(MainScreenFixture::shownIds(shownAvailabilities(main)), QStringList{u"d1"_s});

    // Back from another tab, the calendar keeps that groomer.
    main->onItemTapped(2);
    main->onItemTapped(0);
    QTRY_VERIFY(f.settle());
    QCOMPARE(main->calendar().state().toiletteurs.idToiletteur, u"12"_s);
    QCOMPARE(f.calendarLoads().last().value(u"idToiletteur"_s), u"12"_s);
}

void TestPanels::droppedProposalLeavesTheCalendar()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ClientPanel *panel = choosePanelClient(f);
    const QList<CalendarCaseHoraire> shown = shownAvailabilities(main);
    QVERIFY(shown.size() > 1);
    const qsizetype proposals = panel->model().availabilities().size();
    const CaseHoraire dropped = *shown.first().caseHoraire;
    const int loads = int(f.calendarLoads().size());
    controllerOf(main)->dropProposedAvailability(dropped);
    QCOMPARE(panel->model().availabilities().size(), proposals - 1);
    QTRY_VERIFY(f.calendarLoads().size() > loads);
    QVERIFY(f.settle());
    QVERIFY(!MainScreenFixture::shownIds(shownAvailabilities(main)).contains(dropped.idCaseHoraire()));
    QCOMPARE(shownAvailabilities(main).size(), shown.size() - 1);
    // Nothing was asked of the web service for it.
    QCOMPARE(f.count(u"deleteCaseHoraire.php"_s), 0);
}

void TestPanels::effacerForgetsClientAndService()
{
    MainScreenFixture f(FixtureData::Demo);
    MainCalendar *main = f.open();
    ClientPanel *panel = choosePanelClient(f);
    QVERIFY(!shownAvailabilities(main).isEmpty());
    QAbstractButton *effacer = panel->bar()->findChild<QToolButton *>(u"panelEffacer"_s);
    QVERIFY(effacer && effacer->isVisible()); // the window is wider than high
    const int loads = int(f.calendarLoads().size());
    effacer->click();
    QVERIFY(!panel->bar());
    QCOMPARE(main->calendar().state().codeSoins, QString());
    QCOMPARE(main->calendar().state().selectedAnimalClientInfo.idClient(), QString());
    QTRY_VERIFY(f.calendarLoads().size() > loads);
    QVERIFY(f.settle());
    QVERIFY(shownAvailabilities(main).isEmpty());
}

// --- The three list dialogs over the dimmed window -----------------------------

void TestPanels::dialogsOverADimmedWindow_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QSize>("full");

    // The window is 1200 by 800; a dialog keeps 40 and 24 pixels from its edges.
    QTest::newRow("group list") << u"list"_s << 1200 << QSize(600, 533);
    QTest::newRow("waiting list") << u"waiting"_s << 1200 << QSize(600, 600);
    QTest::newRow("client selection") << u"client"_s << 1200 << QSize(1000, 600);
    QTest::newRow("client selection, narrow window") << u"client"_s << 700 << QSize(620, 600);
}

// Each grows to its full size within the window, a click inside it keeps it,
// a click on the dimmed window closes it and leaves the busy state alone.
void TestPanels::dialogsOverADimmedWindow()
{
    QFETCH(QString, which);
    QFETCH(int, windowWidth);
    QFETCH(QSize, full);

    MainScreenFixture f(FixtureData::Demo);
    f.navigator.resize(windowWidth, 800);
    MainCalendar *main = f.open();
    QVERIFY(f.settle());
    InteractionController *c = controllerOf(main);
    const auto dialog = [&]() -> QDialog * {
        if (which == u"list"_s)
            return c->listDialog();
        if (which == u"waiting"_s)
            return c->attenteList()->dialog();
        return c->clientPanel()->clientDialog();
    };
    if (which == u"list"_s)
        c->openListCaseHorairePage(u"RDV\n2024-05-16"_s);
    else if (which == u"waiting"_s)
        openAttenteList(f, u"12"_s, QDateTime(QDate(2024, 5, 16), QTime(14, 30)));
    else
        c->openListClientPage();
    QTRY_VERIFY(dialog() && dialog()->isVisible());
    QVERIFY(!main->calendar().state().isLoading);

    QPointer<ModalBackdrop> backdrop = ModalBackdrop::of(dialog());
    QVERIFY(backdrop);
    QCOMPARE(backdrop->geometry(), main->window()->rect());
    QCOMPARE(backdrop->growAnimation()->duration(), 100);
    QSignalSpy grown(backdrop->growAnimation(), &QAbstractAnimation::finished);
    // At its full size from the start, shown from its centre outwards.
    QCOMPARE(dialog()->size(), full);
    if (backdrop->growAnimation()->state() == QAbstractAnimation::Running) {
        QVERIFY(dialog()->mask().boundingRect().width() < full.width());
        QVERIFY(grown.wait());
    }
    QVERIFY(dialog()->mask().isEmpty());
    QCOMPARE(dialog()->geometry().center(), backdrop->rect().center());
    // Its own empty space is white, not what the layer dims beneath it.
    const QPoint corner = backdrop->mapTo(main->window(), dialog()->geometry().topLeft() + QPoint(3, 3));
    QCOMPARE(main->window()->grab(QRect(corner, QSize(1, 1))).toImage().pixelColor(0, 0), QColor(Qt::white));

    main->calendar().startLoading();
    // Inside the dialog, on its own empty space.
    const QPoint inside = dialog()->geometry().topLeft() + QPoint(3, 3);
    QTest::mouseClick(backdrop, Qt::LeftButton, {}, inside);
    QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(dialog() && dialog()->isVisible());
    QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(!dialog() || !dialog()->isVisible());
    QTRY_VERIFY(!backdrop || !backdrop->isVisible());
    QVERIFY(main->calendar().state().isLoading);
    main->calendar().stopLoading();
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"

void TestPanels::barsClearOfNavigationAndFloatingButtons_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QSize>("window");
    for (const QSize &size : {QSize(1366, 768), QSize(1280, 720), QSize(900, 600)}) {
        const QString at = u" %1x%2"_s.arg(size.width()).arg(size.height());
        for (const QString &bar : {u"client panel"_s, u"info panel"_s, u"clipboard"_s})
            QTest::newRow(qPrintable(bar + at)) << bar << size;
    }
}

// A bar over the body (the client panel, an appointment's info, the
// clipboard) lies inside the window, leaves the bottom navigation whole, and
// the floating buttons stand clear of its own buttons (its close among them).
void TestPanels::barsClearOfNavigationAndFloatingButtons()
{
    QFETCH(QString, bar);
    QFETCH(QSize, window);
    MainScreenFixture f(FixtureData::CalendarWeek);
    f.navigator.resize(window);
    MainCalendar *main = f.open();
    QVERIFY(f.settle());
    InteractionController *c = controllerOf(main);
    SlideInBar *shown = nullptr;
    if (bar == u"client panel"_s) {
        shown = choosePanelClient(f)->bar();
    } else {
        CalendarCaseHoraire entry;
        for (const CalendarCaseHoraire &e : main->calendar().state().listCalendarCaseHoraire) {
            if (e.caseHoraire && !e.typeCase.startsWith(u'-') && entry.idCaseHoraire.isEmpty())
                entry = e;
        }
        QVERIFY(entry.caseHoraire);
        if (bar == u"info panel"_s) {
            main->calendar().touchColumn(entry.caseHoraire->idToiletteur());
            main->onTapCalendar(entryOf(entry), entry.caseHoraire->idToiletteur());
            shown = c->infoPanelBar();
        } else {
            c->copyToClipboard(entry, 21, u"Déplacer: Filou"_s);
            shown = c->clipboardBar();
        }
    }
    QVERIFY(shown);
    auto *slide = shown->findChild<QPropertyAnimation *>();
    QTRY_VERIFY(!slide || slide->state() == QAbstractAnimation::Stopped);
    QVERIFY(f.settle());

    auto global = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect placed = global(shown);
    QVERIFY2(global(&f.navigator).contains(placed),
             qPrintable(u"bar %1,%2 %3x%4"_s.arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    QWidget *navigation = f.find(u"bottomNavigation"_s);
    QVERIFY(navigation && navigation->isVisible());
    QVERIFY2(
        !placed.intersects(global(navigation)),
        qPrintable(u"bar ends at %1, navigation starts at %2"_s.arg(placed.bottom()).arg(global(navigation).top())));
    QWidget *floating = f.find(u"floatingButtons"_s);
    QVERIFY(floating && floating->isVisible());
    QVERIFY(global(&f.navigator).contains(global(floating)));
    int buttons = 0;
    for (const QAbstractButton *own : shown->findChildren<QAbstractButton *>()) {
        if (!own->isVisible())
            continue;
        ++buttons;
        for (const QAbstractButton *round : floating->findChildren<QAbstractButton *>()) {
            if (round->isVisible())
                QVERIFY2(!global(own).intersects(global(round)),
                         qPrintable(own->objectName() + u" under "_s + round->objectName()));
        }
    }
    QVERIFY(buttons > 0);
}

// The calendar interactions on the main screen against the stand-in: taps
// and their panel and editors, the cell menu and its day actions, the slot
// clipboard's paste.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "editors/editorpages.h"
#include "editors/editorseams.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/popupmenu.h"
#include "interactions/interactioncontroller.h"
#include "interactions/interactionsinstall.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/tilelist.h"
#include "support/groomers.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;
using Element = ScheduleHit::Element;

namespace
{

// A long press or tap on an empty cell of groomer g.
CalendarTapDetails cellAt(const QDateTime &when)
{
    // The groomer is no part of the details: the callers pass its id separately to onTapCalendar
    // or onLongPressCalendar. caseHoraires stays empty here, since a cell holds no entry.
    CalendarTapDetails d;
    d.date = when;
    d.targetElement = Element::CalendarCell;
    return d;
}

// A tap on one drawn entry. The date is the entry's start rather than the exact spot touched, and
// the list holds that single entry.
CalendarTapDetails entryOf(const CalendarCaseHoraire &entry)
{
    CalendarTapDetails d;
    d.date = entry.from;
    d.targetElement = Element::Appointment;
    d.caseHoraires = {entry};
    return d;
}

// Turns a stored slot into the entry a calendar would hold. Both times are dereferenced without a
// test, so the slot must have a date and hours that parse. The entry shares a fresh copy of the
// slot: set any notes, names or images before calling this, as later changes to the slot do not
// reach the entry.
CalendarCaseHoraire entryFor(const CaseHoraire &slot)
{
    CalendarCaseHoraire e;
    e.idCaseHoraire = slot.idCaseHoraire();
    e.typeCase = slot.typeCase();
    e.from = *getDateTimeFromStrings(slot.dateJour(), slot.hreDebut());
    e.fin = *getDateTimeFromStrings(slot.dateJour(), slot.hreFin());
    e.caseHoraire = std::make_shared<CaseHoraire>(slot);
    return e;
}

struct Opened {
    std::optional<CaseHorairePageArgs> caseHoraire;
    std::optional<CaseNaPageArgs> caseNa;
};

// The non-availability page's openings, kept instead of a page.
void recordCaseNaOpens(MainScreenFixture &f, Opened &opened)
{
    // The arguments are copied out because they are read after the page has opened. The empty
    // widget takes the page's place on the navigator, which lets a test end it with pop() and a
    // result.
    f.app.pages.install<CaseNaPageArgs>([&opened](Session &, const CaseNaPageArgs &a) -> QWidget * {
        opened.caseNa = a;
        return new QWidget;
    });
}

// Where the entry of that id is drawn on one of the screen's calendars, found
// by the views' own hit test; {nullptr, {}} when none shows it.
std::pair<ScheduleView *, QPoint> drawnEntry(QWidget *screen, const QString &id)
{
    // Hidden views are skipped, as are views whose data source is of another kind, since their
    // entries could not be looked up by id.
    for (ScheduleView *view : screen->findChildren<ScheduleView *>()) {
        const auto *source = qobject_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
        if (!view->isVisible() || !source)
            continue;
        const QSize size = view->viewport()->size();
        // Probes a grid 6 pixels wide and 4 high, so an entry smaller than that in either
        // direction could be missed. The first matching point wins. It is in viewport coordinates,
        // so clicks made with it must go to the viewport.
        for (int y = 2; y < size.height(); y += 4) {
            for (int x = 2; x < size.width(); x += 6) {
                // The hit gives indexes into the source's entries, not ids. Hits with several
                // entries are passed over, so the point returned stands for the wanted entry
                // alone.
                const ScheduleHit hit = view->hitTest(QPoint(x, y));
                if (hit.element == Element::Appointment && hit.entries.size() == 1 &&
                    source->entries().at(hit.entries.first()).idCaseHoraire == id)
                    return {view, QPoint(x, y)};
            }
        }
    }
    return {nullptr, QPoint()};
}

// A note of the day ("-99") in the place of the demo's second slot.
CaseHoraire noteOfTheDay(MainScreenFixture &f)
{
    // Works on a copy: the note keeps the id, day and hours of J2, while the stored slot keeps its
    // own type.
    CaseHoraire note = f.service.store().cases.at(1);
    note.setTypeCase(u"-99"_s);
    return note;
}

} // namespace

// Each test builds its own MainScreenFixture, so store changes, faults and clipboard contents do
// not carry over from one to the next. Functions ending in _data only supply the rows for the test
// of the same name.
class TestInteractions : public QObject
{
    Q_OBJECT

private slots:
    void cutThenPaste();
    void copyPastesTwiceAndKeepsTheBar();
    void refusedPasteKeepsTheCut();
    void longPressOpensTheCellMenu();
    void dayActionReplies_data();
    void dayActionReplies();
    void droppedDayActionLeavesNoOverlay();
    void addedLunchShowsItsLabel();
    void tapsOpenPanelThenEditor();
    void escapeClosesThePanel_data();
    void escapeClosesThePanel();
    void hugeTextIsCutToThePanel_data();
    void hugeTextIsCutToThePanel();
    void editedNoteOfTheDayClosesItsPanel();
    void panelFetchesAMissingPhoto();
    void secondTapOnACellOpensANewCaseHoraire();
    void openerHandsThePensionListsOnce();
    void listDialogShowsTheTiles_data();
    void listDialogShowsTheTiles();
    void failedListLoadEndsTheOverlay_data();
    void failedListLoadEndsTheOverlay();
    void otherModeFillsTheRowsOnly();
    void pensionCancellationsOpenTheList();
    void pensionCancellationsForgetTheFirstTap();
};

// Gives null when the screen's interactions are of another class. cutThenPaste checks for that.
static InteractionController *controllerOf(MainCalendar *main)
{
    return dynamic_cast<InteractionController *>(main->interactions());
}

// Follows one move from start to end: clipboard filled, cell chosen by long press, request sent,
// store changed, calendar reloaded, clipboard emptied.
void TestInteractions::cutThenPaste()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    QVERIFY(c);
    // A copy taken before the paste, because the move changes this very slot in the store.
    const CaseHoraire j2 = f.service.store().cases.at(1);
    // Mode 21 makes the paste go through cutCaseHoraireRDV.php, and mode 22, used further down,
    // through the copy scripts. Mode 0 is the empty clipboard.
    c->copyToClipboard(entryFor(j2), 21, u"Déplacer: Filou"_s);
    QVERIFY(c->clipboardBar());
    QCOMPARE(c->clipboardBar()->findChild<QLabel *>(u"clipboardText"_s)->text(), u"Déplacer: Filou"_s);

    // Long press on Marc's Friday 08:45, then "Coller".
    main->calendar().touchColumn(u"12"_s);
    // The long press fixes the day, hour and groomer that the menu items act on, so it has to come
    // before "Coller".
    main->onLongPressCalendar(cellAt(QDateTime(QDate(2024, 5, 17), QTime(8, 45))), u"12"_s);
    // Counted after the screen opened and before the paste, so that a higher number later can only
    // come from a new load.
    const int loads = int(f.calendarLoads().size());
    c->onClickMenuCellule(u"Coller"_s);
    QTRY_COMPARE(f.count(u"cutCaseHoraireRDV.php"_s), 1);
    const LoggedRequest r = f.requests(u"cutCaseHoraireRDV.php"_s).first();
    // Compares the whole list of names, so an extra, absent or reordered parameter fails the test.
    QCOMPARE(r.names(),
             (QStringList{u"license"_s, u"idsCaseHoraire"_s, u"dateJour"_s, u"hreDebut"_s, u"idToiletteur"_s}));
    // A single id is sent in the form of a list, with its closing semicolon: "J2" goes out as
    // "J2;".
    QCOMPARE(r.value(u"idsCaseHoraire"_s), u"J2;"_s);
    QCOMPARE(r.value(u"dateJour"_s), u"2024-05-17"_s);
    // Hours travel as decimal numbers with four places: 08:45 is 8 + 45/60, hence "8.7500".
    QCOMPARE(r.value(u"hreDebut"_s), u"8.7500"_s);
    QCOMPARE(r.value(u"idToiletteur"_s), u"12"_s);
    // Moved, reloaded, and the bar and clipboard are gone.
    QTRY_VERIFY(!c->clipboardBar());
    // The bar goes and the mode returns to 0 only because the paste succeeded;
    // refusedPasteKeepsTheCut covers the other outcome.
    QCOMPARE(c->clipboardMode(), 0);
    QTRY_VERIFY(f.calendarLoads().size() > loads);
    // Read from the store again by index: J2 is still the second slot, now with the target's
    // groomer and day.
    QCOMPARE(f.service.store().cases.at(1).idToiletteur(), u"12"_s);
    QCOMPARE(f.service.store().cases.at(1).dateJour(), u"2024-05-17"_s);
    // Clears any earlier message, so the text read next must come from the second "Coller".
    ToastView::dismiss();
    c->onClickMenuCellule(u"Coller"_s);
    QCOMPARE(f.toastText(), u"Aucun RDV dans le presse-papier"_s);
    // Still one request: pasting from an empty clipboard tells the user and sends nothing.
    QCOMPARE(f.count(u"cutCaseHoraireRDV.php"_s), 1);
}

// In mode 22 a paste leaves the clipboard as it was, so the same content can be pasted again and
// again until the bar's button empties it.
void TestInteractions::copyPastesTwiceAndKeepsTheBar()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    CalendarCaseHoraire group = entryFor(f.service.store().cases.at(0));
    // Makes the entry a group by giving it three ids. A list that already ends in a semicolon is
    // sent as it is, without a second one.
    group.idCaseHoraire = u"J1;M1;S1;"_s;
    c->copyToClipboard(group, 22, u"Dupliquer"_s);
    main->calendar().touchColumn(u"13"_s);
    // Calls the paste directly, with its own day, hour and groomer, so no long press is needed
    // first.
    c->pasteAt(QDateTime(QDate(2024, 5, 20), QTime(14, 0)), u"13"_s);
    QTRY_COMPARE(f.count(u"copyCaseHoraireRDV_V1.php"_s), 1);
    // A time that does not divide evenly: 10:20 is 10 + 20/60, rounded to "10.3333" in the
    // request.
    c->pasteAt(QDateTime(QDate(2024, 5, 21), QTime(10, 20)), u"13"_s);
    QTRY_COMPARE(f.count(u"copyCaseHoraireRDV_V1.php"_s), 2);
    const QList<LoggedRequest> r = f.requests(u"copyCaseHoraireRDV_V1.php"_s);
    QCOMPARE(r.at(0).value(u"idsCaseHoraire"_s), u"J1;M1;S1;"_s);
    QCOMPARE(r.at(0).value(u"hreDebut"_s), u"14.0000"_s);
    QCOMPARE(r.at(1).value(u"hreDebut"_s), u"10.3333"_s);
    // The counts above only show that the requests arrived. The bar must be checked after the
    // replies too, since it is a reply that would close it.
    QVERIFY(f.awaitReplies());
    QVERIFY(c->clipboardBar());
    QCOMPARE(c->clipboardIds(), u"J1;M1;S1;"_s);

    // A non-availability slot pastes by its own id; the bar's button empties the clipboard.
    CaseHoraire pause = f.service.store().cases.at(0);
    // A slot of type "-7" goes to another script than appointments do, and its id is sent bare,
    // "P1" rather than "P1;", under the name idCaseHoraire.
    pause.setIdCaseHoraire(u"P1"_s);
    pause.setTypeCase(u"-7"_s);
    // The slot has to be in the store as well, so that the service knows the id being copied.
    f.service.store().cases.append(pause);
    // Replaces the group on the clipboard; the paste that follows sends P1 alone.
    c->copyToClipboard(entryFor(pause), 22, u"Dupliquer"_s);
    c->pasteAt(QDateTime(QDate(2024, 5, 20), QTime(9, 30)), u"12"_s);
    QTRY_COMPARE(f.count(u"copyCaseHoraireNA_V1.php"_s), 1);
    QCOMPARE(f.lastValue(u"copyCaseHoraireNA_V1.php"_s, u"idCaseHoraire"_s), u"P1"_s);
    QCOMPARE(f.lastValue(u"copyCaseHoraireNA_V1.php"_s, u"idToiletteur"_s), u"12"_s);
    auto *done = c->clipboardBar()->findChild<QAbstractButton *>(u"clipboardDone"_s);
    done->click();
    // The ids are gone as soon as the click returns, whereas the bar's removal has to be waited
    // for.
    QCOMPARE(c->clipboardIds(), QString());
    QTRY_VERIFY(!c->clipboardBar());
}

// A refused move must not lose the user's selection: the same clipboard content is pasted twice,
// first refused and then accepted.
void TestInteractions::refusedPasteKeepsTheCut()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    c->copyToClipboard(entryFor(f.service.store().cases.at(0)), 21, u"Déplacer"_s);
    Fault refusal;
    // The refusal is carried by the reply's text, which the user sees unchanged in the toast.
    refusal.body = "erreur: conflit";
    f.service.setFault(u"cutCaseHoraireRDV.php"_s, refusal);
    c->pasteAt(QDateTime(QDate(2024, 5, 20), QTime(9, 0)), u"11"_s);
    // Waiting for the toast makes sure the refusal was handled before the clipboard is looked at;
    // checked sooner, it would still be full in any case.
    QTRY_COMPARE(f.toastText(), u"erreur: conflit"_s);
    QCOMPARE(c->clipboardMode(), 21);
    QVERIFY(c->clipboardBar());
    // Without this the second paste would be refused as well and the bar would stay.
    f.service.clearFaults();
    c->pasteAt(QDateTime(QDate(2024, 5, 20), QTime(9, 0)), u"11"_s);
    QTRY_VERIFY(!c->clipboardBar());
    QCOMPARE(c->clipboardMode(), 0);
    Q_UNUSED(main);
}

void TestInteractions::longPressOpensTheCellMenu()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    // A day header (00:00) opens nothing and says nothing.
    ToastView::dismiss();
    // Midnight stands for the day header, so a press at 00:00 is not taken as a cell of the day.
    main->onLongPressCalendar(cellAt(QDateTime(QDate(2024, 5, 17), QTime(0, 0))), u"11"_s);
    QVERIFY(!c->cellMenu());
    QCOMPARE(f.toastText(), QString());
    // Friday 14:30, on the boarding tab too, with an empty clipboard.
    for (const MainTab tab : {MainTab::Calendar, MainTab::Pension}) {
        // The tab is changed before the press, and the same menu is expected on both.
        main->setSelectedTab(tab);
        main->onLongPressCalendar(cellAt(QDateTime(QDate(2024, 5, 17), QTime(14, 30))), u"11"_s);
        QCOMPARE(f.toastText(), u"vendredi 14:30"_s);
        PopupMenu *menu = c->cellMenu();
        QVERIFY(menu);
        // Twelve items in three columns, which gives four rows. Adding or removing a menu item
        // means changing this count.
        QCOMPARE(menu->items.size(), 12);
        QCOMPARE(menu->columnCount(), 3);
        // The cell is remembered by the controller: the item clicked later acts on this date.
        QCOMPARE(c->dateCellule(), QDateTime(QDate(2024, 5, 17), QTime(14, 30)));
        // Closes the menu before the next round, so the second tab has to open one of its own.
        menu->dismiss();
    }
}

void TestInteractions::dayActionReplies_data()
{
    // The item texts go to onClickMenuCellule as they stand, with their line breaks and leading
    // spaces. An empty toast means that no message may be left showing.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("reply"); // "" the stand-in's own
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("reload");
    QTest::newRow("lunch") << u"Dîner"_s << u"updateCaseNA_V3.php"_s << QByteArray() << QString() << true;
    // What an error text does depends on the script: here the calendar is reloaded all the same,
    // while a refused holiday or a failed recalculation shows its message without reloading.
    QTest::newRow("pause whose reply holds erreur: toasted, still reloaded")
        << u"Pause"_s << u"updateCaseNA_V3.php"_s << QByteArray("erreur: plein") << u"erreur: plein"_s << true;
    QTest::newRow("note of the day") << u"note du jour"_s << u"updateCaseNA_V5.php"_s << QByteArray() << QString()
                                     << true;
    // The one-word reply "doublon" is turned into a sentence for the user, and nothing is reloaded
    // because nothing was added.
    QTest::newRow("note of the day twice: doublon")
        << u"note du jour"_s << u"updateCaseNA_V5.php"_s << QByteArray("doublon") << u"doublon de téléphone"_s << false;
    QTest::newRow("holidays refused") << u"Vacances"_s << u"insertJourneeConge.php"_s << QByteArray("non")
                                      << u"Erreur de sauvegarde : non"_s << false;
    QTest::newRow("day off") << u"  Jour\nCongé"_s << u"insertJourneeConge.php"_s << QByteArray() << QString() << true;
    QTest::newRow("opening and closing") << u"Ouverture\nfermeture"_s << u"insertOuvertureFermeture.php"_s
                                         << QByteArray() << QString() << true;
    QTest::newRow("recomputed availabilities with an error")
        << u"Recalcul\n Dispos"_s << u"calculateDispo.php"_s << QByteArray("error: x") << u"error: x"_s << false;
}

void TestInteractions::dayActionReplies()
{
    QFETCH(QString, item);
    QFETCH(QString, script);
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    QFETCH(bool, reload);
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    // A fault is set just for the rows that give a reply. The others get the service's normal
    // answer.
    if (!reply.isEmpty()) {
        Fault fault;
        fault.body = reply;
        f.service.setFault(script, fault);
    }
    main->calendar().touchColumn(u"12"_s);
    main->onLongPressCalendar(cellAt(QDateTime(QDate(2024, 5, 16), QTime(12, 0))), u"12"_s);
    // The long press has shown the cell's day and hour in a toast. It is removed so that the last
    // check sees the action's own message or none.
    ToastView::dismiss();
    const int loads = int(f.calendarLoads().size());
    c->onClickMenuCellule(item);
    QTRY_COMPARE(f.count(script), 1);
    QCOMPARE(f.lastValue(script, u"idToiletteur"_s), u"12"_s);
    QCOMPARE(f.lastValue(script, u"dateJour"_s), u"2024-05-16"_s);
    // The order of the waits matters: first the action's reply, then the end of the overlay, then
    // the reload if one is due.
    QVERIFY(f.awaitReplies());
    QTRY_VERIFY(!main->calendar().state().isLoading);
    if (reload)
        QTRY_VERIFY(f.calendarLoads().size() > loads);
    // Waits once more so that an unwanted reload has had time to be counted. The comparison then
    // works both ways: a missing load fails, and so does an extra one.
    QVERIFY(f.awaitReplies());
    QCOMPARE(f.calendarLoads().size() > loads, reload);
    QCOMPARE(f.toastText(), toast);
}

void TestInteractions::droppedDayActionLeavesNoOverlay()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    Fault drop;
    drop.drop = true;
    f.service.setFault(u"updateCaseNA_V3.php"_s, drop);
    main->onLongPressCalendar(cellAt(QDateTime(QDate(2024, 5, 16), QTime(12, 0))), u"11"_s);
    c->onClickMenuCellule(u"Dîner"_s);
    // Checked straight after the click, before the event loop runs again: the overlay starts with
    // the request, not with its reply.
    QVERIFY(main->calendar().state().isLoading);
    // No reply will come, so the overlay has to be ended by the failure itself.
    QTRY_VERIFY(!main->calendar().state().isLoading);
    QTRY_VERIFY(f.toastText().startsWith(u"Erreur de connexion"_s));
    QCOMPARE(f.count(u"updateCaseNA_V3.php"_s), 1); // not retried
}

// The reload shows the new lunch with its type's label, as the others.
void TestInteractions::addedLunchShowsItsLabel()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    // Uses the groomer the calendar is showing, so that the new lunch falls in the view read
    // below.
    const QString toiletteur = main->calendar().state().toiletteurs.idToiletteur;
    main->calendar().touchColumn(toiletteur);
    main->onLongPressCalendar(cellAt(QDateTime(QDate(2024, 5, 16), QTime(16, 0))), toiletteur);
    const int loads = int(f.calendarLoads().size());
    controllerOf(main)->onClickMenuCellule(u"Dîner"_s);
    QTRY_VERIFY(f.calendarLoads().size() > loads);
    // The load having been asked for is not enough: the view must have taken in the new entries
    // before its source is read.
    QVERIFY(f.settle());
    ScheduleView *view = f.singleView();
    QVERIFY(view);
    const auto *source = qobject_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
    QVERIFY(source);
    QStringList lunches;
    for (const CalendarCaseHoraire &e : source->entries()) {
        // Matches both the type and the start, so another lunch already in the week is not taken
        // for the added one.
        if (e.typeCase == u"-3"_s && e.from == QDateTime(QDate(2024, 5, 16), QTime(16, 0)))
            lunches << e.texte;
    }
    // Exactly one: none would mean the reload missed it, two that the item was sent or drawn
    // twice.
    QCOMPARE(lunches.size(), 1);
    QVERIFY2(lunches.first().contains(u"Dîner"_s), qPrintable(lunches.first()));
}

// The first tap on an entry opens its panel, and a second on the same entry opens its editor.
void TestInteractions::tapsOpenPanelThenEditor()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    Opened opened;
    f.app.pages.install<CaseHorairePageArgs>([&opened](Session &, const CaseHorairePageArgs &a) -> QWidget * {
        opened.caseHoraire = a;
        return new QWidget;
    });
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    CaseHoraire j2 = f.service.store().cases.at(1);
    // Changes a copy and not the store, so finding this note in the panel shows that the panel
    // reads the slot carried by the tapped entry.
    j2.setNoteAnimal(u"calme"_s);
    j2.setImage1(u"../evil.png"_s); // never a path
    const CalendarCaseHoraire e = entryFor(j2);
    main->calendar().touchColumn(u"11"_s);
    main->onTapCalendar(entryOf(e), u"11"_s);
    QVERIFY(c->infoPanelBar());
    QCOMPARE(c->infoPanelBar()->findChild<QLabel *>(u"infoNotes"_s)->text(), u"NA: calme"_s);
    QVERIFY(c->infoPanelBar()->findChild<QLabel *>(u"infoHeading"_s)->text().startsWith(u"14:00 - 15:30\n"_s));
    // An image name with path parts leaves the button without a photo path, so no file outside the
    // data folder is shown.
    QCOMPARE(c->infoPanelBar()->findChild<QAbstractButton *>(u"infoPhoto1"_s)->property("photoPath").toString(),
             QString());
    // The first tap also moves the calendar's selected date to the entry's start.
    QCOMPARE(main->calendar().state().selectedDate, e.from);
    main->onTapCalendar(entryOf(e), u"11"_s);
    QVERIFY(opened.caseHoraire);
    // The editor gets the plain id, without the semicolon that paste requests add.
    QCOMPARE(opened.caseHoraire->idCaseHoraire, u"J2"_s);
    QCOMPARE(opened.caseHoraire->idToiletteur, u"11"_s);
    QCOMPARE(opened.caseHoraire->start, e.from);
    QCOMPARE(opened.caseHoraire->idAttente, u"0"_s);
    // "cancel" closes the panel.
    f.navigator.pop(u"cancel"_s);
    QTRY_VERIFY(!c->infoPanelBar());
}

// A click on an entry opens its panel; Escape closes it as its close button
// does. The side menu over it takes Escape first.
void TestInteractions::escapeClosesThePanel_data()
{
    // With the side menu open, two Escapes are needed: the first for the menu, the second for the
    // panel.
    QTest::addColumn<bool>("sideMenu");
    QTest::newRow("the calendar clicked") << false;
    QTest::newRow("the side menu over it") << true;
}

void TestInteractions::escapeClosesThePanel()
{
    QFETCH(bool, sideMenu);
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    f.navigator.activateWindow();
    // Key events go to the focus widget, which is null while none of the application's windows is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
    // The first entry: the view opens on it.
    const auto [view, at] = drawnEntry(main, u"J1"_s);
    QVERIFY(view);
    // A real click on the viewport instead of a call to onTapCalendar, so the view's own hit test
    // and focus handling take part.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(c->infoPanelBar());
    if (sideMenu) {
        f.openSideMenu();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!main->isSideMenuOpen());
        // The panel must outlive the first Escape; one key press may not close both.
        QVERIFY(c->infoPanelBar());
    }
    // Once the menu has closed, focus has to be back inside the main screen, or the next Escape
    // would not get to the panel.
    QVERIFY(main->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == main);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!c->infoPanelBar());
    // Escape closed the panel alone and did not also leave the main screen.
    QCOMPARE(f.navigator.depth(), 1);
}

// A text of hundreds of thousands of characters is laid out only as far as
// the panel can show it, from its start, with "…" where it was cut.
void TestInteractions::hugeTextIsCutToThePanel_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("note"); // the animal's note, else the client's name in the heading
    // The shapes differ in where a line can break: at spaces, at line ends, or nowhere at all.
    QTest::newRow("note of words") << u"mot long "_s << true;
    QTest::newRow("note of lines") << u"ligne\n"_s << true;
    QTest::newRow("note of one word") << u"x"_s << true;
    QTest::newRow("name in the heading") << u"Tremblay "_s << false;
}

void TestInteractions::hugeTextIsCutToThePanel()
{
    QFETCH(QString, shape);
    QFETCH(bool, note);
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    CaseHoraire j2 = f.service.store().cases.at(1);
    // Whole repeats only: "mot long " has 9 characters, so 33333 repeats give 299997, while "x"
    // gives exactly 300000.
    const QString huge = shape.repeated(300000 / shape.size());
    if (note)
        j2.setNoteAnimal(huge);
    else
        j2.setNomClient(huge);
    main->calendar().touchColumn(u"11"_s);
    main->onTapCalendar(entryOf(entryFor(j2)), u"11"_s);
    QVERIFY(c->infoPanelBar());
    const QString shown = c->infoPanelBar()->findChild<QLabel *>(note ? u"infoNotes"_s : u"infoHeading"_s)->text();
    // For a note this is the full text expected, prefix included. For the heading it is just the
    // first line, which must survive ahead of the cut name.
    const QString whole = note ? u"NA: "_s + huge.trimmed() : u"14:00 - 15:30\n"_s;
    // Bounded by what a panel the size of its host can show.
    QVERIFY2(shown.size() < 30000, qPrintable(QString::number(shown.size())));
    QVERIFY(shown.contains(u"…"_s));
    // What stands before the "…" must be an unchanged beginning of the full text, so the cut may
    // neither skip nor alter characters.
    if (note)
        QVERIFY(whole.startsWith(shown.left(shown.indexOf(u"…"_s))));
    else
        QVERIFY(shown.startsWith(whole));
}

// The panel shows the note as it was: once its editor saved, it goes, and
// the calendar loads the new text. A cancelled edit leaves it up.
void TestInteractions::editedNoteOfTheDayClosesItsPanel()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    Opened opened;
    recordCaseNaOpens(f, opened);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    CaseHoraire note = noteOfTheDay(f);
    note.setNoteRDV(u"Fermé à midi"_s);
    const CalendarCaseHoraire e = entryFor(note);
    // Looks the label up on every call, because a later tap may have built a new panel. The panel
    // must be open when this is called.
    auto noteShown = [&] { return c->infoPanelBar()->findChild<QLabel *>(u"infoNotes"_s)->text(); };

    main->onTapCalendar(entryOf(e), u"11"_s);
    QVERIFY(c->infoPanelBar());
    QCOMPARE(noteShown(), u"Fermé à midi"_s);
    main->onTapCalendar(entryOf(e), u"11"_s);
    QVERIFY(opened.caseNa);
    QCOMPARE(opened.caseNa->idCaseHoraire, note.idCaseHoraire());
    f.navigator.pop(u"cancel"_s);
    // This differs from the appointment editor, where "cancel" closes the panel, as
    // tapsOpenPanelThenEditor shows.
    QVERIFY(c->infoPanelBar());

    // The taps are repeated so that an editor is open again to receive the saved result below.
    main->onTapCalendar(entryOf(e), u"11"_s);
    main->onTapCalendar(entryOf(e), u"11"_s);
    // Counted just before the result is handed back, so only the load caused by saving can raise
    // it.
    const int loads = f.count(u"getCaseHoraireByToiletteurV14.php"_s);
    f.navigator.pop(u"saved~succes~2024-05-14~x~x~2024-05-14"_s);
    QTRY_VERIFY(!c->infoPanelBar());
    QTRY_VERIFY(f.count(u"getCaseHoraireByToiletteurV14.php"_s) > loads);
}

// Photos not kept locally come from the storage into the data folder: the
// demo's first animal has two.
void TestInteractions::panelFetchesAMissingPhoto()
{
    MainScreenFixture f(FixtureData::Demo);
    // Points the photo storage at the test's own service, so the files are fetched from there.
    f.app.settings.storageBaseUrl = f.service.baseUrl();
    f.app.settings.storageBucket = u"demo"_s;
    // Runs once the storage settings are filled in and before the screen opens, so the controller
    // under test works with them.
    installInteractions(f.app);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    std::optional<CaseHoraire> withPhoto;
    // as_const keeps the loop from detaching the store's list, which a plain range-for over a
    // non-const Qt container may do.
    for (const CaseHoraire &slot : std::as_const(f.service.store().cases)) {
        if (slot.image1() == u"filou-1.png"_s && slot.typeCase() == u"1"_s) {
            withPhoto = slot;
            break;
        }
    }
    QVERIFY(withPhoto);
    main->onTapCalendar(entryOf(entryFor(*withPhoto)), withPhoto->idToiletteur());
    QVERIFY(c->infoPanelBar());
    auto *photo = c->infoPanelBar()->findChild<QAbstractButton *>(u"infoPhoto1"_s);
    const QString local = f.dataFile(u"filou-1.png"_s);
    // The path is set once the fetch has ended, hence the wait. It must be the local file, not the
    // storage's address.
    QTRY_COMPARE(photo->property("photoPath").toString(), local);
    QVERIFY(QFile::exists(local));
    auto *second = c->infoPanelBar()->findChild<QAbstractButton *>(u"infoPhoto2"_s);
    QTRY_COMPARE(second->property("photoPath").toString(), f.dataFile(u"filou-2.png"_s));
    QVERIFY(QFile::exists(f.dataFile(u"filou-2.png"_s)));
    photo->click();
    // Clicking a loaded photo hands its file to the system to open; the fixture records that
    // instead of starting a viewer.
    QTRY_COMPARE(f.system.openedFiles.size(), 1);
}

// On an empty cell the first tap only names the day and hour, and the second opens the editor.
// Both must be on the same cell and the same groomer.
void TestInteractions::secondTapOnACellOpensANewCaseHoraire()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    Opened opened;
    f.app.pages.install<CaseHorairePageArgs>([&opened](Session &, const CaseHorairePageArgs &a) -> QWidget * {
        opened.caseHoraire = a;
        return new QWidget;
    });
    MainCalendar *main = f.open();
    const QDateTime tuesday(QDate(2024, 5, 14), QTime(10, 15));
    main->onTapCalendar(cellAt(tuesday), u"12"_s);
    QCOMPARE(f.toastText(), u"mardi 10:15"_s);
    QVERIFY(!opened.caseHoraire);
    main->onTapCalendar(cellAt(tuesday), u"11"_s); // another groomer's column: a first tap there
    QVERIFY(!opened.caseHoraire);
    main->onTapCalendar(cellAt(tuesday), u"11"_s);
    QVERIFY(opened.caseHoraire);
    // The id "0" marks a slot that does not exist yet, where a tapped entry would give its own id.
    QCOMPARE(opened.caseHoraire->idCaseHoraire, u"0"_s);
    QCOMPARE(opened.caseHoraire->idToiletteur, u"11"_s);
    QCOMPARE(opened.caseHoraire->start, tuesday);
    QCOMPARE(idsOf(opened.caseHoraire->toiletteurs), idsOf(main->session().toiletteursOfferts(false)));
}

void TestInteractions::openerHandsThePensionListsOnce()
{
    MainScreenFixture f(FixtureData::Demo);
    // A list rather than a single optional, since the two openings have to be compared.
    QList<HorairePageArgs> opened;
    f.app.pages.install<HorairePageArgs>([&opened](Session &, const HorairePageArgs &a) -> QWidget * {
        opened.append(a);
        return new QWidget;
    });
    MainCalendar *main = f.open();
    f.showPension();
    const QStringList ids = idsOf(main->session().toiletteursPension());
    QVERIFY(!ids.isEmpty());
    main->calendar().touchColumn(ids.first());
    // Opens the page twice on purpose: if the extra "Tous" groomer were added to the session's own
    // list, the second page would get it twice.
    for (int i = 0; i < 2; ++i) {
        main->openHorairePage(main->calendar().state().selectedDate);
        f.navigator.pop();
    }
    QCOMPARE(opened.size(), 2);
    for (const HorairePageArgs &a : opened) {
        // The page gets the boarding groomers followed by one added groomer, id "1002", named
        // "Tous".
        QCOMPARE(idsOf(a.toiletteurs), ids + QStringList{u"1002"_s});
        QCOMPARE(a.toiletteurs.prenoms().last(), u"Tous"_s);
        QCOMPARE(a.nomToiletteur, main->session().toiletteursPension().prenom(0));
    }
    // The session's list comes out as it went in: the addition was made on a copy.
    QCOMPARE(idsOf(main->session().toiletteursPension()), ids);
    // A calendar groomer's column on the boarding tab: no name.
    main->calendar().touchColumn(u"999"_s);
    main->openHorairePage(main->calendar().state().selectedDate);
    // The name is looked up among the boarding groomers. "999" is not one of them, so the name
    // stays empty instead of falling back to the first.
    QCOMPARE(opened.last().nomToiletteur, QString());
}

namespace
{

// J1 and M1 with the texts their tiles show.
void seedListed(QList<CaseHoraire> &cases)
{
    // Changes the store through indexes, 0 for J1 and 2 for M1, so the fixture's slots must keep
    // that order.
    cases[0].setNomFr(u"Caniche"_s);
    cases[0].setCodeDisplay(u"B1"_s);
    // The outer spaces and the line break are expected to be trimmed, while the tags must show as
    // plain characters: "calme <b>x</b>".
    cases[0].setNoteRDV(u"  calme <b>x</b>\n"_s);
    cases[2].setNomAnimal(u"Rex"_s);
    cases[2].setNomFr(u"Beagle"_s);
    cases[2].setCodeDisplay(u"C2"_s);
    // With no codeSoins, M1's tile is expected to begin with a single space where J1's has "B".
    cases[2].setCodeSoins(QString());
    cases[2].setTel(u"4505552000"_s);
}

// An entry standing for several slots. It carries their ids but no slot of its own, so the
// dialog's contents have to be loaded.
CalendarCaseHoraire listEntry(const QString &ids, const QString &type)
{
    CalendarCaseHoraire e;
    e.idCaseHoraire = ids;
    e.typeCase = type;
    e.from = QDateTime(QDate(2024, 5, 13), QTime(9, 0));
    e.fin = QDateTime(QDate(2024, 5, 13), QTime(11, 0));
    return e;
}

// Flattens the tiles to their texts, in display order, so that one comparison covers number, order
// and content.
QList<QStringList> tileTexts(const TileListView *list)
{
    QList<QStringList> out;
    for (const Tile &t : list->tiles())
        out.append(t.texts());
    return out;
}

} // namespace

// A tap on a group or on the day's cancellations loads the slots by their
// ids and shows them in the dialog, one tile per slot in reply order; a tap
// on a tile opens its editor where the group stands.
void TestInteractions::listDialogShowsTheTiles_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<QStringList>>("tiles");
    // The texts common to both kinds of list. The group row adds the hours and the note; the
    // cancellations row puts the phone number before them.
    const QStringList j1{u"B"_s, u"Marie Bouchard"_s, u"Filou (Caniche) [B1]"_s};
    const QStringList m1{u" "_s, u"Marie Bouchard"_s, u"Rex (Beagle) [C2]"_s};
    // The ids ask for M1 first, yet J1's tile is expected first: tiles follow the reply and are
    // not sorted back into the order asked for.
    QTest::newRow("group") << u"M1;J1;"_s << u"-2000"_s << u"RDV\n2024-05-13"_s
                           << QList<QStringList>{j1 + QStringList{u"09:00-10:00"_s, u"calme <b>x</b>"_s},
                                                 m1 + QStringList{u"10:00-11:00"_s, u""_s}};
    QTest::newRow("cancellations") << u"J1;M1;"_s << u"-1000"_s << u"Annulation\n2024-05-13"_s
                                   << QList<QStringList>{
                                          j1 + QStringList{u"450-555-1000"_s, u"09:00-10:00"_s, u"calme <b>x</b>"_s},
                                          m1 + QStringList{u"450-555-2000"_s, u"10:00-11:00"_s, u""_s}};
    // Ids without a slot still open the dialog, with its title and no tiles.
    QTest::newRow("no slot found") << u"X8;X9;"_s << u"-2001"_s << u"RDV\n2024-05-13"_s << QList<QStringList>{};
}

void TestInteractions::listDialogShowsTheTiles()
{
    QFETCH(QString, ids);
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QList<QStringList>, tiles);

    MainScreenFixture f(FixtureData::CalendarWeek);
    seedListed(f.service.store().cases);
    installEditorPages(f.app.pages, EditorSeams{f.web.get(), QUrl(), QString(), {}, {}});
    Opened opened;
    // Installed after the editor pages, so that this recorder is the one in effect for these
    // arguments.
    f.app.pages.install<CaseHorairePageArgs>([&opened](Session &, const CaseHorairePageArgs &a) -> QWidget * {
        opened.caseHoraire = a;
        return new QWidget;
    });
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    main->calendar().touchColumn(u"11"_s);
    // One tap is enough here: a group or cancellation entry starts its load at once, with no panel
    // first.
    main->onTapCalendar(entryOf(listEntry(ids, type)), u"11"_s);
    QVERIFY(main->calendar().state().isLoading);
    QTRY_VERIFY(c->listDialog());
    QVERIFY(!main->calendar().state().isLoading);
    QCOMPARE(f.lastValue(u"getCaseHoraireByIdsV2.php"_s, u"ids"_s), ids);
    QDialog *dialog = c->listDialog();
    QTRY_VERIFY(dialog->isVisible());
    auto *heading = dialog->findChild<QLabel *>(u"listDialogTitle"_s);
    QCOMPARE(heading->text(), title);
    // The title is plain text, so its characters are never read as markup.
    QCOMPARE(heading->textFormat(), Qt::PlainText);
    auto *list = dialog->findChild<TileListView *>();
    QVERIFY(list);
    QCOMPARE(tileTexts(list), tiles);

    if (tiles.isEmpty()) {
        // "fermer" closes it and ends the busy state.
        main->calendar().startLoading();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"listDialogFermer"_s), Qt::LeftButton);
        QTRY_VERIFY(!c->listDialog());
        QVERIFY(!main->calendar().state().isLoading);
        return;
    }
    // Gives the list a known size before a tile's position is asked for. The click then lands a
    // quarter of the tile's width right of its centre: 120 pixels for a tile 480 wide.
    list->resize(500, 400);
    const QRect second = list->tileRect(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center() + QPoint(second.width() / 4, 0));
    QTRY_VERIFY(!c->listDialog());
    QVERIFY(opened.caseHoraire);
    // The second tile is M1 in either order of the ids: the reply's order rules.
    QCOMPARE(opened.caseHoraire->idCaseHoraire, u"M1"_s);
    // The groomer comes from the chosen slot, not from the tapped column "11". The start is the
    // group's 09:00, although M1's own tile says 10:00.
    QCOMPARE(opened.caseHoraire->idToiletteur, u"12"_s);
    QCOMPARE(opened.caseHoraire->start, QDateTime(QDate(2024, 5, 13), QTime(9, 0)));
    QCOMPARE(idsOf(opened.caseHoraire->toiletteurs), idsOf(main->session().toiletteursOfferts(false)));
    QCOMPARE(opened.caseHoraire->idAttente, u"0"_s);
}

// A refused or dropped load ends the overlay, says so, opens no dialog and
// is not asked again.
void TestInteractions::failedListLoadEndsTheOverlay_data()
{
    // The two failures are separate: either an answer with a bad status, or no answer at all, in
    // which case the status is of no account.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("toast");
    QTest::newRow("status 500") << 500 << false << u"Erreur de chargement : Le service a répondu avec le statut 500."_s;
    QTest::newRow("dropped connection") << 200 << true << u"Erreur de connexion"_s;
}

void TestInteractions::failedListLoadEndsTheOverlay()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(QString, toast);

    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    Fault fault;
    fault.status = status;
    fault.drop = drop;
    f.service.setFault(u"getCaseHoraireByIdsV2.php"_s, fault);
    main->onTapCalendar(entryOf(listEntry(u"J1;M1;"_s, u"-2000"_s)), u"11"_s);
    QVERIFY(main->calendar().state().isLoading);
    QTRY_VERIFY(!main->calendar().state().isLoading);
    // Compares only the beginning, because the connection message may go on with details.
    QTRY_VERIFY(f.toastText().startsWith(toast));
    QVERIFY(!c->listDialog());
    // The rows stay empty too, so nothing half loaded is left for a later dialog.
    QVERIFY(c->listRows().isEmpty());
    QCOMPARE(f.count(u"getCaseHoraireByIdsV2.php"_s), 1);
}

// A mode with no title fills the rows and opens nothing.
void TestInteractions::otherModeFillsTheRowsOnly()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    // Mode 5 is called directly, without a tap. The rows are filled as for the titled modes, but
    // no window follows.
    c->fillListCaseHoraireDialog(u"J1;"_s, u"2024-05-13"_s, 5);
    QTRY_COMPARE(c->listRows().size(), 1);
    QVERIFY(!main->calendar().state().isLoading);
    QVERIFY(!c->listDialog());
}

// The boarding tab's "Annulation" button: the dialog under the shown day.
void TestInteractions::pensionCancellationsOpenTheList()
{
    MainScreenFixture f(FixtureData::NoSlots);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    f.showPension();
    QTest::mouseClick(f.visibleButton(u"cancelledButton"_s), Qt::LeftButton);
    QTRY_VERIFY(c->listDialog());
    // With no slots in the fixture a request is still sent, its ids being "-999", and the dialog
    // opens with its title.
    QCOMPARE(f.lastValue(u"getCaseHoraireByIdsV2.php"_s, u"ids"_s), u"-999"_s);
    QCOMPARE(c->listDialog()->findChild<QLabel *>(u"listDialogTitle"_s)->text(), u"Annulation\n2024-05-15"_s);
    QVERIFY(!main->calendar().state().isLoading);
}

// The boarding bar's cancellations make the next tap on an entry a first one:
// tapped before, the same entry shows its panel again rather than its editor.
void TestInteractions::pensionCancellationsForgetTheFirstTap()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    Opened opened;
    recordCaseNaOpens(f, opened);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    const CalendarCaseHoraire e = entryFor(noteOfTheDay(f));

    // This first tap is what the cancellations button has to make the controller forget.
    main->onTapCalendar(entryOf(e), u"11"_s);
    QVERIFY(c->infoPanelBar());
    f.showPension();
    QTest::mouseClick(f.visibleButton(u"cancelledButton"_s), Qt::LeftButton);
    QTRY_VERIFY(c->listDialog());
    // The dialog is closed and the calendar tab chosen again, so the next tap comes under the same
    // conditions as the first.
    c->listDialog()->reject();
    main->setSelectedTab(MainTab::Calendar);

    main->onTapCalendar(entryOf(e), u"11"_s);
    // Same entry and same groomer as before: without the button in between, this tap would count
    // as the second and open the editor.
    QVERIFY(!opened.caseNa);
    QVERIFY(c->infoPanelBar());
}

// Widgets need a QApplication, which this macro creates before running the tests. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestInteractions)
#include "tst_interactions.moc"

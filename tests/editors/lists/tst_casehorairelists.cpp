// The appointment lists against the stand-in: the editor's list (asked once
// per client and filter, counts, a failed load), the client screen's list
// made through the page registry, the main list dialog's tiles and menus
// with the deletion, the day total and the appointment action menu through
// the context's hooks.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "editors/editorpages.h"
#include "editors/editorseams.h"
#include "editors/lists/casehoraireactionmenu.h"
#include "editors/lists/casehorairelist.h"
#include "editors/lists/casehorairelistdialogtiles.h"
#include "foundation/io/files.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/appcontext.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/utils_colors.h"
#include "foundation/ui/popupmenu.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/system/screenclock.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "support/servicefixture.h"
#include "support/uihelpers.h"

using namespace Qt::StringLiterals;

namespace
{

// Drives the appointment lists and the context's hooks against a service held in memory, then
// checks what was posted, how often, and what reached the clipboard, the toasts and the written
// files. Each test builds its own ListsFixture, whose four appointments differ in id, animal,
// status and date, so the expected counts follow from that data. Replies come through the event
// loop: a test waits for a request count or the loaded state before it reads a result, and uses a
// short fixed wait where it must show that nothing more happens.
CaseHoraire slot(const QString &id, const QString &animal, const QString &idAnimal, const QString &statut,
                 const QString &date)
{
    CaseHoraire c;
    c.setIdCaseHoraire(id);
    c.setTypeCase(u"1"_s);
    c.setIdStatut(statut);
    c.setCouleur(u"#00AA00"_s);
    c.setCodeSoins(u"BAIN"_s);
    c.setCodeDisplay(u"B1"_s);
    c.setDescSoins(u"Bain"_s);
    c.setIdClient(u"100"_s);
    c.setPrenomClient(u"Zoé"_s);
    c.setNomClient(u"Roy"_s);
    c.setTel(u"4505551234"_s);
    c.setTelCell(u"4505551234"_s);
    c.setCourriel(u"zoe@exemple.test"_s);
    c.setIdAnimal(idAnimal);
    c.setNomAnimal(animal);
    c.setNomFr(u"Caniche"_s);
    c.setIdToiletteur(u"11"_s);
    c.setPrenomToiletteur(u"Julie"_s);
    c.setNomToiletteur(u"Tremblay"_s);
    c.setDateJour(date);
    // Hours are decimal strings: "9.5" is shown as 09:30 and "11" as 11:00, which the tile texts,
    // the calendar file and the messages below rely on.
    c.setHreDebut(u"9.5"_s);
    c.setHreFin(u"11"_s);
    c.setPrixFinal(u"50"_s);
    // The price with both taxes: 50 × (1 + 0.05 + 0.09975) = 57.4875, rounded to 57.49. Change it
    // together with the price and the two rates.
    c.setPrixAvTx(u"57.49"_s);
    c.setTauxTPS(u"0.05"_s);
    c.setTauxTVQ(u"0.09975"_s);
    c.setTip(u"5"_s);
    c.setTypePaiement(u"débit"_s);
    // The receipt number is "3" before the id, so "9001" gets "39001". Every slot therefore starts
    // as billed; a test of an unbilled one has to blank this field.
    c.setIdRecu(u"3"_s + id);
    return c;
}

// Only the id and the name are filled in, as the list's filter turns a chosen name into the id it
// posts: "Pompon" becomes "201".
AnimalInfo animal(const QString &id, const QString &name)
{
    AnimalInfo a;
    a.setIdAnimal(id);
    a.setNomAnimal(name);
    return a;
}

QWidget *shown(const QString &name)
{
    // Menus and dialogs are windows of their own, so the search goes over all widgets of the
    // application rather than one parent's children. The first visible match wins; close an
    // earlier window of the same name before looking for a new one.
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->isVisible() && w->objectName() == name)
            return w;
    }
    return nullptr;
}

// Clicks the button with exactly that text in the visible dialog. False means either that no such
// dialog is on screen or that none of its buttons carries the text.
bool press(const QString &dialog, const QString &text)
{
    QWidget *d = shown(dialog);
    for (QPushButton *b : d ? d->findChildren<QPushButton *>() : QList<QPushButton *>()) {
        if (b->text() == text) {
            // The click may close the dialog and delete its buttons, so the function returns at
            // once and touches neither again.
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// The button texts in the order findChildren gives them; the list is empty when the dialog is not
// on screen.
QStringList buttons(const QString &dialog)
{
    QStringList out;
    QWidget *d = shown(dialog);
    for (QPushButton *b : d ? d->findChildren<QPushButton *>() : QList<QPushButton *>())
        out.append(b->text());
    return out;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, and it shows up in
    // the message of a failed check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The row of that appointment in the list, -1 when it is not there.
int rowOf(const CaseHoraireList *list, const QString &id)
{
    for (int i = 0; i < list->records().size(); ++i) {
        if (list->records().at(i).idCaseHoraire() == id)
            return int(i);
    }
    return -1;
}

// Opens a row's status menu (its badge) or its actions menu and chooses the
// enabled entry of value.
bool chooseInRowMenu(CaseHoraireList *list, int row, bool statusMenu, const QString &value)
{
    const QRect tile = list->list()->tileRect(row);
    // The badge is hit 30 pixels in from the tile's left edge, at half its height; the actions
    // menu has a button rectangle of its own. Both are in viewport coordinates, which is why the
    // click below goes to the viewport and not to the list.
    const QPoint at = statusMenu ? QPoint(tile.left() + 30, tile.center().y())
                                 : list->list()->buttonRect(row, QStringLiteral("menu")).center();
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, at);
    QMenu *menu = nullptr;
    // The menu may appear only after the click has been handled, so the lambda looks again on each
    // turn of the event loop, and keeps the pointer once the cast succeeds.
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu *>(shown(QStringLiteral("appointmentMenu")))); }))
        return false;
    for (QAction *a : menu->actions()) {
        // A disabled entry is passed over, so choosing something the menu does not offer gives
        // false instead of silently doing nothing.
        if (a->data().toString() == value && a->isEnabled()) {
            // trigger() runs the entry's handler but does not hide the menu as a user's click
            // would. A test that opens a second row menu must close this one first.
            a->trigger();
            return true;
        }
    }
    return false;
}

} // namespace

// The stand-in with one client's appointments, a session and a screen that
// holds it (the context hooks find the Session among the screen's children).
struct ListsFixture : ServiceFixture {
    RecordingSystemServices system;
    QWidget screen;
    // Time stands still at 10:00 on 15 May 2024. Of the four appointments only 9004, on the 22nd,
    // starts later, and the list of future appointments depends on that.
    ManualClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    AppContext app;

    ListsFixture()
    {
        // The session belongs to the base class, which is destroyed after this struct's members.
        // Left as a child, it would be deleted by the screen's destructor although it was never
        // allocated on its own, so the destructor below has to take it back first.
        session.setParent(&screen);
        ParamAppInfo p = service.store().params;
        p.setNomSalon(u"Salon Poil"_s);
        // The entries take the place of vListRDV inside the list element, so the written page has
        // the last entry directly before the closing ul tag, as actionMenu checks.
        p.setHtmlListRdv(u"<ul>vListRDV</ul><p>vRDV</p>"_s);
        session.setParams(p);
        session.setTypeCompte(u"admin"_s);
        QList<CaseHoraire> &cases = service.store().cases;
        // The demo's own appointments go, so that the totals below are exact and positions 0 to 3
        // are the slots 9001 to 9004.
        cases.clear();
        // Status "4" is a no-show, "99" a cancellation and "3" confirmed. Client 100 thus has 4
        // appointments, 2 no-shows and 1 cancellation; Filou alone has 2 and 2 no-shows, Pompon 2
        // with 1 cancellation and no no-show.
        cases.append(slot(u"9001"_s, u"Filou"_s, u"200"_s, u"4"_s, u"2024-05-01"_s));
        cases.append(slot(u"9002"_s, u"Filou"_s, u"200"_s, u"4"_s, u"2024-05-08"_s));
        cases.append(slot(u"9003"_s, u"Pompon"_s, u"201"_s, u"99"_s, u"2024-05-15"_s));
        cases.append(slot(u"9004"_s, u"Pompon"_s, u"201"_s, u"3"_s, u"2024-05-22"_s));
        screen.resize(900, 700);
        // A child widget counts as visible only while its window is, so the lists placed on this
        // screen need it shown before their isVisible() checks can hold.
        screen.show();
        app.webService = web.get();
        app.clock = &clock;
        installEditorPages(app.pages, EditorSeams{web.get(), QUrl(), QString(), {}, {}});
        installEditorActions(app);
    }
    ~ListsFixture()
    {
        // Done in the destructor's body, while the screen, the session and the context still
        // exist, because questions and menus opened by a test live on the screen.
        UiHelpers::closeDialogs();
        session.setParent(nullptr); // the fixture's own, not the screen's to delete
    }

    QList<AnimalInfo> animals() const
    {
        // The entry with id "0" stands for an animal not yet recorded; the filter leaves it out,
        // so its names are only "Filou", "Pompon" and "Tous".
        return {animal(u"200"_s, u"Filou"_s), animal(u"201"_s, u"Pompon"_s), animal(u"0"_s, u"Nouvel animal"_s)};
    }
    // The client screen's list of client 100, from the registry, on screen.
    std::unique_ptr<QWidget> clientScreenList()
    {
        CaseHoraireListArgs args;
        args.idClient = u"100"_s;
        // The registry returns a page without a parent, so the caller owns it. Declare it after
        // the fixture, so that it is destroyed before the session and web service it uses.
        std::unique_ptr<QWidget> page(app.pages.make(session, args));
        page->resize(600, 400);
        page->show();
        return page;
    }
};

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. The class has no members, so what tests share is limited to the
// application object itself.
class TestCaseHoraireLists : public QObject
{
    Q_OBJECT
private slots:
    // Asked once for a client and filter; the counts of a client with no-shows.
    void editorListLoadsOnce()
    {
        ListsFixture f;
        const QString script = u"getCaseHoraireByClientV4.php"_s;
        CaseHoraireList list(f.session, f.web.get(), ActionScreen::Editor, &f.screen);
        QSignalSpy counts(&list, &CaseHoraireList::countsChanged);
        list.refresh();
        // Without a client or animals the filter id stays "-1", and refresh() then sends nothing.
        // This is not the same as "0", which asks for all animals.
        list.setClient(u"0"_s, {}, QString());
        QCOMPARE(list.idAnimalFiltre(), u"-1"_s);
        // Gives the event loop a turn, so that a request waiting to be sent would be in the count
        // read next.
        QTest::qWait(0);
        QCOMPARE(f.count(script), 0);

        list.setClient(u"100"_s, f.animals(), u"Tous"_s);
        QCOMPARE(list.listNomAnimalFiltre(), (QStringList{u"Filou"_s, u"Pompon"_s, u"Tous"_s}));
        QTRY_VERIFY(list.isRdvLoaded());
        QCOMPARE(f.fields(script), (Fields{{u"idClient"_s, u"100"_s}, {u"idAnimal"_s, u"0"_s}}));
        QCOMPARE(counts.size(), 1);
        // The order is appointments, no-shows, cancellations. The signal must come once per load,
        // not once per record or per call.
        QCOMPARE(counts.first(), (QVariantList{4, 2, 1}));
        QCOMPARE(list.list()->tileCount(), 4);
        for (int i = 0; i < 5; ++i)
            list.refresh();
        // Five more refreshes with the same client and filter add no request; only a change of one
        // of them may ask again.
        QCOMPARE(f.count(script), 1);

        list.onSelectAnimalFilter(u"Pompon"_s);
        QTRY_VERIFY(list.isRdvLoaded());
        QCOMPARE(f.fields(script), (Fields{{u"idClient"_s, u"100"_s}, {u"idAnimal"_s, u"201"_s}}));
        QCOMPARE(list.counts().nbRdv, 2);
        QCOMPARE(list.counts().nbNoShow, 0);
        QCOMPARE(list.counts().nbAnnulation, 1);
        QCOMPARE(f.count(script), 2);

        // A name the animal records do not reach changes nothing.
        list.setFilterState(u"0"_s, {}, {u"Filou"_s, u"Pompon"_s, u"Tous"_s}, u"Pompon"_s, u"201"_s);
        // With no animal records "Tous" cannot be resolved even though it is among the names: the
        // name ends up empty and the id goes from "201" back to "-1", so the refresh that follows
        // asks for nothing.
        list.onSelectAnimalFilter(u"Tous"_s);
        QCOMPARE(list.nomAnimalFiltre(), QString());
        QCOMPARE(list.idAnimalFiltre(), u"-1"_s);
        list.refresh();
        QTest::qWait(0);
        QCOMPARE(f.count(script), 2);
    }

    // The client id "0" with a filter settles after one load.
    void noClientAsksOnce()
    {
        ListsFixture f;
        CaseHoraireList list(f.session, f.web.get(), ActionScreen::Editor, &f.screen);
        // Here the filter id is "0", not "-1", so a request goes out even for client "0". Its
        // reply must mark the list as loaded whatever it brings, or every later refresh() would
        // ask again.
        list.setFilterState(u"0"_s, f.animals(), {u"Filou"_s, u"Pompon"_s, u"Tous"_s}, u"Tous"_s, u"0"_s);
        list.refresh();
        QTRY_VERIFY(list.isRdvLoaded());
        for (int i = 0; i < 3; ++i)
            list.refresh();
        QTest::qWait(50);
        QCOMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), 1);
    }

    // A failed load (a status other than 200, a dropped connection) ends the
    // overlay, keeps the counts and offers the button that asks again.
    void failedLoad_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("status 500") << false;
        QTest::newRow("dropped") << true;
    }
    void failedLoad()
    {
        QFETCH(bool, drop);
        ListsFixture f;
        CaseHoraireList list(f.session, f.web.get(), ActionScreen::Editor, &f.screen);
        list.resize(600, 400);
        list.show();
        list.setClient(u"100"_s, f.animals(), u"Tous"_s);
        QTRY_VERIFY(list.isRdvLoaded());
        Fault fault;
        if (drop)
            fault.drop = true;
        else
            fault.status = 500;
        // Set only after a good load, so that there are earlier counts to keep.
        f.service.setFault(u"getCaseHoraireByClientV4.php"_s, fault);
        list.onSelectAnimalFilter(u"Filou"_s);
        // A failure is the state of neither loading nor loaded; waiting for isRdvLoaded() here
        // would only run into the timeout.
        QTRY_VERIFY(!list.isLoading());
        QVERIFY(!list.isRdvLoaded());
        QVERIFY(!list.findChild<LoadingOverlay *>()->isBusy());
        QVERIFY(!UiHelpers::toastText().isEmpty());
        // Still the 4 of the first load, not the 2 that Filou's filter would have given.
        QCOMPARE(list.counts().nbRdv, 4);
        auto *retry = list.findChild<QToolButton *>(u"retryButton"_s);
        QTRY_VERIFY(retry->isVisible());
        // The failed request is counted too: one good load and one failure. A third would mean
        // that the list had asked again by itself.
        QCOMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), 2);

        f.service.clearFaults();
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(list.isRdvLoaded());
        QCOMPARE(list.counts().nbRdv, 2);
        QVERIFY(list.list()->isVisible());
    }

    // The editor's status menu: the badge opens it, "Sms conf." is not offered
    // without a mobile, and a change does not ask for the list again.
    void editorStatusMenu()
    {
        ListsFixture f;
        // Blanked before the list loads, since the list works on the records of its reply and
        // would not see a later change in the store.
        f.service.store().cases[0].setTelCell(QString());
        CaseHoraireList list(f.session, f.web.get(), ActionScreen::Editor, &f.screen);
        list.resize(600, 400);
        list.show();
        list.setClient(u"100"_s, f.animals(), u"Filou"_s);
        QTRY_VERIFY(list.isRdvLoaded());
        // The filter leaves 9001 and 9002, in whichever order the list puts them, so the row of
        // 9001 is looked up.
        const int row = list.records().first().idCaseHoraire() == u"9001"_s ? 0 : 1;
        const QRect tile = list.list()->tileRect(row);
        QTest::mouseClick(list.list()->viewport(), Qt::LeftButton, {}, QPoint(tile.left() + 30, tile.center().y()));
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(shown(u"appointmentMenu"_s))));
        QStringList disabled;
        for (QAction *a : menu->actions()) {
            if (!a->isEnabled())
                disabled.append(a->data().toString());
        }
        QCOMPARE(disabled, (QStringList{u"smsConfirmation"_s, u"soinsTermines"_s}));
        for (QAction *a : menu->actions()) {
            if (a->data().toString() == u"noShow"_s)
                a->trigger();
        }
        QTRY_COMPARE(f.count(u"updateCaseStatut.php"_s), 1);
        QCOMPARE(f.fields(u"updateCaseStatut.php"_s),
                 (Fields{{u"idCaseHoraire"_s, u"9001"_s}, {u"idStatut"_s, u"4"_s}}));
        QTest::qWait(100);
        QCOMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), 1);

        // A tap copies the note.
        f.service.store().cases[0].setNoteRDV(u"Nerveux"_s);
        QTest::mouseClick(list.list()->viewport(), Qt::LeftButton, {}, QPoint(tile.center().x(), tile.center().y()));
        QCOMPARE(f.system.clipboardText(), list.records().at(row).noteRDV());
    }

    // The client screen's list comes from the registry: its own field order,
    // a tap opens, a status change asks for the list again.
    void clientScreenList()
    {
        ListsFixture f;
        QList<CaseHoraire> opened;
        CaseHoraireListArgs args;
        args.idClient = u"100"_s;
        // The callback writes to a local variable; opened is declared before the page and so
        // outlives it.
        args.onOpen = [&opened](const CaseHoraire &c) { opened.append(c); };
        std::unique_ptr<QWidget> page(f.app.pages.make(f.session, args));
        auto *list = qobject_cast<CaseHoraireList *>(page.get());
        QVERIFY(list);
        page->resize(600, 400);
        page->show();
        QTRY_VERIFY(list->isRdvLoaded());
        const QString script = u"getCaseHoraireByClientV4.php"_s;
        QCOMPARE(f.fields(script), (Fields{{u"idAnimal"_s, u"0"_s}, {u"idClient"_s, u"100"_s}}));
        QVERIFY(!list->findChild<QWidget *>(u"filtreAnimal"_s)->isVisible());

        const QRect tile = list->list()->tileRect(0);
        QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, tile.center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().idCaseHoraire(), list->records().first().idCaseHoraire());

        list->onSelectStatutMenu(0, u"confirmer"_s);
        QTRY_COMPARE(f.count(script), 2);
        // The count rises when the request reaches the service, before the list has read the
        // reply, so the records may be used only after this second wait.
        QTRY_VERIFY(list->isRdvLoaded());
        QCOMPARE(list->records().first().idStatut(), u"3"_s);
    }

    // The client screen's status menu for an account that sends by hand: the
    // confirmation goes to the clipboard, the care-finished entry sets the
    // status only; neither posts an SMS request.
    void clientStatusMenuByHand_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("clipboard"); // "" nothing copied
        // The template "vNomAnimal vRDV" filled for slot 9004: the animal's name, then the day in
        // French (22 May 2024 is a Wednesday), a line break, the hour 9.5 as 09:30 and a final
        // line break.
        QTest::newRow("Sms conf.") << "smsConfirmation"
                                   << "2"
                                   << "Pompon mercredi 22 mai\n09:30\n";
        QTest::newRow("Soins terminés") << "soinsTermines"
                                        << "8"
                                        << "";
    }
    void clientStatusMenuByHand()
    {
        QFETCH(QString, value);
        QFETCH(QString, statut);
        QFETCH(QString, clipboard);
        ListsFixture f;
        f.session.setTypeCompte(u"autonome"_s);
        ParamAppInfo p = f.session.params();
        p.setMsgConfirmation(u"vNomAnimal vRDV"_s);
        // Given a text on purpose: if the care-finished entry did copy its message, the clipboard
        // history would show it.
        p.setMsgTermine(u"vNomAnimal est prêt"_s);
        f.session.setParams(p);
        std::unique_ptr<QWidget> page = f.clientScreenList();
        auto *list = qobject_cast<CaseHoraireList *>(page.get());
        QVERIFY(list);
        QTRY_VERIFY(list->isRdvLoaded());
        QVERIFY(chooseInRowMenu(list, rowOf(list, u"9004"_s), true, value));
        QTRY_COMPARE(f.count(u"updateCaseStatut.php"_s), 1);
        QCOMPARE(f.fields(u"updateCaseStatut.php"_s),
                 (Fields{{u"idCaseHoraire"_s, u"9004"_s}, {u"idStatut"_s, statut}}));
        if (!clipboard.isEmpty())
            QTRY_COMPARE(f.system.clipboardHistory, QStringList{clipboard});
        QTRY_COMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), 2); // the redraw after the status
        QTRY_VERIFY(list->isRdvLoaded());
        // The whole history is compared once the list has reloaded, so a second copy made along
        // the way fails the test as well.
        QCOMPARE(f.system.clipboardHistory, clipboard.isEmpty() ? QStringList() : QStringList{clipboard});
        QCOMPARE(f.count(u"insertSendSms.php"_s) + f.count(u"insertSendSms_v1.php"_s), 0);
        QVERIFY(f.service.store().smsRecords.isEmpty());
    }

    // An appointment not billed yet: "Soins terminés" from the client
    // screen's status menu gives it its receipt number at the stand-in, and
    // the receipt viewed afterwards carries it.
    void receiptNumberAfterCareFinished()
    {
        ListsFixture f;
        CaseHoraire &fresh = f.service.store().cases[3];
        // slot() gave this appointment the number "39004"; emptying it makes the service assign a
        // new one when care is finished.
        fresh.setIdRecu(QString());
        fresh.setIdStatut(u"3"_s);
        std::unique_ptr<QWidget> page = f.clientScreenList();
        auto *list = qobject_cast<CaseHoraireList *>(page.get());
        QVERIFY(list);
        QTRY_VERIFY(list->isRdvLoaded());
        QCOMPARE(list->records().value(rowOf(list, u"9004"_s)).idRecu(), QString());
        QVERIFY(chooseInRowMenu(list, rowOf(list, u"9004"_s), true, u"soinsTermines"_s));
        QTRY_COMPARE(f.count(u"getCaseHoraireByClientV4.php"_s), 2);
        QTRY_VERIFY(list->isRdvLoaded());
        // value() returns a default record for an index of -1, so an appointment missing after the
        // reload fails the next check instead of reading outside the list.
        const QString recu = list->records().value(rowOf(list, u"9004"_s)).idRecu();
        QVERIFY(!recu.isEmpty());

        // The status menu may still be open under the object name that the actions menu also uses,
        // and the search by name could return the wrong one.
        UiHelpers::closeDialogs();
        QVERIFY(chooseInRowMenu(list, rowOf(list, u"9004"_s), false, u"recu"_s));
        QTRY_VERIFY(shown(u"doubleActionDialog"_s));
        QVERIFY(press(u"doubleActionDialog"_s, u"Visualiser"_s));
        QTRY_VERIFY(QFile::exists(f.dataFile(u"recu.html"_s)));
        const QByteArray html = readAll(f.dataFile(u"recu.html"_s));
        QVERIFY2(html.contains((u"Reçu "_s + recu + u" du 2024-05-22"_s).toUtf8()), html.constData());
    }

    // The main dialog's tiles: texts by mode, the status menu recolours the
    // tile from the status list at once, and a status change reloads behind.
    void mainTiles()
    {
        ListsFixture f;
        int refreshes = 0;
        int closes = 0;
        CaseHoraireListDialogArgs args;
        // A copy: what the dialog changes in its records does not reach the store, which only the
        // posted request can change.
        args.records = f.service.store().cases;
        args.mode = 888;
        args.listStatutInfo = f.service.store().statuts;
        args.host = &f.screen;
        args.refresh = [&refreshes] { ++refreshes; };
        args.closeDialog = [&closes] { ++closes; };
        std::unique_ptr<QWidget> page(f.app.pages.make(f.session, args));
        auto *list = qobject_cast<CaseHoraireListDialogTiles *>(page.get());
        QVERIFY(list);
        QCOMPARE(list->list()->tiles().at(0).texts(), (QStringList{u"B"_s, u"Zoé Roy"_s, u"Filou (Caniche) [B1]"_s,
                                                                   u"450-555-1234"_s, u"09:30-11:00"_s, u""_s}));

        StatutInfo noShow;
        for (const StatutInfo &s : f.service.store().statuts) {
            if (s.idStatut() == u"4"_s)
                noShow = s;
        }
        QVERIFY(!noShow.couleur().isEmpty());
        list->onSelectStatutMenu(2, u"noShow"_s);
        // Checked without a wait, since the new colour must be there before the service has
        // answered. Row 2 is slot 9003, cancelled until now, so the change to "4" is a real one.
        QCOMPARE(list->list()->tiles().at(2).avatarColor, *HexColor(noShow.couleur()));
        QCOMPARE(list->records().at(2).idStatut(), u"4"_s);
        QTRY_COMPARE(refreshes, 1);
        QCOMPARE(closes, 0);

        // "Appeler" and the row "SMS" itself do nothing.
        const int before = int(f.service.requestLog().size());
        list->onSelectRdvMenu(0, u"appeler"_s);
        list->onSelectRdvMenu(0, u"sms"_s);
        QTest::qWait(50);
        QCOMPARE(int(f.service.requestLog().size()), before);
        QCOMPARE(closes, 0);

        // Mail and directions through the link builders, the dialog kept.
        list->onSelectRdvMenu(0, u"courriel"_s);
        QCOMPARE(f.system.openedUrls.last().toString(QUrl::FullyEncoded),
                 u"mailto:zoe@exemple.test?subject=&body=Bonjour%20Zo%C3%A9"_s);
        QCOMPARE(closes, 0);
    }

    // Without statuses the tile keeps its colour; the request still goes.
    void mainTileWithoutStatuses()
    {
        ListsFixture f;
        CaseHoraireListDialogArgs args;
        args.records = f.service.store().cases;
        args.host = &f.screen;
        CaseHoraireListDialogTiles list(f.session, f.web.get(), args);
        // The status list is left empty in the arguments, so no colour can be found for the new
        // status.
        const QColor before = list.list()->tiles().at(0).avatarColor;
        list.onSelectStatutMenu(0, u"inscrit"_s);
        QCOMPARE(list.list()->tiles().at(0).avatarColor, before);
        QTRY_COMPARE(f.count(u"updateCaseStatut.php"_s), 1);
    }

    // Deletion: the dialog closes before the question; a refused id toasts
    // and refreshes nothing; cancelling deletes nothing.
    void deletion_data()
    {
        // The last column is the number of appointments left in the store out of the fixture's 4:
        // 3 after a deletion, 4 when it is cancelled or refused.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("left");
        QTest::newRow("deleted") << "9001"
                                 << "SUPPRIMER" << 1 << 3;
        QTest::newRow("cancelled") << "9001"
                                   << "non" << 0 << 4;
        QTest::newRow("refused") << "777"
                                 << "SUPPRIMER" << 0 << 4;
    }
    void deletion()
    {
        QFETCH(QString, id);
        QFETCH(QString, answer);
        ListsFixture f;
        int refreshes = 0;
        int closes = 0;
        CaseHoraireListDialogArgs args;
        args.records = {f.service.store().cases.first()};
        // Only the dialog's copy gets the row's id. "777" is not in the store, so the service has
        // nothing to delete and answers with an error, which the toast shows.
        args.records[0].setIdCaseHoraire(id);
        args.host = &f.screen;
        args.refresh = [&refreshes] { ++refreshes; };
        args.closeDialog = [&closes] { ++closes; };
        // Made on the heap without a parent, because the test deletes it halfway, before the
        // question is answered.
        auto *list = new CaseHoraireListDialogTiles(f.session, f.web.get(), args);
        list->onSelectRdvMenu(0, u"delete"_s);
        QCOMPARE(closes, 1);
        delete list; // the dialog is gone; the question lives on the host
        QTRY_VERIFY(shown(u"confirmDialog"_s));
        QVERIFY(press(u"confirmDialog"_s, answer));
        if (answer == u"SUPPRIMER"_s)
            QTRY_COMPARE(f.count(u"deleteCaseHoraire.php"_s), 1);
        // Nothing can be waited for when the answer is "non"; the pause leaves time for an
        // unwanted request or refresh to show.
        QTest::qWait(100);
        QTEST(refreshes, "refreshes");
        QTEST(int(f.service.store().cases.size()), "left");
        if (id == u"777"_s)
            QTRY_VERIFY(UiHelpers::toastText().contains(u"error"_s));
    }

    // The day total through the context: the request, the file, its opening
    // as text/csv, no overlay left; a failure toasts and opens nothing.
    void dayTotal()
    {
        ListsFixture f;
        // Stops here with a clear failure if the hook was not installed, instead of at the call.
        QVERIFY(f.app.getStatsMessage);
        f.app.getStatsMessage(&f.screen, u"2024-05-15"_s, u"2024-05-15"_s, u"1001"_s);
        QTRY_COMPARE(f.system.openedFiles.size(), qsizetype(1));
        QCOMPARE(f.fields(u"getStatsCaseHoraireV2.php"_s), (Fields{{u"dateDebut"_s, u"2024-05-15"_s},
                                                                   {u"dateFin"_s, u"2024-05-15"_s},
                                                                   {u"idToiletteur"_s, u"1001"_s}}));
        const QString path = f.dataFile(u"Revenu-Service.csv"_s);
        QCOMPARE(f.system.openedFiles.first(), (QPair<QString, QString>{path, u"text/csv"_s}));
        QCOMPARE(UiHelpers::toastText(), u"Fichier écrit: "_s + QDir::toNativeSeparators(path));
        // The cancelled one is not counted: only the header, totals and payments.
        const QByteArray bytes = readAll(path);
        // Five line breaks make six lines, as the last one, the credit total, ends without a
        // break.
        QCOMPARE(bytes.count("\r\n"), 5);
        QVERIFY(bytes.endsWith(";;;;;;CREDIT:;;;;0.00;0.00"));
        QTRY_VERIFY(!f.screen.findChild<LoadingOverlay *>());

        Fault fault;
        fault.status = 500;
        f.service.setFault(u"getStatsCaseHoraireV2.php"_s, fault);
        f.app.getStatsMessage(&f.screen, u"2024-05-08"_s, u"2024-05-08"_s, u"11"_s);
        QTRY_VERIFY(!UiHelpers::toastText().isEmpty());
        QTRY_VERIFY(!f.screen.findChild<LoadingOverlay *>());
        // Still the one file of the first request: the failed one must not open anything.
        QCOMPARE(f.system.openedFiles.size(), qsizetype(1));
    }

    // The action menu: its four items, the personal calendar file and the
    // card written and opened, the list of future appointments viewed.
    void actionMenu()
    {
        ListsFixture f;
        QVERIFY(f.app.showMenuActionRDV);
        const CaseHoraire record = f.service.store().cases.at(3);
        f.app.showMenuActionRDV(&f.screen, record, f.screen.mapToGlobal(QPoint(200, 200)));
        auto *menu = f.screen.findChild<CaseHoraireActionMenu *>();
        QVERIFY(menu);
        QCOMPARE(menu->selectedCaseHoraire().idCaseHoraire(), record.idCaseHoraire());
        PopupMenu *popup = f.screen.findChild<PopupMenu *>();
        QVERIFY(popup);
        QStringList titles;
        for (const MenuItem &item : popup->items)
            titles.append(item.title);
        QCOMPARE(titles, (QStringList{u"Courriel\n   RDV"_s, u"Liste\nRDV"_s, u"Calendrier\n    perso"_s,
                                      u"  Ajout\ncontact"_s}));
        // Index 2 is the calendar entry in the order just checked; the signal is emitted directly,
        // so no click position matters.
        popup->itemClicked(popup->items.at(2));
        QTRY_COMPARE(f.system.openedFiles.size(), qsizetype(1));
        QCOMPARE(f.system.openedFiles.last().first, f.dataFile(u"invite.ics"_s));
        // The start is local time with its zone named, not UTC: 22 May and the hour 9.5 give
        // 20240522T093000.
        QVERIFY(readAll(f.dataFile(u"invite.ics"_s)).contains("DTSTART;TZID=America/New_York:20240522T093000\r\n"));

        menu->onClickMenuActionRDV(CaseHoraireActionMenu::itemContact);
        QTRY_COMPARE(f.system.openedFiles.size(), qsizetype(2));
        QVERIFY(readAll(f.dataFile(u"contact.vcf"_s)).startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\n"));
        QCOMPARE(UiHelpers::toastText(), u"Fichier écrit: "_s + QDir::toNativeSeparators(f.dataFile(u"contact.vcf"_s)));

        // Now is today (the 15th): only the 22nd is to come.
        menu->onClickMenuActionRDV(CaseHoraireActionMenu::itemListe);
        QTRY_VERIFY(shown(u"doubleActionDialog"_s));
        QCOMPARE(f.fields(u"getCaseHoraireByClientVEmail.php"_s),
                 (Fields{{u"idClient"_s, u"100"_s}, {u"idAnimal"_s, u"0"_s}}));
        QCOMPARE(buttons(u"doubleActionDialog"_s),
                 (QStringList{u"Annuler"_s, u"Visualiser"_s, u"envoyer à zoe@exemple.test"_s}));
        QVERIFY(press(u"doubleActionDialog"_s, u"Visualiser"_s));
        QTRY_VERIFY(QFile::exists(f.dataFile(u"rdv.html"_s)));
        const QByteArray html = readAll(f.dataFile(u"rdv.html"_s));
        QVERIFY(html.contains("2024-05-22 \xC3\xA0 09:30 (Bain pour Pompon avec Julie)</span></p></ul>"));
        // One span for each appointment listed, so a single one proves that the three earlier
        // slots were left out.
        QCOMPARE(html.count("<span"), 1);
    }

    // The editor's filter row: the chosen name stands out in the band's
    // colour, bold at 20 pt, and its menu says what it chooses.
    void editorFilterHeader()
    {
        // The style sheet is set on the whole application and stays after this test. As the last
        // slot it affects no other; a test added below would run with the theme applied.
        Theme::applyStyleSheet(*qApp);
        ListsFixture f;
        CaseHoraireList list(f.session, f.web.get(), ActionScreen::Editor, &f.screen);
        list.show();
        list.setClient(u"100"_s, f.animals(), u"Tous"_s);
        auto *name = list.findChild<QLabel *>(u"nomAnimalFiltre"_s);
        QVERIFY(name && name->isVisible());
        QCOMPARE(name->text(), u"Tous"_s);
        QVERIFY(name->font().bold());
        QCOMPARE(name->font().pointSize(), 20);
        // The colour is read from the palette after styling, so this checks what the label is
        // drawn with and not just the text of the style sheet.
        QCOMPARE(name->palette().color(name->foregroundRole()), Theme::color(Theme::Role::Band));
        auto *menu = list.findChild<QWidget *>(u"filtreAnimal"_s);
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->toolTip(), u"*Nom animal"_s);
    }
};

QTEST_MAIN(TestCaseHoraireLists)
#include "tst_casehorairelists.moc"

// The menus of a long-pressed entry on the main screen against the stand-in:
// what each item of the appointment and reminder menus posts, toasts or
// copies for each account type, the confirmed group runs, copy, cut and paste
// across menus, the non-availability menu, the client card's access rule,
// new appointments from an entry and the client panel's proposals; on the
// demo data, the receipt and the future list of entries the calendar loaded.

#include "editors/actions/casehoraireactions.h"
#include "editors/editorpages.h"
#include "editors/lists/casehoraireactionmenu.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/popupmenu.h"
#include "interactions/casehorairemenu.h"
#include "interactions/entrymenus.h"
#include "interactions/interactioncontroller.h"
#include "platform/widgets/slideinbar.h"
#include "support/groomers.h"
#include "support/mainscreenfixture.h"

using namespace Qt::StringLiterals;
using Element = ScheduleHit::Element;

namespace
{

// A non-empty phone number for the rows in which a message can go out; rows about a missing number
// pass an empty string instead.
const QString cell = u"5145552000"_s;

// Builds the calendar's view of a record, as a press would find it. The record is copied into the
// shared pointer, so a test has to finish its setters before calling this; changing the record
// afterwards doesn't reach the entry.
CalendarCaseHoraire entryFor(const CaseHoraire &slot)
{
    CalendarCaseHoraire e;
    e.idCaseHoraire = slot.idCaseHoraire();
    e.typeCase = slot.typeCase();
    // Both results are dereferenced unchecked, so the slot needs a date and hours that parse.
    e.from = *getDateTimeFromStrings(slot.dateJour(), slot.hreDebut());
    e.fin = *getDateTimeFromStrings(slot.dateJour(), slot.hreFin());
    e.texte = slot.nomAnimal();
    e.caseHoraire = std::make_shared<CaseHoraire>(slot);
    return e;
}

// A group entry over records, its record the first one.
CalendarCaseHoraire groupOf(const QList<CaseHoraire> &records, const QString &type)
{
    // Needs at least one record. The entry takes its start, end and attached record from the first
    // one, whatever the dates of the rest.
    CalendarCaseHoraire e = entryFor(records.first());
    // Only the entry becomes a group; the record inside keeps its own typeCase, which
    // entriesWithoutAMenu relies on.
    e.typeCase = type;
    // entryFor left the first record's id here. Without the clear, J1 and M1 would give "J1J1;M1;"
    // rather than "J1;M1;", each id being followed by its own separator.
    e.idCaseHoraire.clear();
    for (const CaseHoraire &s : records)
        e.idCaseHoraire += s.idCaseHoraire() + u';';
    // Two records give "GROUPE", a line break, then "2[BAIN]"; the clipboard test compares the
    // bar's text with this string.
    e.texte = u"GROUPE\n"_s + QString::number(records.size()) + u"[BAIN]"_s;
    return e;
}

// Describes a press on one entry, dated at the entry's start. choose passes the result to
// onLongPressCalendar; entriesWithoutAMenu and shownMenusCarryTheirIcons do so themselves, to look
// at the menu without choosing from it.
CalendarTapDetails pressOn(const CalendarCaseHoraire &entry)
{
    CalendarTapDetails d;
    d.date = entry.from;
    d.targetElement = Element::Appointment;
    d.caseHoraires = {entry};
    return d;
}

// Gives null if the main screen's interactions are of another class; callers use the result
// unchecked.
InteractionController *controllerOf(MainCalendar *main)
{
    return dynamic_cast<InteractionController *>(main->interactions());
}

CaseHoraire stored(MainScreenFixture &f, const QString &id)
{
    for (const CaseHoraire &c : std::as_const(f.service.store().cases)) {
        if (c.idCaseHoraire() == id)
            return c;
    }
    return CaseHoraire();
}

// What the menus post, one line per request of interest, in order.
QStringList menuRequests(const MainScreenFixture &f)
{
    // Scripts that match no branch, such as the calendar's own loads, are left out, so an expected
    // list names menu traffic alone. A status reads "statut J2=2". Message, cut and copy lines
    // keep the script name, which tells insertSendSms.php from insertSendSms_v1.php. Cut and copy
    // lines join two id fields, as the expected lines hold a single id list.
    QStringList out;
    for (const LoggedRequest &r : f.service.requestLog()) {
        if (r.script == u"updateCaseStatut.php"_s)
            out << u"statut "_s + r.value(u"idCaseHoraire"_s) + u'=' + r.value(u"idStatut"_s);
        else if (r.script.startsWith(u"insertSendSms"_s))
            out << r.script + u' ' + r.value(u"idCaseHoraire"_s) + u" type "_s + r.value(u"type"_s);
        else if (r.script == u"updateAnimalRappel.php"_s)
            out << u"rappel "_s + r.value(u"idAnimal"_s) + u" delta "_s + r.value(u"deltaDate"_s);
        else if (r.script.startsWith(u"cut"_s) || r.script.startsWith(u"copy"_s))
            out << r.script + u' ' + r.value(u"idsCaseHoraire"_s) + r.value(u"idCaseHoraire"_s) + u' ' +
                       r.value(u"dateJour"_s) + u' ' + r.value(u"hreDebut"_s) + u' ' + r.value(u"idToiletteur"_s);
    }
    return out;
}

// Long-presses the entry in groomer's column and chooses the item of title
// in the menu it opened; false when no menu opened or it has no such item.
bool choose(MainCalendar *main, const CalendarCaseHoraire &entry, const QString &toiletteur, const QString &title)
{
    // Both calls get the same groomer id. Tests that paste or create an appointment expect this id
    // in the request or page, even where the record pressed belongs elsewhere.
    main->calendar().touchColumn(toiletteur);
    main->onLongPressCalendar(pressOn(entry), toiletteur);
    PopupMenu *menu = controllerOf(main)->entryMenus()->shownMenu();
    if (!menu)
        return false;
    for (const MenuItem &item : std::as_const(menu->items)) {
        // Titles must match to the character, with their line breaks and leading spaces. An empty
        // title picks the first blank filler, which is how the "empty item" rows work.
        if (item.title == title) {
            menu->itemClicked(item);
            return true;
        }
    }
    // Closes the menu when the title is absent, so it can't be taken for the menu of a later
    // press.
    menu->dismiss();
    return false;
}

// Keeps the arguments of the last page of each kind that was asked for. An empty optional means
// that no such page was opened.
struct Opened {
    std::optional<CaseHorairePageArgs> caseHoraire;
    std::optional<CaseNaPageArgs> caseNa;
    std::optional<ClientPageArgs> client;
};

// Replaces three page factories by ones that note their arguments and return a blank widget, so no
// real editor is built. The lambdas hold a reference to opened, which must stay alive as long as a
// page can be opened. Tests call this before f.open(), and after installEditorActions where they
// use both.
void recordPages(MainScreenFixture &f, Opened &opened)
{
    f.app.pages.install<CaseHorairePageArgs>([&opened](Session &, const CaseHorairePageArgs &a) -> QWidget * {
        opened.caseHoraire = a;
        return new QWidget;
    });
    f.app.pages.install<CaseNaPageArgs>([&opened](Session &, const CaseNaPageArgs &a) -> QWidget * {
        opened.caseNa = a;
        return new QWidget;
    });
    f.app.pages.install<ClientPageArgs>([&opened](Session &, const ClientPageArgs &a) -> QWidget * {
        opened.client = a;
        return new QWidget;
    });
}

} // namespace

// Each test builds its own MainScreenFixture, so store, request log and clipboard start afresh for
// each data row. Most tests take a record with stored, alter the copy, wrap it with entryFor or
// groupOf, drive the menu with choose, then compare what menuRequests, the toast and the clipboard
// show. Qt Test calls a slot ending in _data to fill the table of the slot it is named after, not
// as a test.
class TestEntryMenus : public QObject
{
    Q_OBJECT

private slots:
    void caseHoraireMenuItems_data();
    void caseHoraireMenuItems();
    void reminderReplyWithAnErrorIsToasted();
    void groupCancelPostsEveryIdBeforeAnyReply();
    void groupRuns_data();
    void groupRuns();
    void clipboardAcrossMenus();
    void nonAvailabilityMenu_data();
    void nonAvailabilityMenu();
    void clientCardFollowsTheAccessRule_data();
    void clientCardFollowsTheAccessRule();
    void newCaseHoraireAtTheEntry_data();
    void newCaseHoraireAtTheEntry();
    void proposedAvailabilityIsOnlyDropped();
    void entriesWithoutAMenu();
    void shownMenusCarryTheirIcons_data();
    void shownMenusCarryTheirIcons();
    void itemsThatLeaveTheProgram_data();
    void itemsThatLeaveTheProgram();
    void demoRecuAndFutureList();
};

// The values streamed into a row must follow the order and types of the columns. The loop gives
// four rows for each of five account types, 20 in all; the rows after it need one account type
// each.
void TestEntryMenus::caseHoraireMenuItems_data()
{
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<bool>("reminder"); // the reminder menu, else the appointment menu
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("telCell");
    QTest::addColumn<QString>("answer"); // the dialog's button, "" none
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("clipboard");

    // The wording is compared whole, so it depends on the fixture's J2: animal Filou, Wednesday 15
    // May at 14:00.
    const QString confirmationCopy =
        u"Rappel: Filou a rendez-vous mercredi, 15 mai 14:00. Répondez OUI pour confirmer."_s;
    const QString careCopy = u"Filou est prêt! Vous pouvez venir le chercher."_s;
    const QString reminderCopy =
        u"Bonjour Marie, il est temps de prendre rendez-vous pour Filou chez Salon Poil Luisant."_s;
    const QString copied = u"Message copié dans presse-papier"_s;
    const QString sent = u"Message envoyé"_s;
    for (const QString &type : {u"admin"_s, u"autonome"_s, u"public"_s, u"user"_s, u"single"_s}) {
        // For this account type a confirmation or end-of-care message isn't sent but put on the
        // clipboard, to be sent by hand. The status is posted either way.
        const bool byHand = type == u"autonome"_s;
        const QByteArray t = type.toUtf8();
        // For admin this expects "statut J2=2", then the message request, and the toast "Message
        // envoyé". For autonome the first line stands alone and the text lands on the clipboard.
        // The order counts, since the lists are compared element by element.
        QTest::newRow(t + " sms conf.") << type << false << u"Sms conf."_s << cell << QString()
                                        << (byHand ? QStringList{u"statut J2=2"_s}
                                                   : QStringList{u"statut J2=2"_s, u"insertSendSms_v1.php J2 type 1"_s})
                                        << (byHand ? copied : sent) << (byHand ? confirmationCopy : QString());
        // Same split as above, with status 8 and message type 7, but through insertSendSms.php
        // rather than the _v1 script.
        QTest::newRow(t + " care finished")
            << type << false << u"  Soins\nterminés"_s << cell << QString()
            << (byHand ? QStringList{u"statut J2=8"_s}
                       : QStringList{u"statut J2=8"_s, u"insertSendSms.php J2 type 7"_s})
            << (byHand ? copied : sent) << (byHand ? careCopy : QString());
        // Reminders split differently: admin alone sends, and the other four types copy the text.
        // The reminder request for animal 500 goes out in both cases, and the message carries 0 as
        // its appointment id.
        const bool admin = type == u"admin"_s;
        QTest::newRow(t + " send reminder")
            << type << true << u"Envoyer\nRappel"_s << cell << QString()
            << (admin ? QStringList{u"rappel 500 delta 0"_s, u"insertSendSms.php 0 type 6"_s}
                      : QStringList{u"rappel 500 delta 0"_s})
            << (admin ? sent : copied) << (admin ? QString() : reminderCopy);
        // The missing number must stop the item before the status is posted; otherwise the
        // appointment would be marked as messaged with no message gone out. This holds for the
        // account that only copies, too.
        QTest::newRow(t + " sms conf. without a cell phone: no status")
            << type << false << u"Sms conf."_s << QString() << QString() << QStringList()
            << u"Cellulaire non spécifié"_s << QString();
    }
    const QString admin = u"admin"_s;
    // From here to "message left", each item posts a single status and shows no toast: 3, 7, 4, 1
    // and 5 in turn.
    QTest::newRow("confirm") << admin << false << u"Confirmer"_s << cell << QString() << QStringList{u"statut J2=3"_s}
                             << QString() << QString();
    QTest::newRow("client arrived") << admin << false << u"Client\narrivé"_s << cell << QString()
                                    << QStringList{u"statut J2=7"_s} << QString() << QString();
    QTest::newRow("no show") << admin << false << u"No show"_s << cell << QString() << QStringList{u"statut J2=4"_s}
                             << QString() << QString();
    QTest::newRow("registered") << admin << false << u"Inscrit"_s << cell << QString() << QStringList{u"statut J2=1"_s}
                                << QString() << QString();
    QTest::newRow("message left") << admin << false << u"Msg laissé"_s << cell << QString()
                                  << QStringList{u"statut J2=5"_s} << QString() << QString();
    // Cancelling asks first: "SUPPRIMER" posts status 99, while "non" in the next row must post
    // nothing.
    QTest::newRow("cancel, confirmed") << admin << false << u"Annuler"_s << cell << u"SUPPRIMER"_s
                                       << QStringList{u"statut J2=99"_s} << QString() << QString();
    QTest::newRow("cancel, refused") << admin << false << u"Annuler"_s << cell << u"non"_s << QStringList() << QString()
                                     << QString();
    // The number is required even here, where the text would only be copied.
    QTest::newRow("care finished without a cell phone")
        << u"autonome"_s << false << u"  Soins\nterminés"_s << QString() << QString() << QStringList()
        << u"Cellulaire non spécifié"_s << QString();
    QTest::newRow("sms without a cell phone") << admin << false << u"SMS"_s << QString() << QString() << QStringList()
                                              << u"Cellulaire non spécifié"_s << QString();
    // Cancelling a reminder uses the same script as sending one, with a delta of -365 instead of
    // 0.
    QTest::newRow("cancel reminder") << u"public"_s << true << u"Annuler\nRappel"_s << cell << QString()
                                     << QStringList{u"rappel 500 delta -365"_s} << QString() << QString();
    // This menu tells the user that there is nothing to paste; the non-availability menu stays
    // silent in the same case.
    QTest::newRow("paste with an empty clipboard")
        << admin << false << u"Coller"_s << cell << QString() << QStringList() << u"Aucun RDV dans le presse-papier"_s
        << QString();
    // The item must exist, as choose fails otherwise, but leaves no request, toast or copied text.
    QTest::newRow("call does nothing") << admin << false << u"Appeler"_s << cell << QString() << QStringList()
                                       << QString() << QString();
}

void TestEntryMenus::caseHoraireMenuItems()
{
    QFETCH(QString, typeCompte);
    QFETCH(bool, reminder);
    QFETCH(QString, item);
    QFETCH(QString, telCell);
    QFETCH(QString, answer);
    QFETCH(QStringList, requests);
    QFETCH(QString, toast);
    QFETCH(QString, clipboard);

    MainScreenFixture f(FixtureData::CalendarWeek, typeCompte);
    installEditorActions(f.app);
    MainCalendar *main = f.open();
    QCOMPARE(main->session().typeCompte(), typeCompte);
    CaseHoraire record = stored(f, u"J2"_s);
    record.setTelCell(telCell);
    // Turns the copy into a reminder. R1 is an id made up here, and none of the expected requests
    // names it; they refer to the animal, 500.
    if (reminder) {
        record.setTypeCase(u"-98"_s);
        record.setIdCaseHoraire(u"R1"_s);
        record.setIdAnimal(u"500"_s);
    }
    // Drops what opening the screen left behind. The toast is cleared through a static call, not
    // through the fixture, so one shown by an earlier row could otherwise be read as this row's.
    f.service.clearLog();
    f.system.clipboardHistory.clear();
    ToastView::dismiss();
    QVERIFY(choose(main, entryFor(record), u"11"_s, item));
    if (!answer.isEmpty())
        f.answer(answer);
    // Waits until the requests are out. With an empty expected list this passes at once, so it
    // proves nothing there; the second comparison, made after the replies are in, is the one that
    // catches a late post.
    QTRY_COMPARE(menuRequests(f), requests);
    QVERIFY(f.awaitReplies());
    QCOMPARE(menuRequests(f), requests); // nothing more, nothing retried
    // Polled, because a toast may appear only once a reply has been handled.
    QTRY_COMPARE(f.toastText(), toast);
    // value(0) gives an empty string when nothing was copied, which matches the rows with no
    // clipboard text.
    QCOMPARE(f.system.clipboardHistory.value(0), clipboard);
    // For the "confirm" row, reads the store again to see that the status reached the record and
    // not just the log.
    if (requests.contains(u"statut J2=3"_s))
        QTRY_COMPARE(stored(f, u"J2"_s).idStatut(), u"3"_s);
}

// A reply whose body starts with "error:" must be shown as it stands and must not be followed by a
// calendar reload.
void TestEntryMenus::reminderReplyWithAnErrorIsToasted()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    installEditorActions(f.app);
    MainCalendar *main = f.open();
    Fault refused;
    refused.body = QByteArray("error: rappel refusé");
    f.service.setFault(u"updateAnimalRappel.php"_s, refused);
    CaseHoraire record = stored(f, u"J2"_s);
    record.setTypeCase(u"-98"_s);
    record.setIdAnimal(u"500"_s);
    // Taken before the item is chosen, as the loads made while opening count too; the last check
    // compares against this number once the replies are in.
    const qsizetype loads = f.calendarLoads().size();
    QVERIFY(choose(main, entryFor(record), u"11"_s, u"Annuler\nRappel"_s));
    QTRY_COMPARE(f.toastText(), u"error: rappel refusé"_s);
    QVERIFY(f.awaitReplies());
    QCOMPARE(f.calendarLoads().size(), loads);
}

// Proves that the group's requests are sent together and not one after another's reply, by holding
// the replies back.
void TestEntryMenus::groupCancelPostsEveryIdBeforeAnyReply()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    installEditorActions(f.app);
    MainCalendar *main = f.open();
    Fault slow;
    // Long enough for the three requests to be seen before a reply comes, yet within the five
    // seconds that the QTRY macros wait by default.
    slow.delayMs = 3000;
    f.service.setFault(u"updateCaseStatut.php"_s, slow);
    // J2 comes first though J1 is earlier in the week, so the expected J2, J1, M1 shows that
    // requests follow the group's order and not the dates.
    const CalendarCaseHoraire group = groupOf({stored(f, u"J2"_s), stored(f, u"J1"_s), stored(f, u"M1"_s)}, u"-2000"_s);
    // The counts below start here: no load while the replies are held, then three.
    f.service.clearLog();
    QVERIFY(choose(main, group, u"11"_s, u"Annuler"_s));
    QVERIFY(f.awaitReplies());
    QCOMPARE(f.count(u"updateCaseStatut.php"_s), 0); // nothing before the confirmation
    // Up to this answer the dialog is open and the count has to stay at zero.
    f.answer(u"SUPPRIMER"_s);
    QTRY_COMPARE(f.count(u"updateCaseStatut.php"_s), 3);
    // All three are out while the first reply is still held back.
    QCOMPARE(menuRequests(f), (QStringList{u"statut J2=99"_s, u"statut J1=99"_s, u"statut M1=99"_s}));
    // A load now would show the slots in their old state, since no status has been answered yet.
    QCOMPARE(f.calendarLoads().size(), 0);
    // Each reply refreshes by itself; the calendar ends on the last state.
    QTRY_COMPARE(f.calendarLoads().size(), 3);
    // Lets the last reload finish before the store is read, so that all three records can be
    // checked in their final state.
    QVERIFY(f.settle());
    for (const QString &id : {u"J2"_s, u"J1"_s, u"M1"_s})
        QCOMPARE(stored(f, id).idStatut(), u"99"_s);
}

// Each row acts on a group of J1 and J2. Type -2001 offers the messaging items used here; confirm,
// arrived, cancel and paste are tried on -2000.
void TestEntryMenus::groupRuns_data()
{
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("groupType");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialogTitle"); // "" no dialog
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("telCell");
    // When set, this body answers each updateCaseStatut.php request of the row, so both records
    // fail alike.
    QTest::addColumn<QByteArray>("statusReply"); // "" the stand-in's own
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("message"); // a part of the one message recorded

    // Both animals get their status but the client gets one message, filed under J1, the first
    // record. Its text speaks of "vos animaux" instead of one name. A group uses
    // insertSendSms.php, where the single appointment used the _v1 script.
    QTest::newRow("sms conf. for two animals: two statuses, one message")
        << u"admin"_s << u"-2001"_s << u"Sms conf."_s << u"Envoi SMS confirmation"_s << u"oui"_s << cell << QByteArray()
        << QStringList{u"statut J1=2"_s, u"statut J2=2"_s, u"insertSendSms.php J1 type 1"_s} << u"Message envoyé"_s
        << QString() << u"vos animaux"_s;
    // The copied text takes name, day and hour from the first record, J1 on Monday 13 May at
    // 09:00, and leaves out Pixel, the second animal.
    QTest::newRow("sms conf. by hand names the first animal")
        << u"autonome"_s << u"-2001"_s << u"Sms conf."_s << u"Envoi SMS confirmation"_s << u"oui"_s << cell
        << QByteArray() << QStringList{u"statut J1=2"_s, u"statut J2=2"_s} << u"Message copié dans presse-papier"_s
        << u"Rappel: Filou a rendez-vous lundi, 13 mai 09:00. Répondez OUI pour confirmer."_s << QString();
    QTest::newRow("care finished for two animals")
        << u"public"_s << u"-2001"_s << u"  Soins\nterminés"_s << u"Envoi Soins terminés"_s << u"oui"_s << cell
        << QByteArray() << QStringList{u"statut J1=8"_s, u"statut J2=8"_s, u"insertSendSms.php J1 type 7"_s}
        << u"Message envoyé"_s << QString() << u"vos animaux est prêt"_s;
    QTest::newRow("care finished by hand")
        << u"autonome"_s << u"-2001"_s << u"  Soins\nterminés"_s << u"Envoi Soins terminés"_s << u"oui"_s << cell
        << QByteArray() << QStringList{u"statut J1=8"_s, u"statut J2=8"_s} << u"Message copié dans presse-papier"_s
        << u"vos animaux est prêt! Vous pouvez venir le chercher."_s << QString();
    // The dialog still comes first; the number is checked after the "oui", and neither record is
    // touched.
    QTest::newRow("sms conf. without a cell phone changes no status")
        << u"admin"_s << u"-2001"_s << u"Sms conf."_s << u"Envoi SMS confirmation"_s << u"oui"_s << QString()
        << QByteArray() << QStringList() << u"Cellulaire non spécifié"_s << QString() << QString();
    // A refusal of the first request must not keep the second from going out. For this item the
    // errors stay hidden, unlike the next row, where the same reply is shown.
    QTest::newRow("confirm whose requests fail shows nothing")
        << u"admin"_s << u"-2000"_s << u"Confirmer"_s << u"Confirmer les RDV"_s << u"oui"_s << cell
        << QByteArray("error: refusé") << QStringList{u"statut J1=3"_s, u"statut J2=3"_s} << QString() << QString()
        << QString();
    // Both requests are refused, and the toast expected at the end is the text of one refusal, not
    // a joined list.
    QTest::newRow("arrived, one failure told")
        << u"admin"_s << u"-2000"_s << u"Client\narrivé"_s << u"Modifier les statuts"_s << u"oui"_s << cell
        << QByteArray("error: refusé") << QStringList{u"statut J1=7"_s, u"statut J2=7"_s} << u"error: refusé"_s
        << QString() << QString();
    QTest::newRow("cancel refused") << u"admin"_s << u"-2000"_s << u"Annuler"_s << u"Suppression du RDV"_s << u"non"_s
                                    << cell << QByteArray() << QStringList() << QString() << QString() << QString();
    // An empty dialog title means that the item acts at once, with no question about the whole
    // group. The records carry no address here, so the toast is the only effect.
    QTest::newRow("no e-mail address") << u"admin"_s << u"-2001"_s << u"courriel"_s << QString() << QString() << cell
                                       << QByteArray() << QStringList() << u"Courriel non défini"_s << QString()
                                       << QString();
    QTest::newRow("sms without a cell phone")
        << u"admin"_s << u"-2001"_s << u"SMS"_s << QString() << QString() << QString() << QByteArray() << QStringList()
        << u"Cellulaire non spécifié"_s << QString() << QString();
    // Clicking a blank filler has to be harmless: no dialog, no request, no toast.
    QTest::newRow("an empty item") << u"admin"_s << u"-2001"_s << QString() << QString() << QString() << cell
                                   << QByteArray() << QStringList() << QString() << QString() << QString();
    QTest::newRow("paste with an empty clipboard")
        << u"admin"_s << u"-2000"_s << u"Coller"_s << QString() << QString() << cell << QByteArray() << QStringList()
        << u"Aucun RDV dans le presse-papier"_s << QString() << QString();
}

void TestEntryMenus::groupRuns()
{
    QFETCH(QString, typeCompte);
    QFETCH(QString, groupType);
    QFETCH(QString, item);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, answer);
    QFETCH(QString, telCell);
    QFETCH(QByteArray, statusReply);
    QFETCH(QStringList, requests);
    QFETCH(QString, toast);
    QFETCH(QString, clipboard);
    QFETCH(QString, message);

    MainScreenFixture f(FixtureData::CalendarWeek, typeCompte);
    installEditorActions(f.app);
    MainCalendar *main = f.open();
    if (!statusReply.isEmpty()) {
        Fault fault;
        fault.body = statusReply;
        f.service.setFault(u"updateCaseStatut.php"_s, fault);
    }
    // The number is set on the first record alone, which is the one that groupOf attaches to the
    // entry.
    CaseHoraire first = stored(f, u"J1"_s);
    first.setTelCell(telCell);
    // J1 and J2 both belong to Filou in the fixture. Renaming the second makes them two animals,
    // as the row names promise.
    CaseHoraire second = stored(f, u"J2"_s);
    second.setNomAnimal(u"Pixel"_s);
    f.service.clearLog();
    f.system.clipboardHistory.clear();
    ToastView::dismiss();
    QVERIFY(choose(main, groupOf({first, second}, groupType), u"11"_s, item));
    // Title and question are read before the answer, while the dialog is still there. The question
    // is the same for each item that asks.
    if (!dialogTitle.isEmpty()) {
        QTRY_VERIFY(f.shownDialog());
        QCOMPARE(f.labelText(f.shownDialog(), u"dialogTitle"_s), dialogTitle);
        QCOMPARE(f.labelText(f.shownDialog(), u"dialogMessage"_s), u"Exécuter pour tous les RDV du groupe?"_s);
        f.answer(answer);
    }
    QTRY_COMPARE(menuRequests(f), requests);
    QVERIFY(f.awaitReplies());
    QCOMPARE(menuRequests(f), requests);
    QTRY_COMPARE(f.toastText(), toast);
    QCOMPARE(f.system.clipboardHistory.value(0), clipboard);
    // One stored message for two records confirms that the client isn't written to once per
    // animal.
    if (!message.isEmpty()) {
        QCOMPARE(f.service.store().smsRecords.size(), 1);
        QVERIFY(f.service.store().smsRecords.first().message.contains(message));
    }
}

// Follows one clipboard through three presses: a copy from an appointment, a cut from a group that
// takes its place, and a paste on a third entry. The steps depend on each other and can't be
// reordered.
void TestEntryMenus::clipboardAcrossMenus()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    installEditorActions(f.app);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    CaseHoraire j2 = stored(f, u"J2"_s);

    // An appointment's copy shows its own row.
    QVERIFY(choose(main, entryFor(j2), u"11"_s, u"  Copier\nDupliquer"_s));
    // The modes seen in these tests are 20 for a copied appointment, 21 for a cut, 22 for a copied
    // non-availability and 0 for an empty clipboard.
    QCOMPARE(c->clipboardMode(), 20);
    // A single id is kept without a separator, while the group below gives "J1;M1;" with a
    // trailing one.
    QCOMPARE(c->clipboardIds(), u"J2"_s);
    QVERIFY(c->clipboardBar());
    QLabel *row = c->clipboardBar()->findChild<QLabel *>(u"clipboardText"_s);
    QCOMPARE(row->text(), caseHoraireClipboardRow(j2));
    QVERIFY(c->clipboardBar()->findChild<QLabel *>(u"clipboardIcon"_s));

    // A group's cut replaces it with the whole id list and the group's text.
    const CalendarCaseHoraire group = groupOf({stored(f, u"J1"_s), stored(f, u"M1"_s)}, u"-2000"_s);
    // No clearing in between: the cut has to overwrite mode, ids and bar text of the earlier copy.
    QVERIFY(choose(main, group, u"11"_s, u" Couper\nDéplacer"_s));
    QCOMPARE(c->clipboardMode(), 21);
    QCOMPARE(c->clipboardIds(), u"J1;M1;"_s);
    QCOMPARE(c->clipboardBar()->findChild<QLabel *>(u"clipboardText"_s)->text(), group.texte);

    // Pasted on another appointment: at its start, in the column pressed.
    f.service.clearLog();
    // The target only supplies the time: J9 starts on 2024-05-21 at 9, written "9.0000" in the
    // request. The groomer, 13, comes from the column pressed.
    QVERIFY(choose(main, entryFor(stored(f, u"J9"_s)), u"13"_s, u"Coller"_s));
    QTRY_COMPARE(menuRequests(f), QStringList{u"cutCaseHoraireRDV.php J1;M1; 2024-05-21 9.0000 13"_s});
    // A cut is pasted once.
    QTRY_COMPARE(c->clipboardMode(), 0);
}

// Rows for a press on the lunch slot L1, which the test adds for groomer 12 on 16 May from 12 to
// 13.
void TestEntryMenus::nonAvailabilityMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("copyFirst"); // J2 copied before the press
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("opensEditor");
    // The clipboard mode expected after the item has run, 0 where nothing was copied or cut.
    QTest::addColumn<int>("mode");

    QTest::newRow("open") << u"Ouvrir"_s << false << QString() << QStringList() << QString() << true << 0;
    QTest::newRow("cancel") << u"Annuler"_s << false << u"SUPPRIMER"_s << QStringList{u"statut L1=99"_s} << QString()
                            << false << 0;
    QTest::newRow("paste with an empty clipboard says nothing")
        << u"Coller"_s << false << QString() << QStringList() << QString() << false << 0;
    // J2 goes to the slot's own start, 12.0000, in column 12. The id is sent as "J2;" though the
    // clipboard holds "J2". Mode 20 remains, so a copy can be pasted again, unlike a cut.
    QTest::newRow("paste of a copied appointment at the slot's start")
        << u"Coller"_s << true << QString() << QStringList{u"copyCaseHoraireRDV_V1.php J2; 2024-05-16 12.0000 12"_s}
        << QString() << false << 20;
    // Copying a non-availability has its own mode, 22, where an appointment's copy has 20; cutting
    // uses 21 for both.
    QTest::newRow("copy") << u"  Copier\nDupliquer"_s << false << QString() << QStringList() << QString() << false
                          << 22;
    QTest::newRow("cut") << u" Couper\nDéplacer"_s << false << QString() << QStringList() << QString() << false << 21;
    QTest::newRow("the empty item") << QString() << false << QString() << QStringList() << QString() << false << 0;
}

void TestEntryMenus::nonAvailabilityMenu()
{
    QFETCH(QString, item);
    QFETCH(bool, copyFirst);
    QFETCH(QString, answer);
    QFETCH(QStringList, requests);
    QFETCH(QString, toast);
    QFETCH(bool, opensEditor);
    QFETCH(int, mode);

    MainScreenFixture f(FixtureData::CalendarWeek);
    CaseHoraire lunch = fixtureSlot(u"L1"_s, u"12"_s, u"2024-05-16"_s, u"12"_s, u"13"_s, u"-3"_s, u"3"_s);
    f.service.store().cases.append(lunch);
    installEditorActions(f.app);
    Opened opened;
    recordPages(f, opened);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    // Fills the clipboard from an ordinary appointment first. The log and toast are reset after
    // this, so the row sees the effects of the second menu alone.
    if (copyFirst)
        QVERIFY(choose(main, entryFor(stored(f, u"J2"_s)), u"11"_s, u"  Copier\nDupliquer"_s));
    f.service.clearLog();
    ToastView::dismiss();
    const CalendarCaseHoraire entry = entryFor(lunch);
    QVERIFY(choose(main, entry, u"12"_s, item));
    // The kind can still be read after the item was chosen; it shows that the slot's type led to
    // this menu and not to the appointment's.
    QCOMPARE(c->entryMenus()->shownKind(), EntryMenuKind::NonAvailability);
    if (!answer.isEmpty())
        f.answer(answer);
    QTRY_COMPARE(menuRequests(f), requests);
    QVERIFY(f.awaitReplies());
    QCOMPARE(menuRequests(f), requests);
    QCOMPARE(f.toastText(), toast);
    QCOMPARE(opened.caseNa.has_value(), opensEditor);
    // Guards the optional: the arguments exist only in the "open" row. The editor must get the
    // slot's id, the groomer pressed and the date the controller noted for the press.
    if (opensEditor) {
        QCOMPARE(opened.caseNa->idCaseHoraire, u"L1"_s);
        QCOMPARE(opened.caseNa->idToiletteur, u"12"_s);
        QCOMPARE(opened.caseNa->dateDebut, c->dateCellule());
    }
    QCOMPARE(c->clipboardMode(), mode);
    // Only after a cut or copy from this menu does the clipboard hold L1. In mode 20 it still
    // holds J2 from the earlier copy, so these checks would fail there.
    if (mode == 21 || mode == 22) {
        QCOMPARE(c->clipboardIds(), u"L1"_s);
        QCOMPARE(c->clipboardBar()->findChild<QLabel *>(u"clipboardText"_s)->text(), entry.texte);
    }
}

// The rule depends on the account type and has three outcomes: admin opens the card, public is
// asked for a password, and user and single are refused. The group rows show that it also holds in
// the other menu.
void TestEntryMenus::clientCardFollowsTheAccessRule_data()
{
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QString>("groupType"); // "" the appointment menu
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("dialog"); // what shows instead
    QTest::newRow("admin") << u"admin"_s << QString() << true << QString();
    QTest::newRow("admin, group") << u"admin"_s << u"-2001"_s << true << QString();
    QTest::newRow("public asks the password") << u"public"_s << QString() << false << u"<password>"_s;
    QTest::newRow("user refused") << u"user"_s << QString() << false << u"Accès refusé"_s;
    QTest::newRow("single refused, group") << u"single"_s << u"-2001"_s << false << u"Accès refusé"_s;
}

void TestEntryMenus::clientCardFollowsTheAccessRule()
{
    QFETCH(QString, typeCompte);
    QFETCH(QString, groupType);
    QFETCH(bool, opens);
    QFETCH(QString, dialog);

    MainScreenFixture f(FixtureData::CalendarWeek, typeCompte);
    Opened opened;
    recordPages(f, opened);
    MainCalendar *main = f.open();
    const CaseHoraire j2 = stored(f, u"J2"_s);
    // A group of one record is enough here, as the card belongs to the client of the attached
    // record.
    const CalendarCaseHoraire entry = groupType.isEmpty() ? entryFor(j2) : groupOf({j2}, groupType);
    QVERIFY(choose(main, entry, u"11"_s, u"Fiche client"_s));
    // The page is requested before choose returns, so no waiting is needed. The refused rows wait
    // for their dialog, and only then check that no card was opened.
    if (opens) {
        QVERIFY(opened.client);
        QCOMPARE(opened.client->idClient, u"100"_s);
        return;
    }
    QTRY_VERIFY(f.shownDialogTitles().contains(dialog));
    QVERIFY(!opened.client);
}

// Which groomers the new appointment page offers depends on the tab and on the kind of entry, and
// pensionLists names the list expected. On the boarding tab a single appointment offers that tab's
// groomers, while a group still offers the calendar's.
void TestEntryMenus::newCaseHoraireAtTheEntry_data()
{
    QTest::addColumn<QString>("entryType"); // "1", "-100" or a group's
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("pensionLists");
    QTest::newRow("appointment, calendar") << u"1"_s << int(MainTab::Calendar) << true << false;
    QTest::newRow("appointment, boarding") << u"1"_s << int(MainTab::Pension) << true << true;
    QTest::newRow("availability, calendar") << u"-100"_s << int(MainTab::Calendar) << true << false;
    QTest::newRow("group on the boarding tab keeps the calendar's groomers")
        << u"-2000"_s << int(MainTab::Pension) << true << false;
}

void TestEntryMenus::newCaseHoraireAtTheEntry()
{
    QFETCH(QString, entryType);
    QFETCH(int, tab);
    QFETCH(bool, opens);
    QFETCH(bool, pensionLists);

    MainScreenFixture f(FixtureData::CalendarWeek);
    Opened opened;
    recordPages(f, opened);
    MainCalendar *main = f.open();
    // The tab must be changed before the press, since the list offered depends on the tab shown.
    if (MainTab(tab) == MainTab::Pension)
        f.showPension();
    CaseHoraire record = stored(f, u"J2"_s);
    CalendarCaseHoraire entry = entryFor(record);
    // The entry is rebuilt after the type is set, because the earlier one holds a copy of the
    // record from before the change.
    if (entryType == u"-100"_s) {
        record.setTypeCase(entryType);
        entry = entryFor(record);
    } else if (entryType.startsWith(u"-2"_s)) {
        // J2 stays first, so the group starts at J2's time and the same start is expected for all
        // rows.
        entry = groupOf({record, stored(f, u"J1"_s)}, entryType);
    }
    QVERIFY(choose(main, entry, u"12"_s, u"Nouveau\n    RDV"_s));
    QCOMPARE(opened.caseHoraire.has_value(), opens);
    // Without a page there are no arguments to read, and the checks below dereference the
    // optional.
    if (!opens)
        return;
    const Session &s = main->session();
    // An id of "0" marks an appointment not yet saved. Its start is J2's, 15 May at 14:00, but its
    // groomer is 12, the column pressed, so time and column come from different places.
    QCOMPARE(opened.caseHoraire->idCaseHoraire, u"0"_s);
    QCOMPARE(opened.caseHoraire->start, QDateTime(QDate(2024, 5, 15), QTime(14, 0)));
    QCOMPARE(opened.caseHoraire->idToiletteur, u"12"_s);
    QCOMPARE(opened.caseHoraire->idAttente, u"0"_s);
    // Compares ids rather than whole groomer records, and in order, against what the session
    // offers for the tab.
    QCOMPARE(idsOf(opened.caseHoraire->toiletteurs), idsOf(s.toiletteursOfferts(pensionLists)));
    QCOMPARE(opened.caseHoraire->idClient, QString()); // none chosen in the client panel
}

void TestEntryMenus::proposedAvailabilityIsOnlyDropped()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    installEditorActions(f.app);
    Opened opened;
    recordPages(f, opened);
    MainCalendar *main = f.open();
    CaseHoraire proposal = fixtureSlot(u"D1"_s, u"11"_s, u"2024-05-16"_s, u"13"_s, u"14"_s, u"-100"_s, u"1"_s);
    main->calendar().showAvailabilities({proposal});
    f.service.clearLog();
    // "Modifier" opens nothing for a proposal.
    QVERIFY(choose(main, entryFor(proposal), u"11"_s, u"Modifier"_s));
    QVERIFY(!opened.caseNa);
    // "SUPPRIMER" drops it and posts nothing.
    QVERIFY(choose(main, entryFor(proposal), u"11"_s, u"SUPPRIMER"_s));
    f.answer(u"SUPPRIMER"_s);
    // The proposal must leave the calendar's list. The wait for replies that follows gives a
    // wrongly sent status time to show up in the log.
    QTRY_VERIFY(main->calendar().state().listDispo.isEmpty());
    QVERIFY(f.awaitReplies());
    QCOMPARE(menuRequests(f), QStringList());
    // A saved availability is cancelled as any slot.
    CaseHoraire saved = stored(f, u"J2"_s);
    // Same type as the proposal, but J2 isn't among the proposed availabilities, so the same menu
    // item now posts a status and "Modifier" opens the editor.
    saved.setTypeCase(u"-100"_s);
    QVERIFY(choose(main, entryFor(saved), u"11"_s, u"SUPPRIMER"_s));
    f.answer(u"SUPPRIMER"_s);
    QTRY_COMPARE(menuRequests(f), QStringList{u"statut J2=99"_s});
    // Works after the cancellation because the entry is built from the local copy, which still has
    // its old status.
    QVERIFY(choose(main, entryFor(saved), u"11"_s, u"Modifier"_s));
    QVERIFY(opened.caseNa);
    QCOMPARE(opened.caseNa->idCaseHoraire, u"J2"_s);
}

// Tells three cases apart: a menu with no items, an entry with no record, and a group around a
// record that groups don't serve.
void TestEntryMenus::entriesWithoutAMenu()
{
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    EntryMenus *menus = controllerOf(main)->entryMenus();
    CaseHoraire amount = stored(f, u"J2"_s);
    amount.setTypeCase(u"0"_s);
    main->onLongPressCalendar(pressOn(entryFor(amount)), u"11"_s);
    QVERIFY(menus->shownMenu());
    QVERIFY(menus->shownMenu()->items.isEmpty());
    // Needed for the next checks: a menu left open would make shownMenu() non-null for the wrong
    // reason.
    menus->shownMenu()->dismiss();

    CalendarCaseHoraire bare = entryFor(amount);
    // An entry can lack its record. No menu can be filled then, but the press still has to select
    // the entry's date.
    bare.caseHoraire.reset();
    main->onLongPressCalendar(pressOn(bare), u"11"_s);
    QVERIFY(!menus->shownMenu());
    QCOMPARE(main->calendar().state().selectedDate, bare.from);

    CaseHoraire lunch = amount;
    // The record's type decides here, not the group's: around a -3 record even a -2000 group opens
    // nothing.
    lunch.setTypeCase(u"-3"_s);
    main->onLongPressCalendar(pressOn(groupOf({lunch}, u"-2000"_s)), u"11"_s);
    QVERIFY(!menus->shownMenu());
}

// The item counts include the blank fillers, so they change with a menu's layout as well as with
// its commands.
void TestEntryMenus::shownMenusCarryTheirIcons_data()
{
    QTest::addColumn<QString>("entryType"); // "" a long press on an empty cell
    // Kept apart from the entry's type because a group wraps ordinary appointments: the entry is
    // -2000 or -2001 while its record stays "1".
    QTest::addColumn<QString>("recordType");
    QTest::addColumn<int>("items");
    QTest::newRow("appointment") << u"1"_s << u"1"_s << 20;
    QTest::newRow("reminder") << u"-98"_s << u"-98"_s << 3;
    QTest::newRow("availability") << u"-100"_s << u"-100"_s << 4;
    QTest::newRow("non-availability") << u"-3"_s << u"-3"_s << 6;
    QTest::newRow("group") << u"-2000"_s << u"1"_s << 8;
    QTest::newRow("client group") << u"-2001"_s << u"1"_s << 20;
    QTest::newRow("cell") << QString() << QString() << 12;
}

// Every item with a title shows a picture; only the blank fillers have none.
void TestEntryMenus::shownMenusCarryTheirIcons()
{
    QFETCH(QString, entryType);
    QFETCH(QString, recordType);
    QFETCH(int, items);
    MainScreenFixture f(FixtureData::CalendarWeek);
    MainCalendar *main = f.open();
    InteractionController *c = controllerOf(main);
    PopupMenu *menu = nullptr;
    // An empty cell has no entry, so its menu comes from the controller's cellMenu() instead of
    // entryMenus().
    if (entryType.isEmpty()) {
        CalendarTapDetails d;
        d.date = QDateTime(QDate(2024, 5, 17), QTime(14, 30));
        d.targetElement = Element::CalendarCell;
        main->onLongPressCalendar(d, u"11"_s);
        menu = c->cellMenu();
    } else {
        CaseHoraire record = stored(f, u"J2"_s);
        record.setTypeCase(recordType);
        CalendarCaseHoraire entry = entryFor(record);
        // The prefix fits both group types, -2000 and -2001, and none of the single ones, -98,
        // -100 and -3.
        if (entryType.startsWith(u"-200"_s))
            entry = groupOf({record, stored(f, u"J1"_s)}, entryType);
        main->onLongPressCalendar(pressOn(entry), u"11"_s);
        menu = c->entryMenus()->shownMenu();
    }
    QVERIFY(menu);
    QCOMPARE(menu->items.size(), items);
    // Collects the titles lacking a picture, so that one failure names them all instead of
    // stopping at the first.
    QStringList bare;
    for (const MenuItem &item : std::as_const(menu->items)) {
        if (!item.title.isEmpty() && item.image.isNull())
            bare.append(item.title);
    }
    QCOMPARE(bare, QStringList());
    menu->dismiss();
}

void TestEntryMenus::itemsThatLeaveTheProgram_data()
{
    QTest::addColumn<QString>("groupType"); // "" the appointment menu
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("courriel");
    QTest::addColumn<QString>("url"); // opened, "" none
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("receipt");
    // The address is percent-encoded in the link but copied in plain form, with the toast that
    // goes with a copy.
    QTest::newRow("directions") << QString() << u"Itinéraire"_s << QString()
                                << u"https://www.google.com/maps/search/?api=1&query=12%20rue%20Principale"_s
                                << u"12 rue Principale"_s << u"Message copié dans presse-papier"_s << false;
    QTest::newRow("group mail") << u"-2001"_s << u"courriel"_s << u"marie@exemple.ca"_s
                                << u"mailto:marie@exemple.ca?subject=&body=Bonjour%20Marie"_s << QString() << QString()
                                << false;
    // In a mailto link, what follows "?" is read as header fields, so this address would add a
    // copy recipient. The item must open nothing and show the address in the toast.
    QTest::newRow("group mail to an address that adds fields")
        << u"-2001"_s << u"courriel"_s << u"marie@exemple.ca?bcc=x@y.ca"_s << QString() << QString()
        << u"Courriel invalide: marie@exemple.ca?bcc=x@y.ca"_s << false;
    // The receipt leaves through the application's envoyerRecu function, so no link, copied text
    // or toast is expected.
    QTest::newRow("receipt") << QString() << u"Envoyer\n   reçu"_s << QString() << QString() << QString() << QString()
                             << true;
}

void TestEntryMenus::itemsThatLeaveTheProgram()
{
    QFETCH(QString, groupType);
    QFETCH(QString, item);
    QFETCH(QString, courriel);
    QFETCH(QString, url);
    QFETCH(QString, clipboard);
    QFETCH(QString, toast);
    QFETCH(bool, receipt);

    MainScreenFixture f(FixtureData::CalendarWeek);
    QStringList receipts;
    // Stands in for the real receipt sender and notes the record's id; the callback it is handed
    // is not called.
    f.app.envoyerRecu = [&receipts](QWidget *, const CaseHoraire &record, std::function<void()>) {
        receipts << record.idCaseHoraire();
    };
    MainCalendar *main = f.open();
    CaseHoraire j2 = stored(f, u"J2"_s);
    j2.setAdresseDep(u"12 rue Principale"_s);
    j2.setCourriel(courriel);
    ToastView::dismiss();
    QVERIFY(choose(main, groupType.isEmpty() ? entryFor(j2) : groupOf({j2}, groupType), u"11"_s, item));
    // The encoded form is compared because toString() by default turns %20 back into a space,
    // which would hide a missing encoding.
    QCOMPARE(f.system.openedUrls.isEmpty() ? QString() : f.system.openedUrls.last().toString(QUrl::FullyEncoded), url);
    QCOMPARE(f.system.clipboardHistory.value(0), clipboard);
    QCOMPARE(f.toastText(), toast);
    QCOMPARE(receipts, receipt ? QStringList{u"J2"_s} : QStringList());
}

namespace
{

// Gives a marker text in place of an empty result, so a failed check that prints the content shows
// that the file couldn't be read.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The demo as the calendar loads it: a past appointment's receipt carries its
// receipt number, and the future list of a client whose animal's name needs
// escaping lists each appointment to come, escaped.
void TestEntryMenus::demoRecuAndFutureList()
{
    // Here the entries come from the calendar's own data source, not from entryFor alone, so the
    // path from load to menu is covered too.
    MainScreenFixture f(FixtureData::Demo);
    installEditorActions(f.app);
    // Puts a sender that works through the fixture's web part in place of the stub used above, as
    // this test reads the page it produces.
    f.app.envoyerRecu = mainScreenRecus(f.web.get());
    MainCalendar *main = f.open();
    // The press must name the groomer whose column the calendar is showing, so the id is taken
    // from its state.
    const QString toiletteur = main->calendar().state().toiletteurs.idToiletteur;
    ScheduleView *view = f.singleView();
    QVERIFY(view);
    const auto *source = qobject_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
    QVERIFY(source);
    std::optional<CalendarCaseHoraire> past;
    for (const CalendarCaseHoraire &e : source->entries()) {
        // Dates are in year-month-day form with leading zeros, so comparing them as text orders
        // them in time: "2024-05-14" is before "2024-05-15". Entries without a record are skipped
        // before they are dereferenced.
        if (e.caseHoraire && e.typeCase == u"1"_s && e.caseHoraire->dateJour() < u"2024-05-15"_s) {
            past = e;
            break;
        }
    }
    QVERIFY(past);
    const CaseHoraire kept = stored(f, past->idCaseHoraire);
    QVERIFY(!kept.idRecu().isEmpty());
    QVERIFY(choose(main, *past, toiletteur, u"Envoyer\n   reçu"_s));
    QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
    f.answer(u"Visualiser"_s);
    const QString recu = f.dataFile(u"recu.html"_s);
    // The page is written after the answer is handled, so its appearance is polled.
    QTRY_VERIFY(QFile::exists(recu));
    QVERIFY2(readAll(recu).contains((u"Reçu "_s + kept.idRecu() + u" du "_s + kept.dateJour()).toUtf8()),
             readAll(recu).constData());

    std::optional<CaseHoraire> escaped;
    QStringList coming;
    for (const CaseHoraire &c : std::as_const(f.service.store().cases)) {
        if (c.typeCase() != u"1"_s || c.nomAnimal() != u"Sel & Poivre"_s)
            continue;
        // Overwritten at each match, so it ends on the last one, past or future. That is enough,
        // as it only has to lead to the right client.
        escaped = c;
        // Strictly after 15 May and not cancelled (99). The ampersand is replaced in the whole
        // line, giving "Sel &amp; Poivre", as the page must contain it.
        if (c.dateJour() > u"2024-05-15"_s && c.idStatut() != u"99"_s)
            coming << futureCaseHoraireLine(c).replace(u"&"_s, u"&amp;"_s);
    }
    QVERIFY(escaped);
    // With an empty list the loop at the end would check nothing and still pass.
    QVERIFY(!coming.isEmpty());
    ToastView::dismiss();
    QVERIFY(choose(main, entryFor(*escaped), toiletteur, u"Action\n  RDV"_s));
    auto *menu = main->findChild<CaseHoraireActionMenu *>();
    QVERIFY(menu);
    // Calls the submenu's handler directly with the list item, rather than clicking through it.
    menu->onClickMenuActionRDV(CaseHoraireActionMenu::itemListe);
    QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
    f.answer(u"Visualiser"_s);
    const QString rdv = f.dataFile(u"rdv.html"_s);
    QTRY_VERIFY(QFile::exists(rdv));
    const QByteArray html = readAll(rdv);
    for (const QString &line : std::as_const(coming))
        QVERIFY2(html.contains(line.toUtf8()), html.constData());
    // The loop above proves that no line is missing; this count, one span for each line, proves
    // that no other appointment slipped in.
    QCOMPARE(html.count("<span"), coming.size());
}

// Supplies main() with an application object, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestEntryMenus)
#include "tst_entrymenus.moc"

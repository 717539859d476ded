// The entry menus as data: which menu a slot type opens, what a title runs
// and which status it sets, the ids of a group, the confirmed group runs, the
// clipboard bar's text of an appointment and the reminder's fields.

#include <QImage>
#include <QtTest>

#include "foundation/ui/theme.h"
#include "interactions/casehorairemenu.h"
#include "interactions/dayactions.h"
#include "interactions/groupmenus.h"
#include "support/pixels.h"

using namespace Qt::StringLiterals;

// Follows an entry from its slot type to what its menu does: the type gives a kind of menu, the
// kind its items, an item's title an action, and the action a status or a confirmed group run. The
// title is the only link between an item and its action, so its line breaks and leading blanks are
// part of the key. Most tests are tables of input and expected output; the icon tests render real
// pixmaps instead. The enums are declared as metatypes so that they can be columns.
Q_DECLARE_METATYPE(EntryMenuKind)
Q_DECLARE_METATYPE(EntryAction)
Q_DECLARE_METATYPE(GroupFollowUp)

class TestEntryMenuItems : public QObject
{
    Q_OBJECT

private slots:
    void menuOfASlotType_data();
    void menuOfASlotType();
    void titlesRunTheirAction_data();
    void titlesRunTheirAction();
    void everyItemOfEveryMenuRunsSomething();
    void everyMenuIconIsDrawn_data();
    void everyMenuIconIsDrawn();
    void copyCutAndPasteLookApart();
    void groupIdsOfAnEntry_data();
    void groupIdsOfAnEntry();
    void groupRuns_data();
    void groupRuns();
    void clipboardRowOfACaseHoraire_data();
    void clipboardRowOfACaseHoraire();
    void reminderFields_data();
    void reminderFields();
};

// Two types decide the menu: that of the slot and that of the record in it, which differ for
// groups. The item count is checked as well, so adding or removing a menu item means changing its
// number here.
void TestEntryMenuItems::menuOfASlotType_data()
{
    QTest::addColumn<QString>("entryType");
    QTest::addColumn<QString>("recordType");
    QTest::addColumn<EntryMenuKind>("kind");
    QTest::addColumn<int>("items");
    QTest::newRow("appointment") << u"1"_s << u"1"_s << EntryMenuKind::Appointment << 20;
    // The record's type is read with the blanks around it ignored, so " 7 " counts as 7, which is
    // positive.
    QTest::newRow("any positive type is an appointment") << u"3"_s << u" 7 "_s << EntryMenuKind::Appointment << 20;
    QTest::newRow("reminder") << u"-98"_s << u"-98"_s << EntryMenuKind::Reminder << 3;
    QTest::newRow("availability") << u"-100"_s << u"-100"_s << EntryMenuKind::Availability << 4;
    QTest::newRow("lunch") << u"-3"_s << u"-3"_s << EntryMenuKind::NonAvailability << 6;
    QTest::newRow("note of the day") << u"-99"_s << u"-99"_s << EntryMenuKind::NonAvailability << 6;
    QTest::newRow("amount entry: a menu without items") << u"0"_s << u"0"_s << EntryMenuKind::Empty << 0;
    QTest::newRow("no record: no menu") << u"1"_s << QString() << EntryMenuKind::None << 0;
    QTest::newRow("unreadable type: no menu") << u"x"_s << u"x"_s << EntryMenuKind::None << 0;
    // The record alone would be an appointment; the slot type -1000 overrules it.
    QTest::newRow("merged cancellations: no menu") << u"-1000"_s << u"1"_s << EntryMenuKind::None << 0;
    QTest::newRow("group of clients") << u"-2000"_s << u"1"_s << EntryMenuKind::Group << 8;
    QTest::newRow("group whose first is no appointment: no menu") << u"-2000"_s << u"-3"_s << EntryMenuKind::None << 0;
    QTest::newRow("group of one client") << u"-2001"_s << u"1"_s << EntryMenuKind::GroupClient << 20;
    // The two group types differ when the first record is no appointment: -2000 gives no menu at
    // all, -2001 a menu without items.
    QTest::newRow("client group whose first is no appointment: empty menu")
        << u"-2001"_s << u"0"_s << EntryMenuKind::Empty << 0;
}

void TestEntryMenuItems::menuOfASlotType()
{
    QFETCH(QString, entryType);
    QFETCH(QString, recordType);
    QFETCH(EntryMenuKind, kind);
    QFETCH(int, items);
    QCOMPARE(entryMenuKind(entryType, recordType), kind);
    QCOMPARE(entryMenuItems(kind).size(), items);
}

void TestEntryMenuItems::titlesRunTheirAction_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<EntryAction>("action");
    QTest::addColumn<QString>("status");
    QTest::newRow("cancel") << u"Annuler"_s << EntryAction::Cancel << u"99"_s;
    // Two titles share one action and so one status, 99.
    QTest::newRow("delete cancels too") << u"SUPPRIMER"_s << EntryAction::Cancel << u"99"_s;
    QTest::newRow("confirm") << u"Confirmer"_s << EntryAction::Confirm << u"3"_s;
    QTest::newRow("sms confirmation") << u"Sms conf."_s << EntryAction::SmsConfirmation << u"2"_s;
    QTest::newRow("client arrived") << u"Client\narrivé"_s << EntryAction::ClientArrived << u"7"_s;
    QTest::newRow("message left") << u"Msg laissé"_s << EntryAction::MessageLeft << u"5"_s;
    QTest::newRow("no show") << u"No show"_s << EntryAction::NoShow << u"4"_s;
    QTest::newRow("registered") << u"Inscrit"_s << EntryAction::Registered << u"1"_s;
    QTest::newRow("care finished") << u"  Soins\nterminés"_s << EntryAction::CareFinished << u"8"_s;
    // An action that changes no status gives an empty string, and so does no action at all in the
    // rows below.
    QTest::newRow("modify opens") << u"Modifier"_s << EntryAction::Open << QString();
    // The menu's own title starts with two blanks. Without them the text is a different key and
    // finds no action, so titles must not be trimmed or simplified before the lookup.
    QTest::newRow("leading blanks count") << u"Soins\nterminés"_s << EntryAction::None << QString();
    QTest::newRow("line break counts") << u"Client arrivé"_s << EntryAction::None << QString();
    QTest::newRow("empty item") << QString() << EntryAction::None << QString();
}

void TestEntryMenuItems::titlesRunTheirAction()
{
    QFETCH(QString, title);
    QFETCH(EntryAction, action);
    QFETCH(QString, status);
    QCOMPARE(entryAction(title), action);
    QCOMPARE(entryActionStatus(action), status);
}

// A title mistyped in a menu would run nothing.
void TestEntryMenuItems::everyItemOfEveryMenuRunsSomething()
{
    // None and Empty are left out because they have no items to check.
    for (const EntryMenuKind kind :
         {EntryMenuKind::Appointment, EntryMenuKind::Reminder, EntryMenuKind::Availability,
          EntryMenuKind::NonAvailability, EntryMenuKind::Group, EntryMenuKind::GroupClient}) {
        for (const EntryMenuItem &item : entryMenuItems(kind)) {
            // Items without a title run nothing on purpose, as the empty row of the title table
            // shows, so they would fail the check below.
            if (item.title.isEmpty())
                continue;
            QVERIFY2(entryAction(item.title) != EntryAction::None, qPrintable(item.title));
        }
    }
}

namespace
{

// Same colour and size for each icon, so two images differ only by the shape drawn.
QImage rendered(Theme::Icon icon)
{
    return Theme::icon(icon, Qt::white).pixmap(24, 24).toImage();
}

} // namespace

void TestEntryMenuItems::everyMenuIconIsDrawn_data()
{
    // The icon travels as an int and is cast back in the test, since Theme::Icon is not among the
    // metatypes declared above.
    QTest::addColumn<int>("icon");
    const QList<QPair<const char *, EntryMenuKind>> menus = {{"appointment", EntryMenuKind::Appointment},
                                                             {"reminder", EntryMenuKind::Reminder},
                                                             {"availability", EntryMenuKind::Availability},
                                                             {"non-availability", EntryMenuKind::NonAvailability},
                                                             {"group", EntryMenuKind::Group},
                                                             {"client group", EntryMenuKind::GroupClient}};
    for (const auto &[menu, kind] : menus) {
        for (const EntryMenuItem &item : entryMenuItems(kind)) {
            // An item of an entry menu may have no icon and then gets no row; the items of the
            // cell menu below all carry one.
            if (item.icon)
                QTest::addRow("%s %s", menu, qPrintable(QString(item.title).simplified())) << int(*item.icon);
        }
    }
    for (const CellMenuItem &item : cellMenuItems())
        QTest::addRow("cell %s", qPrintable(QString(item.title).simplified())) << int(item.icon);
}

// Each item's icon shows something: a glyph the font lacks would leave the
// item bare.
void TestEntryMenuItems::everyMenuIconIsDrawn()
{
    QFETCH(int, icon);
    QVERIFY(!Theme::icon(Theme::Icon(icon), Qt::white).isNull());
    // A pixmap can exist and still be blank, so the drawn pixels are counted. More than ten are
    // required, so a stray dot does not pass for an icon.
    QVERIFY(opaquePixels(rendered(Theme::Icon(icon))) > 10);
}

void TestEntryMenuItems::copyCutAndPasteLookApart()
{
    const QImage copy = rendered(Theme::Icon::ContentCopy);
    const QImage cut = rendered(Theme::Icon::ContentCut);
    const QImage paste = rendered(Theme::Icon::ContentPaste);
    QVERIFY(copy != cut);
    QVERIFY(copy != paste);
    QVERIFY(cut != paste);
}

void TestEntryMenuItems::groupIdsOfAnEntry_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QStringList>("split");
    // The closing ; ends the last id and does not start another: "J1;J2;" gives two ids, without
    // an empty third.
    QTest::newRow("each followed by ;") << u"J1;J2;"_s << QStringList{u"J1"_s, u"J2"_s};
    QTest::newRow("one without ;") << u"J1"_s << QStringList{u"J1"_s};
    // No text gives an empty list, not a list with one empty id that a group run would then take
    // for an entry.
    QTest::newRow("none") << QString() << QStringList();
    QTest::newRow("order kept") << u"9;3;5;"_s << QStringList{u"9"_s, u"3"_s, u"5"_s};
}

void TestEntryMenuItems::groupIdsOfAnEntry()
{
    QFETCH(QString, ids);
    QFETCH(QStringList, split);
    QCOMPARE(groupIds(ids), split);
}

void TestEntryMenuItems::groupRuns_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("toasts");
    QTest::addColumn<bool>("needsCell");
    QTest::addColumn<GroupFollowUp>("followUp");
    // The text that confirms differs here: "SUPPRIMER" for the deletion, "oui" in the other runs.
    QTest::newRow("cancel") << u"Annuler"_s << true << u"Suppression du RDV"_s << u"SUPPRIMER"_s << u"99"_s << true
                            << false << GroupFollowUp::None;
    QTest::newRow("confirm: replies not toasted") << u"Confirmer"_s << true << u"Confirmer les RDV"_s << u"oui"_s
                                                  << u"3"_s << false << false << GroupFollowUp::None;
    // Of the runs listed, this one and the finished care need a cell phone number and have a
    // follow-up of their own; the others have neither.
    QTest::newRow("sms confirmation") << u"Sms conf."_s << true << u"Envoi SMS confirmation"_s << u"oui"_s << u"2"_s
                                      << true << true << GroupFollowUp::Confirmation;
    QTest::newRow("care finished") << u"  Soins\nterminés"_s << true << u"Envoi Soins terminés"_s << u"oui"_s << u"8"_s
                                   << true << true << GroupFollowUp::CareFinished;
    QTest::newRow("no show") << u"No show"_s << true << u"Modifier les statuts"_s << u"oui"_s << u"4"_s << true << false
                             << GroupFollowUp::None;
    // The columns after the second are only fillers in this row, as the test returns before
    // reading them.
    QTest::newRow("copy runs without the dialog") << u"  Copier\nDupliquer"_s << false << QString() << QString()
                                                  << QString() << true << false << GroupFollowUp::None;
}

void TestEntryMenuItems::groupRuns()
{
    QFETCH(QString, title);
    QFETCH(bool, runs);
    const std::optional<GroupRun> run = groupRun(entryAction(title));
    // Checked before the run is used, so a run that is missing where one is expected fails here
    // and the empty optional is never read.
    QCOMPARE(run.has_value(), runs);
    if (!run)
        return;
    QFETCH(QString, dialogTitle);
    QFETCH(QString, confirm);
    QFETCH(QString, status);
    QFETCH(bool, toasts);
    QFETCH(bool, needsCell);
    QFETCH(GroupFollowUp, followUp);
    QCOMPARE(run->dialogTitle, dialogTitle);
    QCOMPARE(run->confirmText, confirm);
    QCOMPARE(run->idStatut, status);
    QCOMPARE(run->toastReplies, toasts);
    QCOMPARE(run->needsCell, needsCell);
    QCOMPARE(run->followUp, followUp);
}

void TestEntryMenuItems::clipboardRowOfACaseHoraire_data()
{
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("telCell");
    QTest::addColumn<QString>("hreFin");
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("row");
    // Hours are decimal: 9.5 shows as 09:30 and 10.75 as 10:45. The number that differs from the
    // cell phone gets an M and is grouped 3-3-4; the price gets two decimals.
    QTest::newRow("home phone")
        << u"4505551000"_s << u"5145552000"_s << u"10.75"_s << u"45"_s
        << u"09:30 - 10:45\nM450-555-1000\nMarie Bouchard\nFilou  Caniche\n[BAIN]+GRIF 45.00$"_s;
    // When both numbers are equal the prefix is C instead of M.
    QTest::newRow("the cell phone is the phone") << u"5145552000"_s << u"5145552000"_s << u"10.75"_s << u"45.5"_s
                                                 << u"09:30 - 10:45\nC514-555-2000\nMarie Bouchard\nFilou  Caniche\n"
                                                    u"[BAIN]+GRIF 45.50$"_s;
    // 24.5 wraps to 00:30. Two empty numbers are equal too, so the line is a bare C, and a price
    // that is no number shows as 0.00.
    QTest::newRow("an end past midnight shows its hour") << QString() << QString() << u"24.5"_s << u"x"_s
                                                         << u"09:30 - 00:30\nC\nMarie Bouchard\nFilou  Caniche\n"
                                                            u"[BAIN]+GRIF 0.00$"_s;
}

void TestEntryMenuItems::clipboardRowOfACaseHoraire()
{
    QFETCH(QString, tel);
    QFETCH(QString, telCell);
    QFETCH(QString, hreFin);
    QFETCH(QString, prix);
    QFETCH(QString, row);
    CaseHoraire r;
    // Where the clocks change that day, counting 9.5 elapsed hours from midnight would show 10:30.
    // The expected 09:30 holds only if the hour is taken as clock time.
    r.setDateJour(u"2024-03-10"_s); // the day the clocks go forward
    r.setHreDebut(u"9.5"_s);
    r.setHreFin(hreFin);
    r.setTel(tel);
    r.setTelCell(telCell);
    r.setPrenomClient(u"Marie"_s);
    r.setNomClient(u"Bouchard"_s);
    r.setNomAnimal(u"Filou"_s);
    r.setNomFr(u"Caniche"_s);
    r.setCodeSoins(u"BAIN"_s);
    // The extras carry their own plus sign and are appended as they are after the bracketed code,
    // which gives "[BAIN]+GRIF".
    r.setCodeSoinsExtras(u"+GRIF"_s);
    r.setPrixFinal(prix);
    QCOMPARE(caseHoraireClipboardRow(r), row);
}

void TestEntryMenuItems::reminderFields_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("deltaDate");
    // Only deltaDate depends on the code: 777 gives -365 and 888 gives 0, while rappelAEnvoyer is
    // 0 for both.
    QTest::newRow("cancel") << 777 << u"-365"_s;
    QTest::newRow("send") << 888 << u"0"_s;
}

void TestEntryMenuItems::reminderFields()
{
    QFETCH(int, code);
    QFETCH(QString, deltaDate);
    // A list of pairs and not a map, so the order of the fields is compared along with their
    // values.
    const QList<QPair<QString, QString>> expected = {
        {u"idAnimal"_s, u"501"_s}, {u"rappelAEnvoyer"_s, u"0"_s}, {u"deltaDate"_s, deltaDate}};
    QCOMPARE(animalRappelFields(u"501"_s, code), expected);
}

// The icon tests create pixmaps, which need a GUI application, so the variant without one would
// not do here.
QTEST_MAIN(TestEntryMenuItems)
#include "tst_entrymenuitems.moc"

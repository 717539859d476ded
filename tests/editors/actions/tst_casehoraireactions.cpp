// The appointment actions against the stand-in web service: what each menu
// choice posts or copies by account type, the status and border refreshes,
// the failures, the receipt and appointment dialogs and their files (golden
// files, read back by an HTML5 parser), and the mails through a real SMTP
// server with the invitation checked by libical.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <libical/ical.h>

#include "editors/actions/casehoraireactions.h"
#include "foundation/io/mailsenders.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/popupmenu.h"
#include "foundation/ui/toast.h"
#include "platform/mail/smtpsender.h"
#include "platform/system/systemservices.h"
#include "support/golden.h"
#include "support/servicefixture.h"
#include "support/smtptestserver.h"
#include "support/uihelpers.h"

using namespace Qt::StringLiterals;

namespace
{

// The same values are used on both sides of a check: the fixture case is addressed to client, the
// SMTP test server accepts info and receipts with this password, and the mail tests expect
// receipts as sender of a receipt and info as sender of an appointment mail.
const QString client = u"client@exemple.test"_s;
const QString info = u"info@salon.test"_s;
const QString receipts = u"recus@salon.test"_s;
const QString password = u"s3cret-pw"_s;

// The fixture's templates: every placeholder of the receipt and of the
// appointment mail, in markup an HTML5 parser can check.
ParamAppInfo fixtureSettings()
{
    ParamAppInfo p;
    p.setNomSalon(u"Salon Poil"_s);
    p.setTelSalon(u"4505551234"_s);
    p.setIdSalon(u"42"_s);
    // The query holds an ampersand, a character with a meaning in HTML, and both templates place
    // this address inside a single-quoted src attribute.
    p.setUrlLogo(u"https://poil.test/logo.png?a=1&b=2"_s);
    p.setNoTPS(u"111 RT"_s);
    p.setNoTVQ(u"222 TQ"_s);
    p.setRdvCondition(u"<em>Annulez 24 h avant.</em>"_s);
    p.setNoteRedir(u"Stationnement à l'arrière."_s);
    // The salon placeholder and the semicolon tell the expected texts apart. The cell text fills
    // in the salon and turns the semicolon into a line break, while the text copied from the
    // calendar menu keeps both as written here.
    p.setMsgConfirmation(u"vNomSalon: vNomAnimal vRDV;OUI?"_s);
    p.setMsgTermine(u"vNomAnimal est prêt vNomSalon"_s);
    p.setMsgRappel(u"Rappel vNomAnimal vNomSalon"_s);
    p.setMsg1(u"M1 vNomAnimal vRDV"_s);
    p.setMsg2(u"M2 vNomAnimal"_s);
    p.setHtmlRecu(u"<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>Reçu vNoFacture</title></head>\n"
                  "<body><img src='vUrlLogo' alt='vNomSalon'>\n<p id='client'>vPrenomClient vNomClient</p>\n"
                  "<p id='animal'>vNomAnimal, vDateJour, vSoins</p>\n<p id='note'>vNoteRdv</p>\n"
                  "<table>vExtra\n</table>\n<p>vMontantTotal vSousTotal vGrandTotal</p>\n"
                  "<p>vNoTps vMontantTps</p>\n<p>vNoTvq vMontantTvq</p>\n</body></html>\n"_s);
    p.setHtmlRDV(u"<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>RDV vNomSalon</title></head>\n"
                 "<body><img src='vUrlLogo' alt='logo'>\n<p id='client'>vPrenomClient vNomClient</p>\n"
                 "<p id='rdv'>vRDV</p>\n<p>vNomAnimal: vSoins avec vToiletteur [vLieu]</p>\n"
                 "<table>vExtra\n</table>\n<p id='note'>vNoteRdv</p>\n<p>vCondition vTelSalon vNoteRedir</p>\n"
                 "</body></html>\n"_s);
    return p;
}

// A client whose name needs escaping, on a day the clocks change in Toronto.
CaseHoraire fixtureCase(const QString &id = u"9001"_s)
{
    CaseHoraire c;
    c.setTypeCase(u"1"_s);
    c.setIdCaseHoraire(id);
    c.setIdRecu(u"3456"_s);
    c.setIdStatut(u"1"_s);
    c.setIdClient(u"100"_s);
    // The angle brackets here and the ampersand and apostrophe in the last name would be read as
    // markup if they reached the HTML unescaped. viewFiles expects them back as plain text.
    c.setPrenomClient(u"Zoé <Léa>"_s);
    c.setNomClient(u"& O'Brien"_s);
    c.setCourriel(client);
    c.setTelCell(u"4505550000"_s);
    c.setNomAnimal(u"Filou"_s);
    c.setDescSoins(u"Toilettage complet"_s);
    // The line break must become markup in the HTML and the bracketed words must stay text, so one
    // value covers both conversions.
    c.setNoteRDV(u"Nerveux\nMuselière <si besoin>"_s);
    c.setDateJour(u"2024-03-10"_s);
    // Hours are decimal strings counted from midnight of the appointment's day and may pass 24:
    // 22.5 is 22:30, and 24.75 is 00:45 on the next day, 11 March.
    c.setHreDebut(u"22.5"_s);
    c.setHreFin(u"24.75"_s);
    c.setIdToiletteur(u"11"_s);
    c.setPrenomToiletteur(u"Julie"_s);
    c.setNomToiletteur(u"Tremblay"_s);
    // The amounts agree with the rates below: 60 × 0.05 = 3.00 and 60 × 0.09975 = 5.985, so 60 +
    // 8.985 = 68.985, which rounds to 68.99. Change one of the four and the others have to follow,
    // as do the golden files.
    c.setPrixFinal(u"60"_s);
    c.setPrixAvTx(u"68.99"_s);
    c.setTauxTPS(u"0.05"_s);
    c.setTauxTVQ(u"0.09975"_s);
    return c;
}

SoinsExtraInfo fixtureExtra(const QString &id, const QString &desc, const QString &amount)
{
    SoinsExtraInfo e;
    e.setIdSoinsExtra(id);
    // Both extras belong to appointment 9001, whichever case a test works on.
    e.setIdCaseHoraire(u"9001"_s);
    e.setDescSoinsExtra(desc);
    e.setCodeSoinsExtra(u"X"_s);
    e.setMontantSoinsExtra(amount);
    e.setDureeSoinsExtra(u"10"_s);
    return e;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A failed open gives a visible marker instead of an empty array, so a failed comparison shows
    // that the file could not be read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// libical is a C library whose components are released with icalcomponent_free, hence this
// deleter. It is meant for the root of a parsed calendar: an event found inside belongs to that
// root and must not be freed separately.
struct IcalFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Ical = std::unique_ptr<icalcomponent, IcalFree>;

// The text of the element with that id, as an HTML5 parser reads the file.
QString html5Text(const QString &path, const QString &id)
{
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import sys, html5lib\n"
                  "doc = html5lib.parse(open(sys.argv[1], 'rb'), namespaceHTMLElements=False)\n"
                  "el = [e for e in doc.iter() if e.get('id') == sys.argv[2]]\n"
                  "sys.stdout.buffer.write(''.join(el[0].itertext()).encode('utf-8') if el else b'<none>')\n"_s,
                  path, id});
    // A Python that is missing, too slow or without html5lib yields a text starting with "<python:
    // " and its error output, so the caller's comparison fails and shows the reason.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return u"<python: "_s + QString::fromUtf8(python.readAllStandardError()) + u">"_s;
    return QString::fromUtf8(python.readAllStandardOutput());
}

// The question an action asks, while it is up.
QDialog *shownDialog()
{
    // The result is null while no such dialog is up, which lets tests wait on it with QTRY_VERIFY.
    return UiHelpers::shownDialog(u"doubleActionDialog"_s);
}

bool alertShown()
{
    // The alert is recognised by its object name among all the application's widgets, and a hidden
    // one does not count.
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->isVisible() && w->objectName() == u"simpleAlert"_s)
            return true;
    }
    return false;
}

QStringList buttonTexts(QDialog *dialog)
{
    QStringList out;
    // The order is that of findChildren. The tests rely on it: the send button is expected third,
    // at index 2.
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        out.append(b->text());
    return out;
}

bool toastIsFailure()
{
    ToastWidget *t = ToastView::current();
    QLabel *box = t ? t->findChild<QLabel *>(u"toastBox"_s) : nullptr;
    // No toast, no box or an unset property all read as false, so a false result alone does not
    // prove that a toast was shown. Tests check the toast's text or wait for it as well.
    return box && box->property("failure").toBool();
}

} // namespace

// The test tables carry ActionScreen values through QVariant, which needs the type declared to the
// meta-type system. The macro specialises a Qt template and so must stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(ActionScreen)

// A screen with its actions, on the stand-in, with a Documents folder of its own.
struct ActionsFixture : ServiceFixture {
    // Stands in for the desktop: clipboardHistory and openedFiles keep what the actions copied or
    // tried to open, and canOpen decides whether opening a file succeeds.
    RecordingSystemServices system;
    QWidget screen;
    CaseHoraireActions *actions = nullptr;
    // The three counters are raised by the callbacks set in the constructor, so a test can check
    // that a refresh happened and also how many times.
    int statusRefreshes = 0;
    int borderRefreshes = 0;
    int busyEnds = 0;

    explicit ActionsFixture(ActionScreen variant = ActionScreen::Editor, const QString &typeCompte = u"admin"_s)
    {
        // The session gets its templates and account type before the actions object is created on
        // it.
        session.setParams(fixtureSettings());
        session.setTypeCompte(typeCompte);
        service.store().cases.append(fixtureCase());
        // A stay rather than a single visit, marked by the groomer's last name "pension". Its end
        // of 57 is 48 + 9 hours, so 09:00 two days after 10 March, on the 12th.
        CaseHoraire stay = fixtureCase(u"9002"_s);
        stay.setNomToiletteur(u"pension"_s);
        stay.setHreFin(u"57"_s);
        service.store().cases.append(stay);
        // One extra has an ampersand in its description and a price, the other costs nothing, so
        // both ways of printing an amount appear in the files.
        service.store().soinsExtras = {fixtureExtra(u"1"_s, u"Griffes & coussinets"_s, u"12.5"_s),
                                       fixtureExtra(u"2"_s, u"Boucle"_s, u"0"_s)};
        screen.resize(800, 600);
        screen.show();
        actions = new CaseHoraireActions(variant, web.get(), &session, &screen);
        actions->setStatusRefresh([this] { ++statusRefreshes; });
        actions->setBorderRefresh([this] { ++borderRefreshes; });
        actions->setBusyEnded([this] { ++busyEnds; });
    }
    // A destructor's body runs before the members are destroyed, so the dialogs are closed while
    // the screen and the session still exist. A dialog left open would also be found by the next
    // test's shownDialog().
    ~ActionsFixture() { UiHelpers::closeDialogs(); }

    CaseHoraire record(const QString &id = u"9001"_s)
    {
        // Returns a copy of the record as the service has it now. Call it again after an action to
        // see a changed status or border. An unknown id gives an empty CaseHoraire.
        for (const CaseHoraire &c : service.store().cases) {
            if (c.idCaseHoraire() == id)
                return c;
        }
        return CaseHoraire();
    }
    const LoggedRequest *logged(const QString &script)
    {
        // Finds the first request made to that script, or null if there was none. Callers that
        // dereference the result first wait for something that can only follow the request.
        for (const LoggedRequest &r : service.requestLog()) {
            if (r.script == script)
                return &r;
        }
        return nullptr;
    }
};

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, one call per row. A slot without such a table runs once.
class TestCaseHoraireActions : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void menuChoices_data();
    void menuChoices();
    void statusChange_data();
    void statusChange();
    void stayTextFailures_data();
    void stayTextFailures();
    void phoneSmsMenu();

    void viewFiles_data();
    void viewFiles();
    void extrasFailures_data();
    void extrasFailures();
    void stayMailUsesTheServiceText();
    void noAddressSendsNothing();
    void mainScreenHook();

    void mails();
    void refusedMailKeepsTheBorder();
};

void TestCaseHoraireActions::cleanup()
{
    // Runs after every test and every data row, also when a failed check has left the test early.
    // The mail tests install a local MailSenders object, so the global pointer must not stay set
    // for the next test.
    MailSenders::install(nullptr);
}

void TestCaseHoraireActions::menuChoices_data()
{
    // The choice names the action and, after the slash, the menu it came from. menuChoices()
    // translates it into a call.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<ActionScreen>("screen");
    QTest::addColumn<QString>("typeCompte");
    QTest::addColumn<QStringList>("scripts"); // sorted
    QTest::addColumn<QString>("clipboard");   // "" nothing copied

    const QString status = u"updateCaseStatut.php"_s;
    const QString sms = u"insertSendSms.php"_s;
    const QString smsV1 = u"insertSendSms_v1.php"_s;
    // The date and the time stand on separate lines and this date text ends with a line break of
    // its own. The template's semicolon adds another, which gives the empty line before OUI?.
    const QString cell = u"Salon Poil: Filou dimanche 10 mars\n22:30\n\nOUI?"_s;
    QTest::newRow("calendar conf, admin: requested")
        << "conf/calendar" << ActionScreen::MainScreen << "admin" << QStringList{status, smsV1} << "";
    // Same template as the cell text, other result: the date stays on one line with a comma, and
    // the salon placeholder and the semicolon are left untouched.
    QTest::newRow("calendar conf, autonome: copied")
        << "conf/calendar" << ActionScreen::MainScreen << "autonome" << QStringList{status}
        << "vNomSalon: Filou dimanche, 10 mars 22:30;OUI?";
    QTest::newRow("tile conf, autonome: the cell text")
        << "conf/tile" << ActionScreen::ClientScreen << "autonome" << QStringList{status} << cell;
    QTest::newRow("editor conf, autonome: always requested")
        << "conf/always" << ActionScreen::Editor << "autonome" << QStringList{status, sms} << "";
    // For this account the message is copied, not posted, so the status update is the only
    // request.
    QTest::newRow("tile care finished, autonome")
        << "soins/tile" << ActionScreen::MainScreen << "autonome" << QStringList{status} << "Filou est prêt vNomSalon";
    QTest::newRow("client status conf, autonome: the cell text")
        << "conf/client" << ActionScreen::ClientScreen << "autonome" << QStringList{status} << cell;
    QTest::newRow("client status care finished, autonome: the status only")
        << "soins/client" << ActionScreen::ClientScreen << "autonome" << QStringList{status} << "";
    QTest::newRow("client status care finished, admin: requested")
        << "soins/client" << ActionScreen::ClientScreen << "admin" << QStringList{status, sms} << "";
    QTest::newRow("tile care finished, public")
        << "soins/tile" << ActionScreen::MainScreen << "public" << QStringList{status, sms} << "";
    // The group choice puts "vos animaux" in place of the animal's name and posts no status
    // change.
    QTest::newRow("group care finished, autonome")
        << "groupSoins" << ActionScreen::MainScreen << "autonome" << QStringList() << "vos animaux est prêt vNomSalon";
    QTest::newRow("group conf, user") << "groupConf" << ActionScreen::MainScreen << "user" << QStringList{sms} << "";
    QTest::newRow("reminder, admin") << "rappel" << ActionScreen::MainScreen << "admin" << QStringList{sms} << "";
    QTest::newRow("reminder, single: copied")
        << "rappel" << ActionScreen::MainScreen << "single" << QStringList() << "Rappel Filou Salon Poil";
}

void TestCaseHoraireActions::menuChoices()
{
    QFETCH(QString, choice);
    QFETCH(ActionScreen, screen);
    QFETCH(QString, typeCompte);
    ActionsFixture f(screen, typeCompte);
    // The action receives a copy, so the status it posts shows up in the service's store and not
    // in r.
    const CaseHoraire r = f.record();
    using Source = CaseHoraireActions::MenuSource;
    if (choice == u"conf/calendar"_s)
        f.actions->choisirSmsConfirmation(r, Source::CalendarMenu);
    else if (choice == u"conf/tile"_s)
        f.actions->choisirSmsConfirmation(r, Source::TileMenu);
    else if (choice == u"conf/always"_s)
        f.actions->choisirSmsConfirmation(r, Source::AlwaysRequest);
    else if (choice == u"conf/client"_s)
        f.actions->choisirSmsConfirmation(r, Source::ClientStatusMenu);
    else if (choice == u"soins/tile"_s)
        f.actions->choisirSoinsTermines(r, Source::TileMenu);
    else if (choice == u"soins/client"_s)
        f.actions->choisirSoinsTermines(r, Source::ClientStatusMenu);
    else if (choice == u"groupSoins"_s)
        f.actions->choisirSoinsTerminesGroupe(u"9001"_s, u"4505557777"_s);
    else if (choice == u"groupConf"_s)
        f.actions->choisirSmsConfirmationGroupe(r, u"9001"_s, u"4505557777"_s);
    else
        f.actions->choisirRappel(r);

    QFETCH(QStringList, scripts);
    QFETCH(QString, clipboard);
    scripts.sort();
    // The status change and the message are separate requests that may arrive in either order, so
    // both lists are sorted. The lambda is evaluated again on each retry, which lets the log fill
    // up while the test waits.
    QTRY_COMPARE(
        [&] {
            QStringList s = f.scripts();
            s.sort();
            return s;
        }(),
        scripts);
    // The whole history is compared, so a second copy fails the test just as a missing one does.
    QCOMPARE(f.system.clipboardHistory, clipboard.isEmpty() ? QStringList() : QStringList{clipboard});
    for (const LoggedRequest &req : f.service.requestLog()) {
        QCOMPARE(req.names().value(0), u"license"_s);
        // The prefix covers both message scripts, insertSendSms.php and insertSendSms_v1.php,
        // which must send the same fields in the same order.
        if (req.script.startsWith(u"insertSendSms"_s)) {
            QCOMPARE(req.names(), (QStringList{u"license"_s, u"idCaseHoraire"_s, u"telCell"_s, u"message"_s,
                                               u"messageId"_s, u"type"_s, u"sentStatus"_s}));
            QTRY_COMPARE(UiHelpers::toastText(), u"Message envoyé"_s);
        }
    }
    // The status change and the message go out together; the refresh follows the status.
    if (scripts.contains(u"updateCaseStatut.php"_s))
        QTRY_COMPARE(f.statusRefreshes, 1);
    // A request in the log only shows that it arrived. This checks that the service stored one
    // message for each expected post, and none for the rows that only copy.
    QCOMPARE(f.service.store().smsRecords.size(),
             qsizetype(scripts.count(u"insertSendSms.php"_s) + scripts.count(u"insertSendSms_v1.php"_s)));
}

void TestCaseHoraireActions::statusChange_data()
{
    QTest::addColumn<ActionScreen>("screen");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("showToast");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<QString>("toast");

    QTest::newRow("changed: refreshed") << ActionScreen::Editor << "9001" << true << 1 << "";
    // The store has no appointment 404, so the service answers with its error text and there is
    // nothing to refresh.
    QTest::newRow("error: told, not refreshed")
        << ActionScreen::ClientScreen << "404" << true << 0 << "error: RDV introuvable";
    QTest::newRow("main screen without toast") << ActionScreen::MainScreen << "404" << false << 0 << "";
    QTest::newRow("the flag is the main screen's only")
        << ActionScreen::Editor << "404" << false << 0 << "error: RDV introuvable";
}

void TestCaseHoraireActions::statusChange()
{
    QFETCH(ActionScreen, screen);
    QFETCH(QString, id);
    QFETCH(bool, showToast);
    ActionsFixture f(screen);
    // The new status 3 differs from the fixture's 1, so the last check can tell a stored change
    // from an untouched record.
    f.actions->updateStatutCaseHoraire(id, u"3"_s, showToast);
    QTRY_COMPARE(f.scripts(), QStringList{u"updateCaseStatut.php"_s});
    const LoggedRequest *req = f.logged(u"updateCaseStatut.php"_s);
    // The complete field list is compared, so an added, missing or reordered field fails.
    QCOMPARE(
        req->fields,
        (Fields{{u"license"_s, f.service.store().accountKey()}, {u"idCaseHoraire"_s, id}, {u"idStatut"_s, u"3"_s}}));
    QFETCH(int, refreshes);
    QFETCH(QString, toast);
    if (refreshes)
        QTRY_COMPARE(f.statusRefreshes, refreshes);
    if (!toast.isEmpty())
        QTRY_COMPARE(UiHelpers::toastText(), toast);
    // Lets the events already pending run once before checking that something did not happen.
    // Without it, a second refresh or an unwanted toast still in the queue would go unnoticed.
    QTest::qWait(0);
    QCOMPARE(f.statusRefreshes, refreshes);
    if (toast.isEmpty())
        QCOMPARE(UiHelpers::toastText(), QString());
    // record() reads appointment 9001 here. In the rows that post 404 it must keep its status 1.
    QCOMPARE(f.record().idStatut(), refreshes ? u"3"_s : u"1"_s);
}

void TestCaseHoraireActions::stayTextFailures_data()
{
    QTest::addColumn<QByteArray>("body"); // the reply of the stay text
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("copied"); // "" nothing copied
    QTest::addColumn<QString>("toast");

    // The blanks and the line break around the reply are trimmed before it replaces vRDV. The
    // single line break before OUI? then comes from the template's semicolon.
    QTest::newRow("stay text used") << QByteArray("  du 10 au 12 mars \n") << false
                                    << "Salon Poil: Filou du 10 au 12 mars\nOUI?"
                                    << "Message copié dans presse-papier";
    // A reply of nothing but white space counts as empty once trimmed, so no message with a
    // missing date is copied.
    QTest::newRow("empty reply") << QByteArray(" \n") << false << ""
                                 << "Dates du séjour introuvables";
    QTest::newRow("error reply") << QByteArray("error: base indisponible") << false << ""
                                 << "error: base indisponible";
    // The star stands for a text the test does not fix: some toast must appear, and it must be a
    // failure.
    QTest::newRow("dropped connection") << QByteArray() << true << ""
                                        << "*";
}

void TestCaseHoraireActions::stayTextFailures()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, drop);
    ActionsFixture f(ActionScreen::ClientScreen);
    Fault fault;
    fault.body = body;
    fault.drop = drop;
    f.service.setFault(u"GetPension_vRDV.php"_s, fault);
    // Appointment 9002 is the stay, so its dates are asked from the service before the message can
    // be built.
    f.actions->sendSmsConfirmationCell(f.record(u"9002"_s));
    QTRY_VERIFY(!f.scripts().isEmpty());
    QCOMPARE(f.scripts().first(), u"GetPension_vRDV.php"_s);
    // 0 asks for plain text for the message. The appointment mail sends 1 to the same script, see
    // stayMailUsesTheServiceText().
    QCOMPARE(f.logged(u"GetPension_vRDV.php"_s)->value(u"isHtml"_s), u"0"_s);
    QFETCH(QString, copied);
    QFETCH(QString, toast);
    // The toast marks the end of the action. Waiting for it comes first because the clipboard
    // check below does not wait.
    QTRY_VERIFY(!UiHelpers::toastText().isEmpty());
    if (toast != u"*"_s)
        QCOMPARE(UiHelpers::toastText(), toast);
    // The two go together in every row: either a text was copied and the toast is an ordinary one,
    // or nothing was copied and it is a failure.
    QCOMPARE(toastIsFailure(), copied.isEmpty());
    QCOMPARE(f.system.clipboardHistory, copied.isEmpty() ? QStringList() : QStringList{copied});
}

void TestCaseHoraireActions::phoneSmsMenu()
{
    ActionsFixture f(ActionScreen::MainScreen);
    const CaseHoraire r = f.record();
    PopupMenu *menu = f.actions->showMenuSmsPhone(r, f.screen.mapToGlobal(QPoint(200, 300)));
    QVERIFY(menu->isShown());
    QCOMPARE(menu->columnCount(), 2);
    // QColor built from a QRgb number ignores the top byte, so this compares the opaque colour
    // 94004A.
    QCOMPARE(menu->backgroundColor, QColor(0xFF94004A));
    QStringList titles;
    for (const MenuItem &item : menu->items)
        titles.append(item.title);
    // The line breaks and padding belong to the titles. onClickMenuSmsPhone() is given such a
    // title to pick the action, so the exact spelling matters beyond the looks.
    QCOMPARE(titles,
             (QStringList{u"Sms conf."_s, u"  Soins\nterminés"_s, u"Message\n       1"_s, u"Message\n       2"_s}));
    // The menu's record is remembered when the menu is shown. The later onClickMenuSmsPhone()
    // calls pass only a title and rely on it.
    QCOMPARE(f.actions->selectedCaseHoraire().idCaseHoraire(), u"9001"_s);

    // "Soins terminés" sets the status and copies the main screen's text.
    menu->itemClicked(menu->items.at(1));
    QTRY_COMPARE(f.scripts(), QStringList{u"updateCaseStatut.php"_s});
    QCOMPARE(f.logged(u"updateCaseStatut.php"_s)->value(u"idStatut"_s), u"8"_s);
    QCOMPARE(f.system.clipboardHistory, QStringList{u"Filou est prêt Salon Poil"_s});

    f.actions->onClickMenuSmsPhone(u"Message\n       1"_s);
    // value(1) gives an empty string if nothing was added, so a missing copy fails the comparison
    // instead of stopping at an invalid index.
    QCOMPARE(f.system.clipboardHistory.value(1), u"M1 Filou dimanche, 10 mars 22:30"_s);
    f.actions->onClickMenuSmsPhone(u"Message 1"_s); // not an item: nothing
    QCOMPARE(f.system.clipboardHistory.size(), 2);
}

void TestCaseHoraireActions::viewFiles_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<ActionScreen>("screen");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mime");

    // An empty type is what the editor and the client screen pass when opening the file. The main
    // screen passes text/html.
    QTest::newRow("receipt, editor") << "recu" << ActionScreen::Editor << "recu.html"
                                     << "";
    QTest::newRow("receipt, main screen") << "recu" << ActionScreen::MainScreen << "recu.html"
                                          << "text/html";
    QTest::newRow("appointment, client screen") << "rdv" << ActionScreen::ClientScreen << "rdv.html"
                                                << "";
    QTest::newRow("appointment, main screen") << "rdv" << ActionScreen::MainScreen << "rdv.html"
                                              << "text/html";
}

void TestCaseHoraireActions::viewFiles()
{
    QFETCH(QString, action);
    QFETCH(ActionScreen, screen);
    QFETCH(QString, file);
    QFETCH(QString, mime);
    ActionsFixture f(screen);
    if (action == u"recu"_s)
        f.actions->envoyerRecu(f.record());
    else
        f.actions->envoyerEmailRDV(f.record());
    // The dialog comes up only after the service has answered with the extras, so the request can
    // be read from the log without further waiting.
    QTRY_VERIFY(shownDialog());
    QDialog *dialog = shownDialog();
    QCOMPARE(dialog->findChild<QLabel *>(u"dialogTitle"_s)->text(),
             action == u"recu"_s ? u"Envoi du reçu"_s : u"Envoi du RDV"_s);
    // The 23 trailing spaces are part of the expected text.
    QCOMPARE(dialog->findChild<QLabel *>(u"dialogMessage"_s)->text(), u"Que voulez-vous faire?"_s + QString(23, u' '));
    QCOMPARE(buttonTexts(dialog), (QStringList{u"Annuler"_s, u"Visualiser"_s, u"envoyer à "_s + client}));
    // The busy state ends once, by the time the question is shown and before a button is pressed.
    QCOMPARE(f.busyEnds, 1);
    QCOMPARE(f.logged(u"getSoinsExtra.php"_s)->fields,
             (Fields{{u"license"_s, f.service.store().accountKey()}, {u"idCaseHoraire"_s, u"9001"_s}}));

    // No application opens it here: the screen says where the file is.
    f.system.canOpen = false;
    UiHelpers::clickButton(dialog, u"Visualiser"_s);
    const QString path = f.dataFile(file);
    QTRY_COMPARE(f.system.openedFiles, (QList<QPair<QString, QString>>{{path, mime}}));
    QCOMPARE(UiHelpers::toastText(), u"Fichier écrit: "_s + QDir::toNativeSeparators(path));

    // The editor's and the client screen's copies are the golden files; the
    // main screen's differ by CRLF, its "-" for a free extra and the year.
    QByteArray golden = readAll(goldenPath(file));
    if (screen == ActionScreen::MainScreen) {
        // Line ends are converted first, because the date is then looked up together with its
        // CRLF.
        golden.replace("\n", "\r\n");
        golden.replace("<span class='f-fallback'>0.00</span>", "<span class='f-fallback'>-</span>");
        golden.replace("dimanche 10 mars\n", "dimanche 10 mars 2024\r\n");
        golden.replace("dimanche 10 mars\r\n", "dimanche 10 mars 2024\r\n");
    }
    QCOMPARE(readAll(path), golden);
    // The client's name comes back from an HTML5 parser as the text it was.
    QCOMPARE(html5Text(path, u"client"_s), u"Zoé <Léa> & O'Brien"_s);
    // The note's line break became a br element, which has no text, so the two lines come back
    // joined. The bracketed words survive as text.
    QCOMPARE(html5Text(path, u"note"_s), u"NerveuxMuselière <si besoin>"_s);
}

void TestCaseHoraireActions::extrasFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("failure"); // a red toast

    // An error text sent with status 200 is shown as it came, in an ordinary toast. Only a bad
    // status or an unreadable body gives the red one.
    QTest::newRow("error reply") << 200 << QByteArray("error: base indisponible") << "error: base indisponible"
                                 << false;
    QTest::newRow("status 500") << 500 << QByteArray("[]") << "Le service a répondu avec le statut 500." << true;
    QTest::newRow("not a list") << 200 << QByteArray("<html>panne</html>") << "*" << true;
}

void TestCaseHoraireActions::extrasFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    for (const QString &action : {u"recu"_s, u"rdv"_s}) {
        // A new fixture for each action starts again with zero busyEnds and without the other
        // action's dialogs.
        ActionsFixture f(ActionScreen::ClientScreen);
        Fault fault;
        fault.status = status;
        fault.body = body;
        f.service.setFault(u"getSoinsExtra.php"_s, fault);
        if (action == u"recu"_s)
            f.actions->envoyerRecu(f.record());
        else
            f.actions->envoyerEmailRDV(f.record());
        // The busy state must end on failure too, or the screen would go on waiting after the
        // error.
        QTRY_COMPARE(f.busyEnds, 1);
        QFETCH(QString, toast);
        if (toast != u"*"_s)
            QCOMPARE(UiHelpers::toastText(), toast);
        // QTEST compares with the current row's value in the column named failure.
        QTEST(toastIsFailure(), "failure");
        // Dialogs open in the order they were asked for: once a later alert
        // is up, a receipt dialog asked for before it would be too.
        showSimpleAlert(&f.screen, u"repère"_s, QString(), u"ok"_s, Qt::black);
        QTRY_VERIFY(alertShown());
        QVERIFY(!shownDialog());
    }
}

void TestCaseHoraireActions::stayMailUsesTheServiceText()
{
    ActionsFixture f(ActionScreen::Editor);
    f.actions->envoyerEmailRDV(f.record(u"9002"_s));
    QTRY_VERIFY(shownDialog());
    // The extra field isHtml=1 asks for the dates as markup, which goes into a mail body.
    QCOMPARE(f.logged(u"GetPension_vRDV.php"_s)->fields, (Fields{{u"license"_s, f.service.store().accountKey()},
                                                                 {u"idCaseHoraire"_s, u"9002"_s},
                                                                 {u"isHtml"_s, u"1"_s}}));
    UiHelpers::clickButton(shownDialog(), u"Visualiser"_s);
    QTRY_COMPARE(f.system.openedFiles.size(), 1);
    // The service's b and br tags must arrive as markup, unlike the note and the client's name,
    // which are escaped. The end shows the fixture's 57 hours as 09:00 on 12 March.
    QVERIFY(readAll(f.dataFile(u"rdv.html"_s))
                .contains("<p id='rdv'>Du <b>dimanche 10 mars</b> 22:30<br>au <b>mardi 12 mars</b> 09:00</p>"));
}

void TestCaseHoraireActions::noAddressSendsNothing()
{
    ActionsFixture f(ActionScreen::Editor);
    CaseHoraire r = f.record();
    // Only the local copy loses its address; the service still has it. The button and the toast
    // must therefore follow the record handed to the action.
    r.setCourriel(QString());
    f.actions->envoyerEmailRDV(r);
    QTRY_VERIFY(shownDialog());
    QCOMPARE(buttonTexts(shownDialog()).value(2), u"envoyer à Courriel non défini"_s);
    UiHelpers::clickButton(shownDialog(), u"envoyer à Courriel non défini"_s);
    QTRY_COMPARE(UiHelpers::toastText(), u"Courriel non défini"_s);

    // An address that is not one plain address is not mailed either.
    r.setCourriel(u"a@b.test, c@d.test"_s);
    f.actions->envoyerRecu(r);
    QTRY_VERIFY(shownDialog());
    UiHelpers::clickButton(shownDialog(), u"envoyer à a@b.test, c@d.test"_s);
    QTRY_COMPARE(UiHelpers::toastText(), u"Courriel invalide: a@b.test, c@d.test"_s);
    // The border request follows a sent appointment mail, so its absence is a further sign that
    // neither press led to one.
    QVERIFY(!f.scripts().contains(u"updateCaseBorderColor.php"_s));
}

void TestCaseHoraireActions::mainScreenHook()
{
    ActionsFixture f;
    QWidget main;
    main.resize(600, 400);
    main.show();
    // The hook receives only a child widget, not a session. This one hangs on the child's parent,
    // and the orphan widget further down shows the case where there is none to find.
    auto *session = new Session(f.service.store().accountKey(), &main);
    ParamAppInfo p = fixtureSettings();
    p.setHtmlRecu(u"<p>vPrenomToiletteur vNomToiletteur vNoFacture</p>"_s);
    session->setParams(p);
    auto *child = new QWidget(&main);

    const RecuHook hook = mainScreenRecus(f.web.get());
    int shown = 0;
    hook(child, f.record(), [&shown] { ++shown; });
    QTRY_VERIFY(shownDialog());
    QCOMPARE(shown, 1);
    // The main screen's settings of the moment of the press.
    p.setHtmlRecu(u"<p>vPrenomToiletteur vNomToiletteur vNoFacture!</p>"_s);
    session->setParams(p);
    UiHelpers::clickButton(shownDialog(), u"Visualiser"_s);
    const QString path = f.dataFile(u"recu.html"_s);
    QTRY_COMPARE(f.system.openedFiles.size(), 1);
    QCOMPARE(f.system.openedFiles.first(), (QPair<QString, QString>{path, u"text/html"_s}));
    QCOMPARE(readAll(path), QByteArray("<p>Julie Tremblay 3456!</p>"));

    // Without a session nothing is posted.
    QWidget orphan;
    // Empties the log of the first call's requests, so the last check sees only what the orphan's
    // call posts.
    f.service.clearLog();
    hook(&orphan, f.record(), [&shown] { ++shown; });
    QCOMPARE(UiHelpers::toastText(), u"Envoi du reçu indisponible"_s);
    QCOMPARE(f.scripts(), QStringList());
}

namespace
{

// The password is a separate argument so that a test can log in with a wrong one. The port and the
// CA file are read from the server, so call this after start() has succeeded.
InstallationSettings mailSettings(const SmtpTestServer &server, const QString &pw)
{
    InstallationSettings s;
    s.smtpHost = u"127.0.0.1"_s;
    s.smtpPort = server.port();
    s.smtpRecusAccount = receipts;
    s.smtpNoReplyAccount = u"noreply@salon.test"_s;
    s.smtpInfoAccount = info;
    s.smtpPassword = pw;
    s.smtpCaFile = server.caFile();
    return s;
}

// Returns the first part with exactly that content type. If there is none, the empty object gives
// empty strings for each field, and the caller's comparison fails without a crash.
QJsonObject partNamed(const QJsonObject &message, const QString &contentType)
{
    for (const QJsonValue &part : message[u"parts"_s].toArray()) {
        if (part[u"contentType"_s].toString() == contentType)
            return part.toObject();
    }
    return QJsonObject();
}

} // namespace

void TestCaseHoraireActions::mails()
{
    const QString missing = SmtpTestServer::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The order of these locals matters. The settings need the started server, the senders keep to
    // the sender given to them, and the fixture comes last so that it is destroyed first, while
    // the mail objects are still there.
    SmtpTestServer server;
    QVERIFY2(server.start({receipts, info}, password), qPrintable(server.error()));
    SmtpSender sender(SmtpTestServer::clientModule());
    MailSenders senders(mailSettings(server, password), &sender);
    MailSenders::install(&senders);
    ActionsFixture f(ActionScreen::Editor);

    // The receipt, from the receipts account.
    f.actions->envoyerRecu(f.record());
    QTRY_VERIFY(shownDialog());
    UiHelpers::clickButton(shownDialog(), u"envoyer à "_s + client);
    QTRY_COMPARE(UiHelpers::toastText(), u"Reçu envoyer à "_s + client);
    // The long notice at the bottom, as a written file's: a second in the
    // centre was gone before the address could be read.
    QCOMPARE(ToastView::current()->gravity(), ToastView::bottom);
    // The toast can come before the mail has passed through the SMTP session, so the message gets
    // its own, longer wait.
    QTRY_COMPARE_WITH_TIMEOUT(server.messages().size(), qsizetype(1), 20000);
    QJsonObject mail = server.messages().first();
    QCOMPARE(mail[u"fromAddress"_s].toString(), receipts);
    QCOMPARE(mail[u"fromName"_s].toString(), u"Salon Poil"_s);
    // The subject names the number the receipt itself gives (its idRecu),
    // not the appointment's id.
    QCOMPARE(mail[u"subject"_s].toString(), u"Reçu no 3456 - Salon Poil"_s);
    // The ç of Reçu is not ASCII, so the header itself must carry the subject as a Base64 encoded
    // word in UTF-8.
    QVERIFY(mail[u"rawSubject"_s].toString().startsWith(u"=?UTF-8?B?"_s));
    // The mailed receipt must be byte for byte the file that Visualiser writes for the editor.
    QCOMPARE(partNamed(mail, u"text/html"_s)[u"text"_s].toString().toUtf8(), readAll(goldenPath(u"recu.html"_s)));
    QVERIFY(partNamed(mail, u"text/html"_s)[u"text"_s].toString().contains(u"3456"_s));
    QVERIFY(!f.scripts().contains(u"updateCaseBorderColor.php"_s));

    // Two appointment mails in flight: each carries its own invitation.
    server.clearMessages();
    // Times on the same day, 9 to 10.5 being 09:00 to 10:30, against Filou's end after midnight.
    // An invitation mixed up between the two mails would show in the name and in the end.
    CaseHoraire second = fixtureCase(u"9003"_s);
    second.setNomAnimal(u"Pompon"_s);
    second.setHreDebut(u"9"_s);
    second.setHreFin(u"10.5"_s);
    f.service.store().cases.append(second);
    for (const CaseHoraire &r : {f.record(u"9001"_s), f.record(u"9003"_s)}) {
        f.actions->envoyerEmailRDV(r);
        QTRY_VERIFY(shownDialog());
        UiHelpers::clickButton(shownDialog(), u"envoyer à "_s + client);
        // The next round must not find the old dialog and press its button again. Only the dialog
        // is waited for, not the delivery, so the second mail can start while the first is still
        // on its way.
        QTRY_VERIFY(!shownDialog());
    }
    QCOMPARE(UiHelpers::toastText(), u"RDV envoyer à "_s + client);
    QCOMPARE(ToastView::current()->gravity(), ToastView::bottom);
    QTRY_COMPARE_WITH_TIMEOUT(server.messages().size(), qsizetype(2), 20000);
    QStringList summaries;
    for (const QJsonObject &m : server.messages()) {
        QCOMPARE(m[u"fromAddress"_s].toString(), info);
        QVERIFY(m[u"subject"_s].toString().startsWith(u"Salon Poil - RDV dimanche 10 mars "_s));
        const QJsonObject ics = partNamed(m, u"text/calendar"_s);
        QCOMPARE(ics[u"filename"_s].toString(), u"invite.ics"_s);
        QCOMPARE(ics[u"disposition"_s].toString(), u"attachment"_s);
        const Ical cal(icalparser_parse_string(ics[u"text"_s].toString().toUtf8().constData()));
        QVERIFY(cal);
        // libical keeps lines it cannot read as error properties instead of rejecting the whole
        // calendar, so a non-null result is not enough.
        QCOMPARE(icalcomponent_count_errors(cal.get()), 0);
        icalcomponent *event = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
        QVERIFY(event);
        const QString summary = QString::fromUtf8(icalcomponent_get_summary(event));
        summaries.append(summary);
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaltimetype end = icalcomponent_get_dtend(event);
        // The mails may arrive in either order, so the summary decides which times to expect.
        // Sorting the summaries below serves the same purpose and proves that each appointment was
        // mailed once.
        if (summary.contains(u"Filou"_s)) {
            // 22:30 to 00:45: the end is on the next day.
            QCOMPARE(QList<int>({start.day, start.hour, start.minute}), QList<int>({10, 22, 30}));
            QCOMPARE(QList<int>({end.day, end.hour, end.minute}), QList<int>({11, 0, 45}));
            QCOMPARE(partNamed(m, u"text/html"_s)[u"text"_s].toString().toUtf8(), readAll(goldenPath(u"rdv.html"_s)));
            QCOMPARE(ics[u"text"_s].toString().toUtf8(), readAll(goldenPath(u"invite.ics"_s)));
        } else {
            QCOMPARE(QList<int>({end.day, end.hour, end.minute}), QList<int>({10, 10, 30}));
        }
    }
    summaries.sort();
    QCOMPARE(summaries, (QStringList{u"RDV Filou Toilettage complet"_s, u"RDV Pompon Toilettage complet"_s}));

    // The orange border once the server took each mail.
    QTRY_COMPARE(f.borderRefreshes, 2);
    QCOMPARE(f.record(u"9001"_s).borderColor(), u"#FFA500"_s);
    QCOMPARE(f.record(u"9003"_s).borderColor(), u"#FFA500"_s);
}

void TestCaseHoraireActions::refusedMailKeepsTheBorder()
{
    const QString missing = SmtpTestServer::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    SmtpTestServer server;
    QVERIFY2(server.start({receipts, info}, password), qPrintable(server.error()));
    SmtpSender sender(SmtpTestServer::clientModule());
    MailSenders senders(mailSettings(server, u"wrong-password"_s), &sender);
    MailSenders::install(&senders);
    ActionsFixture f(ActionScreen::ClientScreen);

    f.actions->envoyerEmailRDV(f.record());
    QTRY_VERIFY(shownDialog());
    UiHelpers::clickButton(shownDialog(), u"envoyer à "_s + client);
    // The refusal comes from a real login attempt, hence the long wait for the red toast.
    QTRY_VERIFY_WITH_TIMEOUT(toastIsFailure(), 20000);
    QVERIFY(UiHelpers::toastText().startsWith(u"Échec de l'envoi du courriel: "_s));
    // The toast passes on a reason for the failure, which must not include the password.
    QVERIFY(!UiHelpers::toastText().contains(u"wrong-password"_s));
    QCOMPARE(server.messages().size(), qsizetype(0));
    QVERIFY(!f.scripts().contains(u"updateCaseBorderColor.php"_s));
    // The fixture sets no border colour, so an empty one means that the record was left as it was.
    QCOMPARE(f.record().borderColor(), QString());
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCaseHoraireActions)
#include "tst_casehoraireactions.moc"

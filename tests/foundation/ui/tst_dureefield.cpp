/*
 * Exercises DureeField, which holds a duration in total minutes and edits it either as one number
 * or as hours plus minutes, by typing keys, moving focus and clicking its two switch buttons. The
 * fields follow a DureeMode, which takes its first value from the installed Preferences and passes
 * a switch on to each field that shares it. What is read from the preferences is remembered for
 * the whole run. So init() must install a fresh preferences file and forget that memory before a
 * test builds its mode, and a test that wants hours mode must write the preference first.
 */
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "foundation/settings/preferences.h"
#include "foundation/ui/dureefield.h"

class TestDureeField : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsInMinutesModeWithoutPreference();
    void hoursAndMinutesFromTotal_data();
    void hoursAndMinutesFromTotal();
    void typingAndLeavingHoursMinutes_data();
    void typingAndLeavingHoursMinutes();
    void minutesModeEditsTheTotal();
    void callerChangeShowsWithoutChanged();
    void switchSpreadsAndIsStored();
    void storedModeIsReadOncePerRun();

private:
    void typeInto(QLineEdit *edit, const QString &text);

    // Declared before m_prefs because the preferences file lies inside this directory, which is
    // removed when the object goes.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Preferences> m_prefs;
    // Owned by the test and deleted in cleanup(), which also deletes the fields that tests create
    // with new and parent to it.
    QWidget *m_window = nullptr;
};

// Runs before each test function and again for each data row, so no row sees the preferences of
// another.
void TestDureeField::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prefs = std::make_unique<Preferences>(m_dir->filePath(QStringLiteral("prefs.ini")));
    Preferences::install(m_prefs.get());
    // Without this, the mode remembered from the preceding test would win over the new preferences
    // file.
    DureeField::forgetStoredMode();
    m_window = new QWidget;
    m_window->resize(400, 200);
    m_window->show();
    m_window->activateWindow();
    // Keyboard focus reaches a widget only in an active window, and the typing and leaving tests
    // depend on focus moving.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestDureeField::cleanup()
{
    // The window goes first, with its child fields, while the preferences are still installed.
    // They are then uninstalled before being destroyed, so the installed pointer does not dangle.
    delete m_window;
    Preferences::install(nullptr);
    m_prefs.reset();
    m_dir.reset();
}

// Sends real key events instead of calling setText(), so the edit behaves as it does under a user.
// Focusing the next edit also takes focus from the last one. Old content goes in a single
// Backspace on the selection, which makes one text change, then one more for each character typed.
void TestDureeField::typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void TestDureeField::startsInMinutesModeWithoutPreference()
{
    DureeMode mode(false);
    DureeField field(QStringLiteral("Minutes"), &mode, m_window);
    QVERIFY(mode.isMinuteMode());
    // isVisibleTo() tells whether the edit would show if the field did; the field itself is not
    // shown in this test.
    QVERIFY(field.minutesModeField()->isVisibleTo(&field));
    QVERIFY(!field.hoursField()->isVisibleTo(&field));
    // The labels name the mode being left: the button that leads to hours reads "min", and the one
    // that leads back reads "h:m".
    QCOMPARE(field.toHoursButton()->text(), QStringLiteral("min"));
    QCOMPARE(field.toMinutesButton()->text(), QStringLiteral("h:m"));
}

void TestDureeField::hoursAndMinutesFromTotal_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    // 90 is 1 * 60 + 30. The hours are shown without padding, the minutes with two digits, so 5
    // gives "0" and "05".
    QTest::newRow("90") << QStringLiteral("90") << QStringLiteral("1") << QStringLiteral("30");
    QTest::newRow("5") << QStringLiteral("5") << QStringLiteral("0") << QStringLiteral("05");
    QTest::newRow("600") << QStringLiteral("600") << QStringLiteral("10") << QStringLiteral("00");
    // Text that holds no number shows as 0 h 00, while text() still returns it untouched, so a
    // caller can tell it from a real zero.
    QTest::newRow("empty") << QString() << QStringLiteral("0") << QStringLiteral("00");
    QTest::newRow("not a number") << QStringLiteral("abc") << QStringLiteral("0") << QStringLiteral("00");
}

void TestDureeField::hoursAndMinutesFromTotal()
{
    QFETCH(QString, total);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    // Must come before the DureeMode below, which takes its starting value from the preferences.
    m_prefs->setIsMinuteMode(false);
    DureeMode mode;
    DureeField field(QStringLiteral("Minutes"), &mode, m_window);
    QVERIFY(!mode.isMinuteMode());
    field.setText(total);
    QCOMPARE(field.hoursField()->text(), hours);
    QCOMPARE(field.minutesField()->text(), minutes);
    QCOMPARE(field.text(), total); // shown, not rewritten
}

void TestDureeField::typingAndLeavingHoursMinutes_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    // Two totals are expected: this one while the cursor is still in the minutes edit, and "total"
    // once focus has left and the parts were tidied.
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("shownHours");
    QTest::addColumn<QString>("shownMinutes");
    QTest::addColumn<QString>("total");
    // 1 * 60 + 75 is 135 at once; leaving only rewrites the parts as 2 and 15, so the total stays
    // the same.
    QTest::newRow("75 minutes carry an hour") << QStringLiteral("1") << QStringLiteral("75") << QStringLiteral("135")
                                              << QStringLiteral("2") << QStringLiteral("15") << QStringLiteral("135");
    // While typing, the sum is taken as it stands, 60 - 5 = 55. Leaving turns -5 into 00, and the
    // total becomes 60.
    QTest::newRow("negative minutes become 0") << QStringLiteral("1") << QStringLiteral("-5") << QStringLiteral("55")
                                               << QStringLiteral("1") << QStringLiteral("00") << QStringLiteral("60");
    // Letters are no number of minutes: kept as typed for the form's check.
    QTest::newRow("letters kept") << QStringLiteral("2") << QStringLiteral("x") << QStringLiteral("2 h x")
                                  << QStringLiteral("2") << QStringLiteral("x") << QStringLiteral("2 h x");
}

void TestDureeField::typingAndLeavingHoursMinutes()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, whileTyping);
    QFETCH(QString, shownHours);
    QFETCH(QString, shownMinutes);
    QFETCH(QString, total);
    m_prefs->setIsMinuteMode(false);
    DureeMode mode;
    auto *field = new DureeField(QStringLiteral("Minutes"), &mode, m_window);
    // Exists only to take the focus away from the field.
    auto *other = new QLineEdit(m_window);
    field->show();
    other->show();
    QSignalSpy changed(field, &DureeField::changed);
    typeInto(field->hoursField(), hours);
    typeInto(field->minutesField(), minutes);
    QCOMPARE(field->text(), whileTyping);
    // The exact number depends on the keystrokes of the row, so it is only noted here and compared
    // after leaving.
    QVERIFY(changed.count() > 0);
    const int beforeLeaving = int(changed.count());
    other->setFocus();
    QTRY_VERIFY(!field->minutesField()->hasFocus());
    QCOMPARE(field->hoursField()->text(), shownHours);
    QCOMPARE(field->minutesField()->text(), shownMinutes);
    QCOMPARE(field->text(), total);
    // Leaving reports exactly once, even in the rows where the total is the same before and after.
    QCOMPARE(changed.count(), beforeLeaving + 1);
}

void TestDureeField::minutesModeEditsTheTotal()
{
    DureeMode mode;
    auto *field = new DureeField(QStringLiteral("Minutes"), &mode, m_window);
    // Gives the Backspace in typeInto() something to delete; on an empty edit it would change no
    // text and the count below would not hold.
    field->setText(QStringLiteral("30"));
    field->show();
    QSignalSpy changed(field, &DureeField::changed);
    typeInto(field->minutesModeField(), QStringLiteral("45"));
    QCOMPARE(field->text(), QStringLiteral("45"));
    QCOMPARE(changed.count(), 3); // the clearing and each digit
}

void TestDureeField::callerChangeShowsWithoutChanged()
{
    DureeMode mode;
    DureeField field(QStringLiteral("Minutes"), &mode, m_window);
    QSignalSpy changed(&field, &DureeField::changed);
    field.setText(QStringLiteral("90"));
    QCOMPARE(field.minutesModeField()->text(), QStringLiteral("90"));
    // In minutes mode the hours and minutes fields wait for the next switch.
    QCOMPARE(field.hoursField()->text(), QStringLiteral("0"));
    // The switch splits the total into its parts, 90 into 1 and 30. From then on setText()
    // refreshes them directly: 125 becomes 2 and 05.
    field.toHoursButton()->click();
    QCOMPARE(field.hoursField()->text(), QStringLiteral("1"));
    QCOMPARE(field.minutesField()->text(), QStringLiteral("30"));
    field.setText(QStringLiteral("125"));
    QCOMPARE(field.hoursField()->text(), QStringLiteral("2"));
    QCOMPARE(field.minutesField()->text(), QStringLiteral("05"));
    // Covers both setText() calls and the switch to hours: none of them alters the duration
    // through the user, so none is reported.
    QCOMPARE(changed.count(), 0);
}

void TestDureeField::switchSpreadsAndIsStored()
{
    // One mode shared by two fields: a click in the first must also turn the second.
    DureeMode mode;
    auto *first = new DureeField(QStringLiteral("minutes"), &mode, m_window);
    auto *second = new DureeField(QStringLiteral("Minutes"), &mode, m_window);
    first->setText(QStringLiteral("90"));
    second->setText(QStringLiteral("20"));
    QSignalSpy firstChanged(first, &DureeField::changed);

    first->toHoursButton()->click();
    QVERIFY(!mode.isMinuteMode());
    QVERIFY(second->hoursField()->isVisibleTo(second));
    QCOMPARE(second->hoursField()->text(), QStringLiteral("0"));
    QCOMPARE(second->minutesField()->text(), QStringLiteral("20"));
    // Read through a second Preferences on the same path, so the check does not rest on values
    // held inside m_prefs.
    QCOMPARE(Preferences(m_dir->filePath(QStringLiteral("prefs.ini"))).isMinuteMode(), false);
    QCOMPARE(firstChanged.count(), 0);

    // A field opened later in the run starts in the switched mode.
    DureeMode laterMode;
    DureeField later(QStringLiteral("Minutes"), &laterMode, m_window);
    QVERIFY(!laterMode.isMinuteMode());

    // Back to minutes: normalised, stored, and reported.
    first->minutesField()->setText(QStringLiteral("70"));
    // The hours edit still shows 1 from the 90 set earlier, so the switch back adds up 60 + 70 =
    // 130.
    first->toMinutesButton()->click();
    QVERIFY(mode.isMinuteMode());
    QCOMPARE(first->text(), QStringLiteral("130"));
    QCOMPARE(first->minutesModeField()->text(), QStringLiteral("130"));
    // The edit and the switch together give one signal; the earlier switch to hours gave none.
    QCOMPARE(firstChanged.count(), 1);
    QCOMPARE(Preferences(m_dir->filePath(QStringLiteral("prefs.ini"))).isMinuteMode(), true);
}

void TestDureeField::storedModeIsReadOncePerRun()
{
    m_prefs->setIsMinuteMode(false);
    DureeMode mode;
    DureeField first(QStringLiteral("Minutes"), &mode, m_window);
    QVERIFY(!mode.isMinuteMode());
    m_prefs->setIsMinuteMode(true); // changed behind the program's back
    DureeMode other;
    DureeField second(QStringLiteral("Minutes"), &other, m_window);
    // A new DureeMode does not read the preferences again: it keeps the hours mode that the first
    // one found, until forgetStoredMode() is called.
    QVERIFY(!other.isMinuteMode());
}

QTEST_MAIN(TestDureeField)
#include "tst_dureefield.moc"

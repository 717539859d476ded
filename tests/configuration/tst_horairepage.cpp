// The template application screen driven through its widgets against the
// stand-in: the days and groomers it posts for an interval and for picked
// days, the removal, its checks, its replies and what its opener hears.

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "configuration/horairepage.h"
#include "foundation/ui/multiselectdialog.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/multidatepicker.h"
#include "templatefixture.h"

using namespace Qt::StringLiterals;

namespace
{

struct ApplyFixture : TemplateFixture {
    HorairePageArgs args(const QString &nom, const QDate &day)
    {
        return HorairePageArgs{.toiletteurs = toiletteurs(), .nomToiletteur = nom, .date = QDateTime(day, QTime(9, 0))};
    }

    // The page once its templates have arrived.
    HorairePage *ready(const QString &nom, const QDate &day)
    {
        auto *page = qobject_cast<HorairePage *>(open(args(nom, day)));
        if (page && !QTest::qWaitFor([page] { return !page->editor().menuModeles().isEmpty(); }))
            qWarning("the templates did not arrive");
        return page;
    }

    // A stored template with a lunch on weekdays and Sunday off.
    QString addTemplate(const QString &name)
    {
        ModeleHoraireInfo m;
        m.setIdModeleHoraire(store().nextId());
        m.setNomModele(name);
        m.setIdToiletteur(u"-1"_s);
        store().modeles.append(m);
        for (int day = 0; day < 7; ++day) {
            const QString d = QString::number(day);
            auto add = [&](const char *type, const char *debut, const char *fin, const char *label) {
                store().modeleItems.append(ModeleHoraireItemInfo{store().nextId(), m.idModeleHoraire(),
                                                                 QLatin1String(type), QLatin1String(debut),
                                                                 QLatin1String(fin), d, QString::fromUtf8(label)});
            };
            add("-1", "0", "9", "Ouverture");
            add("-2", "17", "24", "Fermeture");
            if (day == 0)
                add("-5", "9", "17", "Congé");
            else
                add("-3", "12", "13", "Dîner");
        }
        return m.idModeleHoraire();
    }

    // Slots of that type for the groomer on the day.
    int slotsOn(const QString &idToiletteur, const QDate &day, const QString &type)
    {
        int n = 0;
        for (const CaseHoraire &c : store().cases)
            n += c.idToiletteur() == idToiletteur && c.dateJour() == day.toString(Qt::ISODate) && c.typeCase() == type;
        return n;
    }

    static void chooseModele(QWidget *page, const QString &text)
    {
        QVERIFY(choose(child<QToolButton>(page, u"modeleMenu"_s), text));
    }

    // Ticks exactly these rows of the groomer dialog, then OK.
    static void chooseToiletteurs(QWidget *page, const QStringList &labels)
    {
        child<QToolButton>(page, u"toiletteurDialog"_s)->click();
        QDialog *d = nullptr;
        QVERIFY(QTest::qWaitFor([&d] { return (d = shownDialog(u"multiSelectDialog"_s)) != nullptr; }));
        for (QCheckBox *box : static_cast<MultiSelectDialogBase *>(d)->checkBoxes()) {
            if (box->isChecked() != labels.contains(box->text()))
                box->click();
        }
        QVERIFY(press(u"multiSelectDialog"_s, u"OK"_s));
    }

    // Picks a day in the start or end picker, then OK.
    static void pickDate(QWidget *page, const QString &field, const QDate &day)
    {
        QTest::mouseClick(child<QLineEdit>(page, field), Qt::LeftButton);
        QDialog *d = nullptr;
        QVERIFY(QTest::qWaitFor([&d] { return (d = shownDialog(u"datePicker"_s)) != nullptr; }));
        child<QCalendarWidget>(d, u"datePickerCalendar"_s)->setSelectedDate(day);
        child<QPushButton>(d, u"datePickerOk"_s)->click();
        QVERIFY(QTest::qWaitFor([] { return shownDialog(u"datePicker"_s) == nullptr; }));
    }

    void apply(QWidget *page) { child<QToolButton>(page, u"saveText"_s)->click(); }
};

} // namespace

class TestHorairePage : public QObject
{
    Q_OBJECT

private slots:
    // An interval across the spring change of the clock, for two groomers:
    // every day once, the end included; the slots land on the calendar; the
    // opener hears "saved".
    void intervalAcrossTheClockChange()
    {
        ApplyFixture f;
        const QString id = f.addTemplate(u"Semaine type"_s);
        const QStringList names = f.names();
        const QStringList ids = f.ids();
        HorairePage *page = f.ready(names.at(0), QDate(2024, 3, 9));
        QVERIFY2(page, "the registry makes the screen, not a placeholder");
        QCOMPARE(child<QLineEdit>(page, u"dateDebut"_s)->text(), u"2024-03-09"_s);
        QCOMPARE(child<QLineEdit>(page, u"dateFin"_s)->text(), u"2024-03-09"_s);
        QCOMPARE(child<QLineEdit>(page, u"toiletteur"_s)->text(), names.at(0));
        f.chooseModele(page, u"Semaine type"_s);
        f.chooseToiletteurs(page, {names.at(0), names.at(1)});
        QCOMPARE(child<QLineEdit>(page, u"toiletteur"_s)->text(), names.at(0) + u", "_s + names.at(1));
        f.pickDate(page, u"dateFin"_s, QDate(2024, 3, 11));

        f.apply(page);
        QTRY_VERIFY(f.shownDialog(u"confirmDialog"_s));
        const Fields expected{{u"idModeleHoraire"_s, id},
                              {u"dates"_s, u"2024-03-09;2024-03-10;2024-03-11;"_s},
                              {u"idToiletteur"_s, ids.at(0) + u';' + ids.at(1)}};
        QCOMPARE(f.fields(u"insertCaseNaFromModele_V5.php"_s), expected);
        QCOMPARE(f.toastText(), u"sauvegardé"_s);
        QCOMPARE(child<QLabel>(f.shownDialog(u"confirmDialog"_s), u"dialogTitle"_s)->text(), u"Traitement réussi"_s);
        for (const QString &g : {ids.at(0), ids.at(1)}) {
            QCOMPARE(f.slotsOn(g, QDate(2024, 3, 9), u"-3"_s), 1);
            QCOMPARE(f.slotsOn(g, QDate(2024, 3, 10), u"-5"_s), 1);
            QCOMPARE(f.slotsOn(g, QDate(2024, 3, 11), u"-1"_s), 1);
        }
        QCOMPARE(f.slotsOn(ids.at(2), QDate(2024, 3, 9), u"-1"_s), 0);
        QVERIFY(f.press(u"confirmDialog"_s, u"J'ai terminé"_s));
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(*f.closed, std::optional<QString>(u"saved"_s));
    }

    // Picked days go in the order they were picked, one line each in the field.
    void pickedDaysOnePerLine()
    {
        ApplyFixture f;
        const QString id = f.addTemplate(u"Semaine type"_s);
        HorairePage *page = f.ready(f.names().at(1), QDate(2024, 11, 1));
        f.chooseModele(page, u"Semaine type"_s);
        child<QRadioButton>(page, u"multiday"_s)->click();
        QVERIFY(!child<QLineEdit>(page, u"dateDebut"_s)->isVisibleTo(page));
        QTest::mouseClick(child<QPlainTextEdit>(page, u"datesSelectionnees"_s)->viewport(), Qt::LeftButton);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = f.shownDialog(u"multiDatePicker"_s)));
        auto *calendar = child<MultiDateCalendar>(d, u"multiDateCalendar"_s);
        for (const QDate &day : {QDate(2024, 11, 4), QDate(2024, 11, 3), QDate(2024, 11, 9), QDate(2024, 11, 2)})
            calendar->toggle(day);
        calendar->toggle(QDate(2024, 11, 9)); // picked again: dropped
        child<QPushButton>(d, u"multiDateOk"_s)->click();
        QTRY_COMPARE(child<QPlainTextEdit>(page, u"datesSelectionnees"_s)->toPlainText(),
                     u"2024-11-04   (lundi)\n2024-11-03   (dimanche)\n2024-11-02   (samedi)\n"_s);
        f.apply(page);
        QTRY_VERIFY(f.shownDialog(u"confirmDialog"_s));
        const Fields expected{{u"idModeleHoraire"_s, id},
                              {u"dates"_s, u"2024-11-04;2024-11-03;2024-11-02;"_s},
                              {u"idToiletteur"_s, f.ids().at(1)}};
        QCOMPARE(f.fields(u"insertCaseNaFromModele_V5.php"_s), expected);

        // "Appliquer un autre modèle" keeps everything: the same days again
        // are refused as a duplicate, then removed, and the back arrow says
        // "saved".
        QVERIFY(f.press(u"confirmDialog"_s, u"Appliquer un autre modèle"_s));
        QTRY_VERIFY(!f.shownDialog(u"confirmDialog"_s));
        QVERIFY(!f.closed.has_value());
        f.apply(page);
        QTRY_VERIFY(f.toastText().startsWith(u"doublon"_s));
        QCOMPARE(f.count(u"insertCaseNaFromModele_V5.php"_s), 2);
        f.chooseModele(page, u"Supression cases grises"_s);
        f.apply(page);
        QTRY_VERIFY(f.shownDialog(u"confirmDialog"_s));
        const Fields removal{{u"dates"_s, u"2024-11-04;2024-11-03;2024-11-02;"_s}, {u"idToiletteur"_s, f.ids().at(1)}};
        QCOMPARE(f.fields(u"deleteCaseNaByDates_V4.php"_s), removal);
        QCOMPARE(f.slotsOn(f.ids().at(1), QDate(2024, 11, 4), u"-1"_s), 0);
        QVERIFY(f.press(u"confirmDialog"_s, u"Appliquer un autre modèle"_s));
        QTRY_VERIFY(!f.shownDialog(u"confirmDialog"_s));
        child<QToolButton>(page, u"backButton"_s)->click();
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(*f.closed, std::optional<QString>(u"saved"_s));
    }

    // The checks: on the selected ids, so a preselected name that offers
    // nothing ("Tous") never sends an empty groomer; no picked day in the
    // picked-days mode; no template.
    void validation()
    {
        ApplyFixture f;
        f.addTemplate(u"Semaine type"_s);
        HorairePage *page = f.ready(u"Tous"_s, QDate(2024, 5, 6));
        QCOMPARE(child<QLineEdit>(page, u"toiletteur"_s)->text(), u"Tous"_s);
        QVERIFY(page->editor().selection().isEmpty());
        f.apply(page);
        QTRY_COMPARE(child<QLabel>(page, u"modeleError"_s)->text(), u"champ obligatoire"_s);
        QCOMPARE(child<QLabel>(page, u"toiletteurError"_s)->text(), u"champ obligatoire"_s);
        f.chooseModele(page, u"Semaine type"_s);
        f.apply(page);
        QVERIFY(!child<QLabel>(page, u"modeleError"_s)->isVisibleTo(page));
        QVERIFY(child<QLabel>(page, u"toiletteurError"_s)->isVisibleTo(page));

        f.chooseToiletteurs(page, {f.names().at(2)});
        child<QRadioButton>(page, u"multiday"_s)->click();
        f.apply(page);
        QTRY_COMPARE(child<QLabel>(page, u"datesError"_s)->text(), u"champ obligatoire"_s);
        QVERIFY(child<QLabel>(page, u"datesError"_s)->isVisibleTo(page));
        QTest::qWait(50);
        QCOMPARE(f.count(u"insertCaseNaFromModele_V5.php"_s), 0);

        // Unticking every groomer empties the field and fails again.
        child<QRadioButton>(page, u"intervalle"_s)->click();
        f.chooseToiletteurs(page, {});
        QCOMPARE(child<QLineEdit>(page, u"toiletteur"_s)->text(), QString());
        f.apply(page);
        QTRY_VERIFY(child<QLabel>(page, u"toiletteurError"_s)->isVisibleTo(page));
        QCOMPARE(f.count(u"insertCaseNaFromModele_V5.php"_s), 0);

        // The interval kept its days through the switches.
        f.chooseToiletteurs(page, {f.names().at(2)});
        f.apply(page);
        QTRY_VERIFY(f.shownDialog(u"confirmDialog"_s));
        QCOMPARE(f.value(u"insertCaseNaFromModele_V5.php"_s, u"dates"_s), u"2024-05-06;"_s);
        QCOMPARE(f.value(u"insertCaseNaFromModele_V5.php"_s, u"idToiletteur"_s), f.ids().at(2));
    }

    // The pickers keep the start no later than the end, and both open on the end.
    void datePickers()
    {
        ApplyFixture f;
        HorairePage *page = f.ready(f.names().at(0), QDate(2024, 5, 6));
        f.pickDate(page, u"dateDebut"_s, QDate(2024, 5, 20));
        QCOMPARE(child<QLineEdit>(page, u"dateFin"_s)->text(), u"2024-05-20"_s);
        f.pickDate(page, u"dateFin"_s, QDate(2024, 5, 10));
        QCOMPARE(child<QLineEdit>(page, u"dateDebut"_s)->text(), u"2024-05-10"_s);
        QTest::mouseClick(child<QLineEdit>(page, u"dateDebut"_s), Qt::LeftButton);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = f.shownDialog(u"datePicker"_s)));
        QCOMPARE(child<QLabel>(d, u"datePickerHeading"_s)->text(), u"Date début"_s);
        QCOMPARE(child<QCalendarWidget>(d, u"datePickerCalendar"_s)->selectedDate(), QDate(2024, 5, 10));
        child<QPushButton>(d, u"datePickerCancel"_s)->click();
        QTRY_VERIFY(!f.shownDialog(u"datePicker"_s));
        QCOMPARE(child<QLineEdit>(page, u"dateDebut"_s)->text(), u"2024-05-10"_s);
    }

    // Two templates of the same name: the first of the reply is applied.
    void sameNameAppliesTheFirst()
    {
        ApplyFixture f;
        const QString first = f.addTemplate(u"Double"_s);
        f.addTemplate(u"Double"_s);
        HorairePage *page = f.ready(f.names().at(0), QDate(2024, 5, 6));
        QCOMPARE(page->editor().menuModeles().count(u"Double"_s), 2);
        QCOMPARE(page->editor().menuModeles().last(), u"Supression cases grises"_s);
        f.chooseModele(page, u"Double"_s);
        f.apply(page);
        QTRY_VERIFY(f.shownDialog(u"confirmDialog"_s));
        QCOMPARE(f.value(u"insertCaseNaFromModele_V5.php"_s, u"idModeleHoraire"_s), first);
    }

    // Failures: a reply without "succes" is shown after "Erreur de
    // sauvegarde"; a lost reply clears the overlay and says so; the back
    // arrow then closes with no result.
    void failures_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << u"Erreur de sauvegarde : erreur: modèle introuvable"_s;
        QTest::newRow("transport") << true << u"Erreur de sauvegarde"_s;
    }
    void failures()
    {
        QFETCH(bool, drop);
        QFETCH(QString, toast);
        ApplyFixture f;
        f.addTemplate(u"Semaine type"_s);
        HorairePage *page = f.ready(f.names().at(0), QDate(2024, 5, 6));
        f.chooseModele(page, u"Semaine type"_s);
        if (drop) {
            Fault fault;
            fault.drop = true;
            f.service.setFault(u"insertCaseNaFromModele_V5.php"_s, fault);
        } else {
            f.store().modeles.clear();
        }
        f.apply(page);
        QVERIFY(child<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        QTRY_VERIFY(f.toastText().startsWith(toast));
        if (!drop)
            QCOMPARE(f.toastText(), toast);
        QVERIFY(!child<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        QVERIFY(!f.shownDialog(u"confirmDialog"_s));
        child<QToolButton>(page, u"backButton"_s)->click();
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(*f.closed, std::optional<QString>());
    }

    // A template list that cannot be read offers nothing and says so.
    void unreadableModeleHoraireList()
    {
        ApplyFixture f;
        Fault fault;
        fault.body = QByteArray("<html>oops</html>");
        f.service.setFault(u"getModeleHoraire.php"_s, fault);
        auto *page = qobject_cast<HorairePage *>(f.open(f.args(f.names().at(0), QDate(2024, 5, 6))));
        QTRY_VERIFY(!f.toastText().isEmpty());
        QVERIFY(page->editor().menuModeles().isEmpty());
        QVERIFY(!f.choose(child<QToolButton>(page, u"modeleMenu"_s), u"Supression cases grises"_s));
    }
};

QTEST_MAIN(TestHorairePage)
#include "tst_horairepage.moc"

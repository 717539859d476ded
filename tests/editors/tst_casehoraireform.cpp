// The editor's screen through its widgets: the app bar, the tabs and their
// badges, the rows that the settings hide, the checks and their messages,
// the amounts on focus, the date picker and the leave dialog, the photos and
// the menus of the form.

#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "foundation/ui/dureefield.h"
#include "foundation/ui/plaintext.h"
#include "pagefixture.h"
#include "platform/widgets/slideinbar.h"
#include "platform/widgets/typeaheadfield.h"
#include "support/loadfaults.h"

using namespace Qt::StringLiterals;

// Each test builds its own fixture and works through widgets found by object name. Renaming an
// object in the page therefore breaks these tests even when the page looks the same.
class TestCaseHoraireForm : public QObject
{
    Q_OBJECT

private slots:
    // Several tests type into the duration's minutes field, so a display mode kept from an earlier
    // run must not decide which field is in use.
    void initTestCase() { DureeField::forgetStoredMode(); }

    // Runs before each test and each data row. The fixture keeps toasts up for 20 seconds, so one
    // left from the previous row could otherwise be read as this row's message.
    void init() { ToastView::dismiss(); }

    void tabsAndBar()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        auto *tabs = f.find<QTabWidget>(page, u"tabs"_s);
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), u"Infos"_s);
        QCOMPARE(tabs->tabText(1), u"Notes"_s);
        // The spaces and the line break are part of the tab's text, and the count stands in
        // brackets on the second line. The comparison is exact, so a change of layout has to be
        // made here too.
        QCOMPARE(tabs->tabText(2), u"     RDV\n     (0)"_s);
        QCOMPARE(tabs->widget(2), f.find<QWidget>(page, u"appointmentsTab"_s));
        QVERIFY(!f.find<QLabel>(page, u"badgeNoShow"_s)->isVisible());
        QVERIFY(!f.find<QLabel>(page, u"badgeAnnulation"_s)->isVisible());
        // The counts are all appointments, no-shows and cancellations. The first goes into the
        // tab's text and the others into badges, each shown when its count is above zero: 2 shows,
        // 0 stays hidden.
        page->setCaseHoraireCounts(5, 2, 0);
        QCOMPARE(tabs->tabText(2), u"     RDV\n     (5)"_s);
        QVERIFY(f.find<QLabel>(page, u"badgeNoShow"_s)->isVisible());
        QCOMPARE(f.find<QLabel>(page, u"badgeNoShow"_s)->text(), u"2"_s);
        QVERIFY(!f.find<QLabel>(page, u"badgeAnnulation"_s)->isVisible());

        QCOMPARE(f.find<QToolButton>(page, u"saveButton"_s)->text(), u"enreg."_s);
        QCOMPARE(f.find<QToolButton>(page, u"saveIconButton"_s)->toolTip(), u"ENREGISTRER"_s);
        QCOMPARE(f.find<QLabel>(page, u"nomToiletteur"_s)->text(), u"Marc"_s);
        // The groomer menu changes the groomer, not the changed flag.
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        QMenu *toiletteurs = f.find<QToolButton>(page, u"toiletteurMenu"_s)->menu();
        QCOMPARE(toiletteurs->actions().size(), 3);
        toiletteurs->actions().at(2)->trigger();
        QCOMPARE(f.find<QLabel>(page, u"nomToiletteur"_s)->text(), u"Sophie"_s);
        QCOMPARE(page->editor().idToiletteur(), u"13"_s);
        QVERIFY(!page->editor().isChanged());

        // The notes tab edits notes 2 to 4 under the settings' labels.
        auto *note2 = f.find<QPlainTextEdit>(page, u"noteClient2"_s);
        QCOMPARE(note2->placeholderText(), f.store().params.labelNote2());
        // The tab is brought to the front first, so the keys go to a field that a user could
        // reach.
        tabs->setCurrentIndex(1);
        QTest::keyClicks(note2, u"Poulet"_s);
        // Typing must reach the editor's field at once, as the save works from the editor's
        // values.
        QCOMPARE(page->editor().text(Champ::noteClient2), u"Poulet"_s);
        QVERIFY(page->editor().isChanged());
    }

    // Address and e-mail only with the settings' afficherAdresse "1".
    void addressFollowsTheSettings_data()
    {
        QTest::addColumn<QString>("afficher");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << u"1"_s << true;
        QTest::newRow("0") << u"0"_s << false;
        // An empty setting counts as off, just like "0".
        QTest::newRow("empty") << u""_s << false;
    }
    void addressFollowsTheSettings()
    {
        QFETCH(QString, afficher);
        QFETCH(bool, shown);
        CaseHorairePageFixture f;
        // The settings are changed before the page is opened, since they decide which rows are
        // made.
        CaseHorairePageArgs a = f.args();
        a.params.setAfficherAdresse(afficher);
        a.idClient = u"100"_s;
        a.nomAnimal = u"Filou"_s;
        a.codeSoins = u"BAIN"_s;
        CaseHorairePage *page = f.open(a);
        // The service code is filled in after the lists have come. Waiting for it ensures that the
        // client's data is there before the address is compared.
        QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        // With the setting off the fields are not merely hidden: they don't exist, and the search
        // by name returns null.
        QCOMPARE(f.find<QWidget>(page, u"adresse"_s) != nullptr, shown);
        QCOMPARE(f.find<QLineEdit>(page, u"courriel"_s) != nullptr, shown);
        // The editor holds the client's address in all three rows, including those without an
        // address field.
        QCOMPARE(page->editor().text(Champ::adresse), f.store().clients.first().adresseDep());
    }

    // Nothing typed: the checks' messages under their fields, a toast and no request.
    void requiredFields()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        // The breeds must have come first. While a list is missing the save stops for that reason,
        // and the messages under the fields would not appear.
        QTRY_VERIFY(!page->editor().listRaceInfo().isEmpty());
        f.find<QLineEdit>(page, u"tip"_s)->setText(QString());
        // QLineEdit sends textEdited for typing but not for setText(), so the editor is told of
        // the empty tip by hand. Without this the field and the editor would disagree.
        page->editor().edit(Champ::tip, QString());
        QTest::mouseClick(f.find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
        QCOMPARE(f.toastText(), u"Certains champs sont invalides"_s);
        // These fields share one message, each in a label named "erreur_" plus the field's name.
        // The loop relies on that naming rule.
        for (const QString &name : {u"prenomClient"_s, u"nomClient"_s, u"nomAnimal"_s, u"codeSoins"_s, u"tip"_s}) {
            auto *error = f.find<QLabel>(page, u"erreur_"_s + name);
            QVERIFY2(error && error->isVisible(), qPrintable(name));
            QCOMPARE(error->text(), u"champ obligatoire"_s);
        }
        // The two phone numbers are checked together: one of them is enough, so the message asks
        // for at least one number.
        QCOMPARE(f.find<QLabel>(page, u"erreur_telCell"_s)->text(), u"au moins un numéro doit être spécifié"_s);
        // An empty breed gets the same message as an unknown one, because the check is whether the
        // breed is in the list.
        QCOMPARE(f.find<QLabel>(page, u"erreur_race"_s)->text(), u"Race inexistante"_s);
        QVERIFY(!f.find<QLabel>(page, u"erreur_tarifExtra"_s)->isVisible());
        // The notes are never checked.
        QVERIFY(!f.find<QLabel>(page, u"erreur_noteClient2"_s));
        // Two requests belong to a save, and the first of them is sent before the appointment is
        // posted. Both counts at zero show that the checks come ahead of either.
        QCOMPARE(f.count(u"getToiletteursLibresPension.php"_s), 0);
        QCOMPARE(f.count(u"updateFicheRDV_V9.php"_s), 0);

        // Mended, the messages go.
        QTest::keyClicks(f.find<QLineEdit>(page, u"prenomClient"_s), u"Anne"_s);
        // The checks run again on the second press: the first name's message goes while the one
        // for the last name, still empty, stays.
        QTest::mouseClick(f.find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
        QVERIFY(!f.find<QLabel>(page, u"erreur_prenomClient"_s)->isVisible());
        QVERIFY(f.find<QLabel>(page, u"erreur_nomClient"_s)->isVisible());
    }

    // A list the form is checked against did not come (the breeds, or the
    // animal's services): its field says why in words with "Réessayer" (the
    // services, which come by breed, say so too when the breeds did not
    // come), a save posts nothing and says so in a bar that stays, instead of
    // blaming the fields, and one tap brings the list and takes the bar away.
    void listsNotLoaded_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("retryName");
        // Two of the fault kinds are enough here: a server that answers with an error and a
        // connection that is lost. Each is tried on both lists, with its own wording from
        // loadFaultKinds().
        for (const auto &[kind, why] : loadFaultKinds()) {
            if (kind != u"status 500"_s && kind != u"dropped"_s)
                continue;
            QTest::newRow(qPrintable(u"breeds, "_s + kind)) << u"getRace.php"_s << kind << why << u"racesRetry"_s;
            QTest::newRow(qPrintable(u"services, "_s + kind))
                << u"getSoinsByRaceToiletteur.php"_s << kind << why << u"soinsRetry"_s;
        }
        // The wording is that of the last fault kind, so "dropped" has to stay last in that list.
        // The breeds fail, but the retry pressed is the one beside the services: it must ask for
        // the breeds again.
        QTest::newRow("breeds, asked again from the services")
            << u"getRace.php"_s << u"dropped"_s << loadFaultKinds().last().second << u"soinsRetry"_s;
    }
    void listsNotLoaded()
    {
        QFETCH(QString, script);
        QFETCH(QString, fault);
        QFETCH(QString, why);
        QFETCH(QString, retryName);
        // The two lists need different ways in and different checks, so this flag picks the branch
        // throughout the test.
        const bool soins = script == u"getSoinsByRaceToiletteur.php"_s;
        const QString said = (soins ? u"Liste des soins non chargée : "_s : u"Liste des races non chargée : "_s) + why;
        CaseHorairePageFixture f;
        // The fault is set before the page opens, because opening it is what asks for the lists.
        f.service.setFault(script, loadFault(fault));
        // Services are asked for by breed, so that case needs a client and an animal with one. The
        // breeds load for an empty form as well.
        CaseHorairePage *page = soins ? f.open(u"0"_s, u"100"_s, u"Filou"_s, u"BAIN"_s) : f.open();
        auto *retry = f.find<QToolButton>(page, retryName);
        QVERIFY(retry);
        QTRY_VERIFY(retry->isVisible());
        QTRY_VERIFY(!page->editor().isLoading());
        // Said in words at the field, before anything is typed.
        auto *message = f.find<QLabel>(page, soins ? u"soinsMessage"_s : u"racesMessage"_s);
        QVERIFY(message);
        QVERIFY(message->isVisible());
        QVERIFY2(message->text().startsWith(said), qPrintable(message->text()));
        // Checked in every row: when the breeds are missing, the services can't be asked for
        // either, and their own field says so with the same reason.
        auto *soinsMessage = f.find<QLabel>(page, u"soinsMessage"_s);
        QVERIFY(soinsMessage->isVisible());
        QVERIFY2(soinsMessage->text().startsWith(u"Liste des soins non chargée : "_s + why),
                 qPrintable(soinsMessage->text()));
        QVERIFY(f.find<QToolButton>(page, u"soinsRetry"_s)->isVisible());
        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        if (soins) {
            // The empty menu carries the reason as its placeholder, where a bare menu would look
            // as if the animal had no services.
            QVERIFY2(f.find<QComboBox>(page, u"soinsMenu"_s)->placeholderText().startsWith(said),
                     qPrintable(f.find<QComboBox>(page, u"soinsMenu"_s)->placeholderText()));
        } else {
            // Return on "can" can't find a breed. It must give the reason in a toast, not the
            // alert for an unknown breed, because the text may well be right.
            QTest::keyClicks(race->lineEdit(), u"can"_s);
            QTest::keyClick(race->lineEdit(), Qt::Key_Return);
            QVERIFY2(f.toastText().startsWith(said), qPrintable(f.toastText()));
            QVERIFY(!f.shownDialog(u"simpleAlert"_s));
            // One more letter makes the text "cani" and has the suggestions worked out again;
            // their empty row also gives the reason.
            QTest::keyClicks(race->lineEdit(), u"i"_s);
            QVERIFY2(race->emptyRow().startsWith(said), qPrintable(race->emptyRow()));
        }
        // Each press says it again in the one bar, which stays, and posts nothing.
        for (int press = 0; press < 2; ++press)
            QTest::mouseClick(f.find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
        const QList<SlideInBar *> bars = page->findChildren<SlideInBar *>(u"listsOutageBar"_s);
        QCOMPARE(bars.size(), 1);
        // A QPointer turns null if the bar is deleted when it goes away. The wait further down
        // accepts both a deleted bar and a hidden one.
        const QPointer<SlideInBar> bar = bars.first();
        QVERIFY(bar->isShowing());
        QVERIFY2(bar->message().startsWith(said), qPrintable(bar->message()));
        // The first name is empty here in the breeds rows, yet it gets no message: while a list is
        // missing no field is blamed.
        for (const QString &name : {u"race"_s, u"codeSoins"_s, u"prenomClient"_s})
            QVERIFY2(!f.find<QLabel>(page, u"erreur_"_s + name)->isVisible(), qPrintable(name));
        QCOMPARE(f.count(u"getToiletteursLibresPension.php"_s), 0);
        QCOMPARE(f.count(u"updateFicheRDV_V9.php"_s), 0);

        f.service.clearFaults();
        // Counted after the failed request, so the retry must add exactly one, whatever the page
        // had asked for before.
        const int before = f.count(script);
        retry->click();
        retry->click(); // a second tap while it loads asks nothing more
        // The button goes as soon as it is pressed, without waiting for the answer.
        QVERIFY(!retry->isVisible());
        // The service asked for at opening is not lost by the failure: BAIN is set once the list
        // is there. For the breeds, the text already typed gets its suggestion without another
        // key.
        if (soins)
            QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        else
            QTRY_COMPARE(race->suggestions(), QStringList{u"Caniche"_s});
        QCOMPARE(f.count(script), before + 1);
        // The bar goes away by itself once the list has come, without another save.
        QTRY_VERIFY(!bar || !bar->isShowing());
        QVERIFY(!message->isVisible());
        QVERIFY(!soinsMessage->isVisible());
    }

    // A groomer's name of hundreds of characters: the bar's menu keeps to
    // its room, with the whole name in the entry's tooltip.
    void longToiletteurNameInTheMenu()
    {
        CaseHorairePageFixture f;
        // Sixty names of 9 letters and 59 spaces make 599 characters, far wider than the window.
        const QString longName = QStringList(60, u"Marie-Ève"_s).join(u' ');
        CaseHorairePageArgs a = f.args();
        a.toiletteurs = groomers({{u"11"_s, u"Julie"_s}, {u"12"_s, u"Marc"_s}, {u"13"_s, longName}}).withTous();
        CaseHorairePage *page = f.open(a);
        QMenu *menu = f.find<QToolButton>(page, u"toiletteurMenu"_s)->menu();
        // The room is a quarter of the window but at least 160: a width of 900 gives 225, and
        // below 640 the lower limit holds. The 80 added in the check leaves space for what the
        // menu draws around the text.
        const int room = std::max(160, page->window()->width() / 4);
        QVERIFY2(menu->sizeHint().width() <= room + 80, qPrintable(QString::number(menu->sizeHint().width())));
        QVERIFY(menu->actions().at(2)->text().endsWith(u'…'));
        // The tooltip holds the whole name, passed through plainToolTip() as the page does, since
        // Qt may read tooltip text as rich text.
        QCOMPARE(menu->actions().at(2)->toolTip(), plainToolTip(longName));
        menu->actions().at(2)->trigger();
        // The shortened entry still picks its groomer by id, so cutting the text does not touch
        // the choice.
        QCOMPARE(page->editor().idToiletteur(), u"13"_s);
        // The label in the bar must be able to shrink below the same room; a minimum as wide as
        // the name would force the window to grow.
        QVERIFY(f.find<QLabel>(page, u"nomToiletteur"_s)->minimumSizeHint().width() < room);
    }

    // A duration that is not whole minutes stops the save before any request.
    void dureeNotWholeMinutes()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open(u"0"_s, u"100"_s, u"Filou"_s, u"BAIN"_s);
        QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        // Loading has to be over first, so that values still being filled in don't replace the
        // duration set next.
        QTRY_VERIFY(!page->editor().isLoading());
        // 12.5 is a readable number, so this is a different refusal from text that is no number: a
        // duration has to be whole minutes.
        page->editor().edit(Champ::duree, u"12.5"_s);
        QTest::mouseClick(f.find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
        QCOMPARE(f.toastText(), u"Certains champs sont invalides"_s);
        QVERIFY(f.find<QLabel>(page, u"erreur_duree"_s)->isVisible());
        QCOMPARE(f.count(u"getToiletteursLibresPension.php"_s), 0);
    }

    // A price, a tip, the animal's price or a duration that is no number is
    // refused at its field, even once the field was left: the text stays as
    // typed and nothing is asked of the web service.
    void numbersRefused_data()
    {
        // The name does double duty: it finds the field and, after "erreur_", the label of its
        // message.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::newRow("price") << u"prixFinal"_s << u"abc"_s;
        QTest::newRow("tip") << u"tip"_s << u"cinq"_s;
        QTest::newRow("animal's price") << u"tarifExtra"_s << u"douze"_s;
        QTest::newRow("duree") << u"duree"_s << u"une heure"_s;
        QTest::newRow("animal's minutes") << u"tempsExtra"_s << u"dix"_s;
    }
    void numbersRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open(u"0"_s, u"100"_s, u"Filou"_s, u"BAIN"_s);
        QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        QTRY_VERIFY(!page->editor().isLoading());
        // Durations sit in a DureeField with its own line edit inside, while amounts are plain
        // line edits. The search by type returns null for an amount, and that picks the branch.
        auto *duration = f.find<DureeField>(page, name);
        QLineEdit *edit = duration ? duration->minutesModeField() : f.find<QLineEdit>(page, name);
        QVERIFY(edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        auto *other = f.find<QLineEdit>(page, u"prenomClient"_s);
        // Leaving the field is the risky moment, because amounts are rewritten then. Text that
        // can't be read must stay as typed and not turn into a number or an empty field.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(edit->text(), typed);
        QTest::mouseClick(f.find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
        auto *error = f.find<QLabel>(page, u"erreur_"_s + name);
        QVERIFY(error);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"doit être un nombre"_s);
        // The refused save leaves the text alone as well, so the user can correct what was typed.
        QCOMPARE(edit->text(), typed);
        QCOMPARE(f.count(u"getToiletteursLibresPension.php"_s), 0);
        QCOMPARE(f.count(u"updateFicheRDV_V9.php"_s), 0);
    }

    // The tip is rewritten as money as soon as it takes the focus; the price
    // only when it loses it.
    void amountsOnFocus()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        auto *tip = f.find<QLineEdit>(page, u"tip"_s);
        auto *prix = f.find<QLineEdit>(page, u"prixFinal"_s);
        prix->setFocus();
        QTRY_VERIFY(prix->hasFocus());
        // The selection makes the typed 7 replace the amount already there. While the field has
        // the focus, the text stays a bare "7".
        prix->selectAll();
        QTest::keyClicks(prix, u"7"_s);
        QCOMPARE(prix->text(), u"7"_s);
        tip->setText(u"5"_s);
        // setText() does not count as typing, so the editor gets the new tip by hand before the
        // focus moves.
        page->editor().edit(Champ::tip, u"5"_s);
        tip->setFocus();
        QTRY_VERIFY(tip->hasFocus());
        // One move of the focus checks both rules: the tip turns from 5 into 5.00 on gaining it,
        // and the price from 7 into 7.00 on losing it.
        QCOMPARE(tip->text(), u"5.00"_s);
        QCOMPARE(prix->text(), u"7.00"_s);
        // The selection is waited for, as it may come after the focus event. It has to cover the
        // rewritten text, so that typing replaces it whole.
        QTRY_COMPARE(tip->selectedText(), u"5.00"_s);
    }

    // Only the date changed with the picker: the back arrow asks first.
    void changedDateAndBackArrow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        // An empty expected result marks the row that saves; there the page's result is checked by
        // how it begins.
        QTest::newRow("ne pas enregistrer") << u"Ne pas enregistrer"_s << u"cancel"_s;
        QTest::newRow("enregistrer") << u"ENREGISTRER"_s << QString();
    }
    void changedDateAndBackArrow()
    {
        QFETCH(QString, button);
        QFETCH(QString, result);
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open(u"0"_s, u"100"_s, u"Filou"_s, u"BAIN"_s);
        QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        QTRY_VERIFY(!page->editor().isLoading());
        // Filling in the client and the service may already have marked the form as changed.
        // Clearing the mark leaves the date as the sole reason for the question.
        page->editor().setChanged(false);
        // A click on the date field opens the picker as a dialog. The test sets its hour and
        // minute boxes and accepts it, and the day stays as it was.
        QTest::mouseClick(f.find<QLineEdit>(page, u"dateDebut"_s), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"dateTimePicker"_s));
        QDialog *picker = f.shownDialog(u"dateTimePicker"_s);
        picker->findChild<QSpinBox *>(u"pickerHours"_s)->setValue(14);
        picker->findChild<QSpinBox *>(u"pickerMinutes"_s)->setValue(5);
        picker->accept();
        QTRY_COMPARE(shown(page, u"dateDebut"_s), u"2024-05-15 14:05"_s);
        QVERIFY(page->editor().isChanged());

        QTest::mouseClick(f.find<QToolButton>(page, u"backButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"doubleActionDialog"_s));
        QCOMPARE(f.labelText(f.shownDialog(u"doubleActionDialog"_s), u"dialogTitle"_s),
                 u"Voulez-vous enregistrer avant de quitter?"_s);
        QVERIFY(f.press(u"doubleActionDialog"_s, button));
        // The fixture's value is an optional inside an optional: the outer one says that the page
        // has closed, the inner one holds the result it closed with.
        QTRY_VERIFY(f.closed.has_value());
        if (!result.isEmpty()) {
            QCOMPARE(*f.closed, std::optional<QString>(result));
            // Leaving without saving posts nothing.
            QCOMPARE(f.count(u"updateFicheRDV_V9.php"_s), 0);
        } else {
            QVERIFY(f.closed->value_or(QString()).startsWith(u"saved~succes~"_s));
            // The time picked is sent as decimal hours: 14 + 5 / 60 = 14.0833.
            QCOMPARE(f.lastValue(u"updateFicheRDV_V9.php"_s, u"hreDebut"_s), u"14.0833"_s);
        }
    }

    // A tap on an empty photo: the alert; the menus write their fields.
    void photosAndMenus()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        QTest::mouseClick(f.find<QLabel>(page, u"photo2"_s), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"simpleAlert"_s));
        QCOMPARE(f.labelText(f.shownDialog(u"simpleAlert"_s), u"dialogTitle"_s), u"Ajout d'image"_s);
        QCOMPARE(f.labelText(f.shownDialog(u"simpleAlert"_s), u"dialogMessage"_s),
                 u"Fonction indisponible sur Windows"_s);
        // The alert is closed before the menus are tried, so it can't stand in the way of what
        // follows.
        QVERIFY(f.press(u"simpleAlert"_s, u"fermer"_s));

        QMenu *pay = f.find<QToolButton>(page, u"typePaiementMenu"_s)->menu();
        QCOMPARE(pay->actions().size(), 5);
        // Menu entries are picked by position, so reordering the menu breaks this test. The fourth
        // one writes "débit" into the field and marks the form as changed.
        pay->actions().at(3)->trigger();
        QCOMPARE(shown(page, u"typePaiement"_s), u"débit"_s);
        QVERIFY(page->editor().isChanged());
        QMenu *pref = f.find<QToolButton>(page, u"toiletteurPrefMenu"_s)->menu();
        pref->actions().at(0)->trigger();
        QCOMPARE(shown(page, u"toiletteurPref"_s), u"Julie"_s);
        QMenu *border = f.find<QToolButton>(page, u"borderMenu"_s)->menu();
        QCOMPARE(border->actions().size(), 8);
        // Entry 1 is a real colour, whose name comes from the settings while the swatch gets the
        // fixed value for black.
        border->actions().at(1)->trigger();
        QCOMPARE(f.find<QLabel>(page, u"borderColorName"_s)->text(), f.store().params.borderBlack());
        QCOMPARE(f.find<QLabel>(page, u"borderSwatch"_s)->palette().color(QPalette::Window), QColor(u"#000000"_s));
        // Entry 0 takes the colour away again: the label goes back to "Bordure" and the swatch to
        // white, so a chosen colour can be undone.
        border->actions().at(0)->trigger();
        QCOMPARE(f.find<QLabel>(page, u"borderColorName"_s)->text(), u"Bordure"_s);
        QCOMPARE(f.find<QLabel>(page, u"borderSwatch"_s)->palette().color(QPalette::Window), QColor(u"#ffffff"_s));
    }
};

QTEST_MAIN(TestCaseHoraireForm)
#include "tst_casehoraireform.moc"

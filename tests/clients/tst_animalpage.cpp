// The animal screen driven through its widgets against the stand-in: the
// page the registry makes, typing and choosing a breed, the totals, the
// save buttons, the leave question, the photo slots with the picker seam,
// and what the opener hears.

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include "animalfixture.h"
#include "clients/animalpage.h"
#include "clients/clientpages.h"
#include "clients/clientseams.h"
#include "foundation/service/session.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/toast.h"
#include "platform/navigation/navigator.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/loadingoverlay.h"
#include "platform/widgets/typeaheadfield.h"
#include "support/groomers.h"
#include "support/loadfaults.h"
#include "support/pagefixture.h"

using namespace Qt::StringLiterals;

namespace
{

// An empty slot must still be seen to be tapped: its picture is not blank.
bool paintsSomething(const QToolButton *slot)
{
    const QImage image = slot->icon().pixmap(slot->iconSize()).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

struct AnimalPageFixture : PageFixture<AnimalFixture> {
    RecordingSystemServices system;
    QString picked; // what the picker gives

    AnimalPageFixture()
    {
        ClientSeams seams;
        seams.webService = web.get();
        seams.storageBaseUrl = service.baseUrl();
        seams.storageBucket = u"demo-bucket"_s;
        seams.clock = &clock;
        seams.pickImage = [this](QWidget *) { return picked; };
        installClientPages(pages, seams);
        setToastPace(200);
    }

    // The page on top, its loads still on their way.
    AnimalPage *push(const QString &idAnimal)
    {
        return PageFixture::push<AnimalPage>(
            AnimalPageArgs{.idAnimal = idAnimal,
                           .idClient = store().clients.first().idClient(),
                           .toiletteurs = groomersNamed({u"Julie"_s, u"Marc"_s, u"Sophie"_s, u"Tous"_s}),
                           .params = store().params});
    }

    AnimalPage *open(const QString &idAnimal = u"0"_s)
    {
        return settled(
            push(idAnimal), [](AnimalPage *p) { return !p->editor().isLoading(); }, "the loads did not end");
    }

    // The name and the breed a new animal needs before it can be saved.
    void typeFilouCaniche(AnimalPage *page)
    {
        QTest::keyClicks(find<QLineEdit>(page, u"nomAnimal"_s), u"Filou"_s);
        auto *race = find<TypeAheadField>(page, u"raceTypeAhead"_s);
        QTest::keyClicks(race->lineEdit(), u"Caniche"_s);
        QTest::keyClick(race->lineEdit(), Qt::Key_Return);
    }
};

} // namespace

class TestAnimalPage : public QObject
{
    Q_OBJECT

private slots:
    // Both halves of every row line up: each label just above its field, the
    // two fields of a row on one line, and the birthday's and the groomer's
    // buttons on their own field's line.
    void formRowsLineUp()
    {
        AnimalPageFixture f;
        AnimalPage *page = f.open(u"500"_s);
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        const auto box = [page](QWidget *w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
        const auto labelOver = [page, &box](const QString &text, QWidget *field) {
            for (QLabel *label : page->findChildren<QLabel *>()) {
                if (label->text() != text || !label->isVisible())
                    continue;
                const QRect l = box(label);
                const QRect r = box(field);
                return l.bottom() <= r.top() && r.top() - l.bottom() <= 8 && qAbs(l.left() - r.left()) <= 4;
            }
            return false;
        };
        QLineEdit *tempsEdit = nullptr; // the one of the two modes shown
        for (QLineEdit *edit : f.find<DureeField>(page, u"tempsExtra"_s)->findChildren<QLineEdit *>()) {
            if (edit->isVisible())
                tempsEdit = edit;
        }
        QVERIFY(tempsEdit);
        const QList<std::tuple<QString, QString, QWidget *>> fields = {
            {u"Nom animal"_s, u"nomAnimal"_s, f.find(page, u"nomAnimal"_s)},
            {u"Race"_s, u"raceTypeAhead"_s, f.find(page, u"raceTypeAhead"_s)},
            {u"prix"_s, u"tarifExtra"_s, f.find(page, u"tarifExtra"_s)},
            {u"Total prix"_s, u"totalPrix"_s, f.find(page, u"totalPrix"_s)},
            {u"Temps"_s, u"tempsExtra"_s, tempsEdit},
            {u"Total duree"_s, u"totalDuree"_s, f.find(page, u"totalDuree"_s)},
            {u"anniversaire"_s, u"anniversaire"_s, f.find(page, u"anniversaire"_s)},
            {u"Toil. préf."_s, u"toiletteurPref"_s, f.find(page, u"toiletteurPref"_s)},
        };
        for (const auto &[label, name, field] : fields) {
            QVERIFY2(field, qPrintable(name));
            QVERIFY2(labelOver(label, field), qPrintable(label));
        }
        for (int i = 0; i < fields.size(); i += 2) {
            const QRect left = box(std::get<2>(fields.at(i)));
            const QRect right = box(std::get<2>(fields.at(i + 1)));
            QVERIFY2(qAbs(left.center().y() - right.center().y()) <= 4, qPrintable(std::get<0>(fields.at(i))));
            QVERIFY2(left.right() < right.left(), qPrintable(std::get<0>(fields.at(i))));
        }
        for (const auto &[button, name] : {std::pair{u"anniversaireClear"_s, u"anniversaire"_s},
                                           std::pair{u"toiletteurMenu"_s, u"toiletteurPref"_s}}) {
            const QRect b = box(f.find(page, button));
            const QRect field = box(f.find(page, name));
            QVERIFY2(b.center().y() >= field.top() && b.center().y() <= field.bottom(), qPrintable(button));
            QVERIFY2(b.left() >= field.right(), qPrintable(button));
        }
    }

    // A new animal typed and saved through the widgets: capitalised name,
    // a breed chosen among the suggestions, the totals that follow it.
    void newAnimalThroughTheForm()
    {
        AnimalPageFixture f;
        AnimalPage *page = f.open();
        QVERIFY(page);
        QCOMPARE(f.find<QLabel>(page, u"title"_s)->text(), u"Nouvel animal"_s + QString(14, u' '));
        auto *nom = f.find<QLineEdit>(page, u"nomAnimal"_s);
        QTest::keyClicks(nom, u"ti-loup le brave"_s);
        QCOMPARE(nom->text(), u"Ti-loup Le Brave"_s);

        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        QTest::keyClicks(race->lineEdit(), u"bich"_s);
        QCOMPARE(race->suggestions(), QStringList{u"Bichon frisé"_s});
        auto *tarif = f.find<QLineEdit>(page, u"tarifExtra"_s);
        tarif->selectAll();
        QTest::keyClicks(tarif, u"5"_s);
        race->chooseSuggestion(0);
        QCOMPARE(race->text(), u"Bichon frisé"_s);
        // Bichon frisé adds 8 and half an hour.
        QCOMPARE(f.find<QLineEdit>(page, u"totalPrix"_s)->text(), u"13.00"_s);
        QCOMPARE(f.find<QLineEdit>(page, u"totalDuree"_s)->text(), u"30"_s);

        f.find<QCheckBox>(page, u"inactif"_s)->click();
        QTest::keyClicks(f.find<QPlainTextEdit>(page, u"noteAnimal"_s), u"aime les biscuits"_s);
        auto *toiletteurs = f.find<QToolButton>(page, u"toiletteurMenu"_s)->menu();
        QCOMPARE(toiletteurs->actions().size(), 3);
        toiletteurs->actions().at(1)->trigger();
        QCOMPARE(f.find<QLineEdit>(page, u"toiletteurPref"_s)->text(), u"Marc"_s);

        f.click(page, u"saveIcon"_s);
        QTRY_COMPARE(f.closedWith(), u"saved"_s);
        const Fields sent = f.fields(u"updateAnimal_V4.php"_s);
        QCOMPARE(sent.at(1).second, u"0"_s); // inactive
        QCOMPARE(sent.at(3).second, u"Ti-loup Le Brave"_s);
        QCOMPARE(sent.at(4).second, u"4"_s);
        QCOMPARE(sent.at(5).second, u"5.00"_s);
        QCOMPARE(sent.at(7).second, u"aime les biscuits"_s);
        QCOMPARE(sent.at(14).second, u"Marc"_s);
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("unchanged: no question, no result") << false << u""_s << u"<no result>"_s;
        QTest::newRow("Ne pas enregistrer") << true << u"Ne pas enregistrer"_s << u"cancel"_s;
        QTest::newRow("ENREGISTRER") << true << u"ENREGISTRER"_s << u"saved"_s;
    }
    void leaving()
    {
        QFETCH(bool, change);
        QFETCH(QString, answer);
        AnimalPageFixture f;
        const QString id = f.addAnimal(u"Nougat"_s);
        AnimalPage *page = f.open(id);
        QCOMPARE(f.find<QLineEdit>(page, u"nomAnimal"_s)->text(), u"Nougat"_s);
        if (change) {
            // Only asking for breed suggestions marks the form changed.
            QTest::keyClick(f.find<TypeAheadField>(page, u"raceTypeAhead"_s)->lineEdit(), Qt::Key_End);
            QTest::keyClicks(f.find<TypeAheadField>(page, u"raceTypeAhead"_s)->lineEdit(), u" "_s);
            QTest::keyClick(f.find<TypeAheadField>(page, u"raceTypeAhead"_s)->lineEdit(), Qt::Key_Backspace);
        }
        f.click(page, u"backButton"_s);
        if (change)
            UiHelpers::answer(answer);
        QFETCH(QString, result);
        QTRY_COMPARE(f.closedWith(), result);
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), answer == u"ENREGISTRER"_s ? 1 : 0);
    }

    void unknownRaceOnEnter()
    {
        AnimalPageFixture f;
        AnimalPage *page = f.open();
        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        QTest::keyClicks(race->lineEdit(), u"Chihuahua"_s);
        QCOMPARE(race->emptyRow(), u"Aucun résultat"_s);
        QTest::keyClick(race->lineEdit(), Qt::Key_Return);
        QDialog *alert = nullptr;
        QTRY_VERIFY((alert = UiHelpers::shownDialog()));
        QVERIFY(UiHelpers::button(alert, u"fermer"_s));
        UiHelpers::answer(u"fermer"_s);
        QCOMPARE(race->text(), u"Chihuahua"_s);
        f.click(page, u"saveText"_s);
        QTRY_VERIFY(f.find<QLabel>(page, u"raceError"_s)->isVisible());
        QCOMPARE(f.find<QLabel>(page, u"raceError"_s)->text(), u"Race inexistante"_s);
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 0);
    }

    // A price in letters, or emptied, is refused at its field, even once the
    // field was left: nothing is posted and the text stays as typed.
    // A typed number that is not one, or an emptied price, is refused at
    // its field: nothing posted, the page stays open with what was typed.
    void numbersRefused_data()
    {
        QTest::addColumn<QString>("which"); // "price", "minutes" or "hours"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("errorLabel");
        QTest::addColumn<QString>("message");
        QTest::newRow("price in letters")
            << u"price"_s << u"douze"_s << u"tarifExtraError"_s << u"doit être un nombre"_s;
        QTest::newRow("price emptied") << u"price"_s << u""_s << u"tarifExtraError"_s << u"champ obligatoire"_s;
        QTest::newRow("minutes in letters")
            << u"minutes"_s << u"dix"_s << u"tempsExtraError"_s << u"doit être un nombre"_s;
        QTest::newRow("hours in letters")
            << u"hours"_s << u"deux"_s << u"tempsExtraError"_s << u"doit être un nombre"_s;
    }
    void numbersRefused()
    {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        QFETCH(QString, errorLabel);
        QFETCH(QString, message);
        AnimalPageFixture f;
        AnimalPage *page = f.open();
        f.typeFilouCaniche(page);
        QLineEdit *edit = nullptr;
        // The duration's mode is a stored preference: put back as it was, so
        // no later test opens in the mode this one chose.
        struct ModeBack {
            QPointer<DureeField> field;
            bool minuteMode = true;
            ~ModeBack()
            {
                if (field && field->modeNotifier()->isMinuteMode() != minuteMode)
                    (minuteMode ? field->toMinutesButton() : field->toHoursButton())->click();
            }
        } modeBack;
        if (which == u"price"_s) {
            edit = f.find<QLineEdit>(page, u"tarifExtra"_s);
        } else {
            auto *duree = f.find<DureeField>(page, u"tempsExtra"_s);
            modeBack = {duree, duree->modeNotifier()->isMinuteMode()};
            const bool minutes = which == u"minutes"_s;
            if (duree->modeNotifier()->isMinuteMode() != minutes)
                (minutes ? duree->toMinutesButton() : duree->toHoursButton())->click();
            edit = minutes ? duree->minutesModeField() : duree->hoursField();
        }
        QTRY_VERIFY(edit->isVisible());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return); // leaves the field as a focus loss does
        edit->clearFocus();
        QCOMPARE(edit->text(), typed);
        f.click(page, u"saveText"_s);
        QTRY_COMPARE(f.find<QLabel>(page, errorLabel)->text(), message);
        QVERIFY(f.find<QLabel>(page, errorLabel)->isVisible());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(f.count(u"updateAnimal_V4.php"_s), 0);
        QCOMPARE(f.closedWith(), u"<open>"_s);
    }

    // The doublon toast leaves the page open, the overlay gone.
    void refusedSaveStaysOpen()
    {
        AnimalPageFixture f;
        AnimalPage *page = f.open();
        f.typeFilouCaniche(page);
        f.click(page, u"saveText"_s);
        QTRY_VERIFY(UiHelpers::toastText().startsWith(u"doublon"_s));
        QVERIFY(!f.find<LoadingOverlay>(page, u"loadingOverlay"_s)->isBusy());
        QCOMPARE(f.closedWith(), u"<open>"_s);
    }

    // An animal that could not be read shows no empty form to fill in and
    // save over it, until "Réessayer" has read it.
    void unreadAnimal()
    {
        AnimalPageFixture f;
        const QString id = f.addAnimal(u"Nougat"_s);
        f.service.setFault(u"getAnimalById_V2.php"_s, loadFault(u"status 500"_s, 200));
        AnimalPage *page = f.push(id);
        auto *nom = f.find<QLineEdit>(page, u"nomAnimal"_s);
        failThenRetry(f.service, page, u"getAnimalById_V2.php"_s, nom, f.find(page, u"saveText"_s));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(nom->text(), u"Nougat"_s);
    }

    // Pick, see the named copy, open it, remove it after the question; a
    // GIF toasts "fichier invalide".
    void photoSlots()
    {
        AnimalPageFixture f;
        AnimalPage *page = f.open();
        QVERIFY(!f.find<QWidget>(page, u"photoRemoveRow"_s)->isVisible());
        QVERIFY(paintsSomething(f.find<QToolButton>(page, u"photo1"_s)));
        QVERIFY(paintsSomething(f.find<QToolButton>(page, u"photo2"_s)));
        f.picked = f.picture(u"photo.jpg"_s, QSize(320, 240), "JPEG");
        f.click(page, u"photo1"_s);
        QCOMPARE(f.find<QToolButton>(page, u"photo1"_s)->property("shows").toString(), u"loading"_s);
        QTRY_VERIFY(f.find<QToolButton>(page, u"photo1"_s)->property("shows").toString().endsWith(u".jpg"_s));
        const QString path = f.find<QToolButton>(page, u"photo1"_s)->property("shows").toString();
        QVERIFY(f.find<QWidget>(page, u"removePhoto1"_s)->isVisible());
        QVERIFY(!f.find<QWidget>(page, u"removePhoto2"_s)->isVisible());

        f.click(page, u"photo1"_s);
        QCOMPARE(f.system.openedFiles.size(), 1);
        QCOMPARE(f.system.openedFiles.first(), qMakePair(path, u"image/jpeg"_s));

        f.click(page, u"removePhoto1"_s);
        UiHelpers::answer(u"SUPPRIMER"_s);
        QTRY_COMPARE(f.find<QToolButton>(page, u"photo1"_s)->property("shows").toString(), u"camera"_s);
        QVERIFY(paintsSomething(f.find<QToolButton>(page, u"photo1"_s)));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!f.find<QWidget>(page, u"photoRemoveRow"_s)->isVisible());

        // A photo in the second slot alone: its remove button is under it.
        f.picked = f.picture(u"second.jpg"_s, QSize(320, 240), "JPEG");
        f.click(page, u"photo2"_s);
        QTRY_VERIFY(f.find<QToolButton>(page, u"photo2"_s)->property("shows").toString().endsWith(u".jpg"_s));
        auto *photo2 = f.find<QWidget>(page, u"photo2"_s);
        auto *remove2 = f.find<QWidget>(page, u"removePhoto2"_s);
        QTRY_VERIFY(remove2->isVisible());
        QCOMPARE(remove2->mapTo(page, remove2->rect().center()).x(), photo2->mapTo(page, photo2->rect().center()).x());
        f.click(page, u"removePhoto2"_s);
        UiHelpers::answer(u"SUPPRIMER"_s);
        QTRY_COMPARE(f.find<QToolButton>(page, u"photo2"_s)->property("shows").toString(), u"camera"_s);

        f.picked = f.picture(u"anim.gif"_s, QSize(8, 8), "GIF");
        f.click(page, u"photo2"_s);
        QTRY_COMPARE(UiHelpers::toastText(), u"fichier invalide"_s);
        QCOMPARE(f.find<QToolButton>(page, u"photo2"_s)->property("shows").toString(), u"camera"_s);

        // A cancelled picker changes nothing.
        f.picked.clear();
        f.click(page, u"photo2"_s);
        QCOMPARE(f.find<QToolButton>(page, u"photo2"_s)->property("shows").toString(), u"camera"_s);
    }

    // The stored photo comes from the cloud storage into the data folder
    // and shows; the birthday's clear button skips one picker.
    void storedPhotoAndBirthday()
    {
        AnimalPageFixture f;
        const QString id = f.addAnimal(u"Nougat"_s, u"filou-1.png"_s);
        f.store().animaux.last().setAnniversaireAnimal(u"2020-06-01"_s);
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        f.putObject(u"filou-1.png"_s, png);
        AnimalPage *page = f.open(id);
        QTRY_COMPARE(f.find<QToolButton>(page, u"photo1"_s)->property("shows").toString(),
                     f.dataFolder() + u"/filou-1.png"_s);

        auto *birthday = f.find<QLineEdit>(page, u"anniversaire"_s);
        QCOMPARE(birthday->text(), u"2020-06-01"_s);
        f.click(page, u"anniversaireClear"_s);
        QCOMPARE(birthday->text(), QString());
        QTest::mouseClick(birthday, Qt::LeftButton);
        QVERIFY(!UiHelpers::shownDialog(u"anniversairePicker"_s));
        QTest::mouseClick(birthday, Qt::LeftButton);
        QDialog *picker = nullptr;
        QTRY_VERIFY((picker = UiHelpers::shownDialog(u"anniversairePicker"_s)));
        auto *calendar = picker->findChild<QCalendarWidget *>(u"anniversaireCalendar"_s);
        QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 15));
        calendar->setSelectedDate(QDate(2021, 7, 4));
        picker->accept();
        QTRY_COMPARE(birthday->text(), u"2021-07-04"_s);
    }
};

QTEST_MAIN(TestAnimalPage)
#include "tst_animalpage.moc"

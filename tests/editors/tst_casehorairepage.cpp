// The editor's page driven through its widgets, against the stand-in: the
// page the registry makes, the client search and phone fields of a new and
// an existing appointment, the breed field, the extras dialog and the back
// arrow.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "editors/casehorairepage.h"
#include "editors/editorpages.h"
#include "foundation/service/session.h"
#include "foundation/shell/appwindow.h"
#include "foundation/shell/pageargs.h"
#include "foundation/shell/pageregistry.h"
#include "foundation/ui/autocompleteaddress.h"
#include "foundation/ui/dureefield.h"
#include "foundation/ui/theme.h"
#include "pagefixture.h"
#include "platform/navigation/navigator.h"
#include "platform/widgets/chipflow.h"
#include "platform/widgets/typeaheadfield.h"
#include "support/loadfaults.h"

using namespace Qt::StringLiterals;

namespace
{

QImage iconImage(Theme::Icon glyph, QRgb colour)
{
    return Theme::icon(glyph, QColor(colour)).pixmap(20, 20).toImage();
}

QImage shownIcon(QWidget *page, const QString &name)
{
    auto *label = page->findChild<QLabel *>(name);
    return label ? label->pixmap().toImage() : QImage();
}

// The colour the first suggestion's tile is painted in, beside its text.
QColor firstTileColour(TypeAheadField *field)
{
    QListWidget *list = field->suggestionList();
    const QRect tile = list->visualItemRect(list->item(0));
    return QColor(list->viewport()->grab().toImage().pixel(tile.left() + 2, tile.top() + 2));
}

// The field a focused control stands for: a type-ahead's, a duration's or
// the address's inner edit is named by its field.
QString fieldName(QWidget *w)
{
    if (!qobject_cast<QLineEdit *>(w))
        return w->objectName();
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<TypeAheadField *>(p) || qobject_cast<DureeField *>(p) ||
            qobject_cast<AdresseAutocomplete *>(p))
            return p->objectName();
    }
    return w->objectName();
}

} // namespace

class TestCaseHorairePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DureeField::forgetStoredMode();
        // The fields' frames are the application style sheet's.
        Theme::applyStyleSheet(*qApp);
    }

    // In the program's window on a laptop's screen and on the smallest one,
    // the last band under "Payé par / Tip" and the bar's save can be reached.
    void reachableInTheWindow_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x600") << QSize(900, 600);
    }
    void reachableInTheWindow()
    {
        QFETCH(QSize, screen);
        CaseHorairePageFixture f;
        // The window's own stack at the size it opens at on that screen.
        Navigator window;
        window.push(new QWidget);
        QWidget *page = f.pages.make(f.session, f.args());
        window.push(page);
        const QSize size = firstWindowPlace(QRect(QPoint(0, 0), screen)).size();
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No page asks for more room than the screen has.
        QCOMPARE(window.size(), size);
        QVERIFY(window.minimumSizeHint().width() <= windowSmallestSize.width());
        QVERIFY(window.minimumSizeHint().height() <= windowSmallestSize.height());
        for (const QString &name : {u"typePaiement"_s, u"tip"_s, u"bandeauFin"_s, u"saveIconButton"_s}) {
            auto *widget = page->findChild<QWidget *>(name);
            QVERIFY2(widget, qPrintable(name));
            // Scrolled to, all of it shows: inside its scroll area's view,
            // and that view inside the window.
            QWidget *view = &window;
            QScrollArea *scroll = nullptr;
            for (QWidget *w = widget->parentWidget(); w && !scroll; w = w->parentWidget())
                scroll = qobject_cast<QScrollArea *>(w);
            if (scroll)
                view = scroll->viewport();
            // Scrolled to the end, as far as the user can.
            auto shows = [&] {
                if (scroll)
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                return view->rect().contains(QRect(widget->mapTo(view, QPoint(0, 0)), widget->size()));
            };
            QTRY_VERIFY2(shows(), qPrintable(name));
            QVERIFY2(window.rect().contains(QRect(view->mapTo(&window, QPoint(0, 0)), view->size())), qPrintable(name));
        }
    }

    // Tab goes down the client band in reading order: the search's
    // "Réessayer" stands beside the search, not after the phones.
    void tabOrder()
    {
        CaseHorairePageFixture f;
        f.service.setFault(u"searchClientV2.php"_s, clientListFault(u"status 500"_s));
        CaseHorairePageArgs a = f.args();
        a.params.setAfficherAdresse(u"1"_s);
        CaseHorairePage *page = f.open(a);
        f.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
        QTRY_VERIFY(f.find<QToolButton>(page, u"clientsRetry"_s)->isVisible());
        f.find<TypeAheadField>(page, u"rechercheClient"_s)->lineEdit()->setFocus(Qt::TabFocusReason);
        const QStringList expected = {u"rechercheClient"_s,  u"clientsRetry"_s, u"telMaisonTypeAhead"_s,
                                      u"telCellTypeAhead"_s, u"prenomClient"_s, u"nomClient"_s,
                                      u"noteClient"_s,       u"adresse"_s,      u"courriel"_s,
                                      u"nomAnimal"_s};
        QStringList visited;
        while (visited.size() < expected.size()) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            visited.append(fieldName(focused));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    // The duration and address fields have the frame of the other fields
    // while they are not focused.
    void pageInstalledInTheRegistry()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QVERIFY2(page, "the registry makes the editor, not a placeholder");
        QCOMPARE(f.navigator.currentPage(), page);
    }

    // A new appointment: search by name with its thresholds and empty row,
    // Enter on the first match, then the animal, breed and price it brings.
    void searchByName()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        auto *search = f.find<TypeAheadField>(page, u"rechercheClient"_s);
        QVERIFY(search->isVisible());
        QVERIFY(f.find<TypeAheadField>(page, u"telCellTypeAhead"_s)->isVisible());
        QVERIFY(!f.find<QLineEdit>(page, u"telCell"_s)->isVisible());
        QCOMPARE(f.find<QLabel>(page, u"bandeauClient"_s)->text(), u" INFO CLIENT"_s);

        QTest::keyClicks(search->lineEdit(), u"É"_s);
        QVERIFY(search->suggestions().isEmpty());
        QCOMPARE(search->emptyRow(), u"Aucun résultat"_s);
        QTest::keyClicks(search->lineEdit(), u"ric"_s);
        QCOMPARE(search->suggestions().size(), 1);
        QVERIFY(search->suggestionList()->isVisible());
        QVERIFY(page->editor().isChanged());

        QTest::keyClick(search->lineEdit(), Qt::Key_Return);
        QCOMPARE(shown(page, u"prenomClient"_s), u"Éric"_s);
        QCOMPARE(search->text(), QString());
        QCOMPARE(f.find<QLabel>(page, u"bandeauClient"_s)->text(), u" CLIENT TROUVÉ"_s);
        const AnimalInfo &animal = f.store().animaux.at(7);
        QTRY_COMPARE(shown(page, u"nomAnimal"_s), animal.nomAnimal());
        QTRY_COMPARE(f.find<TypeAheadField>(page, u"raceTypeAhead"_s)->text(), animal.nomRace());
        QTRY_VERIFY(f.find<QComboBox>(page, u"soinsMenu"_s)->count() > 0);
    }

    // The name search of a new appointment never says "Aucun résultat" of
    // a client list it does not have.
    void searchWithoutTheList_data() { addClientListRows(); }

    void searchWithoutTheList()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        CaseHorairePageFixture f;
        f.service.setFault(u"searchClientV2.php"_s, clientListFault(fault));
        CaseHorairePage *page = f.open();
        searchWhileListMissing(f.service, f.find<TypeAheadField>(page, u"rechercheClient"_s), u"Éric"_s, 1, fault,
                               said);
    }

    // A phone typed while the client list loads finds its client once the
    // list arrives, in either phone field.
    void phoneBeforeTheList_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("maison");
        QTest::newRow("home phone") << u"telMaisonTypeAhead"_s << true;
        QTest::newRow("cell phone") << u"telCellTypeAhead"_s << false;
    }
    void phoneBeforeTheList()
    {
        QFETCH(QString, field);
        QFETCH(bool, maison);
        CaseHorairePageFixture f;
        f.service.setFault(u"searchClientV2.php"_s, clientListFault(u"late"_s));
        CaseHorairePage *page = f.open();
        const ClientInfo marie = f.store().clients.first();
        auto *phone = f.find<TypeAheadField>(page, field);
        QTest::keyClicks(phone->lineEdit(), maison ? marie.telMaison() : marie.telCell());
        QVERIFY(page->editor().listClientInfo().isEmpty());
        QVERIFY(phone->suggestions().isEmpty());
        QTRY_COMPARE(phone->suggestions().size(), 1);
        QVERIFY(phone->suggestionList()->isVisible());
        phone->chooseSuggestion(0);
        QCOMPARE(page->editor().idClient(), marie.idClient());
        QCOMPARE(shown(page, u"prenomClient"_s), marie.prenomClient());
    }

    // An appointment that could not be read is not shown as an empty one to
    // fill in: the page says so and why, its form and saves stay closed,
    // and "Réessayer" asks again for what failed. Its extras and animals
    // are part of it: a save without them would write them back empty.
    void caseHoraireNotLoaded_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        for (const auto &[kind, said] : loadFaultKinds())
            QTest::newRow(qPrintable(u"appointment, "_s + kind)) << u"getCaseHoraireByIdV3.php"_s << kind << said;
        const QString status = loadFaultKinds().first().second;
        QTest::newRow("its extras, status 500") << u"getSoinsExtra.php"_s << u"status 500"_s << status;
        QTest::newRow("its animals, status 500") << u"getAnimalFromClientV2.php"_s << u"status 500"_s << status;
    }

    void caseHoraireNotLoaded()
    {
        QFETCH(QString, script);
        QFETCH(QString, fault);
        QFETCH(QString, said);
        CaseHorairePageFixture f;
        const CaseHoraire slot = *f.caseWithExtras();
        f.service.setFault(script, loadFault(fault, 200));
        CaseHorairePage *page = f.open(slot.idCaseHoraire());
        auto *nom = f.find<QLineEdit>(page, u"nomClient"_s);
        failThenRetry(f.service, page, script, nom, f.find<QToolButton>(page, u"saveButton"_s), said,
                      {f.find<QToolButton>(page, u"saveIconButton"_s)});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!page->editor().isLoading());
        QCOMPARE(nom->text(), slot.nomClient());
        QTRY_VERIFY(!page->editor().listTagSoinsExtra().isEmpty());
        QTRY_COMPARE(shown(page, u"nomAnimal"_s), slot.nomAnimal());
    }

    // The demo's path: a phone suggestion, a service, an extra.
    void phoneSoinsAndExtra()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        QTRY_VERIFY(!page->editor().listRaceInfo().isEmpty());
        auto *cell = f.find<TypeAheadField>(page, u"telCellTypeAhead"_s);
        const ClientInfo &marie = f.store().clients.first();
        QTest::keyClicks(cell->lineEdit(), marie.telCell().left(3));
        QVERIFY(cell->suggestions().isEmpty());
        QTest::keyClicks(cell->lineEdit(), marie.telCell().mid(3));
        QCOMPARE(cell->suggestions().size(), 1);
        cell->chooseSuggestion(0);
        QTRY_COMPARE(shown(page, u"nomAnimal"_s), u"Filou"_s);
        auto *soins = f.find<QComboBox>(page, u"soinsMenu"_s);
        QTRY_VERIFY(soins->findText(u"BAIN"_s) >= 0);
        emit soins->textActivated(u"BAIN"_s);
        QCOMPARE(shown(page, u"prixFinal"_s), u"60.00"_s);
        auto *duree = f.find<DureeField>(page, u"duree"_s);
        QCOMPARE(duree->text(), u"90"_s);
        QCOMPARE(page->editor().dateFin().time(), QTime(12, 0));

        QTest::mouseClick(f.find<QPushButton>(page, u"ajouterExtra"_s), Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"extraDialog"_s));
        QDialog *extra = f.shownDialog(u"extraDialog"_s);
        QCOMPARE(extra->findChild<QLineEdit *>(u"tarifSoinsExtra"_s)->text(), u"0"_s);
        extra->findChild<QLineEdit *>(u"descSoinsExtra"_s)->setText(u"Parfum"_s);
        extra->findChild<QLineEdit *>(u"tarifSoinsExtra"_s)->setText(u"5"_s);
        extra->findChild<QLineEdit *>(u"tempsSoinsExtra"_s)->setText(u"10"_s);
        QTest::mouseClick(extra->findChild<QPushButton *>(u"extraOk"_s), Qt::LeftButton);
        QCOMPARE(shown(page, u"prixFinal"_s), u"65.00"_s);
        QCOMPARE(duree->text(), u"100"_s);
        QTRY_VERIFY(f.find<Chip>(page, u"extraChip0"_s));
        QCOMPARE(f.find<Chip>(page, u"extraChip0"_s)->text(), u"Parfum"_s);
        QCOMPARE(page->editor().getSoinsExtraInfoString(), u";Parfum;5;10~"_s);
    }

    // A client the salon does not know yet: everything typed into the form,
    // the animal's name included, goes out in one save as a new client and
    // a new animal.
    void newClientBooked()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        QTRY_VERIFY(!page->editor().listRaceInfo().isEmpty());
        auto *cell = f.find<TypeAheadField>(page, u"telCellTypeAhead"_s);
        QTest::keyClicks(cell->lineEdit(), u"5145550199"_s);
        QVERIFY(cell->suggestions().isEmpty());
        QTest::keyClicks(f.find<QLineEdit>(page, u"prenomClient"_s), u"Lina"_s);
        QTest::keyClicks(f.find<QLineEdit>(page, u"nomClient"_s), u"Roy"_s);
        auto *nomAnimal = f.find<QLineEdit>(page, u"nomAnimal"_s);
        QVERIFY(!nomAnimal->isReadOnly());
        QTest::keyClicks(nomAnimal, u"Biscuit"_s);
        QCOMPARE(page->editor().text(Champ::nomAnimal), u"Biscuit"_s);
        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        QTest::keyClicks(race->lineEdit(), u"golden"_s);
        QCOMPARE(race->suggestions(), QStringList{u"Golden Retriever"_s});
        QTest::mouseClick(race->suggestionList()->viewport(), Qt::LeftButton, {},
                          race->suggestionList()->visualItemRect(race->suggestionList()->item(0)).center());
        QCOMPARE(page->editor().text(Champ::race), u"Golden Retriever"_s);
        auto *soins = f.find<QComboBox>(page, u"soinsMenu"_s);
        QTRY_VERIFY(soins->findText(u"BAIN"_s) >= 0);
        emit soins->textActivated(u"BAIN"_s);

        QTest::mouseClick(f.find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        QVERIFY(f.closed->value_or(QString()).startsWith(u"saved~succes~"_s));
        QCOMPARE(f.count(u"updateFicheRDV_V9.php"_s), 1);
        const auto value = [&f](const QString &name) { return f.lastValue(u"updateFicheRDV_V9.php"_s, name); };
        QCOMPARE(value(u"idCaseHoraire"_s), u"0"_s);
        QCOMPARE(value(u"idClient"_s), u"0"_s);
        QCOMPARE(value(u"idAnimal"_s), u"0"_s);
        QCOMPARE(value(u"prenomClient"_s), u"Lina"_s);
        QCOMPARE(value(u"nomClient"_s), u"Roy"_s);
        QCOMPARE(value(u"telCell"_s), u"5145550199"_s);
        QCOMPARE(value(u"telMaison"_s), QString());
        QCOMPARE(value(u"nomAnimal"_s), u"Biscuit"_s);
        QString idRace;
        for (const RaceInfo &r : f.store().races) {
            if (r.nomRaceFr() == u"Golden Retriever"_s)
                idRace = r.idRace();
        }
        QCOMPARE(value(u"idRace"_s), idRace);
        QVERIFY(!value(u"idSoins"_s).isEmpty());
    }

    // The animal name is locked only on an animal of a client found in the list.
    void animalNameEditable()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        auto *nomAnimal = f.find<QLineEdit>(page, u"nomAnimal"_s);
        QVERIFY(!nomAnimal->isReadOnly());
        auto *search = f.find<TypeAheadField>(page, u"rechercheClient"_s);
        QTest::keyClicks(search->lineEdit(), u"Éric"_s);
        QTest::keyClick(search->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(shown(page, u"nomAnimal"_s), f.store().animaux.at(7).nomAnimal());
        QTRY_VERIFY(!page->editor().isLoading());
        QVERIFY(nomAnimal->isReadOnly());
        // The menu's last entry: a new animal of this client, to be named.
        auto *animals = f.find<QComboBox>(page, u"animalMenu"_s);
        emit animals->activated(animals->count() - 1);
        QVERIFY(!nomAnimal->isReadOnly());
        // The client cleared: a new client again, whose animal is typed.
        emit animals->activated(0);
        QVERIFY(nomAnimal->isReadOnly());
        QTest::mouseClick(f.find<QToolButton>(page, u"telCellTypeAheadClose"_s), Qt::LeftButton);
        QVERIFY(page->editor().nouveauClient());
        QVERIFY(!nomAnimal->isReadOnly());
    }

    // Each client field suggests the client's names, then "M:" with the home
    // phone and "  C:" with the cell phone, on the tile of that field.
    void clientTiles_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("byPhone");
        QTest::addColumn<QColor>("tile");
        QTest::newRow("search") << u"rechercheClient"_s << false << QColor(0xFF800080);
        QTest::newRow("cell phone") << u"telCellTypeAhead"_s << true << QColor(0xFFBBDEFB);
        QTest::newRow("home phone") << u"telMaisonTypeAhead"_s << true << QColor(0xFFBBDEFB);
    }
    void clientTiles()
    {
        QFETCH(QString, field);
        QFETCH(bool, byPhone);
        QFETCH(QColor, tile);
        CaseHorairePageFixture f;
        // A client with both numbers, so the tile shows each in its place.
        ClientInfo &client = f.store().clients.first();
        client.setTelMaison(u"4507771234"_s);
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        auto *typeAhead = f.find<TypeAheadField>(page, field);
        QTest::keyClicks(typeAhead->lineEdit(),
                         byPhone ? client.telCell() : client.prenomClient() + u" "_s + client.nomClient());
        QCOMPARE(typeAhead->suggestions().value(0),
                 client.prenomClient() + u" "_s + client.nomClient() + u"\nM:4507771234  C:"_s + client.telCell());
        QVERIFY(typeAhead->suggestionList()->isVisible());
        QCOMPARE(firstTileColour(typeAhead), tile);
    }

    void raceTile()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_VERIFY(!page->editor().listRaceInfo().isEmpty());
        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        QTest::keyClicks(race->lineEdit(), u"golden"_s);
        QCOMPARE(race->suggestions(), QStringList{u"Golden Retriever"_s});
        QCOMPARE(firstTileColour(race), QColor(0xFFBBDEFB));
    }

    // The phone icons follow the client's colour; the breed's icon is a cat
    // for "Chat", a dog otherwise; the swap buttons show the phones.
    void fieldIcons()
    {
        CaseHorairePageFixture f;
        RaceInfo chat = f.store().races.first();
        chat.setIdRace(u"900"_s);
        chat.setNomRaceFr(u"Chat"_s);
        f.store().races.prepend(chat);
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        QTRY_VERIFY(!page->editor().listRaceInfo().isEmpty());
        QCOMPARE(shownIcon(page, u"telMaisonTypeAheadIcon"_s), iconImage(Theme::Icon::Phone, 0xFF800080));
        QCOMPARE(shownIcon(page, u"telCellTypeAheadIcon"_s), iconImage(Theme::Icon::PhoneAndroid, 0xFF800080));
        QCOMPARE(shownIcon(page, u"raceIcon"_s), iconImage(Theme::Icon::DogHead, 0xFF800080));
        QVERIFY(!f.find<QToolButton>(page, u"telCellTypeAheadClose"_s)->icon().isNull());

        auto *search = f.find<TypeAheadField>(page, u"rechercheClient"_s);
        QTest::keyClicks(search->lineEdit(), u"Éric"_s);
        QTest::keyClick(search->lineEdit(), Qt::Key_Return);
        QCOMPARE(shownIcon(page, u"telCellTypeAheadIcon"_s), iconImage(Theme::Icon::PhoneAndroid, 0xFF39C9BB));
        QCOMPARE(shownIcon(page, u"telMaisonTypeAheadIcon"_s), iconImage(Theme::Icon::Phone, 0xFF39C9BB));
        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        race->lineEdit()->selectAll();
        QTest::keyClicks(race->lineEdit(), u"Chat"_s);
        QTest::keyClick(race->lineEdit(), Qt::Key_Return);
        QCOMPARE(page->editor().text(Champ::race), u"Chat"_s);
        QCOMPARE(shownIcon(page, u"raceIcon"_s), iconImage(Theme::Icon::CatHead, 0xFF800080));
        QTest::mouseClick(f.find<QToolButton>(page, u"telCellTypeAheadClose"_s), Qt::LeftButton);
        QCOMPARE(shownIcon(page, u"telCellTypeAheadIcon"_s), iconImage(Theme::Icon::PhoneAndroid, 0xFF800080));
        QCOMPARE(shownIcon(page, u"raceIcon"_s), iconImage(Theme::Icon::DogHead, 0xFF800080));

        CaseHorairePageFixture g;
        CaseHorairePage *existing = g.open(g.store().cases.first().idCaseHoraire());
        QTRY_VERIFY(!existing->editor().isLoading());
        QCOMPARE(g.find<QToolButton>(existing, u"inverser_telMaison"_s)->icon().pixmap(20, 20).toImage(),
                 iconImage(Theme::Icon::Phone, 0xFF800080));
        QCOMPARE(g.find<QToolButton>(existing, u"inverser_telCell"_s)->icon().pixmap(20, 20).toImage(),
                 iconImage(Theme::Icon::PhoneAndroid, 0xFF800080));
    }

    // In the "Extra" dialog a tap on the amount or the minutes selects the
    // whole text; the chips take as many rows as they need, above the
    // "Ajouter Extra" link.
    void extraSelectionAndRows()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open(u"0"_s, u"100"_s, u"Filou"_s, u"BAIN"_s);
        QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        QTRY_VERIFY(!page->editor().isLoading());
        auto *add = f.find<QPushButton>(page, u"ajouterExtra"_s);
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(f.shownDialog(u"extraDialog"_s));
        QDialog *extra = f.shownDialog(u"extraDialog"_s);
        QVERIFY(QTest::qWaitForWindowActive(extra));
        for (const auto &[name, value] :
             {std::pair{u"tarifSoinsExtra"_s, u"12.50"_s}, std::pair{u"tempsSoinsExtra"_s, u"15"_s}}) {
            auto *edit = extra->findChild<QLineEdit *>(name);
            edit->setText(value);
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
            QTRY_COMPARE(edit->selectedText(), value);
        }
        extra->findChild<QLineEdit *>(u"descSoinsExtra"_s)->setText(u"Coupe des griffes et limage"_s);
        QTest::mouseClick(extra->findChild<QPushButton *>(u"extraOk"_s), Qt::LeftButton);
        for (int i = 1; i < 9; ++i) {
            const int at = page->editor().addSoinsExtra();
            page->editor().confirmSoinsExtra(at, u"+"_s, u"Extra numéro %1 du jour"_s.arg(i), u"1"_s, u"1"_s);
        }
        QWidget *chips = f.find<QWidget>(page, u"extraChips"_s);
        QTRY_COMPARE(chips->findChildren<Chip *>().size(), 9);
        auto *first = f.find<Chip>(page, u"extraChip0"_s);
        auto *last = f.find<Chip>(page, u"extraChip8"_s);
        QTRY_VERIFY(last->y() > first->y());
        for (Chip *chip : chips->findChildren<Chip *>()) {
            QVERIFY2(chips->rect().contains(chip->geometry()), qPrintable(chip->text()));
            QVERIFY(chip->isVisible());
        }
        QVERIFY(add->mapTo(page, QPoint(0, 0)).y() >= chips->mapTo(page, QPoint(0, chips->height())).y());
        // A chip still opens its extra.
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(12, first->height() / 2));
        QTRY_VERIFY(f.shownDialog(u"extraDialog"_s));
        QCOMPARE(f.shownDialog(u"extraDialog"_s)->findChild<QLineEdit *>(u"descSoinsExtra"_s)->text(),
                 u"Coupe des griffes et limage"_s);
    }

    void existingCaseHoraire()
    {
        CaseHorairePageFixture f;
        const CaseHoraire slot = *f.caseWithExtras();
        CaseHorairePage *page = f.open(slot.idCaseHoraire());
        QTRY_VERIFY(!page->editor().isLoading());
        QTRY_COMPARE(shown(page, u"telCell"_s), slot.telCell());
        QVERIFY(!f.find<TypeAheadField>(page, u"rechercheClient"_s)->isVisible());
        QVERIFY(!f.find<TypeAheadField>(page, u"telCellTypeAhead"_s)->isVisible());
        // The form opens once the extras are there too.
        QTRY_VERIFY(f.find<QLineEdit>(page, u"telMaison"_s)->isVisible());
        QTest::mouseClick(f.find<QToolButton>(page, u"inverser_telCell"_s), Qt::LeftButton);
        QCOMPARE(shown(page, u"telMaison"_s), slot.telCell());
        QCOMPARE(shown(page, u"telCell"_s), slot.telMaison());
        QTRY_VERIFY(f.find<Chip>(page, u"extraChip0"_s));
    }

    // A service description of hundreds of thousands of characters is cut
    // to what a screen can show on one line, not laid out whole.
    void longDescriptionIsCut()
    {
        CaseHorairePageFixture f;
        CaseHoraire *slot = f.caseWithExtras();
        const QString huge = u"Bain complet "_s.repeated(25000);
        slot->setDescSoins(huge);
        CaseHorairePage *page = f.open(slot->idCaseHoraire());
        QTRY_VERIFY(!page->editor().isLoading());
        QCOMPARE(page->editor().text(Champ::descSoins), huge);
        auto *desc = f.find<QLabel>(page, u"descSoins"_s);
        QTRY_VERIFY(!desc->text().isEmpty());
        QVERIFY2(desc->text().size() < 5000, qPrintable(QString::number(desc->text().size())));
        QVERIFY(desc->text().endsWith(u"…"_s));
        QVERIFY(huge.startsWith(desc->text().chopped(1)));
    }

    // Notes of hundreds of thousands of characters are shown cut to their
    // box, taking nothing typed, until one has the focus: then it is whole
    // and takes what is typed at its end. The save sends every note whole.
    void longNotesShownCutSavedWhole()
    {
        CaseHorairePageFixture f;
        CaseHoraire *slot = f.caseWithExtras();
        const QString huge = u"Nerveux avec les étrangers "_s.repeated(12000);
        slot->setNoteClient(huge);
        // A note of a usual length, longer than its box, stays whole to be scrolled.
        const QString usual = u"Nerveux avec les étrangers "_s.repeated(60);
        slot->setNoteClient2(usual);
        slot->setNoteRDV(huge);
        CaseHorairePage *page = f.open(slot->idCaseHoraire());
        QTRY_VERIFY(!page->editor().isLoading());
        QTRY_VERIFY(page->editor().recordLoad().isLoaded());
        QCOMPARE(page->editor().text(Champ::noteRdv), huge);
        QCOMPARE(f.find<QPlainTextEdit>(page, u"noteClient2"_s)->toPlainText(), usual);
        QVERIFY(!f.find<QPlainTextEdit>(page, u"noteClient2"_s)->isReadOnly());
        for (const QString &name : {u"noteClient"_s, u"noteRdv"_s}) {
            auto *note = f.find<QPlainTextEdit>(page, name);
            const QString shown = note->toPlainText();
            QVERIFY2(shown.size() < 5000, qPrintable(name + u": "_s + QString::number(shown.size())));
            QVERIFY2(shown.endsWith(u"…"_s), qPrintable(name));
            QVERIFY(huge.startsWith(shown.chopped(1)));
            QVERIFY2(note->isReadOnly(), qPrintable(name));
        }
        QTRY_COMPARE(page->editor().listsOutage(), QString());
        auto *noteRdv = f.find<QPlainTextEdit>(page, u"noteRdv"_s);
        page->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page->window()));
        noteRdv->setFocus();
        QTRY_VERIFY(noteRdv->hasFocus());
        QCOMPARE(noteRdv->toPlainText(), huge);
        QVERIFY(!noteRdv->isReadOnly());
        noteRdv->moveCursor(QTextCursor::End);
        QTest::keyClicks(noteRdv, u" Attention."_s);
        QCOMPARE(page->editor().text(Champ::noteRdv), huge + u" Attention."_s);

        QTest::mouseClick(f.find<QToolButton>(page, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        QCOMPARE(f.count(u"updateFicheRDV_V9.php"_s), 1);
        const auto value = [&f](const QString &name) { return f.lastValue(u"updateFicheRDV_V9.php"_s, name); };
        QCOMPARE(value(u"noteClient"_s), huge);
        QCOMPARE(value(u"noteClient2"_s), usual);
        QCOMPARE(value(u"noteRDV"_s), huge + u" Attention."_s);
    }

    void unknownRace()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_VERIFY(!page->editor().listRaceInfo().isEmpty());
        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        QTest::keyClicks(race->lineEdit(), u"berger"_s);
        QCOMPARE(race->emptyRow(), u"Aucun résultat"_s);
        QTest::keyClick(race->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(f.shownDialog(u"simpleAlert"_s));
        QCOMPARE(f.shownDialog(u"simpleAlert"_s)->findChild<QLabel *>(u"dialogMessage"_s)->text(),
                 u"Race inexistante"_s);
        QCOMPARE(race->text(), u"berger"_s);
        QCOMPARE(page->editor().text(Champ::race), QString());

        // A part of a name, then Enter: the field and the state take the full name.
        race->lineEdit()->clear();
        QTest::keyClicks(race->lineEdit(), u"golden"_s);
        QCOMPARE(race->suggestions(), QStringList{u"Golden Retriever"_s});
        QTest::keyClick(race->lineEdit(), Qt::Key_Return);
        QCOMPARE(race->text(), u"Golden Retriever"_s);
        QCOMPARE(page->editor().text(Champ::race), u"Golden Retriever"_s);
    }

    // Typed but neither chosen nor submitted: the state keeps its breed.
    void typedRaceWithoutChoice()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open(u"0"_s, u"100"_s, u"Filou"_s, u"BAIN"_s);
        QTRY_COMPARE(page->editor().text(Champ::codeSoins), u"BAIN"_s);
        auto *race = f.find<TypeAheadField>(page, u"raceTypeAhead"_s);
        QCOMPARE(race->text(), u"Caniche"_s);
        race->lineEdit()->selectAll();
        QTest::keyClicks(race->lineEdit(), u"shih"_s);
        emit page->editor().stateChanged(); // any redraw
        QCOMPARE(race->text(), u"shih"_s);
        QCOMPARE(page->editor().text(Champ::race), u"Caniche"_s);
        race->chooseSuggestion(0);
        QCOMPARE(page->editor().text(Champ::race), u"Shih Tzu"_s);
        QCOMPARE(race->text(), u"Shih Tzu"_s);
    }

    // Left unchanged by the back arrow: "cancel".
    void backWithoutChange()
    {
        CaseHorairePageFixture f;
        CaseHorairePage *page = f.open();
        QTRY_COMPARE(page->editor().listClientInfo().size(), f.store().clients.size());
        QTest::mouseClick(f.find<QToolButton>(page, u"backButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.closed.has_value());
        QVERIFY(f.closed->has_value());
        QCOMPARE(**f.closed, u"cancel"_s);
    }
};

QTEST_MAIN(TestCaseHorairePage)
#include "tst_casehorairepage.moc"

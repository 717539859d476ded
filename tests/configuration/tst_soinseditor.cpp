// The service editor's model and its two checklists against the stand-in:
// the new service's save with its defaults, the save's replies and
// failures, the breed and groomer values, the minute and price conversions,
// the loaded service, the filters, the parent services, and the replies
// that come for a species no longer shown.

#include <QSignalSpy>
#include <algorithm>

#include "cataloguefixture.h"
#include "configuration/soinseditor.h"
#include "support/fieldtable.h"

using namespace Qt::StringLiterals;

namespace
{

std::unique_ptr<SoinsEditor> open(CatalogueFixture &f, const QString &id = u"0"_s, const QString &code = QString())
{
    auto editor = std::make_unique<SoinsEditor>(*f.web, f.key(), SoinsPageArgs{.idSoins = id, .codeSoins = code});
    editor->start();
    return editor;
}

// The editor once its loads and both lists have arrived.
std::unique_ptr<SoinsEditor> ready(CatalogueFixture &f, const QString &id = u"0"_s, const QString &code = QString())
{
    auto editor = open(f, id, code);
    SoinsEditor *e = editor.get();
    if (!QTest::qWaitFor([e] { return !e->isLoading() && e->races().isHeld() && e->toiletteurs().isHeld(); }))
        qWarning("the loads did not end");
    return editor;
}

int rowOf(RaceChecklist &list, const QString &name)
{
    for (int i = 0; i < list.races().size(); ++i) {
        if (list.races().at(i).nomRaceFr() == name)
            return i;
    }
    return -1;
}

QString saveAndWait(SoinsEditor &e)
{
    QSignalSpy finished(&e, &SoinsEditor::finished);
    e.saveSoins();
    if (finished.isEmpty() && !finished.wait(3000))
        return u"<open>"_s;
    return finished.first().first().toString();
}

RaceInfo race(const QString &id, const QString &name, const QString &taille = u"Petit"_s, bool ticked = false)
{
    RaceInfo r;
    r.setIdRace(id);
    r.setIdEspece(u"1"_s);
    r.setNomEspece(u"Chien"_s);
    r.setNomRaceFr(name);
    r.setNomTaille(taille);
    r.setCodeTaille(taille.left(1));
    r.setTempsExtra(u"0.25"_s);
    r.setTarifExtra(u"5"_s);
    r.setActif(u"1"_s);
    r.setSoins(ticked ? u"[ZZ]"_s : QString());
    return r;
}

using SoinsField = FieldRow<SoinsEditor>;

// Every text and list of the form, each with a value of its own, in the
// order the page allows: the breeds are ticked once the species' list is in.
const QList<SoinsField> &soinsFields()
{
    static const QList<SoinsField> rows{
        {u"descSoins"_s, [](SoinsEditor &e) { e.setDescSoins(u"Bain aux algues"_s); }, u"Bain aux algues"_s},
        {u"codeSoins"_s, [](SoinsEditor &e) { e.setCodeSoins(u"ALGU"_s); }, u"ALGU"_s},
        {u"idEspece"_s, [](SoinsEditor &e) { e.onSelectEspece(u"Chat"_s); }, u"2"_s},
        {u"raceIds"_s,
         [](SoinsEditor &e) {
             QVERIFY(QTest::qWaitFor([&e] { return e.races().isHeld() && e.races().espece() == u"Chat"_s; }));
             e.races().toggle(0); // "Chat persan"
         },
         u"5,9999999"_s},
        {u"tarifExtra"_s, [](SoinsEditor &e) { e.setPrix(u"17.5"_s); }, u"17.50"_s},
        {u"soinsTempsExtra"_s, [](SoinsEditor &e) { e.setMinutes(u"45"_s); }, u"0.75"_s},
        {u"toiletteurs"_s, [](SoinsEditor &e) { e.toiletteurs().toggle(1); }, u"[JT][SR]"_s},
        {u"idSoinsParent"_s, [](SoinsEditor &e) { e.applyParents(QList<QString>{u"BAIN"_s}); }, u"[BAIN]"_s},
    };
    return rows;
}

// The six boxes in the order they are posted, each with its setter.
struct SoinsFlag {
    const char *field;
    void (SoinsEditor::*set)(bool);
};
const SoinsFlag soinsFlags[] = {
    {"inactif", &SoinsEditor::setInactif},       {"tempsAbsolu", &SoinsEditor::setTempsFixe},
    {"tarifAbsolu", &SoinsEditor::setTarifFixe}, {"allRaces", &SoinsEditor::setPourToutesRaces},
    {"dispoWeb", &SoinsEditor::setDispoWeb},     {"isExtra", &SoinsEditor::setExtra},
};

} // namespace

class TestSoinsEditor : public QObject
{
    Q_OBJECT

private slots:
    // A new service given a description and a code: the fifteen fields in
    // their order with the new service's defaults, then "saved", and the
    // service in the stand-in's catalogue.
    void newServiceSavesItsDefaults()
    {
        CatalogueFixture f;
        auto e = ready(f);
        QCOMPARE(e->title(), u"Nouveau soin"_s + QString(14, u' '));
        e->setDescSoins(u"Bain moussant"_s);
        e->setCodeSoins(u"MOUS"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        const Fields expected{{u"idSoins"_s, u"0"_s},         {u"descSoins"_s, u"Bain moussant"_s},
                              {u"codeSoins"_s, u"MOUS"_s},    {u"idEspece"_s, u"1"_s},
                              {u"tarifExtra"_s, u"0.00"_s},   {u"soinsTempsExtra"_s, u"0.0"_s},
                              {u"inactif"_s, u"0"_s},         {u"tempsAbsolu"_s, u"0"_s},
                              {u"tarifAbsolu"_s, u"0"_s},     {u"allRaces"_s, u"1"_s},
                              {u"dispoWeb"_s, u"1"_s},        {u"raceIds"_s, u"9999999"_s},
                              {u"isExtra"_s, u"0"_s},         {u"toiletteurs"_s, QString()},
                              {u"idSoinsParent"_s, QString()}};
        QCOMPARE(f.fields(u"updateSoins_V2.php"_s), expected);
        const SoinsInfo *saved = f.soins(u"MOUS"_s);
        QVERIFY(saved);
        QCOMPARE(saved->descSoins(), u"Bain moussant"_s);
        QCOMPARE(saved->nomEspece(), u"Chien"_s);
    }

    // Every reply that is not a success keeps the page open with the form
    // as typed and a message; a dropped connection ends the busy state.
    void refusedSaves_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("fault"); // 0 none, 1 other body, 2 dropped
        QTest::addColumn<QString>("toast");
        QTest::newRow("code already used") << u"BAIN"_s << 0 << u"doublon de code soin"_s;
        QTest::newRow("refused") << u"NEUF"_s << 1 << u"Erreur de sauvegarde : error: base fermée"_s;
        QTest::newRow("connection dropped") << u"NEUF"_s << 2 << u"Erreur de sauvegarde"_s;
    }
    void refusedSaves()
    {
        QFETCH(QString, code);
        QFETCH(int, fault);
        QFETCH(QString, toast);
        CatalogueFixture f;
        auto e = ready(f);
        e->setDescSoins(u"Essai"_s);
        e->setCodeSoins(code);
        Fault injected;
        injected.body = "error: base fermée";
        injected.drop = fault == 2;
        if (fault > 0)
            f.service.setFault(u"updateSoins_V2.php"_s, injected);
        QSignalSpy toasts(e.get(), &SoinsEditor::toast);
        QSignalSpy finished(e.get(), &SoinsEditor::finished);
        e->saveSoins();
        QVERIFY(e->isBusy());
        QTRY_COMPARE(toasts.count(), 1);
        QVERIFY(toasts.first().first().toString().startsWith(toast));
        if (fault == 2)
            QVERIFY(toasts.first().first().toString().size() > toast.size()); // the failure's own text
        QVERIFY(!e->isBusy());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(e->descSoins(), u"Essai"_s);
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 1);
        // A further save goes out.
        f.service.clearFaults();
        e->setCodeSoins(u"AUTRE"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
    }

    // A second press while the save is on its way posts nothing more.
    void pressWhileSaving()
    {
        CatalogueFixture f;
        auto e = ready(f);
        e->setDescSoins(u"Essai"_s);
        e->setCodeSoins(u"NEUF"_s);
        Fault slow;
        slow.delayMs = 200;
        f.service.setFault(u"updateSoins_V2.php"_s, slow);
        QSignalSpy finished(e.get(), &SoinsEditor::finished);
        e->saveSoins();
        e->saveSoins();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 1);
    }

    // Ticking two breeds of the species sends their ids in list order, then
    // the closing id, and the stand-in offers the service for them only.
    void tickedRaces_data()
    {
        QTest::addColumn<bool>("toutesRaces");
        QTest::newRow("for the ticked breeds") << false;
        // Hidden with "Pour toutes races", the ticks are still sent.
        QTest::newRow("for every breed") << true;
    }
    void tickedRaces()
    {
        QFETCH(bool, toutesRaces);
        CatalogueFixture f;
        auto e = ready(f);
        RaceChecklist &races = e->races();
        QCOMPARE(races.espece(), u"Chien"_s);
        const int bichon = rowOf(races, u"Bichon frisé"_s);
        const int caniche = rowOf(races, u"Caniche"_s);
        QVERIFY(bichon >= 0 && caniche >= 0);
        for (int row = 0; row < races.races().size(); ++row)
            QVERIFY(!races.isTicked(row)); // a new service: nothing ticked
        races.toggle(bichon);
        races.toggle(caniche);
        e->setPourToutesRaces(toutesRaces);
        e->setDescSoins(u"Démêlage"_s);
        e->setCodeSoins(u"DEME"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"raceIds"_s), u"1,4,9999999"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"allRaces"_s), toutesRaces ? u"1"_s : u"0"_s);
        QVERIFY(f.race(u"Caniche"_s)->soins().contains(u"[DEME]"_s));
        QVERIFY(f.race(u"Bichon frisé"_s)->soins().contains(u"[DEME]"_s));
        QVERIFY(!f.race(u"Golden Retriever"_s)->soins().contains(u"[DEME]"_s));
    }

    // The breed ticks of an existing service come from the code it was
    // opened with, not from what the code field holds later.
    void ticksFollowTheOpeningCode()
    {
        CatalogueFixture f;
        auto e = ready(f, u"3"_s, u"GRIF"_s);
        RaceChecklist &races = e->races();
        QVERIFY(races.isTicked(rowOf(races, u"Shih Tzu"_s)));
        QVERIFY(races.isTicked(rowOf(races, u"Bichon frisé"_s)));
        QVERIFY(!races.isTicked(rowOf(races, u"Caniche"_s)));
        e->setCodeSoins(u"BAIN"_s);
        QVERIFY(!races.isTicked(rowOf(races, u"Caniche"_s)));
    }

    void toiletteurValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QString>("sent");
        QTest::newRow("none ticked") << QString() << QList<int>{} << QString();
        QTest::newRow("two of three") << QString() << QList<int>{0, 2} << u"[JT][SR]"_s;
        QTest::newRow("all three") << QString() << QList<int>{2, 1, 0} << QString();
        QTest::newRow("stored one, another ticked") << u"[MG]"_s << QList<int>{2} << u"[MG][SR]"_s;
        QTest::newRow("stored two, one unticked") << u"[JT][MG]"_s << QList<int>{0} << u"[MG]"_s;
    }
    void toiletteurValue()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, taps);
        CatalogueFixture f;
        f.store().soins[0].setToiletteurs(stored);
        auto e = ready(f, f.store().soins[0].idSoins(), f.store().soins[0].codeSoins());
        for (int row : taps)
            e->toiletteurs().toggle(row);
        QVERIFY(e->isChanged());
        QTEST(e->toiletteurs().toiletteursValue(), "sent");
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QTEST(f.value(u"updateSoins_V2.php"_s, u"toiletteurs"_s), "sent");
    }

    // Minutes travel as decimal hours; the price is normalised at save even
    // while its field still has the focus.
    void conversions_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typedMinutes"); // "" keeps the loaded ones
        QTest::addColumn<QString>("typedPrice");
        QTest::addColumn<QString>("sentHours");
        QTest::addColumn<QString>("sentPrice");
        QTest::newRow("1.5 h round trip") << u"1.5"_s << u"90"_s << QString() << QString() << u"1.5"_s << u"45.00"_s;
        QTest::newRow("45 minutes") << u"1"_s << u"60"_s << u"45"_s << QString() << u"0.75"_s << u"45.00"_s;
        QTest::newRow("20 minutes") << u"1"_s << u"60"_s << u"20"_s << QString() << u"0.3333333333333333"_s
                                    << u"45.00"_s;
        QTest::newRow("comma price") << u"1"_s << u"60"_s << QString() << u"12,5"_s << u"1.0"_s << u"12.50"_s;
        // Letters are refused at save (the service screen's test); blanks count 0.
        QTest::newRow("minutes left blank") << u"1"_s << u"60"_s << u"  "_s << QString() << u"0.0"_s << u"45.00"_s;
        QTest::newRow("stored hours not a number")
            << u"n/a"_s << u"0"_s << QString() << QString() << u"0.0"_s << u"45.00"_s;
    }
    void conversions()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typedMinutes);
        QFETCH(QString, typedPrice);
        CatalogueFixture f;
        f.store().soins[0].setSoinsTempsExtra(stored);
        auto e = ready(f, u"1"_s, u"BAIN"_s);
        QTEST(e->minutes(), "shown");
        QCOMPARE(e->prix(), u"45.00"_s);
        if (!typedMinutes.isEmpty())
            e->setMinutes(typedMinutes);
        if (!typedPrice.isEmpty())
            e->setPrix(typedPrice);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QTEST(f.value(u"updateSoins_V2.php"_s, u"soinsTempsExtra"_s), "sentHours");
        QTEST(f.value(u"updateSoins_V2.php"_s, u"tarifExtra"_s), "sentPrice");
        // The breeds that offered it still do, their codes in their order.
        QCOMPARE(f.race(u"Caniche"_s)->soins(), u"[BAIN][TOIL]"_s);
    }

    // An existing service fills the form and its six boxes; the species'
    // arrival alone marks it changed, as the leave question relies on.
    void existingService()
    {
        CatalogueFixture f;
        SoinsInfo &s = f.store().soins[2];
        s.setNonUtilise(u"1"_s);
        s.setTarifAbsolu(u"1"_s);
        s.setIsExtra(u"1"_s);
        s.setAllRaces(u"0"_s);
        s.setDispoWeb(u"0"_s);
        s.setIdSoinsParent(u"[BAIN][VIEUX]"_s);
        auto e = ready(f, s.idSoins(), s.codeSoins());
        QCOMPARE(e->title(), u"Modif. soin"_s + QString(15, u' '));
        QCOMPARE(e->descSoins(), u"Coupe de griffes"_s);
        QCOMPARE(e->codeSoins(), u"GRIF"_s);
        QCOMPARE(e->minutes(), u"15"_s);
        QCOMPARE(e->prix(), u"15.00"_s);
        QCOMPARE(e->espece(), u"Chien"_s);
        QVERIFY(e->isInactif() && e->isTarifFixe() && e->isExtra());
        QVERIFY(!e->isTempsFixe() && !e->isPourToutesRaces() && !e->isDispoWeb());
        QVERIFY(e->isChanged());
        // The code the species does not offer stays in the text, unticked.
        QCOMPARE(e->selectedParents(), QList<QString>{u"BAIN"_s});
        QCOMPARE(e->parentChoices().size(), 3);
        e->applyParents(std::nullopt);
        QCOMPARE(e->soinsParents(), u"[BAIN][VIEUX]"_s);
        e->applyParents(QList<QString>{u"BAIN"_s, u"TOIL"_s});
        QCOMPARE(e->soinsParents(), u"[BAIN][TOIL]"_s);
        // Unticking "est Extra" still sends the parents.
        e->setExtra(false);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"idSoinsParent"_s), u"[BAIN][TOIL]"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"isExtra"_s), u"0"_s);
        QCOMPARE(f.value(u"updateSoins_V2.php"_s, u"inactif"_s), u"1"_s);
    }

    // A save before anything arrived, with nothing typed, closes with
    // "cancel" and posts nothing.
    void saveBeforeTheLoads()
    {
        CatalogueFixture f;
        Fault slow;
        slow.delayMs = 300;
        f.service.setFault(u"searchEspece.php"_s, slow);
        f.service.setFault(u"getSoinsById.php"_s, slow);
        auto e = open(f, u"1"_s, u"BAIN"_s);
        QSignalSpy finished(e.get(), &SoinsEditor::finished);
        e->saveSoins();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), u"cancel"_s);
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);
    }

    // A required field left empty stops the save with its message.
    void requiredFields()
    {
        CatalogueFixture f;
        auto e = ready(f);
        e->setCodeSoins(u"X"_s);
        e->setPrix(QString());
        QSignalSpy finished(e.get(), &SoinsEditor::finished);
        e->saveSoins();
        QCOMPARE(e->descError(), u"champ obligatoire"_s);
        QCOMPARE(e->prixError(), u"champ obligatoire"_s);
        QVERIFY(e->codeError().isEmpty() && e->especeError().isEmpty());
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);
        QCOMPARE(finished.count(), 0);
    }

    // Asked from the groomer tab, the save only brings the form back.
    void saveFromTheToiletteurTab()
    {
        CatalogueFixture f;
        auto e = ready(f);
        e->setDescSoins(u"Essai"_s);
        e->setCodeSoins(u"NEUF"_s);
        QSignalSpy infos(e.get(), &SoinsEditor::showInfos);
        QSignalSpy toasts(e.get(), &SoinsEditor::toast);
        e->saveSoins(true);
        QCOMPARE(infos.count(), 1);
        QCOMPARE(toasts.first().first().toString(), u"Revenez au 1er onglet pour sauvegarder"_s);
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);
    }

    // Another species replaces the breed list and its ticks; a reply for
    // the species shown before, arriving late, is dropped.
    void speciesChange()
    {
        CatalogueFixture f;
        Fault slow;
        slow.delayMs = 400;
        f.service.setFault(u"searchRace.php"_s, slow);
        QSignalSpy replies(f.web.get(), &WebService::replied);
        const auto raceReplies = [&replies] {
            return std::count_if(replies.cbegin(), replies.cend(),
                                 [](const QList<QVariant> &r) { return r.first().toString() == u"searchRace.php"_s; });
        };
        auto e = open(f);
        QTRY_VERIFY(f.count(u"searchRace.php"_s) == 1); // "Chien", slowed
        f.service.clearFaults();
        e->onSelectEspece(u"Chat"_s);
        QTRY_VERIFY(e->races().isHeld());
        QCOMPARE(e->races().races().size(), 1);
        QCOMPARE(e->races().races().first().nomRaceFr(), u"Chat persan"_s);
        QTRY_VERIFY(!e->isLoading());
        QTRY_COMPARE(raceReplies(), 2); // the slowed "Chien" reply is in too
        QCOMPARE(e->races().espece(), u"Chat"_s);
        QCOMPARE(e->races().races().size(), 1);
        QVERIFY(e->parentChoices().isEmpty()); // no service for cats
        QCOMPARE(f.value(u"getCodeDisplayByIdEspece.php"_s, u"idEspece"_s), u"2"_s);
    }

    // A breed list that failed for the species shown is never saved as that
    // species' breeds: the save says why and posts nothing.
    void failedRaceListBlocksTheSave()
    {
        CatalogueFixture f;
        auto e = ready(f);
        Fault broken;
        broken.status = 500;
        f.service.setFault(u"searchRace.php"_s, broken);
        e->onSelectEspece(u"Chat"_s);
        QTRY_VERIFY(!e->races().error().isEmpty());
        QVERIFY(e->races().races().isEmpty());
        e->setDescSoins(u"Essai"_s);
        e->setCodeSoins(u"NEUF"_s);
        QSignalSpy toasts(e.get(), &SoinsEditor::toast);
        e->saveSoins();
        QCOMPARE(toasts.count(), 1);
        QVERIFY(toasts.first().first().toString().startsWith(u"Races non chargées"_s));
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);
        // Choosing the species again asks once more.
        f.service.clearFaults();
        e->onSelectEspece(u"Chat"_s);
        QTRY_VERIFY(e->races().isHeld());
        QCOMPARE(saveAndWait(*e), u"saved"_s);
    }

    // A service whose record cannot be read is not saved over.
    void unreadableServiceIsNotSavedOver()
    {
        CatalogueFixture f;
        Fault broken;
        broken.body = R"([{"idSoins": 1}])";
        f.service.setFault(u"getSoinsById.php"_s, broken);
        auto e = ready(f, u"1"_s, u"BAIN"_s);
        e->setDescSoins(u"Bain"_s);
        e->setCodeSoins(u"BAIN"_s);
        e->setPrix(u"10"_s);
        QSignalSpy toasts(e.get(), &SoinsEditor::toast);
        e->saveSoins();
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);
    }

    // The breed filters on a list of their own.
    void filters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("taille");
        QTest::addColumn<bool>("cochees");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no filter") << QString() << QString() << false
                                   << QStringList{u"Épagneul"_s, u"Epagneul breton"_s, u"Berger"_s, u"Bichon"_s};
        QTest::newRow("case folded") << u"BER"_s << QString() << false << QStringList{u"Berger"_s};
        QTest::newRow("accents kept") << u"epa"_s << QString() << false << QStringList{u"Epagneul breton"_s};
        QTest::newRow("accented search") << u"ÉPA"_s << QString() << false << QStringList{u"Épagneul"_s};
        QTest::newRow("size exact") << QString() << u"Grand"_s << false << QStringList{u"Berger"_s};
        QTest::newRow("size part matches nothing") << QString() << u"Gra"_s << false << QStringList{};
        QTest::newRow("ticked only") << QString() << QString() << true << QStringList{u"Épagneul"_s, u"Bichon"_s};
        QTest::newRow("all three") << u"bi"_s << u"Petit"_s << true << QStringList{u"Bichon"_s};
    }
    void filters()
    {
        QFETCH(QString, search);
        QFETCH(QString, taille);
        QFETCH(bool, cochees);
        CatalogueFixture f;
        f.store().races = {race(u"1"_s, u"Épagneul"_s, u"Moyen"_s, true),
                           race(u"2"_s, u"Epagneul breton"_s, u"Moyen"_s), race(u"3"_s, u"Berger"_s, u"Grand"_s),
                           race(u"4"_s, u"Bichon"_s, u"Petit"_s, true)};
        RaceChecklist list(*f.web, f.key());
        list.setCodeSoins(u"ZZ"_s);
        list.setEspece(u"Chien"_s);
        QTRY_VERIFY(list.isHeld());
        list.setCocheesOnly(cochees);
        list.setSearch(search);
        list.setTaille(taille);
        QStringList names;
        for (int row : list.shownRows())
            names.append(list.races().at(row).nomRaceFr());
        QTEST(names, "shown");
    }

    // Each filter empties another, as the bands do on screen.
    void filtersEmptyEachOther()
    {
        CatalogueFixture f;
        RaceChecklist list(*f.web, f.key());
        QSignalSpy edited(&list, &RaceChecklist::edited);
        list.setTaille(u"Petit"_s);
        list.setSearch(u"bi"_s);
        QCOMPARE(list.taille(), QString());
        list.chooseTaille(u"Grand"_s);
        QCOMPARE(list.search(), QString());
        QCOMPARE(edited.count(), 1); // a size from the menu marks the form changed
        list.setSearch(u"x"_s);
        list.setCocheesOnly(true);
        QCOMPARE(list.search(), QString());
        QCOMPARE(edited.count(), 1);
    }

    // Two breeds with one id share the first one's tick; the id goes once.
    void repeatedIdSharesItsTick()
    {
        CatalogueFixture f;
        f.store().races = {race(u"7"_s, u"Un"_s), race(u"8"_s, u"Deux"_s), race(u"7"_s, u"Un bis"_s)};
        RaceChecklist list(*f.web, f.key());
        list.setEspece(u"Chien"_s);
        QTRY_VERIFY(list.isHeld());
        list.toggle(2);
        QVERIFY(list.isTicked(0));
        QVERIFY(list.isTicked(2));
        list.toggle(1);
        QCOMPARE(list.raceIds(), u"7,8,9999999"_s);
        // With "Races cochées", unticking hides the entry at once.
        list.setCocheesOnly(true);
        list.toggle(1);
        QCOMPARE(list.shownRows(), (QList<int>{0, 2}));
    }

    void entryTexts_data()
    {
        QTest::addColumn<QString>("temps");
        QTest::addColumn<QString>("tarif");
        QTest::addColumn<QString>("detail");
        QTest::newRow("quarter hour") << u"0.25"_s << u"5"_s << u"Temps : 00h15\nTarif :    5.00"_s;
        QTest::newRow("over an hour") << u"1.5"_s << u"12,5"_s << u"Temps : 01h30\nTarif :    12.50"_s;
        QTest::newRow("not numbers") << u"x"_s << u""_s << u"Temps : 00h00\nTarif :    0.00"_s;
    }
    void entryTexts()
    {
        QFETCH(QString, temps);
        QFETCH(QString, tarif);
        RaceInfo r = race(u"1"_s, u"Un"_s);
        r.setTempsExtra(temps);
        r.setTarifExtra(tarif);
        QTEST(raceChecklistDetail(r), "detail");
        ToiletteurInfo g;
        g.setPrenomToiletteur(u"Émilie"_s);
        QCOMPARE(toiletteurInitials(g), u"É"_s);
    }

    // Every text and list given a value of its own on a stored service: the
    // save posts each under its own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(soinsFields()); }
    void eachFieldUnderItsName()
    {
        const SoinsField &row = fieldRow(soinsFields());
        CatalogueFixture &f = m_fields.get();
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            SoinsInfo &toil = f.store().soins[1];
            toil.setToiletteurs(u"[JT][MG][SR]"_s);
            auto e = ready(f, toil.idSoins(), toil.codeSoins());
            for (const SoinsField &each : soinsFields())
                each.change(*e);
            QTRY_VERIFY(!e->isLoading());
            QCOMPARE(saveAndWait(*e), u"saved"_s);
            out = f.fields(u"updateSoins_V2.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // The six boxes, each given a code of three bits (1 to 6) and saved
    // once per bit: any two boxes differ in one of the saves, so two boxes
    // posted under each other's names show.
    void boxesUnderTheirNames_data()
    {
        QTest::addColumn<int>("bit");
        QTest::newRow("bit 0") << 0;
        QTest::newRow("bit 1") << 1;
        QTest::newRow("bit 2") << 2;
    }
    void boxesUnderTheirNames()
    {
        QFETCH(int, bit);
        CatalogueFixture &f = m_fields.get();
        auto e = ready(f);
        e->setDescSoins(u"Essai des cases"_s);
        e->setCodeSoins(u"CASE"_s + QString::number(bit));
        QStringList expected;
        int code = 1;
        for (const SoinsFlag &box : soinsFlags) {
            const bool on = (code++ >> bit) & 1;
            (e.get()->*box.set)(on);
            expected.append(QLatin1String(box.field) + (on ? u"=1"_s : u"=0"_s));
        }
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QStringList posted;
        for (const SoinsFlag &box : soinsFlags)
            posted.append(QLatin1String(box.field) + u'=' + f.value(u"updateSoins_V2.php"_s, QLatin1String(box.field)));
        QCOMPARE(posted, expected);
    }

    // Each required field of a stored service left empty is refused with
    // its message, and only it; nothing is posted.
    void requiredFieldLeftEmpty_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *field : {"descSoins", "codeSoins", "espece", "prix"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }
    void requiredFieldLeftEmpty()
    {
        QFETCH(QString, field);
        CatalogueFixture &f = m_fields.get();
        const SoinsInfo &bain = f.store().soins[0];
        auto e = ready(f, bain.idSoins(), bain.codeSoins());
        if (field == u"descSoins"_s)
            e->setDescSoins(QString());
        else if (field == u"codeSoins"_s)
            e->setCodeSoins(QString());
        else if (field == u"espece"_s)
            e->onSelectEspece(QString());
        else
            e->setPrix(QString());
        e->saveSoins();
        const QStringList errors{e->descError(), e->codeError(), e->especeError(), e->prixError(), e->minutesError()};
        const qsizetype at = QStringList{u"descSoins"_s, u"codeSoins"_s, u"espece"_s, u"prix"_s}.indexOf(field);
        for (qsizetype i = 0; i < errors.size(); ++i)
            QCOMPARE(errors.at(i), i == at ? u"champ obligatoire"_s : QString());
        QCOMPARE(f.count(u"updateSoins_V2.php"_s), 0);
    }

    void init() { m_fields.leaveOthers(); }
    void cleanupTestCase() { m_fields.release(); }

private:
    RowsFixture<CatalogueFixture> m_fields;
};

QTEST_GUILESS_MAIN(TestSoinsEditor)

#include "tst_soinseditor.moc"

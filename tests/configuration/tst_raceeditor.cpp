// The breed editor's model against the stand-in: a new breed's save, the
// hours and minutes round trip, the English name kept, the size choice and
// the services it offers, the size that names no class, and the replies.

#include <QSignalSpy>

#include "cataloguefixture.h"
#include "configuration/raceeditor.h"
#include "support/fieldtable.h"

using namespace Qt::StringLiterals;

namespace
{

std::unique_ptr<RaceEditor> ready(CatalogueFixture &f, const QString &id = u"0"_s)
{
    auto editor = std::make_unique<RaceEditor>(*f.web, f.key(), RacePageArgs{.idRace = id});
    editor->start();
    RaceEditor *e = editor.get();
    if (!QTest::qWaitFor([e] { return !e->isLoading(); }))
        qWarning("the loads did not end");
    return editor;
}

QString saveAndWait(RaceEditor &e)
{
    QSignalSpy finished(&e, &RaceEditor::finished);
    e.saveRace();
    if (finished.isEmpty() && !finished.wait(3000))
        return u"<open>"_s;
    return finished.first().first().toString();
}

using RaceField = FieldRow<RaceEditor>;

// Every field of the form, each with a value of its own: a cat's size, so
// the size and the species posted are "5" and "2".
const QList<RaceField> &raceFields()
{
    static const QList<RaceField> rows{
        {u"actif"_s, [](RaceEditor &e) { e.setInactif(true); }, u"0"_s},
        {u"nomRace"_s, [](RaceEditor &e) { e.setNomRace(u"Caniche royal"_s); }, u"Caniche royal"_s},
        {u"tarifExtra"_s, [](RaceEditor &e) { e.setPrix(u"12.5"_s); }, u"12.50"_s},
        {u"soinsTempsExtra"_s, [](RaceEditor &e) { e.setMinutes(u"45"_s); }, u"0.75"_s},
        {u"idTaille"_s, [](RaceEditor &e) { e.onSelectTaille(u"Chat poil long"_s); }, u"5"_s},
        {u"idEspece"_s, [](RaceEditor &e) { e.onSelectTaille(u"Chat poil long"_s); }, u"2"_s},
        {u"soins"_s, [](RaceEditor &e) { e.applySoins(QList<QString>{u"GRIF"_s}); }, u"[GRIF]"_s},
    };
    return rows;
}

} // namespace

class TestRaceEditor : public QObject
{
    Q_OBJECT

private slots:
    void newRace()
    {
        CatalogueFixture f;
        auto e = ready(f);
        QCOMPARE(e->title(), u"Nouvelle race"_s + QString(14, u' '));
        QCOMPARE(e->prix(), u"0.00"_s);
        QCOMPARE(e->minutes(), u"0"_s);
        QVERIFY(e->soinsChoices().isEmpty()); // no size chosen yet
        e->setNomRace(u"Beagle"_s);
        e->onSelectTaille(u"Moyen"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        const Fields expected{
            {u"idRace"_s, u"0"_s},         {u"actif"_s, u"1"_s},         {u"nomRace"_s, u"Beagle"_s},
            {u"nomRaceEn"_s, u"Beagle"_s}, {u"tarifExtra"_s, u"0.00"_s}, {u"soinsTempsExtra"_s, u"0.0"_s},
            {u"idTaille"_s, u"2"_s},       {u"idEspece"_s, u"1"_s},      {u"soins"_s, QString()}};
        QCOMPARE(f.fields(u"insertRace.php"_s), expected);
        QVERIFY(f.race(u"Beagle"_s));
        QCOMPARE(f.race(u"Beagle"_s)->nomTaille(), u"Moyen"_s);
    }

    // Decimal hours load as minutes and go back as decimal hours.
    void hoursAndMinutes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // "" keeps the loaded minutes
        QTest::addColumn<QString>("sent");
        QTest::newRow("1.5 h is 90 min") << u"1.5"_s << u"90"_s << QString() << u"1.5"_s;
        QTest::newRow("30 min") << u"1.5"_s << u"90"_s << u"30"_s << u"0.5"_s;
        QTest::newRow("20 min") << u"0"_s << u"0"_s << u"20"_s << u"0.3333333333333333"_s;
        QTest::newRow("typed with a decimal comma") << u"0"_s << u"0"_s << u"44,6"_s << u"0.75"_s;
        QTest::newRow("stored hours not a number") << u"?"_s << u"0"_s << QString() << u"0.0"_s;
    }
    void hoursAndMinutes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        CatalogueFixture f;
        f.race(u"Caniche"_s)->setTempsExtra(stored);
        auto e = ready(f, u"1"_s);
        QTEST(e->minutes(), "shown");
        if (!typed.isEmpty())
            e->setMinutes(typed);
        e->setNomRace(u"Caniche"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QTEST(f.value(u"insertRace.php"_s, u"soinsTempsExtra"_s), "sent");
        QTEST(f.race(u"Caniche"_s)->tempsExtra(), "sent");
    }

    // The form has no English name: the stored one goes back, or the French
    // name when none is stored.
    void englishName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sent");
        QTest::newRow("stored") << u"Poodle"_s << u"Poodle"_s;
        QTest::newRow("none stored") << QString() << u"Caniche royal"_s;
    }
    void englishName()
    {
        QFETCH(QString, stored);
        CatalogueFixture f;
        f.race(u"Caniche"_s)->setNomRaceEn(stored);
        auto e = ready(f, u"1"_s);
        e->setNomRace(u"Caniche royal"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QTEST(f.value(u"insertRace.php"_s, u"nomRaceEn"_s), "sent");
        QCOMPARE(f.value(u"insertRace.php"_s, u"nomRace"_s), u"Caniche royal"_s);
    }

    // An inactive breed opens with its box checked; the loaded services
    // that its species still offers are selected, the others kept in the
    // text until the dialog gives a set.
    void loadedRace()
    {
        CatalogueFixture f;
        RaceInfo *shih = f.race(u"Shih Tzu"_s);
        shih->setActif(u"0"_s);
        shih->setSoins(u"[GRIF][GONE][BAIN]"_s);
        auto e = ready(f, shih->idRace());
        QCOMPARE(e->title(), u"Modif. race"_s + QString(15, u' '));
        QVERIFY(e->isInactif());
        QCOMPARE(e->taille(), u"Petit"_s);
        QCOMPARE(e->prix(), u"5.00"_s);
        QCOMPARE(e->selectedSoins(), (QList<QString>{u"BAIN"_s, u"GRIF"_s}));
        QCOMPARE(e->soinsChoices().size(), 3);
        QCOMPARE(e->soinsChoices().first().label, u"Bain complet"_s);
        QVERIFY(!e->isChanged());
        e->applySoins(std::nullopt);
        QVERIFY(!e->isChanged());
        e->applySoins(e->selectedSoins());
        QVERIFY(e->isChanged());
        QCOMPARE(e->soins(), u"[BAIN][GRIF]"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QCOMPARE(f.value(u"insertRace.php"_s, u"actif"_s), u"0"_s);
        QCOMPARE(f.value(u"insertRace.php"_s, u"soins"_s), u"[BAIN][GRIF]"_s);
    }

    // A size of the same species keeps the services; one of another species
    // empties them and offers that species' services.
    void sizeChoice_data()
    {
        QTest::addColumn<QString>("taille");
        QTest::addColumn<QString>("soins");
        QTest::addColumn<QString>("idEspece");
        QTest::newRow("same species") << u"Grand"_s << u"[BAIN][TOIL]"_s << u"1"_s;
        QTest::newRow("another species") << u"Chat poil court"_s << QString() << u"2"_s;
    }
    void sizeChoice()
    {
        QFETCH(QString, taille);
        QFETCH(QString, soins);
        CatalogueFixture f;
        auto e = ready(f, u"1"_s);
        QCOMPARE(e->soins(), u"[BAIN][TOIL]"_s);
        e->onSelectTaille(taille);
        QVERIFY(e->isChanged());
        QTRY_VERIFY(!e->isLoading());
        QTEST(e->soins(), "soins");
        QCOMPARE(e->selectedSoins().size(), soins.isEmpty() ? 0 : 2);
        QTEST(f.value(u"getSoinsByIdEspece.php"_s, u"idEspece"_s), "idEspece");
        QCOMPARE(saveAndWait(*e), u"saved"_s);
        QTEST(f.value(u"insertRace.php"_s, u"idEspece"_s), "idEspece");
    }

    // A size text that names no loaded class gives the save no ids: refused
    // with the field's message, nothing posted.
    void unknownSize()
    {
        CatalogueFixture f;
        f.race(u"Caniche"_s)->setNomTaille(u"Géant"_s);
        auto e = ready(f, u"1"_s);
        e->setNomRace(u"Caniche"_s);
        QSignalSpy finished(e.get(), &RaceEditor::finished);
        e->saveRace();
        QVERIFY(!e->tailleError().isEmpty());
        QCOMPARE(f.count(u"insertRace.php"_s), 0);
        QCOMPARE(finished.count(), 0);
    }

    void unchangedSaveCancels()
    {
        CatalogueFixture f;
        auto e = ready(f, u"1"_s);
        QCOMPARE(saveAndWait(*e), u"cancel"_s);
        QCOMPARE(f.count(u"insertRace.php"_s), 0);
    }

    // Replies without "succes" are shown whole after a blank; a dropped
    // connection ends the busy state; the page stays for a further save.
    void refusedSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        QTest::newRow("duplicate name") << u"Golden Retriever"_s << false
                                        << u"Erreur de sauvegarde : doublon: cette race existe déjà"_s;
        QTest::newRow("dropped") << u"Labrador"_s << true << u"Erreur de sauvegarde"_s;
    }
    void refusedSaves()
    {
        QFETCH(QString, name);
        QFETCH(bool, drop);
        QFETCH(QString, toast);
        CatalogueFixture f;
        auto e = ready(f, u"1"_s);
        e->setNomRace(name);
        if (drop) {
            Fault dropped;
            dropped.drop = true;
            f.service.setFault(u"insertRace.php"_s, dropped);
        }
        QSignalSpy toasts(e.get(), &RaceEditor::toast);
        e->saveRace();
        QVERIFY(e->isBusy());
        QTRY_COMPARE(toasts.count(), 1);
        QVERIFY(!e->isBusy());
        if (drop)
            QVERIFY(toasts.first().first().toString().startsWith(toast));
        else
            QCOMPARE(toasts.first().first().toString(), toast);
        f.service.clearFaults();
        e->setNomRace(u"Caniche nain"_s);
        QCOMPARE(saveAndWait(*e), u"saved"_s);
    }

    // Each field changed alone on the stored "Caniche" marks it changed.
    void eachFieldMarksTheRace_data() { addFieldRows(raceFields()); }
    void eachFieldMarksTheRace()
    {
        const RaceField &row = fieldRow(raceFields());
        auto e = ready(m_fields.get(), u"1"_s);
        QCOMPARE(e->nomRace(), u"Caniche"_s);
        QVERIFY(!e->isChanged());
        row.change(*e);
        QVERIFY(e->isChanged());
    }

    // Every field given a value of its own: the save posts each under its
    // own name (one save for all the rows).
    void eachFieldUnderItsName_data() { addFieldRows(raceFields()); }
    void eachFieldUnderItsName()
    {
        const RaceField &row = fieldRow(raceFields());
        CatalogueFixture &f = m_fields.get();
        const auto &posted = m_fields.postedOnce([&](auto &out) {
            auto e = ready(f, u"1"_s);
            for (const RaceField &each : raceFields())
                each.change(*e);
            QTRY_VERIFY(!e->isLoading());
            QCOMPARE(saveAndWait(*e), u"saved"_s);
            out = f.fields(u"insertRace.php"_s);
        });
        QCOMPARE(postedValue(posted, row.field), row.posted);
    }

    // Each required field of the stored breed left empty is refused with
    // its message, and only it; nothing is posted.
    void requiredFieldLeftEmpty_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *field : {"nomRace", "taille", "prix"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }
    void requiredFieldLeftEmpty()
    {
        QFETCH(QString, field);
        CatalogueFixture &f = m_fields.get();
        auto e = ready(f, u"1"_s);
        if (field == u"nomRace"_s)
            e->setNomRace(QString());
        else if (field == u"taille"_s)
            e->onSelectTaille(QString());
        else
            e->setPrix(QString());
        QSignalSpy finished(e.get(), &RaceEditor::finished);
        e->saveRace();
        QCOMPARE(finished.count(), 0);
        const QStringList errors{e->nomError(), e->tailleError(), e->prixError(), e->minutesError()};
        const qsizetype at = QStringList{u"nomRace"_s, u"taille"_s, u"prix"_s}.indexOf(field);
        for (qsizetype i = 0; i < errors.size(); ++i)
            QCOMPARE(errors.at(i), i == at ? u"champ obligatoire"_s : QString());
        QCOMPARE(f.count(u"insertRace.php"_s), 0);
    }

    void init() { m_fields.leaveOthers(); }
    void cleanupTestCase() { m_fields.release(); }

private:
    RowsFixture<CatalogueFixture> m_fields;
};

QTEST_GUILESS_MAIN(TestRaceEditor)

#include "tst_raceeditor.moc"

// The pure rules of the waiting-list dialog and the client panel: what their
// tiles and menus show, which service the panel asks availabilities for and
// over which days, and where choosing an availability takes the calendar.

#include <QtTest>

#include "foundation/text/utils_time.h"
#include "interactions/attentelisttiles.h"
#include "interactions/clientpaneltiles.h"
#include "support/groomers.h"

using namespace Qt::StringLiterals;

namespace
{

AttenteInfo entry()
{
    AttenteInfo a;
    a.setIdAttente(u"801"_s);
    a.setPrenomToiletteur(u"Marc"_s);
    a.setDateInscription(u"2024-05-01 10:00:00"_s);
    a.setCodeDisplay(u"TOIL"_s);
    a.setTempsEstime(u"1.5"_s);
    a.setNomRace(u"Caniche"_s);
    a.setNomAnimal(u"Filou"_s);
    a.setPrenomClient(u"Luc"_s);
    a.setNomClient(u"Fortin"_s);
    a.setTel(u"4505551111"_s);
    a.setTelCell(u"4505551111"_s);
    a.setCourriel(u"luc@exemple.test"_s);
    a.setAdresse(u"10 rue des Érables"_s);
    a.setIdCase(u"0"_s);
    return a;
}

SoinsInfo service(const QString &code, const QString &time)
{
    SoinsInfo s;
    s.setCodeSoins(code);
    s.setSoinsTempsExtra(time);
    return s;
}

CaseHoraire availableSlot(const QString &toiletteur, const QString &date, const QString &debut,
                          const QString &toiletteurId = {})
{
    CaseHoraire d;
    d.setTypeCase(u"-100"_s);
    d.setPrenomToiletteur(toiletteur);
    d.setIdToiletteur(toiletteurId);
    d.setDateJour(date);
    d.setHreDebut(debut);
    d.setHreFin(u"17"_s);
    return d;
}

} // namespace

Q_DECLARE_METATYPE(ToiletteurMove)
Q_DECLARE_METATYPE(AttenteInfo)
Q_DECLARE_METATYPE(CaseHoraire)
Q_DECLARE_METATYPE(SoinsInfo)

class TestPanelRules : public QObject
{
    Q_OBJECT

private slots:
    void attenteTile_data();
    void attenteTile();
    void attenteMenuNeedsWhatItUses_data();
    void attenteMenuNeedsWhatItUses();
    void columnToiletteurName_data();
    void columnToiletteurName();

    void panelService_data();
    void panelService();
    void availabilityRangeCoversNinetyDays_data();
    void availabilityRangeCoversNinetyDays();
    void caseHoraireTile_data();
    void caseHoraireTile();
    void resultTileLabelsOnlyWhenWide();
    void availabilityMove_data();
    void availabilityMove();
};

void TestPanelRules::attenteTile_data()
{
    QTest::addColumn<AttenteInfo>("entry");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("texts");

    const QStringList title = {u"[TOIL] 01:30 - Marc"_s, u"Caniche (Filou)"_s, u"Luc Fortin"_s, u"450-555-1111"_s};
    QTest::newRow("new appointment") << entry() << 0
                                     << QStringList{u"#1"_s} + title +
                                            QStringList{u"2024-05-01"_s, u"10 rue des Érables"_s};
    AttenteInfo moving = entry();
    moving.setIdCase(u" 42 "_s);
    moving.setDateJourCase(u"2024-05-20"_s);
    moving.setHreDebutCase(u"9.5"_s);
    moving.setNoteDispo(u"Le matin"_s);
    QTest::newRow("moves appointment 42") << moving << 2
                                          << QStringList{u"#3"_s} + title +
                                                 QStringList{u"2024-05-01"_s, u"Déplacement RDV du 2024-05-20 09:30"_s,
                                                             u"Le matin"_s, u"10 rue des Érables"_s};
    AttenteInfo bare = entry();
    bare.setDateInscription(u"2024"_s);
    bare.setNoteDispo(u"   "_s);
    bare.setAdresse(u" "_s);
    QTest::newRow("blank notes, short date") << bare << 9 << QStringList{u"#10"_s} + title + QStringList{u"2024"_s};
}

void TestPanelRules::attenteTile()
{
    QFETCH(AttenteInfo, entry);
    QFETCH(int, index);
    QFETCH(QStringList, texts);
    QCOMPARE(attenteListTile(entry, index).texts(), texts);
}

void TestPanelRules::attenteMenuNeedsWhatItUses_data()
{
    QTest::addColumn<AttenteInfo>("entry");
    QTest::addColumn<QStringList>("disabled");

    QTest::newRow("every contact") << entry() << QStringList();
    AttenteInfo none = entry();
    none.setTelCell(QString());
    none.setCourriel(QString());
    none.setAdresse(QString());
    QTest::newRow("no cell phone, e-mail or address") << none << QStringList{u"sms"_s, u"courriel"_s, u"itineraire"_s};
}

void TestPanelRules::attenteMenuNeedsWhatItUses()
{
    QFETCH(AttenteInfo, entry);
    QFETCH(QStringList, disabled);
    QStringList values;
    QStringList off;
    for (const TileMenuEntry &e : attenteListMenu(entry)) {
        values.append(e.value);
        if (!e.enabled)
            off.append(e.value);
    }
    QCOMPARE(values, (QStringList{u"appeler"_s, u"sms"_s, u"courriel"_s, u"itineraire"_s, u"ficheClient"_s,
                                  u"ficheAnimal"_s, u"delete"_s}));
    QCOMPARE(off, disabled);
}

void TestPanelRules::columnToiletteurName_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("a groomer") << u"12"_s << u"Marc"_s;
    QTest::newRow("every groomer") << u"1001"_s << u"Tous"_s;
    QTest::newRow("a boarding column") << u"21"_s << QString();
    QTest::newRow("none yet") << u"1"_s << QString();
}

void TestPanelRules::columnToiletteurName()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QCOMPARE(groomers({{u"11"_s, u"Julie"_s}, {u"12"_s, u"Marc"_s}}).withTous().prenomOf(id), name);
}

void TestPanelRules::panelService_data()
{
    QTest::addColumn<QList<SoinsInfo>>("services");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("time");

    const QList<SoinsInfo> services = {service(u"BAIN"_s, u"1"_s), service(u"GRIF"_s, u"0.25"_s)};
    QTest::newRow("no service, none chosen") << QList<SoinsInfo>() << QString() << QString() << u"0.00"_s;
    QTest::newRow("no service keeps the code") << QList<SoinsInfo>() << u"TOIL"_s << u"TOIL"_s << u"0.00"_s;
    QTest::newRow("none chosen: the first") << services << QString() << u"BAIN"_s << u"1"_s;
    QTest::newRow("the kept code") << services << u"GRIF"_s << u"GRIF"_s << u"0.25"_s;
    QTest::newRow("kept code missing: the first") << services << u"TOIL"_s << u"BAIN"_s << u"1"_s;
}

void TestPanelRules::panelService()
{
    QFETCH(QList<SoinsInfo>, services);
    QFETCH(QString, kept);
    QFETCH(QString, code);
    QFETCH(QString, time);
    QCOMPARE(::panelService(services, kept), (PanelService{code, time}));
}

void TestPanelRules::availabilityRangeCoversNinetyDays_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Across the spring change of hour, and a first visible day before today.
    QTest::newRow("over the spring change")
        << QDateTime(QDate(2024, 3, 3), QTime(0, 0)) << u"2024-03-03"_s << u"2024-06-01"_s;
    QTest::newRow("over the autumn change")
        << QDateTime(QDate(2024, 10, 27), QTime(0, 0)) << u"2024-10-27"_s << u"2025-01-25"_s;
}

void TestPanelRules::availabilityRangeCoversNinetyDays()
{
    QFETCH(QDateTime, first);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QCOMPARE(dispoRange(first), (DispoRange{from, to}));
}

void TestPanelRules::caseHoraireTile_data()
{
    QTest::addColumn<QString>("couleur");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QColor>("avatar");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("when");

    QTest::newRow("status and border") << u"#90be6d"_s << u"#e00e0e"_s << u"TOIL"_s << u"10.5"_s
                                       << QColor(0x90, 0xbe, 0x6d) << QColor(0xe0, 0x0e, 0x0e) << u"T"_s
                                       << u"2024-05-20 09:00 (01h30)"_s;
    QTest::newRow("no border, no service code")
        << u"#90be6d"_s << QString() << QString() << u"9.25"_s << QColor(0x90, 0xbe, 0x6d) << QColor(Qt::transparent)
        << QString() << u"2024-05-20 09:00 (00h15)"_s;
    QTest::newRow("unreadable colours") << u"vert"_s << u"#zz"_s << u"BAIN"_s << u"x"_s << QColor(0xFF9E9E9E)
                                        << QColor(Qt::transparent) << u"B"_s << u"2024-05-20 09:00 (00h00)"_s;
}

void TestPanelRules::caseHoraireTile()
{
    QFETCH(QString, couleur);
    QFETCH(QString, border);
    QFETCH(QString, code);
    QFETCH(QString, fin);
    QFETCH(QColor, avatar);
    QFETCH(QColor, frame);
    QFETCH(QString, letter);
    QFETCH(QString, when);
    CaseHoraire c;
    c.setCouleur(couleur);
    c.setBorderColor(border);
    c.setCodeSoins(code);
    c.setDescSoins(u"Toilettage"_s);
    c.setDescSoinsExtras(u"Griffes"_s);
    c.setPrenomToiletteur(u"Julie"_s);
    c.setDateJour(u"2024-05-20"_s);
    c.setHreDebut(u"9"_s);
    c.setHreFin(fin);
    c.setPrixFinal(u"75"_s);
    const Tile t = panelCaseHoraireTile(c);
    QCOMPARE(t.avatarColor, avatar);
    QCOMPARE(t.avatarFrameColor, frame);
    QCOMPARE(t.avatarText, letter);
    const QStringList badge = letter.isEmpty() ? QStringList() : QStringList{letter};
    QCOMPARE(t.texts(), badge + (QStringList{u"Toilettage  + Griffes"_s, u"Par Julie"_s, when, u"75.00"_s}));
}

void TestPanelRules::resultTileLabelsOnlyWhenWide()
{
    AnimalClientInfo r;
    r.setPrenomClient(u"Luc"_s);
    r.setNomClient(u"Fortin"_s);
    r.setNomAnimal(u"Filou"_s);
    r.setNomRace(u"Caniche"_s);
    r.setTempsEstime(u"1.5"_s);
    r.setTel(u"4505551111"_s);
    r.setToiletteurPref(u"Marc"_s);
    r.setNoteClient(u"matin"_s);
    r.setNoteAnimal(u"mord"_s);
    const QStringList title = {u"Luc Fortin"_s, u"Filou (Caniche) 01:30"_s, u"[Toil. préf.: Marc]"_s,
                               u"450-555-1111"_s};
    QCOMPARE(clientResultTile(r, true).texts(), title + (QStringList{u"Client: matin"_s, u"Animal: mord"_s}));
    QCOMPARE(clientResultTile(r, false).texts(), title + (QStringList{u"matin"_s, u"mord"_s}));
    QCOMPARE(clientDialogWidth(740), 600);
    QCOMPARE(clientDialogWidth(739), 599);
}

void TestPanelRules::availabilityMove_data()
{
    QTest::addColumn<CaseHoraire>("availability");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<ToiletteurMove>("move");
    QTest::addColumn<QString>("toName");
    QTest::addColumn<QString>("toId");

    const QStringList toiletteurs = {u"Julie"_s, u"Marc"_s, u"Sophie"_s, u"Tous"_s};
    // The calendar shows Sunday 2024-05-12 to Saturday 2024-05-18.
    QTest::newRow("the shown groomer's") << availableSlot(u"Julie"_s, u"2024-05-14"_s, u"9.5"_s) << u"11"_s
                                         << toiletteurs << ToiletteurMove::Keep << QString() << QString();
    QTest::newRow("every groomer shown") << availableSlot(u"Marc"_s, u"2024-06-14"_s, u"9.5"_s) << u"1001"_s
                                         << toiletteurs << ToiletteurMove::Keep << QString() << QString();
    QTest::newRow("another groomer, shown day")
        << availableSlot(u"Marc"_s, u"2024-05-14"_s, u"9.5"_s) << u"11"_s << toiletteurs
        << ToiletteurMove::SelectAndReload << u"Marc"_s << u"12"_s;
    QTest::newRow("another groomer, last shown day")
        << availableSlot(u"Marc"_s, u"2024-05-18"_s, u"16.5"_s) << u"11"_s << toiletteurs
        << ToiletteurMove::SelectAndReload << u"Marc"_s << u"12"_s;
    QTest::newRow("another groomer, later week") << availableSlot(u"Sophie"_s, u"2024-05-19"_s, u"9"_s) << u"11"_s
                                                 << toiletteurs << ToiletteurMove::SetOnly << u"Sophie"_s << u"13"_s;
    QTest::newRow("a groomer not among the names") << availableSlot(u"Zoé"_s, u"2024-05-14"_s, u"9"_s) << u"11"_s
                                                   << toiletteurs << ToiletteurMove::Keep << QString() << QString();

    // By the availability's groomer id, whatever its first name says.
    const QStringList twoJulies = {u"Julie"_s, u"Julie"_s, u"Sophie"_s, u"Tous"_s};
    QTest::newRow("the other of two Julies") << availableSlot(u"Julie"_s, u"2024-05-14"_s, u"9"_s, u"12"_s) << u"11"_s
                                             << twoJulies << ToiletteurMove::SelectAndReload << u"Julie"_s << u"12"_s;
    QTest::newRow("the shown one of two Julies")
        << availableSlot(u"Julie"_s, u"2024-05-14"_s, u"9"_s, u"12"_s) << u"12"_s << twoJulies << ToiletteurMove::Keep
        << QString() << QString();
    QTest::newRow("renamed groomer") << availableSlot(u"Marc"_s, u"2024-05-14"_s, u"9"_s, u"12"_s) << u"11"_s
                                     << QStringList{u"Julie"_s, u"Marc-André"_s, u"Sophie"_s, u"Tous"_s}
                                     << ToiletteurMove::SelectAndReload << u"Marc-André"_s << u"12"_s;
    QTest::newRow("markup in the list's name") << availableSlot(u"Marc"_s, u"2024-05-21"_s, u"9"_s, u"12"_s) << u"11"_s
                                               << QStringList{u"Julie"_s, u"<b>Marc</b>"_s, u"Sophie"_s, u"Tous"_s}
                                               << ToiletteurMove::SetOnly << u"<b>Marc</b>"_s << u"12"_s;
    QTest::newRow("a groomer who has left, named as another")
        << availableSlot(u"Sophie"_s, u"2024-05-14"_s, u"9"_s, u"14"_s) << u"11"_s << toiletteurs
        << ToiletteurMove::Keep << QString() << QString();
}

void TestPanelRules::availabilityMove()
{
    QFETCH(CaseHoraire, availability);
    QFETCH(QString, id);
    QFETCH(QStringList, names);
    QFETCH(ToiletteurMove, move);
    QFETCH(QString, toName);
    QFETCH(QString, toId);
    QList<QDate> week;
    for (int d = 0; d < 7; ++d)
        week.append(QDate(2024, 5, 12).addDays(d));
    const QStringList ids = {u"11"_s, u"12"_s, u"13"_s, u"1001"_s};
    QList<QPair<QString, QString>> listed;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i) != u"Tous"_s)
            listed.append({ids.value(i), names.at(i)});
    Toiletteurs toiletteurs = groomers({}).withTous();
    if (!listed.isEmpty()) {
        QList<ToiletteurInfo> records;
        for (const auto &[idListed, prenom] : listed) {
            ToiletteurInfo t;
            t.setIdToiletteur(idListed);
            t.setPrenomToiletteur(prenom);
            records.append(t);
        }
        toiletteurs = Toiletteurs(records).withTous();
    }
    const auto decided = ::availabilityMove(availability, id, week, toiletteurs);
    QVERIFY(decided);
    QCOMPARE(decided->toiletteur, move);
    QCOMPARE(decided->name, toName);
    QCOMPARE(decided->id, toId);
    QCOMPARE(decided->at, *getDateTimeFromStrings(availability.dateJour(), availability.hreDebut()));

    CaseHoraire unreadable = availability;
    unreadable.setDateJour(u"demain"_s);
    QVERIFY(!::availabilityMove(unreadable, id, week, toiletteurs));
}

QTEST_MAIN(TestPanelRules)
#include "tst_panelrules.moc"

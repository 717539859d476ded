// The schedule template rules without widgets: a stored template's records
// read into the seven days, the save's fields, the five-minute steps, the
// groomer id; then the application screen's days and groomer choices.

#include <QtTest>

#include "configuration/horaireeditor.h"
#include "configuration/modelehoraireeditor.h"
#include "support/groomers.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SemaineModele)

namespace
{

// A stored record: "type debut fin jour label", the label optional.
ModeleHoraireItemInfo record(const QString &text)
{
    const QStringList p = text.split(u' ');
    return ModeleHoraireItemInfo{u"77"_s,
                                 u"5"_s,
                                 p.value(0),
                                 p.value(1),
                                 p.value(2),
                                 p.value(3) == u"_"_s ? QString() : p.value(3),
                                 p.mid(4).join(u' ')};
}

// One day as "opening closing [congé] | tag, tag".
QString describe(const JourModele &jour)
{
    QString out = jour.ouverture + u' ' + jour.fermeture;
    if (jour.conge)
        out += u" congé"_s;
    if (!jour.tags.isEmpty())
        out += u" | "_s + jour.tags.join(u", "_s);
    return out;
}

QStringList describe(const SemaineModele &semaine)
{
    QStringList out;
    for (const JourModele &jour : semaine)
        out.append(describe(jour));
    return out;
}

// Every day as the settings give it: 08:00 to 17:00.
QStringList settingsWeek()
{
    return QStringList(7, u"08:00 17:00"_s);
}

QStringList withDay(QStringList week, int day, const QString &text)
{
    week[day] = text;
    return week;
}

ModeleHoraireItemInfo block(const QString &type, const QString &label, const QString &debut, const QString &fin,
                            const QString &ownDay = u"0"_s)
{
    return ModeleHoraireItemInfo{u"0"_s, u"0"_s, type, debut, fin, ownDay, label};
}

void addBlock(SemaineModele &s, int day, const ModeleHoraireItemInfo &b, const QString &tag = QString())
{
    s[std::size_t(day)].blocs.append(b);
    s[std::size_t(day)].tags.append(tag.isEmpty() ? tagDeBloc(b) : tag);
}

} // namespace

class TestModeleHoraire : public QObject
{
    Q_OBJECT

private slots:
    // A stored template's records laid over a week that starts at the
    // settings' hours.
    void weekFilledFromTheRecords_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("no record keeps the settings") << QStringList() << settingsWeek();
        QTest::newRow("monday opening is the end of -1, closing the start of -2")
            << QStringList{u"-1 0 8.5 1"_s, u"-2 17 24 1"_s} << withDay(settingsWeek(), 1, u"08:30 17:00"_s);
        QTest::newRow("closing without opening keeps the settings' opening")
            << QStringList{u"-2 15.25 24 3"_s} << withDay(settingsWeek(), 3, u"08:00 15:15"_s);
        QTest::newRow("day off from opening to closing ticks the box, no tag")
            << QStringList{u"-1 0 9 0"_s, u"-2 16 24 0"_s, u"-5 9 16 0 Congé"_s}
            << withDay(settingsWeek(), 0, u"09:00 16:00 congé"_s);
        // The hours are read before the days off, whatever the reply's order.
        QTest::newRow("day off listed before its hours")
            << QStringList{u"-5 9 16 0 Congé"_s, u"-2 16 24 0"_s, u"-1 0 9 0"_s}
            << withDay(settingsWeek(), 0, u"09:00 16:00 congé"_s);
        QTest::newRow("day off over part of the day is a block")
            << QStringList{u"-5 10 12 6 Congé"_s} << withDay(settingsWeek(), 6, u"08:00 17:00 | Congé 10:00-12:00"_s);
        QTest::newRow("day off against the settings' hours")
            << QStringList{u"-5 8 17 2 Congé"_s} << withDay(settingsWeek(), 2, u"08:00 17:00 congé"_s);
        QTest::newRow("lunch and pause in reply order")
            << QStringList{u"-7 15 15.5 5 Pause"_s, u"-3 12 13 5 Dîner"_s}
            << withDay(settingsWeek(), 5, u"08:00 17:00 | Pause 15:00-15:30, Dîner 12:00-13:00"_s);
        QTest::newRow("times to the nearest minute, wrapping past midnight")
            << QStringList{u"-3 12.499 24.5 4 Dîner"_s, u"-8 abc 1,75 4 Perso"_s}
            << withDay(settingsWeek(), 4, u"08:00 17:00 | Dîner 12:30-00:30, Perso 00:00-01:45"_s);
        QTest::newRow("records of no weekday are ignored")
            << QStringList{u"-1 0 10 7"_s, u"-3 12 13 _ Dîner"_s, u"-2 12 24 -1"_s, u"-3 12 13 01 Dîner"_s}
            << settingsWeek();
        QTest::newRow("the last of several openings counts")
            << QStringList{u"-1 0 7 2"_s, u"-1 0 9.75 2"_s} << withDay(settingsWeek(), 2, u"09:45 17:00"_s);
    }
    void weekFilledFromTheRecords()
    {
        QFETCH(QStringList, records);
        QFETCH(QStringList, expected);
        QList<ModeleHoraireItemInfo> items;
        for (const QString &r : records)
            items.append(record(r));
        SemaineModele semaine = semaineVide(u"08:00"_s, u"17:00"_s);
        ::remplirSemaine(semaine, items);
        QCOMPARE(describe(semaine), expected);
        // A block keeps its code and label, with zero ids and "HH:mm" times.
        for (const JourModele &jour : semaine) {
            QCOMPARE(jour.blocs.size(), jour.tags.size());
            for (const ModeleHoraireItemInfo &b : jour.blocs) {
                QCOMPARE(b.idModeleHoraireItem(), u"0"_s);
                QCOMPARE(b.idModeleHoraire(), u"0"_s);
                QVERIFY(b.typeCase().startsWith(u'-'));
                QCOMPARE(b.hreDebut().size(), 5);
            }
        }
    }

    // The fields after "license", for the week and groomer given.
    void saveFields_data()
    {
        QTest::addColumn<SemaineModele>("semaine");
        QTest::addColumn<QString>("heuresOuv");
        QTest::addColumn<QString>("heuresFerm");
        QTest::addColumn<QString>("conges");
        QTest::addColumn<QString>("blocs");

        QTest::newRow("new template untouched")
            << semaineVide(u"08:00"_s, u"17:00"_s) << u"8.0; 8.0; 8.0; 8.0; 8.0; 8.0; 8.0"_s
            << u"17.0; 17.0; 17.0; 17.0; 17.0; 17.0; 17.0"_s << u"0;0;0;0;0;0;0"_s << QString();

        SemaineModele weekend = semaineVide(u"09:00"_s, u"17:00"_s);
        weekend[0].conge = true;
        weekend[6].conge = true;
        QTest::newRow("sunday and saturday off")
            << weekend << u"9.0; 9.0; 9.0; 9.0; 9.0; 9.0; 9.0"_s << u"17.0; 17.0; 17.0; 17.0; 17.0; 17.0; 17.0"_s
            << u"1;0;0;0;0;0;1"_s << QString();

        SemaineModele blocs = semaineVide(u"09:30"_s, u"18:00"_s);
        addBlock(blocs, 1, block(u"-3"_s, u"Dîner"_s, u"12:00"_s, u"13:00"_s));
        addBlock(blocs, 5, block(u"-7"_s, u"Pause"_s, u"15:00"_s, u"15:30"_s));
        QTest::newRow("monday lunch and friday pause")
            << blocs << u"9.5; 9.5; 9.5; 9.5; 9.5; 9.5; 9.5"_s << u"18.0; 18.0; 18.0; 18.0; 18.0; 18.0; 18.0"_s
            << u"0;0;0;0;0;0;0"_s << u"12.0;13.0;-3;1|15.0;15.5;-7;5|"_s;

        SemaineModele odd = semaineVide(u"08:20"_s, u"18:00"_s);
        odd[3].ouverture = u"12:05"_s;
        odd[4].fermeture = u"00:00"_s;
        QTest::newRow("thirds of an hour are not rounded")
            << odd
            << u"8.333333333333334; 8.333333333333334; 8.333333333333334; 12.083333333333334; 8.333333333333334; "
               "8.333333333333334; 8.333333333333334"_s
            << u"18.0; 18.0; 18.0; 18.0; 0.0; 18.0; 18.0"_s << u"0;0;0;0;0;0;0"_s << QString();

        // The day is the one the block is listed under; an unconfirmed block
        // is not sent; blocks of a day off are.
        SemaineModele listed = semaineVide(u"08:00"_s, u"17:00"_s);
        listed[6].conge = true;
        addBlock(listed, 0, block(u"-4"_s, u"Vacances"_s, u"00:00"_s, u"08:00"_s, u"3"_s));
        addBlock(listed, 0, block(QString(), QString(), QString(), QString()), tagEditer());
        addBlock(listed, 6, block(u"-8"_s, u"Rendez-vous personnel"_s, u"23:55"_s, u"00:05"_s, u"3"_s));
        QTest::newRow("blocks under their listed day")
            << listed << u"8.0; 8.0; 8.0; 8.0; 8.0; 8.0; 8.0"_s << u"17.0; 17.0; 17.0; 17.0; 17.0; 17.0; 17.0"_s
            << u"0;0;0;0;0;0;1"_s << u"0.0;8.0;-4;0|23.916666666666668;0.08333333333333333;-8;6|"_s;

        // Settings without hours: an empty field counts as now (10:30 here).
        QTest::newRow("empty hours count as now")
            << semaineVide(QString(), u"17:00"_s) << u"10.5; 10.5; 10.5; 10.5; 10.5; 10.5; 10.5"_s
            << u"17.0; 17.0; 17.0; 17.0; 17.0; 17.0; 17.0"_s << u"0;0;0;0;0;0;0"_s << QString();
    }
    void saveFields()
    {
        QFETCH(SemaineModele, semaine);
        QFETCH(QString, heuresOuv);
        QFETCH(QString, heuresFerm);
        QFETCH(QString, conges);
        QFETCH(QString, blocs);
        const auto fields = ::champsEnregistrement(semaine, u"0"_s, u"-1"_s, u"Semaine"_s,
                                                   QDateTime(QDate(2024, 3, 10), QTime(10, 30)));
        QVERIFY2(fields.ok(), qPrintable(fields.errorText()));
        const QList<QPair<QString, QString>> expected{{u"idModeleHoraire"_s, u"0"_s},
                                                      {u"idToiletteur"_s, u"-1"_s},
                                                      {u"nomModele"_s, u"Semaine"_s},
                                                      {u"heuresOuv"_s, heuresOuv},
                                                      {u"heuresFerm"_s, heuresFerm},
                                                      {u"conges"_s, conges},
                                                      {u"blocs"_s, blocs}};
        QCOMPARE(*fields, expected);
    }

    void saveFieldsRefuseUnreadableTimes()
    {
        SemaineModele semaine = semaineVide(u"08:00"_s, u"17:00"_s);
        semaine[2].fermeture = u"5 pm"_s;
        QVERIFY(!::champsEnregistrement(semaine, u"0"_s, u"-1"_s, QString(), QDateTime::currentDateTime()).ok());
        semaine = semaineVide(u"08:00"_s, u"17:00"_s);
        addBlock(semaine, 1, block(u"-3"_s, u"Dîner"_s, u"12:00"_s, u"25:00"_s));
        QVERIFY(!::champsEnregistrement(semaine, u"0"_s, u"-1"_s, QString(), QDateTime::currentDateTime()).ok());
    }

    void fiveMinuteSteps_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plus") << u"12:00"_s << 1 << u"12:05"_s;
        QTest::newRow("minus") << u"12:00"_s << -1 << u"11:55"_s;
        QTest::newRow("plus across the hour") << u"09:55"_s << 1 << u"10:00"_s;
        QTest::newRow("plus across midnight") << u"23:55"_s << 1 << u"00:00"_s;
        QTest::newRow("minus across midnight") << u"00:00"_s << -1 << u"23:55"_s;
        QTest::newRow("off the grid, minus across midnight") << u"00:03"_s << -1 << u"23:58"_s;
        QTest::newRow("off the grid, plus across midnight") << u"23:59"_s << 1 << u"00:04"_s;
        QTest::newRow("no time stays") << QString() << 1 << QString();
    }
    void fiveMinuteSteps()
    {
        QFETCH(QString, time);
        QFETCH(int, step);
        QFETCH(QString, expected);
        QCOMPARE(::pasCinqMinutes(time, step), expected);
    }

    void idToiletteurOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "<none>": not listed
        QTest::newRow("a groomer") << u"Marc"_s << u"12"_s;
        QTest::newRow("the first of two of that name") << u"Julie"_s << u"11"_s;
        QTest::newRow("Tous is sent as -1") << u"Tous"_s << u"-1"_s;
        QTest::newRow("a name not listed") << u"Paul"_s << u"<none>"_s;
        QTest::newRow("case counts") << u"marc"_s << u"<none>"_s;
        QTest::newRow("empty") << QString() << u"<none>"_s;
    }
    void idToiletteurOfName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const Toiletteurs toiletteurs =
            groomers({{u"11"_s, u"Julie"_s}, {u"12"_s, u"Marc"_s}, {u"13"_s, u"Julie"_s}}).withTous();
        QCOMPARE(::idToiletteurPourNom(toiletteurs, name).value_or(u"<none>"_s), expected);
    }

    // Calendar days, both ends included, whatever the clock does.
    void intervalDates_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one day") << QDate(2024, 5, 6) << QDate(2024, 5, 6) << u"2024-05-06;"_s;
        QTest::newRow("two days") << QDate(2024, 5, 6) << QDate(2024, 5, 7) << u"2024-05-06;2024-05-07;"_s;
        QTest::newRow("spring forward") << QDate(2024, 3, 9) << QDate(2024, 3, 11)
                                        << u"2024-03-09;2024-03-10;2024-03-11;"_s;
        QTest::newRow("fall back") << QDate(2024, 11, 2) << QDate(2024, 11, 4)
                                   << u"2024-11-02;2024-11-03;2024-11-04;"_s;
        QTest::newRow("leap day and month end")
            << QDate(2024, 2, 28) << QDate(2024, 3, 1) << u"2024-02-28;2024-02-29;2024-03-01;"_s;
        QTest::newRow("year end") << QDate(2024, 12, 31) << QDate(2025, 1, 1) << u"2024-12-31;2025-01-01;"_s;
        QTest::newRow("end before start") << QDate(2024, 5, 7) << QDate(2024, 5, 6) << QString();
    }
    void intervalDates()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, expected);
        QCOMPARE(::datesIntervalle(first, last), expected);
    }

    void longIntervalHasEveryDayOnce()
    {
        const QStringList days =
            ::datesIntervalle(QDate(2023, 12, 25), QDate(2025, 1, 5)).split(u';', Qt::SkipEmptyParts);
        QCOMPARE(days.size(), 378);
        QCOMPARE(QSet<QString>(days.begin(), days.end()).size(), 378);
        QCOMPARE(days.first(), u"2023-12-25"_s);
        QCOMPARE(days.last(), u"2025-01-05"_s);
    }

    void pickedDates()
    {
        const QList<QDate> picked{QDate(2024, 5, 8), QDate(2024, 5, 6), QDate(2024, 5, 12)};
        QCOMPARE(::datesChoisies(picked), u"2024-05-08;2024-05-06;2024-05-12;"_s);
        QCOMPARE(texteDatesChoisies(picked),
                 u"2024-05-08   (mercredi)\n2024-05-06   (lundi)\n2024-05-12   (dimanche)\n"_s);
        QCOMPARE(::datesChoisies({}), QString());
    }

    void toiletteurChoices_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("preselected");
        QTest::newRow("a groomer") << u"Marc"_s << u"12"_s;
        QTest::newRow("the last of two of that name") << u"Julie"_s << u"13"_s;
        QTest::newRow("Tous is never offered") << u"Tous"_s << QString();
        QTest::newRow("no name") << QString() << QString();
    }
    void toiletteurChoices()
    {
        QFETCH(QString, nom);
        QFETCH(QString, preselected);
        const Toiletteurs toiletteurs =
            groomers({{u"11"_s, u"Julie"_s}, {u"12"_s, u"Marc"_s}, {u"13"_s, u"Julie"_s}}).withTous(u"1002"_s);
        const auto choices = ::choixToiletteurs(toiletteurs);
        QStringList shown;
        for (const auto &c : choices)
            shown.append(c.value + u'=' + c.label);
        QCOMPARE(shown, (QStringList{u"11=Julie"_s, u"12=Marc"_s, u"13=Julie"_s}));
        QCOMPARE(idPreselectionne(toiletteurs, nom), preselected);
    }
};

QTEST_GUILESS_MAIN(TestModeleHoraire)
#include "tst_modelehoraire.moc"

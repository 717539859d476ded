// The stand-in's demo data behaves as the salon's service does: an
// appointment gets its receipt number when its care is finished, the codes
// of its extras travel with it, and no message or page built from the demo
// settings keeps a placeholder that its action does not fill.

#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "editors/actions/actiontexts.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/webservice.h"
#include "support/servicefixture.h"

using namespace Qt::StringLiterals;

namespace
{

struct DemoFixture : ServiceFixture {

    // The reply, once it has come back.
    ServiceReply reply(const QString &script, const QList<QPair<QString, QString>> &fields)
    {
        // The key goes into the form first, so callers list only the fields that belong to the
        // script.
        Form form{{u"license"_s, store().accountKey()}};
        for (const auto &[name, value] : fields)
            form.add(name, value);
        // Empty means that nothing has come back yet, which a reply with an empty body could not
        // express. It is declared before context and so outlives it: on return, context is
        // destroyed first.
        std::optional<ServiceReply> got;
        QObject context;
        web->post(script, form, &context, [&got](const ServiceReply &r) { got = r; });
        // The wait runs the event loop, which the callback needs in order to arrive. After five
        // seconds a default reply is returned, and the caller's decoding or comparison has to
        // reject it.
        if (!QTest::qWaitFor([&got] { return got.has_value(); }, 5000))
            return {};
        return *got;
    }

    // A reply that cannot be read as text becomes "<failed>", so a comparison with "succes" fails
    // and shows why, and saveNew sees no valid answer.
    QString post(const QString &script, const QList<QPair<QString, QString>> &fields)
    {
        const Result<QString> text = reply(script, fields).text();
        return text ? *text : u"<failed>"_s;
    }

    // The slot of that id as a script sends it back.
    CaseHoraire fromReply(const QString &script, const QList<QPair<QString, QString>> &fields, const QString &id)
    {
        // A failed load and an absent id both give a default record. Compare the id before any
        // other field, or an appointment without a receipt cannot be told from one that was not
        // found.
        const Result<QList<CaseHoraire>> found = lenientLoad<CaseHoraire>(reply(script, fields));
        if (!found)
            return {};
        for (const CaseHoraire &c : *found) {
            if (c.idCaseHoraire() == id)
                return c;
        }
        return {};
    }

    // The animal is sent as 0 and the client alone is named; the appointment must still come back,
    // as the first check on it in receiptNumberAtCareFinished requires.
    CaseHoraire ofClient(const QString &idClient, const QString &id)
    {
        return fromReply(u"getCaseHoraireByClientV4.php"_s, {{u"idAnimal"_s, u"0"_s}, {u"idClient"_s, idClient}}, id);
    }

    // A new appointment of the first demo client's animal, saved as the
    // editor saves it, tomorrow at 9:00; its id.
    QString saveNew(const QString &listSoinsExtra)
    {
        // Client, animal, toiletteur and care are taken by position, so each of those demo lists
        // must hold at least one entry: first() has no result for an empty list.
        const ClientInfo client = store().clients.first();
        const AnimalInfo animal = store().animaux.first();
        const QString day = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        // Sending 0 as idCaseHoraire asks for a new appointment, whose id the reply then carries.
        // The prices agree at rates of 5% and 9.975%: 60 + 3.00 + 5.99 = 68.99.
        const QString reply =
            post(u"updateFicheRDV_V9.php"_s, {{u"idCaseHoraire"_s, u"0"_s},
                                              {u"idToiletteur"_s, store().toiletteurs.first().idToiletteur()},
                                              {u"dateJour"_s, day},
                                              {u"hreDebut"_s, u"9"_s},
                                              {u"hreFin"_s, u"10"_s},
                                              {u"idClient"_s, client.idClient()},
                                              {u"prenomClient"_s, client.prenomClient()},
                                              {u"nomClient"_s, client.nomClient()},
                                              {u"telCell"_s, client.telCell()},
                                              {u"idAnimal"_s, animal.idAnimal()},
                                              {u"nomAnimal"_s, animal.nomAnimal()},
                                              {u"idRace"_s, animal.idRace()},
                                              {u"idSoins"_s, store().soins.first().idSoins()},
                                              {u"prixFinal"_s, u"60"_s},
                                              {u"prixAvTx"_s, u"68.99"_s},
                                              {u"listSoinsExtra"_s, listSoinsExtra}});
        // A good answer has exactly five parts split by "~", "succes" first and the new id third.
        // Anything else gives an empty id; "<failed>", for one, splits into a single part.
        const QStringList parts = reply.split(u'~');
        return parts.size() == 5 && parts.first() == u"succes"_s ? parts.at(2) : QString();
    }

    // Returns the script's raw answer, which callers compare whole with "succes", so extra text
    // after that word fails too.
    QString setStatut(const QString &id, const QString &statut)
    {
        return post(u"updateCaseStatut.php"_s, {{u"idCaseHoraire"_s, id}, {u"idStatut"_s, statut}});
    }

    // Read from the store and not from a reply. toInt gives 0 for an empty or non-numeric receipt
    // number, so unfinished appointments don't count, and a store without numbers gives 0.
    int highestRecu()
    {
        int highest = 0;
        for (const CaseHoraire &c : service.store().cases)
            highest = std::max(highest, c.idRecu().toInt());
        return highest;
    }
};

// The placeholder words ("vNomSalon", "vRDV", ...) a text still holds.
QStringList placeholdersLeft(const QString &text)
{
    // Needs a word start, a "v" and then a capital: "vRDV" matches, while "vous" or "avRDV" does
    // not. The match ends at the first character that is not an unaccented letter, so "vNomSalon;"
    // yields "vNomSalon".
    static const QRegularExpression word(u"\\bv[A-Z][A-Za-z]*"_s);
    QStringList left;
    for (auto it = word.globalMatch(text); it.hasNext();)
        left.append(it.next().captured());
    return left;
}

} // namespace

// The first two tests save appointments through the scripts and read them back; the last two work
// on the seeded records in the store.
class TestDemoData : public QObject
{
    Q_OBJECT
private slots:
    // A new appointment has no receipt until its care is finished; then it
    // gets the next number, listed with the receipts, and keeps it.
    void receiptNumberAtCareFinished()
    {
        DemoFixture f;
        const QString id = f.saveNew(QString());
        QVERIFY(!id.isEmpty());
        const QString client = f.store().clients.first().idClient();
        // Shows that the appointment is really listed; without this, the empty receipt number on
        // the next line could come from the default record of a failed lookup.
        QCOMPARE(f.ofClient(client, id).idCaseHoraire(), id);
        QCOMPARE(f.ofClient(client, id).idRecu(), QString());

        // Another status change is accepted but gives no number, so the number is tied to status 8
        // and not to just any update.
        QCOMPARE(f.setStatut(id, u"3"_s), u"succes"_s);
        QCOMPARE(f.ofClient(client, id).idRecu(), QString());

        // Taken just before status 8, so the expected number follows the seeded data: if the
        // highest is 41, this appointment gets 42 and the next one 43.
        const int before = f.highestRecu();
        QCOMPARE(f.setStatut(id, u"8"_s), u"succes"_s);
        const QString recu = QString::number(before + 1);
        QCOMPARE(f.ofClient(client, id).idRecu(), recu);
        // The receipts script is a second way to the same record: searching for the number must
        // find this very appointment.
        QCOMPARE(f.fromReply(u"getCaseHoraireRecuV1.php"_s, {{u"search"_s, recu}}, id).idRecu(), recu);

        // Billed once: a status changed back and forth keeps the number, and
        // the next appointment finished gets the one after.
        QCOMPARE(f.setStatut(id, u"7"_s), u"succes"_s);
        // Status 8 for the second time. A service that numbered on each change to 8 would now show
        // before + 2 here.
        QCOMPARE(f.setStatut(id, u"8"_s), u"succes"_s);
        QCOMPARE(f.ofClient(client, id).idRecu(), recu);
        const QString other = f.saveNew(QString());
        QCOMPARE(f.setStatut(other, u"8"_s), u"succes"_s);
        // Also shows that the trip through status 7 used up no number: otherwise this would be
        // before + 3.
        QCOMPARE(f.ofClient(client, other).idRecu(), QString::number(before + 2));
    }

    // The extras' codes, each followed by ";", reach the calendar's records
    // and so the tiles' "[service]codes" text.
    void extrasCodesReachTheCalendar_data()
    {
        QTest::addColumn<QString>("listSoinsExtra");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("descs");
        // Entries are split by "~" and their fields by ";", the code first and the description
        // second. The codes come back with a ";" after each, the last included, while the
        // descriptions are joined by ", " with nothing at the end.
        QTest::newRow("two extras") << "DENTS;Brossage des dents;12.00;15~PARF;Parfum;5.00;0"
                                    << "DENTS;PARF;"
                                    << "Brossage des dents, Parfum";
        // No extras must give empty texts, not a lone ";" or ", ".
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }
    void extrasCodesReachTheCalendar()
    {
        QFETCH(QString, listSoinsExtra);
        QFETCH(QString, codes);
        QFETCH(QString, descs);
        DemoFixture f;
        const QString id = f.saveNew(listSoinsExtra);
        QVERIFY(!id.isEmpty());
        const QString day = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        // Start and end are the same day, the one saveNew books. The id 1001 is written out here
        // while saveNew takes the store's first toiletteur, so keep the two in step.
        const CaseHoraire shown =
            f.fromReply(u"getCaseHoraireByToiletteurV14.php"_s,
                        {{u"idToiletteur"_s, u"1001"_s}, {u"dateDebut"_s, day}, {u"dateFin"_s, day}}, id);
        // Must come before the codes: in the "none" row the empty codes and descriptions would
        // also match a record that was not found.
        QCOMPARE(shown.idCaseHoraire(), id);
        QCOMPARE(shown.codeSoinsExtras(), codes);
        QCOMPARE(shown.descSoinsExtras(), descs);
        const Result<QString> text = shown.toStringLong();
        QVERIFY(text);
        // The tile drops the ";" marks, so "DENTS;PARF;" is looked for as "DENTSPARF" right after
        // the bracket, and with no extras the line break follows the bracket directly. remove()
        // changes its string in place, hence the copy of codes.
        QVERIFY2(text->contains(u"["_s + shown.codeSoins() + u"]"_s + QString(codes).remove(u';') + u"\n"_s),
                 qPrintable(*text));
    }

    // The seeded appointments with extras carry their codes too.
    void seededExtrasCarryTheirCodes()
    {
        DemoFixture f;
        int withExtras = 0;
        for (const CaseHoraire &c : std::as_const(f.store().cases)) {
            QString codes;
            // Rebuilds the codes from the separate list of extras, in list order; the texts are
            // compared whole, so the order in the record must be the same. An appointment without
            // extras must have no codes at all.
            for (const SoinsExtraInfo &e : std::as_const(f.store().soinsExtras)) {
                if (e.idCaseHoraire() == c.idCaseHoraire())
                    codes += e.codeSoinsExtra() + u';';
            }
            QCOMPARE(c.codeSoinsExtras(), codes);
            withExtras += codes.isEmpty() ? 0 : 1;
        }
        // Without this the loop would pass on demo data in which no appointment has extras, having
        // compared only empty texts.
        QVERIFY(withExtras > 0);
    }

    // Every message and page the actions build from the demo settings, for
    // an appointment of the demo, is free of placeholders.
    void templatesFilledByTheirActions_data()
    {
        QTest::addColumn<QString>("action");
        // The row names are also the data the test branches on, by whole name or by how they begin
        // and end. A new name needs its own branch there, or it falls through to the appointment
        // mail and is built as that.
        for (const char *action : {"confirmation, main screen",
                                   "confirmation, editor",
                                   "confirmation, client screen",
                                   "confirmation copied",
                                   "confirmation by hand",
                                   "confirmation of a group",
                                   "care finished",
                                   "care finished of a group",
                                   "care finished by hand",
                                   "care finished copied, main screen",
                                   "care finished copied, client screen",
                                   "message 1",
                                   "message 2",
                                   "reminder",
                                   "reminder copied",
                                   "receipt, main screen",
                                   "receipt, editor",
                                   "receipt, client screen",
                                   "appointment mail, main screen",
                                   "appointment mail, client screen"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void templatesFilledByTheirActions()
    {
        QFETCH(QString, action);
        DemoFixture f;
        const ParamAppInfo &p = f.store().params;
        std::optional<CaseHoraire> record;
        for (const CaseHoraire &c : std::as_const(f.store().cases)) {
            // Takes the first ordinary appointment that has both extras and a receipt number, so
            // the words for those have real values to take. Stays are passed over because their
            // texts are built differently.
            if (c.typeCase() == u"1"_s && !isPension(c) && !c.descSoinsExtras().isEmpty() && !c.idRecu().isEmpty()) {
                record = c;
                break;
            }
        }
        QVERIFY(record);
        const CaseHoraire &r = *record;
        // Both helpers turn a failed build into "<failed>", which the checks at the end look for;
        // the marker itself contains no placeholder and would otherwise pass.
        const auto request = [](const Result<SmsRequest> &s) { return s ? s->message : u"<failed>"_s; };
        const auto text = [](const Result<QString> &t) { return t ? *t : u"<failed>"_s; };
        QString built;
        if (action == u"confirmation, main screen"_s)
            built = request(confirmationRequest(ActionScreen::MainScreen, p, r));
        else if (action == u"confirmation, editor"_s)
            built = request(confirmationRequest(ActionScreen::Editor, p, r));
        else if (action == u"confirmation, client screen"_s)
            built = request(confirmationRequest(ActionScreen::ClientScreen, p, r));
        else if (action == u"confirmation copied"_s)
            built = text(confirmationCellText(p, r, QString()));
        else if (action == u"confirmation by hand"_s)
            built = text(handConfirmationText(p, r));
        else if (action == u"confirmation of a group"_s)
            built = request(confirmationGroupRequest(p, r, r.idCaseHoraire(), r.telCell()));
        else if (action == u"care finished"_s)
            built = soinsTerminesRequest(p, r).message;
        else if (action == u"care finished of a group"_s)
            built = soinsTerminesGroupRequest(p, r.idCaseHoraire(), r.telCell()).message;
        else if (action == u"care finished by hand"_s)
            built = handSoinsTerminesText(p, r.nomAnimal());
        else if (action == u"care finished copied, main screen"_s)
            built = phoneSoinsTermineText(ActionScreen::MainScreen, p, r);
        else if (action == u"care finished copied, client screen"_s)
            built = phoneSoinsTermineText(ActionScreen::ClientScreen, p, r);
        else if (action == u"message 1"_s)
            built = text(phoneMessageText(p.msg1(), p, r));
        else if (action == u"message 2"_s)
            built = text(phoneMessageText(p.msg2(), p, r));
        else if (action == u"reminder"_s)
            built = rappelRequest(p, r).message;
        else if (action == u"reminder copied"_s)
            built = rappelText(p, r);
        else if (action.startsWith(u"receipt"_s)) {
            // The client screen is what remains when the name ends with neither of the other two.
            const ActionScreen screen = action.endsWith(u"main screen"_s) ? ActionScreen::MainScreen
                                        : action.endsWith(u"editor"_s)    ? ActionScreen::Editor
                                                                          : ActionScreen::ClientScreen;
            QList<SoinsExtraInfo> extras;
            for (const SoinsExtraInfo &e : std::as_const(f.store().soinsExtras)) {
                if (e.idCaseHoraire() == r.idCaseHoraire())
                    extras.append(e);
            }
            // The rows and their total come from the same call and go into the receipt together,
            // so the amounts listed and the amount deducted agree.
            const RecuExtras rows = receiptExtraRows(screen, extras);
            built = text(getHtmlRecu(screen, p, r, rows.rows, rows.total));
            // A placeholder filled with nothing would leave no trace in the final check, so the
            // receipt number is looked for by itself.
            QVERIFY2(built.contains(u"Reçu "_s + r.idRecu() + u" du "_s), qPrintable(built));
        } else {
            const ActionScreen screen =
                action.endsWith(u"main screen"_s) ? ActionScreen::MainScreen : ActionScreen::ClientScreen;
            // The two empty arguments are the rows of extras and the service's text for a stay,
            // which this ordinary appointment does not use.
            built = text(getHtmlRDV(screen, p, r, QString(), QString()));
        }
        // An empty text holds no placeholder either, so this and the "<failed>" check have to pass
        // before the last comparison means anything.
        QVERIFY(!built.isEmpty());
        QVERIFY(!built.contains(u"<failed>"_s));
        QCOMPARE(placeholdersLeft(built), QStringList());
    }
};

// The posts need an application object and its event loop, but no window system.
QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"

// The editors' shared record read and save tail against the stand-in: what
// a read leaves the form with, "Réessayer", what each kind of reply makes of
// a save, and one post per press.

#include <QSignalSpy>
#include <QtTest>

#include "probeeditor.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Fault)

class TestEditorModel : public QObject
{
    Q_OBJECT
private slots:
    // A stored record, one the service no longer has, and a failed read:
    // the form opens on the first two only, and only a failure is told.
    void readRecord_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("fails");
        QTest::newRow("stored") << true << false;
        QTest::newRow("gone") << false << false;
        QTest::newRow("read fails") << true << true;
    }
    void readRecord()
    {
        QFETCH(bool, stored);
        QFETCH(bool, fails);
        ProbeFixture f;
        const RaceInfo race = f.store().races.first();
        if (fails)
            f.service.setFault(probeReadScript, bodyFault("erreur: base"));
        QSignalSpy toasts(f.editor.get(), &EditorModel::toast);
        f.editor->read(stored ? race.idRace() : u"999999"_s);
        QVERIFY(f.editor->recordLoad().isLoading());
        QVERIFY(f.editor->isLoading());
        QTRY_VERIFY(!f.editor->isLoading());
        QCOMPARE(f.lastValue(probeReadScript, u"idRace"_s), stored ? race.idRace() : u"999999"_s);
        if (fails) {
            QVERIFY(f.editor->recordLoad().isFailed());
            QCOMPARE(f.editor->answers(), 0);
            QCOMPARE(toasts.size(), 1);
            QVERIFY(!f.editor->recordLoad().allowsSave([](const QString &) {}));
            return;
        }
        QVERIFY(toasts.isEmpty());
        QVERIFY(!f.editor->recordLoad().isFailed() && !f.editor->recordLoad().isLoading());
        QCOMPARE(f.editor->answers(), 1);
        QCOMPARE(f.editor->found().has_value(), stored);
        if (stored)
            QCOMPARE(f.editor->found()->nomRaceFr(), race.nomRaceFr());
    }

    // "Réessayer" asks again for a failed record the way it was first asked,
    // once per tap while it is on its way, and never for one that is there.
    void reloadRecord()
    {
        ProbeFixture f;
        const RaceInfo race = f.store().races.first();
        f.service.setFault(probeReadScript, bodyFault("erreur: base"));
        f.editor->read(race.idRace());
        QTRY_VERIFY(f.editor->recordLoad().isFailed());
        f.service.clearFaults();
        f.editor->reloadRecord();
        f.editor->reloadRecord();
        QTRY_COMPARE(f.editor->answers(), 1);
        QCOMPARE(f.count(probeReadScript), 2);
        QCOMPARE(f.lastValue(probeReadScript, u"idRace"_s), race.idRace());
        QCOMPARE(f.editor->found()->idRace(), race.idRace());
        f.editor->reloadRecord();
        QVERIFY(f.awaitReplies());
        QCOMPARE(f.count(probeReadScript), 2);
    }

    // A record read with a tail: open only once the tail is in, closed with
    // the right text when the row, the record itself or the tail fails, and
    // "Réessayer" starts again from the row.
    void readRecordWithTail_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("error");  // the record's, "" for the reply's own words
        QTest::addColumn<QString>("prefix"); // the toast's words before the error
        QTest::newRow("whole") << true << QString() << true << QString() << QString();
        QTest::newRow("gone") << false << QString() << false << u"Race introuvable"_s << QString();
        QTest::newRow("row fails") << true << probeReadScript << false << QString() << u"Race: "_s;
        QTest::newRow("tail fails") << true << probeTailScript << false << QString() << QString();
    }
    void readRecordWithTail()
    {
        QFETCH(bool, stored);
        QFETCH(QString, failing);
        QFETCH(bool, opens);
        QFETCH(QString, error);
        QFETCH(QString, prefix);
        ProbeFixture f;
        const RaceInfo race = f.store().races.first();
        if (!failing.isEmpty())
            f.service.setFault(failing, bodyFault("erreur: base"));
        QSignalSpy toasts(f.editor.get(), &EditorModel::toast);
        f.editor->readWithTail(stored ? race.idRace() : u"999999"_s);
        QVERIFY(f.editor->recordLoad().isLoading());
        QTRY_VERIFY(!f.editor->recordLoad().isLoading());
        QVERIFY(!f.editor->isLoading());
        if (opens) {
            QVERIFY(f.editor->recordLoad().isLoaded());
            QVERIFY(toasts.isEmpty());
            QCOMPARE(f.editor->found()->idRace(), race.idRace());
            QCOMPARE(f.editor->tail(), int(f.store().races.size()));
            return;
        }
        QVERIFY(f.editor->recordLoad().isFailed());
        const QString why = f.editor->recordLoad().error();
        QVERIFY(!why.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(why, error);
        QCOMPARE(f.editor->failures(), 1);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), prefix + why);
        // Only a row that is there reaches found, then the tail.
        QCOMPARE(f.editor->answers(), failing == probeTailScript ? 1 : 0);
        QCOMPARE(f.count(probeTailScript), failing == probeTailScript ? 1 : 0);

        f.service.clearFaults();
        f.editor->reloadRecord();
        QTRY_VERIFY(!f.editor->recordLoad().isLoading());
        QCOMPARE(f.count(probeReadScript), 2);
        QCOMPARE(f.editor->recordLoad().isLoaded(), stored);
        QCOMPARE(f.editor->tail(), stored ? int(f.store().races.size()) : -1);
    }

    // Each reply word against a save with and without its own "succes" and
    // duplicate text: the result it closes with, or the toast it shows.
    void saveTail_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("withSucces");
        QTest::addColumn<QString>("doublon");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("toast");

        Fault drop;
        drop.drop = true;
        Fault status;
        status.status = 500;
        const QString dup = u"doublon de téléphone"_s;
        QTest::newRow("succes, closes") << bodyFault("succes~42") << false << dup << u"saved"_s << QString();
        QTest::newRow("succes, own words")
            << bodyFault("succes~42~x") << true << dup << u"saved~succes~42~x"_s << QString();
        QTest::newRow("doublon") << bodyFault("doublon~7") << true << dup << QString() << dup;
        QTest::newRow("doublon without its text")
            << bodyFault("doublon~7") << true << QString() << QString() << u"Erreur de sauvegarde : doublon~7"_s;
        QTest::newRow("other reply") << bodyFault("erreur: base") << true << dup << QString()
                                     << u"Erreur de sauvegarde : erreur: base"_s;
        QTest::newRow("empty reply") << bodyFault("") << true << dup << QString() << u"Erreur de sauvegarde"_s;
        QTest::newRow("connection lost") << drop << true << dup << QString() << u"Erreur de sauvegarde : "_s;
        QTest::newRow("status") << status << true << dup << QString() << u"Erreur de sauvegarde : "_s;
    }
    void saveTail()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, withSucces);
        QFETCH(QString, doublon);
        QFETCH(QString, result);
        QFETCH(QString, toast);
        ProbeFixture f;
        f.service.setFault(probeScript, fault);
        QSignalSpy finished(f.editor.get(), &EditorModel::finished);
        QSignalSpy toasts(f.editor.get(), &EditorModel::toast);
        f.editor->setNote(u"gardée"_s);
        f.editor->saveSimply(withSucces, doublon);
        QVERIFY(f.editor->isSaving());
        QVERIFY(f.editor->isBusy());
        QTRY_VERIFY(!f.editor->isSaving());
        QVERIFY(!f.editor->isBusy());
        if (!result.isEmpty()) {
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toString(), result);
            QVERIFY(toasts.isEmpty());
            return;
        }
        QTRY_COMPARE(toasts.size(), 1);
        const QString shown = toasts.at(0).at(0).toString();
        if (toast.endsWith(u" : "_s))
            QVERIFY2(shown.startsWith(toast) && shown.size() > toast.size(), qPrintable(shown));
        else
            QCOMPARE(shown, toast);
        QVERIFY(finished.isEmpty());
        // A refused save keeps what was typed, and may be pressed again.
        QVERIFY(f.editor->isChanged());
        QCOMPARE(f.editor->note(), u"gardée"_s);
        f.service.clearFaults();
        f.service.setFault(probeScript, bodyFault("succes"));
        f.editor->saveSimply(false, doublon);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(f.count(probeScript), 2);
    }

    // Presses while a save is on its way post nothing more, whichever way
    // of the tail the save takes.
    void onePressOnePost_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("result");
        QTest::newRow("closes with saved") << u"simply"_s << u"saved"_s;
        QTest::newRow("own succes") << u"succes"_s << u"saved~succes"_s;
        QTest::newRow("its own replies") << u"replies"_s << u"saved~succes"_s;
    }
    void onePressOnePost()
    {
        QFETCH(QString, way);
        ProbeFixture f;
        Fault slow = bodyFault("succes");
        slow.delayMs = 200;
        f.service.setFault(probeScript, slow);
        QSignalSpy finished(f.editor.get(), &EditorModel::finished);
        EditorModel::SaveReplies replies;
        replies.succes = [&f](const QString &reply) { emit f.editor->finished(u"saved~"_s + reply); };
        for (int press = 0; press < 3; ++press) {
            if (way == u"replies"_s)
                f.editor->save(replies);
            else
                f.editor->saveSimply(way == u"succes"_s, QString());
        }
        QTRY_COMPARE(finished.size(), 1);
        QTEST(finished.at(0).at(0).toString(), "result");
        QCOMPARE(f.count(probeScript), 1);
        QVERIFY(!f.editor->isSaving());
    }

    // The variant for saves that end in more than a close: its own lost
    // text, a hook run before the page hears of the reply, and a save left
    // on after "succes" until the page has asked its last question.
    void repliesWithMoreWords()
    {
        ProbeFixture f;
        Fault drop;
        drop.drop = true;
        f.service.setFault(probeScript, drop);
        QSignalSpy toasts(f.editor.get(), &EditorModel::toast);
        bool endedBeforeRedraw = false;
        bool ended = false;
        connect(f.editor.get(), &EditorModel::stateChanged, this, [&] {
            if (!f.editor->isSaving())
                endedBeforeRedraw = ended;
        });
        EditorModel::SaveReplies replies;
        replies.lost = [](const QString &why) { return u"perdu: "_s + why; };
        replies.ended = [&] { ended = true; };
        replies.keepSavingAfterSucces = true;
        f.editor->save(replies);
        QTRY_COMPARE(toasts.size(), 1);
        QVERIFY(toasts.at(0).at(0).toString().startsWith(u"perdu: "_s));
        QVERIFY(endedBeforeRedraw);
        QVERIFY(!f.editor->isSaving()); // only "succes" keeps it on

        f.service.clearFaults();
        f.service.setFault(probeScript, bodyFault("succes~9"));
        QString reply;
        replies.succes = [&](const QString &text) { reply = text; };
        f.editor->save(replies);
        QTRY_COMPARE(reply, u"succes~9"_s);
        QVERIFY(f.editor->isSaving());
        f.editor->save(replies);
        QCOMPARE(f.count(probeScript), 2);
    }
};

QTEST_MAIN(TestEditorModel)
#include "tst_editormodel.moc"

// The records' one block of texts: what a change does to the record, to
// its copies and to texts read before it, at each width of the table.

#include <QtTest>

#include "foundation/core/json.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/especeinfo.h"

using namespace Qt::StringLiterals;

namespace
{

using F = ClientInfo::Field;

// A client whose every field holds a text of its own.
ClientInfo full()
{
    ClientInfo c;
    for (int i = 0; i < ClientInfo::fieldCount; ++i)
        c.setText(F(i), u"v%1-"_s.arg(i).repeated(i % 4 + 1));
    return c;
}

QStringList textsOf(const ClientInfo &c)
{
    QStringList out;
    for (int i = 0; i < ClientInfo::fieldCount; ++i)
        out.append(c.text(F(i)));
    return out;
}

} // namespace

class TestPackedTexts : public QObject
{
    Q_OBJECT

private slots:
    void changeOneField_data();
    void changeOneField();
    void copiesAndReadTextsKeepTheirTexts();
    void emptyAndUnsetAreEqual();
    void wideTable();
    void tableWidthAtItsLimits_data();
    void tableWidthAtItsLimits();
    void fewFieldsDecoded_data();
    void fewFieldsDecoded();
    void decodedRecordChanged();
    void textMadeFromAFieldStaysSmall();
};

void TestPackedTexts::changeOneField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    const int last = ClientInfo::fieldCount - 1;
    for (int field : {0, 7, last}) {
        QTest::addRow("%d emptied", field) << field << QString();
        QTest::addRow("%d same length", field)
            << field << u"x"_s.repeated(u"v%1-"_s.arg(field).size() * (field % 4 + 1));
        QTest::addRow("%d longer", field) << field << u"Geneviève Côté-Bélanger, rue des Érables"_s;
        QTest::addRow("%d one letter", field) << field << u"é"_s;
    }
}

// Only the field changed moves, wherever it stands in the block.
void TestPackedTexts::changeOneField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    ClientInfo c = full();
    QStringList expected = textsOf(c);
    c.setText(F(field), text);
    expected[field] = text;
    QCOMPARE(textsOf(c), expected);
    // A text read back is a whole QString, ended where it should be.
    QCOMPARE(QString(c.text(F(field)).constData()), text);
}

void TestPackedTexts::copiesAndReadTextsKeepTheirTexts()
{
    ClientInfo a = full();
    const QString nameBefore = a.nomClient();
    const ClientInfo copy = a;
    QCOMPARE(copy, a);
    // Same length, so an unshared block would be written over in place:
    // the copy and the text read before must not see it.
    a.setNomClient(QString(nameBefore.size(), u'Z'));
    QCOMPARE(nameBefore, u"v2-v2-v2-"_s);
    QCOMPARE(copy.nomClient(), nameBefore);
    QVERIFY(!(copy == a));
    // Unshared now: changed in place, and still right.
    a.setNomClient(QString(nameBefore.size(), u'Y'));
    QCOMPARE(a.nomClient(), QString(nameBefore.size(), u'Y'));
    QCOMPARE(a.prenomClient(), copy.prenomClient());
    // A text read from a record that is gone keeps its letters.
    QString kept;
    {
        ClientInfo gone = full();
        kept = gone.courriel();
    }
    QCOMPARE(kept, u"v6-v6-v6-"_s);
    kept.append(u"!"_s);
    QCOMPARE(kept, u"v6-v6-v6-!"_s);
}

void TestPackedTexts::emptyAndUnsetAreEqual()
{
    ClientInfo unset;
    ClientInfo emptied = full();
    for (int i = 0; i < ClientInfo::fieldCount; ++i)
        emptied.setText(F(i), QString());
    QCOMPARE(emptied, unset);
    QCOMPARE(emptied.textBytes(), 0);
    QVERIFY(unset.nomClient().isEmpty());
    QCOMPARE(ClientInfo({u"1"_s, u""_s, u"Côté"_s}).nomClient(), u"Côté"_s);
}

// Past 65,535 units the table holds 32-bit starts.
void TestPackedTexts::wideTable()
{
    const QString note = u"Préfère le matin. "_s.repeated(4000); // 72,000 units
    ClientInfo c = full();
    c.setNote(note);
    c.setNote2(u"deux"_s);
    QCOMPARE(c.note(), note);
    QCOMPARE(c.note2(), u"deux"_s);
    QCOMPARE(c.balance(), full().balance());
    const auto back = ClientInfo::listFromJson("[" + c.toJsonText() + "]");
    QVERIFY(back.ok());
    QCOMPARE(back->first(), c);
    // And back to the narrow table once the long text goes.
    c.setNote(QString());
    QVERIFY(c.textBytes() < 2000);
    QCOMPARE(c.note2(), u"deux"_s);
}

// Texts of 255 units or fewer take a table of bytes, up to 65,535 one of
// 16 bits: each read back whole on both sides of its limit, decoded or set.
void TestPackedTexts::tableWidthAtItsLimits_data()
{
    QTest::addColumn<int>("units");      // of the texts, each '\0' included
    QTest::addColumn<int>("entryBytes"); // the least the table needs
    QTest::newRow("255") << 255 << 1;
    QTest::newRow("256") << 256 << 2;
    QTest::newRow("65535") << 65535 << 2;
    QTest::newRow("65536") << 65536 << 4;
}

void TestPackedTexts::tableWidthAtItsLimits()
{
    QFETCH(int, units);
    QFETCH(int, entryBytes);
    // "Cote" and "deux" take 5 units each, the note the rest: ASCII, so that
    // the reply's bytes are as many as the units.
    const QString note = u"Coupe courte. "_s.repeated(5000).left(units - 10 - 1);
    ClientInfo c;
    c.setNomClient(u"Cote"_s);
    c.setNote(note);
    c.setNote2(u"deux"_s);
    const auto decoded = ClientInfo::listFromJson("[" + c.toJsonText() + "]");
    QVERIFY(decoded.ok());
    for (const ClientInfo &r : {c, decoded->first()}) {
        QCOMPARE(r.nomClient(), u"Cote"_s);
        QCOMPARE(r.note(), note);
        QCOMPARE(r.note2(), u"deux"_s);
        QVERIFY(r.prenomClient().isNull());
        // The block's header, the texts and a unit to align the table, and the
        // table or, when smaller, 32 bytes for what the allocation rounds up.
        const qsizetype most =
            16 + 2 * (units + 1) + std::max<qsizetype>((ClientInfo::fieldCount + 1) * entryBytes + 1, 32);
        QVERIFY2(r.textBytes() <= most, qPrintable(u"%1 > %2"_s.arg(r.textBytes()).arg(most)));
    }
    // One unit less or more moves the record across the limit.
    ClientInfo shorter = c, longer = c;
    shorter.setNote2(u"deu"_s);
    longer.setNote2(u"deux!"_s);
    QCOMPARE(shorter.note(), note);
    QCOMPARE(shorter.note2(), u"deu"_s);
    QCOMPARE(longer.note(), note);
    QCOMPARE(longer.note2(), u"deux!"_s);
    QCOMPARE(c.note2(), u"deux"_s);
}

// A record of two fields has a table smaller than what the decoder writes
// past a text as it widens it: none of it falls in the block (the
// sanitizers' build checks).
void TestPackedTexts::fewFieldsDecoded_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("nom");
    QTest::newRow("one letter") << QByteArray(R"([{"idEspece":"1","nomEspece":"C"}])") << u"C"_s;
    QTest::newRow("fifteen") << QByteArray(R"([{"idEspece":"12","nomEspece":"Chat de gouttière"}])")
                             << u"Chat de gouttière"_s;
    QTest::newRow("id only") << QByteArray(R"([{"idEspece":"123456789012345"}])") << QString();
}

void TestPackedTexts::fewFieldsDecoded()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, nom);
    const auto list = EspeceInfo::listFromJson(reply);
    QVERIFY(list.ok());
    QCOMPARE(list->size(), 1);
    QCOMPARE(list->first().nomEspece(), nom);
    QVERIFY(!list->first().idEspece().isEmpty());
}

// A decoded slot, whose block has room past its end, changed field by field.
void TestPackedTexts::decodedRecordChanged()
{
    const auto list = CaseHoraire::listFromJson(R"([{"nomClient":"Côté","nomAnimal":"Filou","tip":"5"}])");
    QVERIFY(list.ok());
    CaseHoraire c = list->first();
    c.setTip(u"7"_s);
    c.setTypeCase(u"1"_s);
    QCOMPARE(c.tip(), u"7"_s);
    QCOMPARE(c.typeCase(), u"1"_s);
    QCOMPARE(c.nomAnimal(), u"Filou"_s);
    QCOMPARE(list->first().tip(), u"5"_s);
}

// A text made by adding to a field's reserves room for what stands before
// the field in its block: that must be its record's, never a whole list's.
void TestPackedTexts::textMadeFromAFieldStaysSmall()
{
    QByteArray reply = "[";
    for (int i = 0; i < 400; ++i)
        reply += QByteArray(i ? "," : "") +
                 R"({"nomClient":"Côté","noteRDV":"Coupe courte, attention aux oreilles","tip":")" +
                 QByteArray::number(i) + "\"}";
    reply += "]";
    const auto list = CaseHoraire::listFromJson(reply);
    QVERIFY(list.ok());
    const CaseHoraire &last = list->last();
    const QString made = last.tip() + u" $"_s;
    QCOMPARE(made, u"399 $"_s);
    QVERIFY2(made.capacity() * 2 <= last.textBytes(), qPrintable(QString::number(made.capacity())));
}

QTEST_GUILESS_MAIN(TestPackedTexts)
#include "tst_packedtexts.moc"

// The records' one block of texts: what a change does to the record, to
// its copies and to texts read before it, at both widths of the table.

#include "foundation/core/json.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"

#include <QtTest>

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

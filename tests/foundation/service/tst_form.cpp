/*
 * Pins the exact bytes of a URL-encoded form body. Single components are checked first, as a value
 * alone and then as both name and value of one pair; whole forms follow, built by chained add()
 * calls or from a list of pairs. The forms are compared byte for byte, so field order, separators
 * and empty values all count.
 */
#include <QtTest>

#include "foundation/service/form.h"

class TestForm : public QObject
{
    Q_OBJECT
private slots:
    void encodesComponents_data();
    void encodesComponents();
    void joinsFieldsInOrder();
    void emptyFormGivesEmptyBody();
    void emptyValueKeepsItsPair();
    void contentTypeNamesUtf8();
};

void TestForm::encodesComponents_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("blank") << QStringLiteral("a b") << QByteArray("a+b");
    // A blank travels as "+", so a real plus has to be escaped; otherwise "1+1" would be read back
    // as "1 1".
    QTest::newRow("plus") << QStringLiteral("1+1") << QByteArray("1%2B1");
    QTest::newRow("ampersand") << QStringLiteral("a&b") << QByteArray("a%26b");
    QTest::newRow("equals") << QStringLiteral("a=b") << QByteArray("a%3Db");
    QTest::newRow("percent") << QStringLiteral("100%") << QByteArray("100%25");
    QTest::newRow("e acute") << QStringLiteral("café") << QByteArray("caf%C3%A9");
    QTest::newRow("tilde stays") << QStringLiteral("a~b") << QByteArray("a~b");
    QTest::newRow("unreserved stay") << QStringLiteral("Az09-_.") << QByteArray("Az09-_.");
    QTest::newRow("slash and colon") << QStringLiteral("https://x/y") << QByteArray("https%3A%2F%2Fx%2Fy");
    QTest::newRow("line break") << QStringLiteral("a\nb") << QByteArray("a%0Ab");
    // This character is two UTF-16 units in a QString but one code point, so it must become a
    // single four-byte UTF-8 sequence, not two separately encoded halves.
    QTest::newRow("four-byte character") << QStringLiteral("🐶") << QByteArray("%F0%9F%90%B6");
    QTest::newRow("hash and question mark") << QStringLiteral("#?") << QByteArray("%23%3F");
}

void TestForm::encodesComponents()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, wire);
    QCOMPARE(Form::encodeComponent(value), wire);
    // Names are encoded the same way as values.
    QCOMPARE(Form({{value, value}}).encode(), wire + '=' + wire);
}

void TestForm::joinsFieldsInOrder()
{
    // The names are not in alphabetical order, so sorting them would show. The "&" inside "Côté &
    // fils" becomes %26, while the ones joining the pairs stay bare.
    Form form;
    form.add(QStringLiteral("license"), QStringLiteral("K"))
        .add(QStringLiteral("nom"), QStringLiteral("Côté & fils"))
        .add(QStringLiteral("a"), QStringLiteral("1"));
    QCOMPARE(form.encode(), QByteArray("license=K&nom=C%C3%B4t%C3%A9+%26+fils&a=1"));
}

void TestForm::emptyFormGivesEmptyBody()
{
    QCOMPARE(Form().encode(), QByteArray());
}

void TestForm::emptyValueKeepsItsPair()
{
    // The login sends "license" with no key yet: the pair stays, value empty.
    const Form login{{QStringLiteral("license"), QString()},
                     {QStringLiteral("username"), QStringLiteral("a@b.c")},
                     {QStringLiteral("password"), QStringLiteral("p w")}};
    QCOMPARE(login.encode(), QByteArray("license=&username=a%40b.c&password=p+w"));
}

void TestForm::contentTypeNamesUtf8()
{
    QCOMPARE(Form::contentType, QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
}

QTEST_APPLESS_MAIN(TestForm)
#include "tst_form.moc"

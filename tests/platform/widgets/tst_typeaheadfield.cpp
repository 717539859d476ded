// The type-ahead field on its own: what it reports for typing, Enter, a
// click on a suggestion and the caller's own changes, and its empty row.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/widgets/focusring.h"
#include "platform/widgets/typeaheadfield.h"

using namespace Qt::StringLiterals;

class TestTypeAheadField : public QObject
{
    Q_OBJECT

private slots:
    void suggestionsAndWhatItReports()
    {
        TypeAheadField field;
        const QStringList words{u"Caniche"_s, u"Carlin"_s, u"Bichon"_s};
        field.setSuggest([&words](const QString &text) {
            QStringList out;
            if (text.size() < 2)
                return out;
            for (const QString &w : words) {
                if (w.contains(text, Qt::CaseInsensitive))
                    out.append(w);
            }
            return out;
        });
        field.setEmptyText([](const QString &text) { return text.isEmpty() ? QString() : u"Aucun résultat"_s; });
        field.show();
        QSignalSpy edited(&field, &TypeAheadField::edited);
        QSignalSpy submitted(&field, &TypeAheadField::submitted);
        QSignalSpy chosen(&field, &TypeAheadField::chosen);

        QTest::keyClicks(field.lineEdit(), u"c"_s);
        QVERIFY(field.suggestions().isEmpty());
        QCOMPARE(field.emptyRow(), u"Aucun résultat"_s);
        QCOMPARE(field.suggestionList()->count(), 1); // the empty row, not choosable
        QVERIFY(!(field.suggestionList()->item(0)->flags() & Qt::ItemIsEnabled));
        QTest::keyClicks(field.lineEdit(), u"a"_s);
        QCOMPARE(field.suggestions(), (QStringList{u"Caniche"_s, u"Carlin"_s}));
        QCOMPARE(field.emptyRow(), QString());
        QCOMPARE(edited.size(), 2);

        const QRect second = field.suggestionList()->visualItemRect(field.suggestionList()->item(1));
        QTest::mouseClick(field.suggestionList()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 1);
        QVERIFY(!field.suggestionList()->isVisible());

        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.first().first().toString(), u"ca"_s);

        // The caller's change reports nothing and closes the list.
        QTest::keyClicks(field.lineEdit(), u"r"_s);
        QVERIFY(field.suggestionList()->isVisible());
        field.setText(u"Bichon"_s);
        QCOMPARE(field.text(), u"Bichon"_s);
        QVERIFY(!field.suggestionList()->isVisible());
        QCOMPARE(edited.size(), 3);

        // Escape closes the list; a choice outside the list does nothing.
        QTest::keyClicks(field.lineEdit(), u"x"_s);
        QTest::keyClick(field.lineEdit(), Qt::Key_Escape);
        QVERIFY(!field.suggestionList()->isVisible());
        field.chooseSuggestion(5);
        QCOMPARE(chosen.size(), 1);
    }

    // A text typed before its list came matched nothing and showed nothing:
    // asked again, it shows what the list now holds. One closed since (a
    // choice, Enter, Escape, the caller's text) stays closed.
    void askedAgainShowsTheNewList_data()
    {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("still typed") << QString();
        QTest::newRow("Enter") << u"Enter"_s;
        QTest::newRow("the caller's text") << u"setText"_s;
    }
    void askedAgainShowsTheNewList()
    {
        QFETCH(QString, closedBy);
        TypeAheadField field;
        QStringList words;
        field.setSuggest([&words](const QString &text) { return words.filter(text); });
        field.show();
        QTest::keyClicks(field.lineEdit(), u"555"_s);
        QVERIFY(field.suggestions().isEmpty());
        QVERIFY(!field.suggestionList()->isVisible());
        if (closedBy == u"Enter"_s)
            QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        else if (closedBy == u"setText"_s)
            field.setText(u"555"_s);
        words = {u"4505551000"_s, u"4507772000"_s};
        field.suggestAgain();
        const bool asked = closedBy.isEmpty();
        QCOMPARE(field.suggestions(), asked ? QStringList{u"4505551000"_s} : QStringList{});
        QCOMPARE(field.suggestionList()->isVisible(), asked);
    }

    // Tens of thousands of suggestions: all of them at once for the caller,
    // the list filled a slice at a time; typing again starts it over, and
    // no slice of the older list comes after.
    void longListFilledBySlices()
    {
        TypeAheadField field;
        field.setSuggest([](const QString &text) {
            QStringList out;
            for (int i = 0; i < (text == u"ab" ? 30000 : 3); ++i)
                out.append(text + QString::number(i));
            return out;
        });
        field.show();
        QTest::keyClicks(field.lineEdit(), u"ab"_s);
        QCOMPARE(field.suggestions().size(), 30000);
        QVERIFY(field.suggestionList()->isVisible());
        QVERIFY(field.suggestionList()->count() < 30000);
        QTRY_COMPARE(field.suggestionList()->count(), 30000);
        QCOMPARE(field.suggestionList()->item(29999)->text(), u"ab29999"_s);

        QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field.lineEdit(), u"b"_s);
        QTest::keyClicks(field.lineEdit(), u"c"_s); // overtakes the slices of "ab"
        QCOMPARE(field.suggestionList()->count(), 3);
        QCoreApplication::processEvents(); // the slice the older list had asked for
        QCOMPARE(field.suggestionList()->count(), 3);
        QCOMPARE(field.suggestionList()->item(2)->text(), u"abc2"_s);
    }

    // From the keyboard: Tab goes on to the next field past the open
    // suggestions (they are the mouse's), Escape closes them before the
    // page's own Escape is reached, and the control Tab reached shows a
    // ring that a click takes away.
    void keyboardPassesTheSuggestions()
    {
        FocusRing::install();
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *field = new TypeAheadField(&window);
        field->setSuggest([](const QString &) { return QStringList{u"Moka"_s, u"Milo"_s}; });
        auto *next = new QLineEdit(&window);
        next->setObjectName(u"next"_s);
        auto *button = new QPushButton(u"OK"_s, &window);
        column->addWidget(field);
        column->addWidget(next);
        column->addWidget(button);
        int escapes = 0;
        auto *escape = new QShortcut(QKeySequence::Cancel, &window, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, &window, [&escapes] { ++escapes; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), u"M"_s);
        QVERIFY(field->suggestionList()->isVisible());
        QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
        QVERIFY(!field->suggestionList()->isVisible());
        QCOMPARE(escapes, 0);
        QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
        QCOMPARE(escapes, 1);

        QTest::keyClicks(field->lineEdit(), u"o"_s);
        QVERIFY(field->suggestionList()->isVisible());
        QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QWidget *ring = FocusRing::instance()->ring();
        QVERIFY(ring && ring->isVisible());
        QCOMPARE(FocusRing::instance()->target(), button);
        QVERIFY(QRect(ring->pos(), ring->size()).contains(button->geometry()));

        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), next);
        QVERIFY(!FocusRing::instance()->ring());
    }
};

QTEST_MAIN(TestTypeAheadField)
#include "tst_typeaheadfield.moc"

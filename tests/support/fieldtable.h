#pragma once

// The field tables of the editor models: one row per field of the form,
// with a value of its own and what the save posts for it, so a field that
// no longer marks the record changed, or that is posted under another
// field's name, fails under its own row.

#include <QList>
#include <QPair>
#include <QString>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

template <class Editor> struct FieldRow {
    // The row's name and the name the save posts the field under.
    QString field;
    // What the field is given, as the page hands it to the model.
    std::function<void(Editor &)> change;
    // What the save then posts under field.
    QString posted;
};

// One row per field, tagged with the field's name; the test reads its row
// back with fieldRow().
template <class Editor> void addFieldRows(const QList<FieldRow<Editor>> &rows)
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(qPrintable(rows.at(i).field)) << i;
}

template <class Editor> const FieldRow<Editor> &fieldRow(const QList<FieldRow<Editor>> &rows)
{
    QFETCH(int, row);
    return rows.at(row);
}

// The value posted under name, "<none>" when the request has no such field
// and "<twice>" when it has it more than once.
inline QString postedValue(const QList<QPair<QString, QString>> &fields, const QString &name)
{
    QString value = QStringLiteral("<none>");
    int seen = 0;
    for (const auto &[field, text] : fields) {
        if (field == name) {
            value = text;
            ++seen;
        }
    }
    return seen > 1 ? QStringLiteral("<twice>") : value;
}

// One stand-in for all the rows of a table test: made by its first row,
// gone before any other test function runs (init() calls leaveOthers()).
template <class Fixture> class RowsFixture
{
public:
    Fixture &get()
    {
        const QByteArray function = QTest::currentTestFunction();
        if (!m_fixture || m_for != function) {
            m_fixture.reset();
            m_posted.reset();
            m_record.clear();
            m_fixture = std::make_unique<Fixture>();
            m_for = function;
        }
        return *m_fixture;
    }
    void leaveOthers()
    {
        if (m_for != QTest::currentTestFunction())
            release();
    }
    void release()
    {
        m_posted.reset();
        m_record.clear();
        m_fixture.reset();
        m_for.clear();
    }
    // What the one save of the table posted: save runs for the first row
    // only, and a save that failed is not tried again by the others.
    const QList<QPair<QString, QString>> &
    postedOnce(const std::function<void(QList<QPair<QString, QString>> &posted)> &save)
    {
        if (!m_posted) {
            m_posted.emplace();
            save(*m_posted);
        }
        return *m_posted;
    }
    // The id of the record the rows read, "" until the first row adds it.
    QString &record() { return m_record; }

private:
    std::unique_ptr<Fixture> m_fixture;
    std::optional<QList<QPair<QString, QString>>> m_posted;
    QString m_record;
    QByteArray m_for;
};

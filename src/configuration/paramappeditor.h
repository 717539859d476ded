#pragma once

// The settings screen without its widgets: the 35 rows of the settings
// record, their load, the changed flag and the save. The record is sent
// whole (hidden rows too) and only once it has arrived; it is never logged.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/records/paramappinfo.h"
#include "foundation/shell/editormodel.h"

struct ParamRow {
    enum class Kind {
        Line,     // one-line text
        Address,  // the address field with suggestions
        Time,     // read-only "HH:mm", a tap opens the time picker
        Numeric,  // numeric keyboard
        Decimal,  // signed decimal keyboard
        Multi,    // several lines
        Password, // hidden, with a show toggle
    };
    QString label;
    QString hint;
    ParamAppInfo::Field field;
    QString formName; // the name the save sends it under
    Kind kind = Kind::Line;
    int maxLength = 0; // 0: no limit
    bool hidden = false;
    int borderColor = 0; // index of the border palette for its swatch, 0: none
};

// The rows in screen order.
const QList<ParamRow> &paramRows();
// The rows in the save's field order, as indexes into paramRows().
const QList<int> &paramSaveOrder();
// The row of a record field's form name, -1 when none.
int paramRowOf(const QString &formName);

class ParamAppEditor : public EditorModel
{
    Q_OBJECT
public:
    ParamAppEditor(WebService &web, const QString &license, QObject *parent = nullptr);

    // Loads the record; "Réessayer" is reloadRecord().
    void start();

    // The record has arrived: the save may send it.
    bool isLoaded() const { return recordLoad().isLoaded(); }

    // Row i's text, as shown and sent.
    QString text(int row) const { return m_record.text(paramRows().at(row).field); }
    // The user's edit of a row: its text as typed, cut at its limit.
    void setText(int row, const QString &text);
    // A tap on an hour row: marks the form changed before any picker shows.
    void tapTimeRow(int row);
    // The time the picker gave an hour row.
    void pickTime(int row, const QString &hhmm);
    // The message under a row the last save refused, else "".
    QString error(int row) const { return m_errors.value(row); }

    // "enreg.", the save icon and "ENREGISTRER"; ignored while a save is in
    // flight, refused until the record has arrived.
    void saveFiche();

private:
    void fillParamApp(const ParamAppInfo &p);
    void updateParamApp();

    // The settings as the form holds them: read, then edited row by row.
    ParamAppInfo m_record;
    QHash<int, QString> m_errors;
};

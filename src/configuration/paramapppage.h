#pragma once

#include <QHash>

#include "configuration/catalogueseams.h"
#include "configuration/paramappeditor.h"
#include "foundation/shell/recordpage.h"

struct ParamAppPageArgs;
class AdresseAutocomplete;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Session;

// The settings screen: the settings record's rows in one scrolling column,
// the two hidden ones kept and sent back. It closes with "saved", "cancel",
// or no result from the back arrow of an unchanged page.
class ParamAppPage : public RecordPage
{
    Q_OBJECT
public:
    ParamAppPage(Session &session, const ParamAppPageArgs &args, const CatalogueSeams &seams,
                 QWidget *parent = nullptr);

    ParamAppEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRow(int row, QWidget *parent);
    void refresh() override;
    void openTimePicker(int row);
    void onMultiChanged(int row);

    ParamAppEditor *m_editor;
    CatalogueSeams m_seams;
    QHash<int, QLineEdit *> m_lines;
    QHash<int, QPlainTextEdit *> m_multis;
    QHash<int, QLabel *> m_counters;
    AdresseAutocomplete *m_adresse = nullptr;
    int m_adresseRow = -1;
};

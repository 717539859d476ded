#pragma once

#include "configuration/catalogueseams.h"
#include "configuration/paramappeditor.h"

#include <QHash>
#include <QWidget>

struct ParamAppPageArgs;
class AdresseAutocomplete;
class LoadingOverlay;
class PageAppBar;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Session;

// The settings screen: the settings record's rows in one scrolling column,
// the two hidden ones kept and sent back. It closes with "saved", "cancel",
// or no result from the back arrow of an unchanged page.
class ParamAppPage : public QWidget
{
    Q_OBJECT
public:
    ParamAppPage(Session &session, const ParamAppPageArgs &args, const CatalogueSeams &seams,
                 QWidget *parent = nullptr);

    ParamAppEditor &editor() { return *m_editor; }

    void onLeavePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRow(int row, QWidget *parent);
    void refresh();
    void openTimePicker(int row);
    void onMultiChanged(int row);

    ParamAppEditor *m_editor;
    CatalogueSeams m_seams;
    PageAppBar *m_bar;
    LoadingOverlay *m_overlay;
    QHash<int, QLineEdit *> m_lines;
    QHash<int, QPlainTextEdit *> m_multis;
    QHash<int, QLabel *> m_counters;
    QHash<int, QLabel *> m_errors;
    AdresseAutocomplete *m_adresse = nullptr;
    int m_adresseRow = -1;
};

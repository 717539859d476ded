#pragma once

// The two checklists on screen: entries with a round badge (a check mark
// while ticked), a tap inverting the tick. The breed list carries its two
// filter bands; each list shows a busy bar while its list is on its way and
// the reason in place of the entries when it could not be read.

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class RaceChecklist;
class TileListView;
class ToiletteurChecklist;

class RaceChecklistView : public QWidget
{
    Q_OBJECT
public:
    explicit RaceChecklistView(RaceChecklist &list, QWidget *parent = nullptr);

    // The size menu's names, in list order.
    void setTailleNames(const QStringList &names);
    // The filter bands, hidden with the list while "Pour toutes races" is ticked.
    QWidget *filters() const { return m_filters; }
    TileListView *list() const { return m_list; }
    // The row of the checklist shown at position i of the list on screen.
    int rowAt(int shown) const { return m_rows.value(shown, -1); }

    void refresh();

private:
    RaceChecklist &m_model;
    QWidget *m_filters;
    QLineEdit *m_search;
    QLineEdit *m_taille;
    QToolButton *m_tailleMenu;
    QCheckBox *m_cochees;
    QProgressBar *m_waiting;
    QLabel *m_error;
    TileListView *m_list;
    QList<int> m_rows;
    QStringList m_tailleNames;
};

class ToiletteurChecklistView : public QWidget
{
    Q_OBJECT
public:
    explicit ToiletteurChecklistView(ToiletteurChecklist &list, QWidget *parent = nullptr);

    TileListView *list() const { return m_list; }
    void refresh();

private:
    ToiletteurChecklist &m_model;
    QProgressBar *m_waiting;
    QLabel *m_error;
    TileListView *m_list;
};

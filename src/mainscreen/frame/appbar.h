#pragma once

// The bar above each tab: the calendar's groomer choice, client search, date
// jump, page turns and view menu; the search field of the list tabs; the
// expenses' search and dates; the boarding tab's cancellations and date
// tools. The bars stay; each refresh shows the one of the current tab, so a
// field being typed in keeps its focus. It shows what it is given and
// reports what is pressed or typed; the main screen decides what it does.

#include <QStackedWidget>
#include <QStringList>
#include <functional>

#include "foundation/records/toiletteurs.h"
#include "foundation/shell/maintab.h"

class CountBadge;
class ElidedLabel;
class QLabel;
class QLineEdit;
class QToolButton;

class AppBar : public QStackedWidget
{
    Q_OBJECT
public:
    // The search fields, one per list (the waiting list and the receipts share one).
    enum class Search { Clients, Races, Soins, AttenteRecu, ModelesHoraires, Depenses };

    struct State {
        MainTab tab = MainTab::Calendar;
        SubPage subPage = SubPage::None;
        bool newVersion = false; // a dot on the menu button
        QString toiletteurName;
        bool allToiletteurs = false; // "Tous": the shown groomers can be chosen
        Toiletteurs toiletteurs;     // the groomer menu, by label; a choice is told apart by id
        int cancelledStays = 0;
        bool refused = false; // the account key could not be re-validated: only the menu
    };

    // The expenses' date fields are the main screen's: their texts are the
    // period it asks for. The bar lays them out and opens their picker.
    AppBar(QLineEdit *depenseStart, QLineEdit *depenseEnd, QWidget *parent);

    void refresh(const State &state);

signals:
    void menuPressed();
    // Typed or cleared; the bar has already shown the new text.
    void searchChanged(AppBar::Search search, const QString &text);
    void toiletteurChosen(const QString &name, const QString &id);
    void chooseShownToiletteursPressed();
    void clientSearchPressed();
    void previousPressed();
    void nextPressed();
    void jumpToDatePressed();
    void viewMenuPressed();
    void cancelledStaysPressed();
    void depenseDateChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SearchBar {
        QWidget *bar = nullptr;
        QLineEdit *field = nullptr;
        QToolButton *clear = nullptr;
    };

    QWidget *menuButton(QWidget *bar, bool withBadge);
    SearchBar searchBar(const QString &name, const QString &hint, Search search);
    void buildCalendarBar();
    void buildDepensesBar();
    void buildPensionBar();
    void showToiletteurMenu();
    void pickDepenseDate(QLineEdit *field);
    void apply();

    State m_state;
    QLineEdit *m_depenseStart;
    QLineEdit *m_depenseEnd;

    QWidget *m_calendarBar = nullptr;
    CountBadge *m_menuBadge = nullptr;
    ElidedLabel *m_toiletteurName = nullptr;
    QToolButton *m_toiletteurButton = nullptr;
    QToolButton *m_chooseShown = nullptr;
    QToolButton *m_previousWeek = nullptr;
    QToolButton *m_nextWeek = nullptr;
    QToolButton *m_viewMenu = nullptr;

    SearchBar m_clients, m_races, m_soins, m_attenteRecu, m_modeles, m_depenses;

    QWidget *m_pensionBar = nullptr;
    CountBadge *m_cancelledBadge = nullptr;
    QToolButton *m_previousPeriod = nullptr;
    QToolButton *m_nextPeriod = nullptr;

    QWidget *m_empty = nullptr;
};

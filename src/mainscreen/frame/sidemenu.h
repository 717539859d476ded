#pragma once

// The side menu: the settings, export, legend, display options, update,
// offline and log-out entries. It slides over the whole screen from the left;
// a press beside it or Escape closes it, and it keeps the keyboard while it
// is open. Its entries leave it open: the pages and dialogs they open come
// over it.
//
// The display options read the display settings they are given, store a
// changed value at once under its preference key and report the settings
// with the change; nothing is loaded again.
// The other entries only report that they were chosen.

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class MenuRow;
class QCheckBox;
class QLabel;
struct CalendarDisplay;
namespace Theme
{
enum class Icon;
}

class SideMenu : public QWidget
{
    Q_OBJECT
public:
    struct State {
        bool showOptions = false;
        bool newVersion = false; // a dot on the update entry
        QString savedBackup;     // when the last local backup was written
        // The re-validation was refused: only what needs no web service stays
        // (the offline viewer and the log-out).
        bool refused = false;
    };

    // display outlives the menu (the calendar's); it follows displayChanged.
    // version: the program's, in the header.
    SideMenu(const CalendarDisplay &display, const QString &version, QWidget *parent);

    void refresh(const State &state);
    void open();
    void close();
    bool isOpen() const { return isVisible(); }

signals:
    void settingsPressed();
    void reloadSettingsPressed();
    void exportPressed();
    void legendPressed();
    void optionsToggled();
    void updatePressed();
    void checkVersionPressed();
    void offlinePressed();
    void backupPressed();
    void logoutPressed();
    // A display option changed the settings (and stored them): display is
    // what they are now.
    void displayChanged(const CalendarDisplay &display);
    // Hiding or showing a weekday puts the calendars in the week view.
    void weekViewForced();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MenuRow *entry(Theme::Icon icon, const QString &title, const QString &name, void (SideMenu::*chosen)());
    MenuRow *option(Theme::Icon icon, const QString &title, const QString &name);
    QCheckBox *optionBox(Theme::Icon icon, const QString &title, const QString &name,
                         std::function<void(bool)> changed);
    void buildOptions();
    void buildPensionOptions();
    void buildMapOption();
    // Reports the shown display with change made to it.
    void changeDisplay(const std::function<void(CalendarDisplay &)> &change);
    void apply();

    // The display options' handlers.
    void setEchelle(int minutes);
    void stepFontSize(double step);
    void stepCellHeight(int step);
    void hauteurAutomatique();
    void ajusterEcran();
    void setHidden(int day, bool hidden);
    void stepPensionWidth(int step);
    void resetPensionWidth();

    const CalendarDisplay &m_display;
    State m_state;
    QWidget *m_panel;
    QWidget *m_options = nullptr;
    QLabel *m_updateDot = nullptr;
    MenuRow *m_offline = nullptr;
    QList<QWidget *> m_needService; // hidden while the key is refused
    QLabel *m_optionsArrow = nullptr;
    QLabel *m_echelle = nullptr;
    QCheckBox *m_infoAbrege = nullptr;
    QCheckBox *m_groupDay = nullptr;
    QCheckBox *m_groupWeek = nullptr;
    std::array<QCheckBox *, 7> m_hide{};
    QLabel *m_pensionNbDays = nullptr;
    QLabel *m_pensionEchelle = nullptr;
    QLabel *m_map = nullptr;
};

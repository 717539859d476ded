/*
 * Builds the drawer that covers the main screen, with its panel on the left and a shaded rest, and
 * turns clicks into signals. A display option that is changed goes through a copy of the display
 * settings, sent out with displayChanged, and mostly also into the stored preferences. In the
 * other direction refresh() takes the screen's state, and apply() sets every changing widget from
 * that state and m_display. While it is open, the drawer follows the screen's size, takes back the
 * keyboard focus and claims Escape.
 */
#include "mainscreen/frame/sidemenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/settings/mainpreferences.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "mainscreen/calendar/calendardisplay.h"

namespace
{

const QColor kIconColour = Theme::color(Theme::Role::SecondaryText);
constexpr int kPanelWidth = 340;
// Below this the calendars' texts cannot be read; the font's minus stops there.
constexpr double kMinFontSize = 8;

} // namespace

// One entry of the side menu: an icon, a title (and a second line), and an
// optional control at its end. A click anywhere outside the control chooses it.
class MenuRow : public QAbstractButton
{
public:
    MenuRow(Theme::Icon icon, const QString &title, QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 6, 8, 6);
        layout->setSpacing(16);
        m_icon = new QLabel(this);
        m_icon->setPixmap(Theme::scalableIcon(icon, kIconColour).pixmap(24, 24));
        m_icon->setFixedSize(24, 24);
        layout->addWidget(m_icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_title = plainLabel(title, this);
        m_title->setObjectName(QStringLiteral("rowTitle"));
        texts->addWidget(m_title);
        m_subtitle = plainLabel(QString(), this);
        m_subtitle->setObjectName(QStringLiteral("rowSubtitle"));
        // Hidden until setSubtitle gives it text, so a row without a second line takes no extra
        // height for it.
        m_subtitle->hide();
        texts->addWidget(m_subtitle);
        layout->addLayout(texts, 1);
        m_trailing = new QHBoxLayout;
        m_trailing->setSpacing(2);
        layout->addLayout(m_trailing);
        setMinimumHeight(48);
    }

    QLabel *titleLabel() const { return m_title; }
    QLabel *iconLabel() const { return m_icon; }
    void setSubtitle(const QString &text)
    {
        m_subtitle->setText(text);
        m_subtitle->setVisible(!text.isEmpty());
    }
    // A button or box placed here handles its own clicks. A label ignores mouse presses, so a
    // click on the arrow or the dot still falls through to the row and chooses it.
    void addTrailing(QWidget *widget) { m_trailing->addWidget(widget); }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The row paints nothing but the wash of the hovered entry; its labels are child widgets
        // and draw themselves on top.
        if (!underMouse())
            return;
        QPainter p(this);
        p.fillRect(rect(), Theme::color(Theme::Role::HoverWash));
    }
    // The paint reads underMouse(), so entering and leaving have to ask for a repaint or the wash
    // would appear late or stay behind.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
    QHBoxLayout *m_trailing;
};

namespace
{

QToolButton *smallButton(QWidget *parent, Theme::Icon icon, const QString &name, const QString &toolTip = QString())
{
    return frameIconButton(parent, icon, kIconColour, 22, name, toolTip);
}

QLabel *boldValue(QWidget *parent, const QString &name)
{
    // Starts empty; apply() fills in the value at each refresh.
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(name);
    Theme::setLook(label, "sideMenuValue");
    return label;
}

// A drop-down of labelled values; a choice calls chosen with its value.
QToolButton *dropDown(QWidget *parent, const QString &name, const QList<std::pair<QString, int>> &choices,
                      std::function<void(int)> chosen)
{
    QToolButton *button = smallButton(parent, Theme::Icon::ExpandMore, name);
    auto *menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Menu"));
    for (const auto &[label, value] : choices) {
        QAction *action = menu->addAction(label);
        // The number travels with the action, so the label is free to differ from it: "2h" reports
        // 120.
        action->setData(value);
    }
    // The callback is captured by copy because the menu calls it long after this function has
    // returned.
    QObject::connect(menu, &QMenu::triggered, button, [chosen](QAction *action) { chosen(action->data().toInt()); });
    button->setMenu(menu);
    // A press opens the menu straight away, so these buttons need no clicked handler.
    button->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(button);
    return button;
}

QString hideKeyName(int day)
{
    // Days count from 1 for Monday to 7 for Sunday, while the array counts from 0: day 3 reads
    // index 2 and gives "Cacher Mercredi". A day outside 1 to 7 would read past the array.
    static const std::array<const char *, 7> names{"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                                   "Vendredi", "Samedi", "Dimanche"};
    return QStringLiteral("Cacher ") + QString::fromUtf8(names[size_t(day - 1)]);
}

} // namespace

SideMenu::SideMenu(const CalendarDisplay &display, const QString &version, QWidget *parent)
    : QWidget(parent), m_display(display)
{
    setObjectName(QStringLiteral("sideMenu"));
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("sideMenuPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(m_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width. With the horizontal bar switched off, anything
    // wider would be out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("sideMenuContent"));
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 12);
    list->setSpacing(0);

    // The header: the program and its own version.
    QLabel *header = plainLabel(QString(), content);
    header->setObjectName(QStringLiteral("sideMenuHeader"));
    header->setText(QStringLiteral("Brevane\n") + version);
    list->addWidget(header);

    MenuRow *settings = entry(Theme::Icon::Settings, QStringLiteral("Paramètres"), QStringLiteral("menuParametres"),
                              &SideMenu::settingsPressed);
    QToolButton *reloadSettings = smallButton(settings, Theme::Icon::Refresh, QStringLiteral("reloadSettingsButton"));
    connect(reloadSettings, &QToolButton::clicked, this, &SideMenu::reloadSettingsPressed);
    settings->addTrailing(reloadSettings);
    list->addWidget(settings);

    MenuRow *exportRow = entry(Theme::Icon::ImportExport, QStringLiteral("Export CSV (Excel)"),
                               QStringLiteral("menuExport"), &SideMenu::exportPressed);
    list->addWidget(exportRow);
    MenuRow *legend =
        entry(Theme::Icon::List, QStringLiteral("Légende"), QStringLiteral("menuLegende"), &SideMenu::legendPressed);
    list->addWidget(legend);

    MenuRow *options = entry(Theme::Icon::WbSunny, QStringLiteral("Options d'affichage"), QStringLiteral("menuOptions"),
                             &SideMenu::optionsToggled);
    m_optionsArrow = new QLabel(options);
    m_optionsArrow->setObjectName(QStringLiteral("optionsArrow"));
    options->addTrailing(m_optionsArrow);
    list->addWidget(options);
    m_options = new QWidget(content);
    m_options->setObjectName(QStringLiteral("displayOptions"));
    list->addWidget(m_options);
    // Comes after m_options exists, because every option row is created in it and added to the
    // layout that buildOptions gives it.
    buildOptions();

    MenuRow *update = entry(Theme::Icon::Update, QStringLiteral("Mise-à-jour"), QStringLiteral("menuUpdate"),
                            &SideMenu::updatePressed);
    QToolButton *checkVersion = smallButton(update, Theme::Icon::Refresh, QStringLiteral("checkVersionButton"));
    connect(checkVersion, &QToolButton::clicked, this, &SideMenu::checkVersionPressed);
    // A dot while a newer version is known, or none has answered yet.
    m_updateDot = new QLabel(update);
    m_updateDot->setObjectName(QStringLiteral("updateDot"));
    m_updateDot->setFixedSize(10, 10);
    update->addTrailing(m_updateDot);
    update->addTrailing(checkVersion);
    list->addWidget(update);

    m_offline = entry(Theme::Icon::WifiOff, QStringLiteral("Mode Hors ligne"), QStringLiteral("menuOffline"),
                      &SideMenu::offlinePressed);
    QToolButton *backup = smallButton(m_offline, Theme::Icon::Save, QStringLiteral("backupButton"));
    connect(backup, &QToolButton::clicked, this, &SideMenu::backupPressed);
    m_offline->addTrailing(backup);
    list->addWidget(m_offline);
    // What apply() hides while the screen is refused. The offline row and the logout stay out of
    // the list and so remain reachable, but the backup button inside the offline row is in it and
    // goes.
    m_needService = {settings, exportRow, legend, options, m_options, update, backup};

    list->addWidget(entry(Theme::Icon::PowerSettingsNew, QStringLiteral("Déconnexion"), QStringLiteral("menuLogout"),
                          &SideMenu::logoutPressed));
    list->addStretch(1);
    scroll->setWidget(content);
    panelLayout->addWidget(scroll);

    // The drawer lies in no layout of the screen, so it learns of a new size only by watching the
    // screen's events.
    if (parent)
        parent->installEventFilter(this);
    // Under the open drawer the screen is out of reach: the focus that lands
    // there (a dialog over the drawer closed, a page over the screen popped)
    // comes back to the drawer, and its keys (Escape) with it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus leaving the application (now is null) is left alone, and so is focus in a separate
        // dialog window, since isAncestorOf does not look across windows. Taking the focus sends
        // this signal again with the drawer itself as target, which the condition lets pass, so it
        // does not loop.
        QWidget *screen = parentWidget();
        if (isOpen() && screen && now && now != this && !isAncestorOf(now) &&
            (now == screen || screen->isAncestorOf(now)))
            setFocus(Qt::OtherFocusReason);
    });
    hide();
}

MenuRow *SideMenu::entry(Theme::Icon icon, const QString &title, const QString &name, void (SideMenu::*chosen)())
{
    // The parent given here is provisional: adding the row to the content's layout moves it under
    // the content widget.
    auto *row = new MenuRow(icon, title, this);
    row->setObjectName(name);
    connect(row, &QAbstractButton::clicked, this, chosen);
    return row;
}

MenuRow *SideMenu::option(Theme::Icon icon, const QString &title, const QString &name)
{
    auto *row = new MenuRow(icon, title, m_options);
    row->setObjectName(name);
    m_options->layout()->addWidget(row);
    return row;
}

// Adds an option row that ends in a check box. The box bears the given name and the row the same
// name with "Row" behind it, so both can be found separately.
QCheckBox *SideMenu::optionBox(Theme::Icon icon, const QString &title, const QString &name,
                               std::function<void(bool)> changed)
{
    MenuRow *row = option(icon, title, name + QStringLiteral("Row"));
    auto *box = new QCheckBox(row);
    box->setObjectName(name);
    row->addTrailing(box);
    // Only the user's clicks count; a refresh sets the box quietly.
    connect(box, &QCheckBox::clicked, this, std::move(changed));
    // A click on the row is passed on as a click on the box, so it ticks the box and reaches the
    // changed callback by the same path as a direct one.
    connect(row, &QAbstractButton::clicked, box, &QCheckBox::click);
    return box;
}

// Applies the change to a copy and sends the whole copy out. m_display itself is not touched here,
// and nothing is stored: callers write the preference themselves.
void SideMenu::changeDisplay(const std::function<void(CalendarDisplay &)> &change)
{
    CalendarDisplay display = m_display;
    change(display);
    emit displayChanged(display);
}

void SideMenu::buildOptions()
{
    auto *layout = new QVBoxLayout(m_options);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(0);

    MenuRow *echelle = option(Theme::Icon::Schedule, QStringLiteral("Échelle"), QStringLiteral("optEchelleRow"));
    m_echelle = boldValue(echelle, QStringLiteral("optEchelleValue"));
    echelle->addTrailing(m_echelle);
    QList<std::pair<QString, int>> scales;
    for (int minutes : {5, 10, 15, 20, 30, 60})
        scales.append({QStringLiteral("%1 min").arg(minutes), minutes});
    // The values offered are minutes and go unchanged to setEchelle.
    echelle->addTrailing(
        dropDown(echelle, QStringLiteral("optEchelle"), scales, [this](int minutes) { setEchelle(minutes); }));

    MenuRow *font = option(Theme::Icon::FormatSize, QStringLiteral("Grandeur police"), QStringLiteral("optFontRow"));
    QToolButton *fontMinus = smallButton(font, Theme::Icon::Remove, QStringLiteral("optFontMinus"));
    QToolButton *fontPlus = smallButton(font, Theme::Icon::Add, QStringLiteral("optFontPlus"));
    connect(fontMinus, &QToolButton::clicked, this, [this] { stepFontSize(-0.5); });
    connect(fontPlus, &QToolButton::clicked, this, [this] { stepFontSize(0.5); });
    font->addTrailing(fontMinus);
    font->addTrailing(fontPlus);

    MenuRow *cell = option(Theme::Icon::Height, QStringLiteral("Hauteur cellule"), QStringLiteral("optCellRow"));
    QToolButton *cellMinus = smallButton(cell, Theme::Icon::Remove, QStringLiteral("optCellMinus"));
    QToolButton *cellPlus = smallButton(cell, Theme::Icon::Add, QStringLiteral("optCellPlus"));
    connect(cellMinus, &QToolButton::clicked, this, [this] { stepCellHeight(-1); });
    connect(cellPlus, &QToolButton::clicked, this, [this] { stepCellHeight(1); });
    cell->addTrailing(cellMinus);
    cell->addTrailing(cellPlus);

    // This row and the next have no control at their end; the click on the row itself does the
    // work.
    connect(option(Theme::Icon::PhotoSizeSelectLarge, QStringLiteral("hauteur automatique"),
                   QStringLiteral("optAutoHeight")),
            &QAbstractButton::clicked, this, [this] { hauteurAutomatique(); });
    connect(
        option(Theme::Icon::PhotoSizeSelectSmall, QStringLiteral("Ajuster à l'écran"), QStringLiteral("optFitScreen")),
        &QAbstractButton::clicked, this, [this] { ajusterEcran(); });

    m_infoAbrege = optionBox(Theme::Icon::Description, QStringLiteral("Infos abrégés"), QStringLiteral("optInfoAbrege"),
                             [this](bool on) {
                                 // The lambda gets the box's new value, stores it under its
                                 // preference and sends it out in the display. The two grouping
                                 // boxes below do the same with their own field.
                                 MainPrefs::infoAbrege.write(Preferences::shared(), on);
                                 changeDisplay([on](CalendarDisplay &d) { d.infoAbrege = on; });
                             });
    m_groupDay = optionBox(Theme::Icon::Group, QStringLiteral("Grouper RDV mode jour"), QStringLiteral("optGroupDay"),
                           [this](bool on) {
                               MainPrefs::groupRdvDay.write(Preferences::shared(), on);
                               changeDisplay([on](CalendarDisplay &d) { d.groupRdvDay = on; });
                           });
    m_groupWeek = optionBox(Theme::Icon::Group, QStringLiteral("Grouper RDV mode semaine"),
                            QStringLiteral("optGroupWeek"), [this](bool on) {
                                MainPrefs::groupRdvWeek.write(Preferences::shared(), on);
                                changeDisplay([on](CalendarDisplay &d) { d.groupRdvWeek = on; });
                            });
    for (int day = 1; day <= 7; ++day) {
        // The stored preference's name also names the box, and hideWeekdays and m_hide share the
        // index day - 1. The three must keep the same weekday order.
        const QString key = QLatin1String(MainPrefs::hideWeekdays[size_t(day - 1)]->name);
        m_hide[size_t(day - 1)] = optionBox(Theme::Icon::CalendarToday, hideKeyName(day), QStringLiteral("opt_") + key,
                                            [this, day](bool on) { setHidden(day, on); });
    }

    buildPensionOptions();
    buildMapOption();
}

void SideMenu::buildPensionOptions()
{
    MenuRow *nbDays =
        option(Theme::Icon::Schedule, QStringLiteral("Pensions nb jours"), QStringLiteral("optPensionNbDaysRow"));
    m_pensionNbDays = boldValue(nbDays, QStringLiteral("optPensionNbDaysValue"));
    nbDays->addTrailing(m_pensionNbDays);
    QList<std::pair<QString, int>> days;
    for (int n = 1; n <= 7; ++n)
        days.append({QString::number(n), n});
    nbDays->addTrailing(dropDown(nbDays, QStringLiteral("optPensionNbDays"), days, [this](int n) {
        MainPrefs::pensionNbDays.write(Preferences::shared(), n);
        changeDisplay([n](CalendarDisplay &d) { d.pensionNbDays = n; });
    }));

    MenuRow *pensionScale =
        option(Theme::Icon::Schedule, QStringLiteral("Pensions échelle"), QStringLiteral("optPensionEchelleRow"));
    m_pensionEchelle = boldValue(pensionScale, QStringLiteral("optPensionEchelleValue"));
    pensionScale->addTrailing(m_pensionEchelle);
    // The labels mix minutes and hours, but every value is in minutes, for example "4h" with 240.
    const QList<std::pair<QString, int>> pensionScales{{QStringLiteral("30 min"), 30}, {QStringLiteral("1h"), 60},
                                                       {QStringLiteral("2h"), 120},    {QStringLiteral("3h"), 180},
                                                       {QStringLiteral("4h"), 240},    {QStringLiteral("5h"), 300}};
    pensionScale->addTrailing(
        dropDown(pensionScale, QStringLiteral("optPensionEchelle"), pensionScales, [this](int minutes) {
            MainPrefs::pensionCellEchelle.write(Preferences::shared(), minutes);
            changeDisplay([minutes](CalendarDisplay &d) {
                d.pensionCellEchelle = minutes;
                // The time format is worked out from the scale, so both change in the same copy
                // and no listener sees the new scale with the old format.
                d.pensionTimeFormat = pensionTimeFormatFor(minutes);
            });
        }));

    MenuRow *width =
        option(Theme::Icon::Width, QStringLiteral("P largeur cellule"), QStringLiteral("optPensionWidthRow"));
    QToolButton *widthMinus = smallButton(width, Theme::Icon::Remove, QStringLiteral("optPensionWidthMinus"));
    QToolButton *widthReset = smallButton(width, Theme::Icon::Width, QStringLiteral("optPensionWidthReset"));
    QToolButton *widthPlus = smallButton(width, Theme::Icon::Add, QStringLiteral("optPensionWidthPlus"));
    // Minus and plus move the width by one; the middle button returns to the fitted width.
    connect(widthMinus, &QToolButton::clicked, this, [this] { stepPensionWidth(-1); });
    connect(widthReset, &QToolButton::clicked, this, [this] { resetPensionWidth(); });
    connect(widthPlus, &QToolButton::clicked, this, [this] { stepPensionWidth(1); });
    width->addTrailing(widthMinus);
    width->addTrailing(widthReset);
    width->addTrailing(widthPlus);
}

void SideMenu::buildMapOption()
{
    MenuRow *map = option(Theme::Icon::Place, QString(), QStringLiteral("optMapRow"));
    // This row has no fixed title: its title label becomes the value display, and apply() writes
    // "Map :  " and the chosen name into it. Its object name is replaced accordingly.
    m_map = map->titleLabel();
    m_map->setObjectName(QStringLiteral("optMapLabel"));
    QToolButton *mapMenu = smallButton(map, Theme::Icon::MoreVert, QStringLiteral("optMap"));
    auto *menu = new QMenu(mapMenu);
    menu->setObjectName(QStringLiteral("optMapMenu"));
    // The name is at once the label, the value stored and the text shown in the row. Rewording one
    // changes what is stored from then on, while a preference saved earlier keeps the old text.
    for (const QString &name : {QStringLiteral("Google maps"), QStringLiteral("Apple map"), QStringLiteral("Waze")})
        menu->addAction(name)->setData(name);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) {
        const QString app = action->data().toString();
        MainPrefs::mapApp.write(Preferences::shared(), app);
        changeDisplay([app](CalendarDisplay &d) { d.mapApp = app; });
    });
    mapMenu->setMenu(menu);
    mapMenu->setPopupMode(QToolButton::InstantPopup);
    Theme::hideMenuArrow(mapMenu);
    map->addTrailing(mapMenu);
}

// The scale and the time interval are set to the same number of minutes, so they stay equal after
// a choice here; only the scale is written to the preferences.
void SideMenu::setEchelle(int minutes)
{
    MainPrefs::sfCalendarEchelle.write(Preferences::shared(), double(minutes));
    changeDisplay([minutes](CalendarDisplay &d) {
        d.echelle = minutes;
        d.timeInterval = minutes;
    });
}

void SideMenu::stepFontSize(double step)
{
    CalendarDisplay display = m_display;
    const double size = display.fontSize + step;
    // The limit concerns the minus alone. From 8.5 a step to 8 passes; from 8 the step to 7.5 is
    // dropped, with nothing stored and no signal.
    if (step < 0 && size < kMinFontSize)
        return;
    display.fontSize = size;
    MainPrefs::sfCalendarFontSize.write(Preferences::shared(), size);
    emit displayChanged(display);
}

void SideMenu::stepCellHeight(int step)
{
    CalendarDisplay display = m_display;
    // From a fitted view both buttons start at 20.
    if (display.cellHeight == -1)
        display.cellHeight = 20;
    // The floor is 10: a height of 11 still goes down to 10, and at 10 the minus stores nothing
    // and sends the display out as it was.
    if (step < 0 && display.cellHeight <= 10) {
        emit displayChanged(display);
        return;
    }
    display.cellHeight += step;
    MainPrefs::cellHeight.write(Preferences::shared(), display.cellHeight);
    emit displayChanged(display);
}

void SideMenu::hauteurAutomatique()
{
    // Only the scale is stored: the height holds until the next start.
    MainPrefs::sfCalendarEchelle.write(Preferences::shared(), 15.0);
    changeDisplay([](CalendarDisplay &d) {
        d.echelle = 15;
        d.timeInterval = 15;
        // The height of 25 replaces the fitted mark -1, so the next step starts from 25 and not
        // from 20.
        d.cellHeight = 25;
    });
}

// Stores the scale now in use together with -1, the mark for a fitted height, so that both are
// kept. The mark also tells stepCellHeight to start afresh from 20.
void SideMenu::ajusterEcran()
{
    MainPrefs::sfCalendarEchelle.write(Preferences::shared(), m_display.echelle);
    MainPrefs::cellHeight.write(Preferences::shared(), -1.0);
    changeDisplay([](CalendarDisplay &d) { d.cellHeight = -1; });
}

// Hides or shows one weekday and then goes to the week view. The flag, the preference and the list
// of non-working days are all changed here, after the one refusal, so a refused day leaves all
// three as they were.
void SideMenu::setHidden(int day, bool hidden)
{
    CalendarDisplay display = m_display;
    if (hidden) {
        // Looks at the six other days: one that is visible is enough to allow hiding. With days 1
        // to 6 hidden, hiding day 7 is refused. Showing a day needs no such check.
        bool othersHidden = true;
        for (int other = 1; other <= 7; ++other) {
            if (other != day && !display.hidden(other))
                othersHidden = false;
        }
        if (othersHidden) {
            textToast(this, QStringLiteral("Impossible de cacher toutes les journées"));
            emit displayChanged(display); // the box shows clear again
            return;
        }
    }
    // hidden(day) gives access to the copy's own flag, so this assignment changes the copy and not
    // m_display.
    display.hidden(day) = hidden;
    MainPrefs::hideWeekdays[size_t(day - 1)]->write(Preferences::shared(), hidden);
    if (hidden)
        display.nonWorkingDays.append(day);
    else
        display.nonWorkingDays.removeOne(day);

    display.calendarView = ScheduleViewKind::Week;
    display.calendarViewOnReturn = ScheduleViewKind::Week;
    // Sent before displayChanged, so the controllers are already in the week view when the redraw
    // that follows displayChanged runs.
    emit weekViewForced();
    emit displayChanged(display);
}

// Works as stepCellHeight does, for the width of the boarding timeline's cells: from the fitted
// mark -1 the first press gives 59 or 61, and at 10 the minus changes nothing.
void SideMenu::stepPensionWidth(int step)
{
    CalendarDisplay display = m_display;
    // From a fitted timeline both buttons start at 60.
    if (display.pensionCellWidth == -1)
        display.pensionCellWidth = 60;
    if (step < 0 && display.pensionCellWidth <= 10) {
        emit displayChanged(display);
        return;
    }
    display.pensionCellWidth += step;
    MainPrefs::pensionCellWidth.write(Preferences::shared(), display.pensionCellWidth);
    emit displayChanged(display);
}

void SideMenu::resetPensionWidth()
{
    // -1 is the mark for a fitted width that stepPensionWidth looks for, not a width.
    MainPrefs::pensionCellWidth.write(Preferences::shared(), -1.0);
    changeDisplay([](CalendarDisplay &d) { d.pensionCellWidth = -1; });
}

// Keeps the state, then brings the widgets in line with it. It emits nothing itself, so a refresh
// that follows a redraw does not ask for another one.
void SideMenu::refresh(const State &state)
{
    m_state = state;
    apply();
}

void SideMenu::apply()
{
    m_optionsArrow->setPixmap(
        Theme::scalableIcon(m_state.showOptions ? Theme::Icon::ExpandLess : Theme::Icon::ExpandMore, kIconColour)
            .pixmap(22, 22));
    for (QWidget *row : std::as_const(m_needService))
        row->setVisible(!m_state.refused);
    // Has to come after the loop, which has just shown m_options along with the other entries. The
    // other way round, the folded options would open at every refresh.
    m_options->setVisible(m_state.showOptions && !m_state.refused);
    m_updateDot->setVisible(m_state.newVersion);
    // Rewritten at each refresh and never empty, so the second line shows even when no backup has
    // been noted.
    m_offline->setSubtitle(QStringLiteral("Dern. sauv. ") + m_state.savedBackup);

    // The scale is cut to whole minutes for display: 15.0 reads "15min".
    m_echelle->setText(QStringLiteral("%1min").arg(int(m_display.echelle)));
    // setChecked would emit toggled. The blockers hold the boxes' signals back until the end of
    // the method, so setting them from the display cannot pass for a choice.
    const QSignalBlocker blockInfo(m_infoAbrege), blockDay(m_groupDay), blockWeek(m_groupWeek);
    m_infoAbrege->setChecked(m_display.infoAbrege);
    m_groupDay->setChecked(m_display.groupRdvDay);
    m_groupWeek->setChecked(m_display.groupRdvWeek);
    for (int day = 1; day <= 7; ++day) {
        QCheckBox *box = m_hide[size_t(day - 1)];
        const QSignalBlocker block(box);
        box->setChecked(m_display.hidden(day));
    }
    m_pensionNbDays->setText(QStringLiteral("%1 Jour").arg(m_display.pensionNbDays));
    m_pensionEchelle->setText(QStringLiteral("%1min").arg(m_display.pensionCellEchelle));
    m_map->setText(QStringLiteral("Map :  ") + m_display.mapApp);
}

// Fits the drawer to the screen before showing it, then slides the panel in from the left. The
// shade is there at once; only the panel moves.
void SideMenu::open()
{
    if (QWidget *screen = parentWidget()) {
        setGeometry(screen->rect());
        // The panel takes 340 pixels, or the whole width of a narrower screen: at 300 it is 300
        // wide and leaves no shade beside it.
        m_panel->setGeometry(0, 0, std::min(kPanelWidth, screen->width()), screen->height());
    }
    show();
    raise();
    // The keyboard goes to the drawer while it is open (Tab walks its entries).
    setFocus(Qt::OtherFocusReason);
    // A new animation is made at each opening and deletes itself when it stops, so none pile up
    // under the drawer.
    auto *slide = new QPropertyAnimation(m_panel, "pos", this);
    slide->setDuration(200);
    slide->setStartValue(QPoint(-kPanelWidth, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void SideMenu::close()
{
    // Asked before hide(), because hiding moves the focus away and the answer would be lost. If
    // the focus was elsewhere, closing leaves it there.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
    // Back to the screen under it, so its keys work again.
    if (hadFocus && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

bool SideMenu::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *screen = parentWidget();
    if (watched == screen && event->type() == QEvent::Resize) {
        setGeometry(screen->rect());
        // Keeps the panel's current x, so a resize in the middle of the slide does not make it
        // jump.
        m_panel->setGeometry(m_panel->x(), 0, std::min(kPanelWidth, screen->width()), screen->height());
    }
    // The event is only watched: the base class's answer lets it go on to the screen, which still
    // handles its own resize.
    return QWidget::eventFilter(watched, event);
}

bool SideMenu::event(QEvent *event)
{
    // Escape is the drawer's before any shortcut of the screen under it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
        // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press, which
        // is how Escape then gets to keyPressEvent.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void SideMenu::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the drawer, as a click beside it does.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A press that no child widget took ends here. It is not passed on, so a click on the shade closes
// the drawer without also pressing what lies under it.
void SideMenu::mousePressEvent(QMouseEvent *event)
{
    // The shaded part beside the panel closes the menu.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void SideMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Shades the whole area; the panel is a child and paints over its own part afterwards.
    p.fillRect(rect(), Theme::color(Theme::Role::Scrim));
}

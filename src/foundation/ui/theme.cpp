/*
 * Holds the program's colours by role and dresses the application with them. rgb() is the one
 * table: color() reads it for code that paints, styleSheet() writes it into the sheet, and
 * giveWidgetColours() passes a selection to the platform's widgets. apply() sets the style,
 * palette, font and sheet in that order, then installs the focus ring and the menu placement. The
 * remaining functions change single widgets, mostly by setting a property the sheet selects on and
 * then having the widget matched against the rules again.
 */
#include "foundation/ui/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWidget>

#include "platform/widgets/focusring.h"
#include "platform/widgets/menuplacement.h"
#include "platform/widgets/widgetcolours.h"

namespace
{

// Values are 0xAARRGGBB: the first byte is the opacity, 0xFF for opaque. The switch has no
// default, so a compiler that checks enum switches can point out a role added without a colour.
QRgb rgb(Theme::Role role)
{
    using Theme::Role;
    switch (role) {
    case Role::Primary:
        // Goes further than the roles read one by one: it fills @primary in the sheet, is the
        // palette's highlight and link colour, and is one of the flat button tints.
        return 0xFF800080;
    case Role::Secondary:
        return 0xFF39C9BB;
    case Role::BrandDeep:
        return 0xFF94004A;
    case Role::Band:
        return 0xFF993299;
    case Role::Error:
        return 0xFFB00020;
    case Role::Alert:
        return 0xFFF44336;
    case Role::DarkBar:
        return 0xFF303030;
    case Role::DialogButton:
        return 0xFF9C27B0;
    case Role::Neutral:
        return 0xFF9E9E9E;
    case Role::SecondaryText:
        return 0xFF757575;
    case Role::Hint:
        return 0xFFBDBDBD;
    case Role::TileIcon:
        return 0xFF616161;
    case Role::DogAccent:
        return 0xFF009688;
    case Role::Faint:
        // Also a flat button tint, so a new value here changes the selector written by
        // flatButtonRules(); a button whose tint property holds the old colour name would no
        // longer match.
        return 0xFFA0A0A4;
    case Role::MenuLine:
        // Equal to Faint but read on its own: changing one leaves the other as it is.
        return 0xFFA0A0A4;
    case Role::AnimalLine:
        return 0xFF0000FF;
    case Role::Tooltip:
        return 0xFF616161;
    case Role::Call:
        return 0xFF4CAF50;
    case Role::DateText:
        return 0xFF3F51B5;
    case Role::RecuMail:
        return 0xFFFFAB40;
    case Role::ExpenseMark:
        return 0xFFB71C1C;
    case Role::GroupMenu:
        return 0xFF536DFE;
    case Role::GroupClientMenu:
        return 0xFF3F51B5;
    case Role::MenuConfirm:
        return 0xFF009900;
    case Role::MenuCancel:
        return 0xFF2F1A2F;
    case Role::MenuSms:
        return 0xFFCC8400;
    case Role::MenuArrived:
        return 0xFF3BAEE5;
    case Role::MenuNoShow:
        return 0xFFD21919;
    case Role::MenuMessageLeft:
        return 0xFF7E3F12;
    case Role::MenuCareDone:
        return 0xFF006B33;
    case Role::MenuRecu:
        return 0xFF808080;
    case Role::CreditEntry:
        return 0xFF92CA2C;
    case Role::ChargeEntry:
        return 0xFFCA2C92;
    case Role::DayNoteEntry:
        return 0xFFDEC742;
    case Role::DefaultEntry:
        return 0xFF42069F;
    case Role::PastUnavailability:
        // The same red as Alert, in a separate entry: a new Alert colour does not reach this role.
        return 0xFFF44336;
    case Role::HeadingText:
        return 0xFF424242;
    case Role::CalendarGrid:
        return 0xFFE0E0E0;
    case Role::OtherMonth:
        return 0xFFB0B0B0;
    case Role::Today:
        return 0xFF2196F3;
    case Role::Suggestion:
        return 0xFFBBDEFB;
    case Role::LoadingGround:
        return 0xFFF5F5F5;
    case Role::PhotoGround:
        return 0xFFEEEEEE;
    case Role::PhotoPlaceholder:
        return 0xFF9E9E9E;
    case Role::PopupBackground:
        return 0xFF232323;
    case Role::PopupLine:
        return 0xFF353535;
    case Role::PopupText:
        return 0xFFC5C5C5;
    case Role::PopupHighlight:
        // The first of the translucent roles: 0x55 is 85 of 255, about a third opaque, over
        // whatever lies beneath. Such a value loses its opacity wherever it is written with
        // QColor::name(), so it does not suit the sheet's @ names.
        return 0x55000000;
    case Role::HoverWash:
        return 0x0E000000;
    case Role::Scrim:
        // 0x8A is 138 of 255, about 54 % black.
        return 0x8A000000;
    case Role::TileHover:
        return 0x0A000000;
    case Role::LoadingShade:
        return 0x5A000000;
    case Role::BackdropDim:
        return 0x1F000000;
    case Role::TileTitle:
        // Black at 0xDE, 222 of 255 or about 87 %, so the text takes on a little of the ground
        // behind it.
        return 0xDE000000;
    case Role::DialogFrame:
        return 0xFFBDBDBD;
    case Role::DialogShadow:
        return 0xFF000000;
    }
    // Reached only by a value that is none of the roles above; it gives opaque black.
    return 0xFF000000;
}

// The platform's widgets draw in these.
void giveWidgetColours()
{
    using Theme::color;
    using Theme::Role;
    // A copy of the values, not a link to the table: the widgets get new colours only when
    // setWidgetColours() is called again. The opacity of the translucent roles goes along, since
    // color() keeps it.
    WidgetColours c;
    c.tileTitle = color(Role::TileTitle);
    c.tileSubtitle = color(Role::SecondaryText);
    c.tileHover = color(Role::TileHover);
    c.note = color(Role::Neutral);
    c.unavailableDay = color(Role::Hint);
    c.loadingShade = color(Role::LoadingShade);
    c.backdropDim = color(Role::BackdropDim);
    c.dialogFrame = color(Role::DialogFrame);
    c.dialogShadow = color(Role::DialogShadow);
    setWidgetColours(c);
}

QString rgba(QRgb colour, double alpha)
{
    // The colour's own opacity is dropped and alpha, from 0 to 1, takes its place: 0xFF800080 with
    // 0.16 gives "rgba(128, 0, 128, 0.16)". A plain %4 writes the decimal point in any locale,
    // where a comma would break the sheet's syntax.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour)).arg(alpha);
}

// The colours the flat bar buttons are drawn in: each gets its own wash under
// the pointer. The style's own panels use the palette's white button colour,
// on which a white drawing is a blank box.
const QList<QRgb> &flatTints()
{
    // Built on the first call and kept. The tints must differ in red, green and blue, as the
    // opacity does not show in the names that flatButtonRules() makes of them.
    static const QList<QRgb> tints = {0xFFFFFFFF, rgb(Theme::Role::Primary), rgb(Theme::Role::Alert),
                                      rgb(Theme::Role::Faint), rgb(Theme::Role::SecondaryText)};
    return tints;
}

// Writes three rules for each tint: at rest, under the pointer, and pressed or checked. A button
// gets them when its look property is "flat" and its tint property is the colour's name as
// QColor::name() writes it, in lower case. A colour outside flatTints() gets no rule at all.
QString flatButtonRules()
{
    QString rules;
    for (const QRgb tint : flatTints()) {
        // For the primary colour this gives QToolButton[look="flat"][tint="#800080"].
        const QString key = QStringLiteral("QToolButton[look=\"flat\"][tint=\"%1\"]").arg(QColor(tint).name());
        // The pressed and checked rule stands after the hover rule: a pressed button is usually
        // under the pointer as well, both rules then match with equal weight, and the later one
        // wins. The four texts are filled in by one arg() call, which replaces every %1 at once.
        rules += QStringLiteral("%1 { color: %2; border: none; border-radius: 4px; background: transparent;"
                                " padding: 3px; }"
                                " %1:hover { background: %3; }"
                                " %1:pressed, %1:checked { background: %4; }\n")
                     .arg(key, QColor(tint).name(), rgba(tint, 0.16), rgba(tint, 0.28));
    }
    return rules;
}

// Written with the palette's names (@primary, ...), filled in by styleSheet().
const char *const sheet = R"(
QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }
QCalendarWidget QToolButton { color: black; background: white; }
QCalendarWidget QAbstractItemView { background: white; color: black;
    selection-background-color: @primary; selection-color: white; }
QDialogButtonBox QPushButton { color: @primary; }

/* A page's app bar, and the page tabs under it. */
#appBar { background: @primary; }
#appBar QLabel, #appBar QToolButton { color: white; }
QTabBar[look="pageTabs"] { background: @primary; }
QTabBar[look="pageTabs"]::tab { color: rgba(255,255,255,179); background: @primary; min-height: 38px;
    padding: 6px 18px; border: none; }
QTabBar[look="pageTabs"]::tab:selected { color: white; border-bottom: 2px solid white; }
QTabWidget[look="pageTabs"]::pane { border: none; }

/* Field messages, and the headings and captions of dialogs and fields. */
QLabel[look="fieldError"] { color: @error; font-size: 11px; }
QLabel[look="formError"] { color: @error; font-size: 12px; }
QLabel#dialogTitle { font-size: 18px; font-weight: 500; }
QLabel[look="dialogHeading"] { color: black; font-weight: 500; }
QLabel[look="caption"] { font-size: 11px; color: #555; }
QLineEdit[look="outlinedField"] { font-size: 13px; border: 1px solid black; border-radius: 4px; padding: 2px 4px; }
QToolButton[look="unitButton"] { font-size: 12px; font-weight: 600; border: none; }
QListWidget#adresseSuggestions { background: white; border: 1px solid #E0E0E0; border-radius: 4px; }
QListWidget#adresseSuggestions::item { font-size: 12px; font-weight: bold; padding: 10px 12px;
    border-bottom: 1px solid #EEEEEE; }
QToolButton[menuArrow="false"]::menu-indicator { image: none; }
QPushButton[look="raised"] { border: none; border-radius: 4px; padding: 6px 16px; }

/* A page not installed, and a record screen waiting for its record. */
#pagePlaceholder QLabel#pageTitle { font-size: 20px; color: @primary; }
QLabel#recordNoticeTitle { color: @primary; font-size: 16pt; font-weight: bold; }
QPushButton#recordRetry { background: @primary; color: white; padding: 8px 24px; border-radius: 4px; }

/* The dialogs framed over the screen, and their wide close button. */
QDialog[look="panelDialog"] { border: 1px solid grey; background: white; }
QPushButton[look="closeBar"] { background: @primary; color: white; font-size: 20pt; border: none; }

/* Toasts, count badges and the bars that slide in. */
QLabel#toastBox { background: rgba(0, 0, 0, 170); color: white; font-size: 15px; border-radius: 20px;
    padding: 10px 16px; }
QLabel#toastBox[failure="true"] { background: #c62828; }
SlideInBar { background: #323232; border-radius: 6px; }
SlideInBar QLabel { color: white; }
SlideInBar QLabel#slideInBarTitle { font-weight: bold; }
SlideInBar QToolButton#slideInBarClose { color: white; }
QFrame#clientPanelBar, MainCalendar QFrame#mergeBar, QFrame#clipboardBar { background: @darkBar; border-radius: 6px; }
MainCalendar QFrame#mergeBar QLabel { color: white; font-size: 12px; }
QFrame#clipboardBar QLabel { color: white; }
QFrame#infoPanel { background: #616161; border-radius: 6px; }
QFrame#infoPanel QLabel { color: white; }
QLabel[look="panelText"] { color: white; }
QLabel[look="panelTextBold"] { color: white; font-weight: bold; }
QLabel[look="secondaryHeading"] { color: @secondary; font-weight: bold; font-size: 20pt; }

/* The main screen: its app bar, side menu, bottom navigation and lists. */
QStackedWidget#appBar QLabel { color: white; font-size: 18px; }
QStackedWidget#appBar QLineEdit#searchField { color: white; background: transparent; border: none; font-size: 16px;
    selection-background-color: @secondary; }
QStackedWidget#appBar QLineEdit#expenseDate { color: white; background: transparent; border: none; font-size: 14px; }
QStackedWidget#appBar QLabel#expenseAu { font-size: 14px; }
QWidget#sideMenuPanel, QWidget#sideMenuContent { background: white; }
QLabel#sideMenuHeader { background: @primary; color: white; font-size: 18px; padding: 24px 16px; }
#sideMenuPanel QLabel#rowTitle { font-size: 15px; color: #212121; }
#sideMenuPanel QLabel#rowSubtitle { font-size: 12px; color: #757575; }
QLabel[look="sideMenuValue"] { font-weight: bold; font-size: 14px; }
QLabel#updateDot { background: @alert; border-radius: 5px; }
#bottomNavigation { background: white; border-top: 1px solid #e0e0e0; }
QToolButton[look="navigationItem"] { color: #757575; border: none; font-size: 12px; }
QToolButton[look="navigationItem"][selected="true"] { color: @primary; }
QMenu#moreMenu::item { min-height: 48px; padding: 0 24px; }
QMenu#moreMenu QToolButton#moreMenuAttente { border: none; padding: 0 18px; text-align: left; }
QDialog#legendDialog { background: white; border: 1px solid #9E9E9E; }
QPushButton#legendClose { color: white; background: @primary; font-size: 20px; border: none; border-radius: 6px; }
QLabel#legendTitle { color: black; font-size: 20px; font-weight: 500; }
QLabel#legendText { font-size: 14px; }
#calendarColumnTitle { color: #424242; }
QLabel#listFailure { color: @error; }
#attenteFilterName { color: @band; font-weight: bold; font-size: 20px; }
QLabel#connectionProblemTitle { color: @primary; font-size: 22px; font-weight: bold; }
QLabel#connectionProblemMessage { color: #424242; font-size: 15px; }

/* The lists' filter bands and the exports' progress under the spinner. */
QWidget[look="filterBand"], QWidget[look="filterBand"] * { background: @band; color: white; }
QWidget[look="filterBand"] QLineEdit { color: white; background: transparent; }
QLabel[look="listError"] { color: @error; }
QLabel#mileageProgress, QLabel#exportBusyText { color: white; font-size: 16px; font-weight: bold; }

/* The record pages: section bands, swatches, chips and the schedule forms. */
QWidget[look="band"] { background: @band; }
QWidget[look="band"] QLabel { color: white; }
QToolButton#bordureMenu { color: white; font-size: 18px; }
QLineEdit#heureFin[editable="true"] { color: black; }
QLineEdit#heureFin[editable="false"] { color: #bdbdbd; }
QWidget#appBar[look="editorBar"] QLabel,
QWidget#appBar[look="editorBar"] QToolButton { color: white; background: transparent; border: none; }
QLabel#borderSwatch { border: 1px solid white; }
QLineEdit[look="derivedField"] { color: grey; font-style: italic; }
QPushButton[look="linkButton"] { color: blue; text-decoration: underline; }
QToolButton[look="brandText"] { color: @primary; }
QDialog#multiDatePicker { border-radius: 15px; }
QDialog#blocDialog { border: 1px solid grey; background: white; }
QLabel#blocTitle { font-size: 20pt; font-weight: bold; }
QLineEdit[look="dayTime"] { color: black; font-size: 12pt; background: transparent; }
QLineEdit[look="blocTime"] { color: black; font-size: 11pt; }
QLineEdit#nomModele { font-size: 14pt; }
QLabel[look="dayLabel"] { font-size: 12pt; }
QPushButton[look="addTag"] { color: blue; }
Chip[look="darkChip"] { background: #546E7A; border-radius: 12px; }
Chip[look="darkChip"] QLabel, Chip[look="darkChip"] QToolButton { color: white; }
Chip[look="lightChip"] { background: #E0E0E0; border-radius: 12px; }
QLabel[look="bandTitle"] { background: @band; color: white; font-size: 14pt; padding: 4px; }
QLabel[look="bandText"] { background: @band; color: white; padding: 4px; }
QLineEdit[look="bandSearch"] { border: none; background: transparent; color: white; font-size: 13pt; }
QWidget[look="brandBand"] { background: @primary; }
QLabel[look="tabBadge"] { color: white; font-size: 12pt; border-radius: 9px; padding: 0 5px; }
QLabel#badgeNoShow[look="tabBadge"] { background: #e00e0e; }
QLabel#badgeAnnulation[look="tabBadge"] { background: #000000; }
QToolButton#fabNouvAnimal { background: @primary; border-radius: 22px; }
#nomAnimalFiltre { color: @band; font-size: 20pt; font-weight: bold; }
QListWidget[look="raceSuggestions"] { background: #BBDEFB; }
QListWidget[look="raceSuggestions"]::item { font-weight: bold; }
#localBackupPage #filterLabel { font-weight: bold; font-size: 20px; }
#localBackupPage QLabel#rowTitle { font-size: 14px; }
#localBackupPage QLabel#rowSubtitle { font-size: 14px; color: #555; }

/* The welcome and login screens. */
#welcomePage { background: #940C4B; }
QLabel#splashText { color: white; font-size: 25pt; }
#loginPage, #loginColumn { background: #94004A; }
#loginPage QLineEdit { background: white; border: none; padding: 8px; font-size: 15px;
    lineedit-password-character: 8226; }
QLabel[look="loginCaption"] { color: white; font-weight: bold; font-size: 15px; }
QPushButton[look="loginLink"] { color: white; font-size: 13px; text-decoration: underline; border: none;
    background: transparent; }
QLabel#loginBrand { color: white; font-size: 48px; font-weight: 300; letter-spacing: 4px; }
QPushButton#loginButton { color: white; font-size: 20px; padding: 10px; border-radius: 5px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 @secondary, stop:1 #008080); }

/* Last, and as particular as the app bar's labels: a count keeps its own size wherever it sits. */
QWidget QLabel#countBadge { background: @alert; color: white; border-radius: 9px; padding: 0 5px; font-size: 11px;
    font-weight: bold; }
)";

} // namespace

namespace Theme
{

// fromRgba() keeps the opacity. The QColor constructor that takes a QRgb ignores it and would turn
// the scrim and the hover washes into solid black.
QColor color(Role role)
{
    return QColor::fromRgba(rgb(role));
}

QString fontFamily()
{
    return QStringLiteral("Roboto");
}

// Gives the complete sheet with every colour written out. The text is built anew at each call, and
// the same table gives the same text, which the comparison in applyStyleSheet() relies on.
QString styleSheet()
{
    // The flat button rules come after the fixed sheet, so they win over an equally specific rule
    // there. They already hold real colours and pass through the replacements below unchanged.
    QString text = QString::fromUtf8(sheet) + flatButtonRules();
    // A name used in the sheet needs its pair here, or it stays in the text as it is and is no
    // valid colour.
    const QList<QPair<QString, Role>> names = {
        {QStringLiteral("@primary"), Role::Primary}, {QStringLiteral("@secondary"), Role::Secondary},
        {QStringLiteral("@band"), Role::Band},       {QStringLiteral("@error"), Role::Error},
        {QStringLiteral("@alert"), Role::Alert},     {QStringLiteral("@darkBar"), Role::DarkBar},
    };
    // Plain text replacement, at every place the name occurs: "@primary" becomes "#800080". A name
    // must therefore not begin with another one: after "@band", a name such as "@bandText" would
    // be left as a colour followed by "Text".
    for (const auto &[name, role] : names)
        text.replace(name, color(role).name());
    return text;
}

// Sets the look of the whole application; it needs the QApplication to exist. The order matters:
// later steps build on or override the earlier ones.
void apply(QApplication &app)
{
    // Before the palette, because changing the application's style resets the palette. The
    // application takes ownership of the style.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Starts from a default palette and sets the roles by hand. Colours given without a group
    // apply to the active, inactive and disabled states alike, so a disabled widget's text is not
    // greyed by these roles.
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, color(Role::LoadingGround));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    // Selected text and rows are white on the primary colour wherever no sheet rule or delegate
    // says otherwise.
    palette.setColor(QPalette::Highlight, color(Role::Primary));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, color(Role::Primary));
    palette.setColor(QPalette::BrightText, color(Role::Error));
    app.setPalette(palette);

    // A fixed size and normal weight: the system's text scale and bold-text
    // settings do not change the pages.
    QFont font = app.font();
    // Only the family, size and weight are replaced; the other attributes of the application's
    // font stay. If the family is not available, Qt picks a substitute.
    font.setFamily(fontFamily());
    font.setPointSize(10);
    font.setWeight(QFont::Normal);
    app.setFont(font);

    applyStyleSheet(app);
    // The focused control shows, whatever its look.
    FocusRing::install();
    // Menus open inside the window, not only on the screen.
    MenuPlacement::install();
}

// Brings the platform widgets' colours and the sheet in line with the table. Calling it again is
// cheap when nothing has changed.
void applyStyleSheet(QApplication &app)
{
    // Outside the comparison below, because some of these colours, such as the loading shade, do
    // not appear in the sheet: a change to them alone would leave its text the same.
    giveWidgetColours();
    // Set again, the same sheet would repolish every widget for nothing.
    const QString sheet = styleSheet();
    // The local sheet hides the raw text of the same name. It has to be the filled-in version,
    // since that is what the application was given and hands back.
    if (app.styleSheet() != sheet)
        app.setStyleSheet(sheet);
}

// Gives the widget one of the sheet's looks, as in QLabel[look="caption"]. A widget has one look
// at a time: a second call replaces the first. A name the sheet does not know raises no error, it
// just matches no rule.
void setLook(QWidget *widget, const char *look)
{
    widget->setProperty("look", QString::fromLatin1(look));
    // Setting a property does not make Qt match the sheet's selectors again, so a widget already
    // on screen would keep its former look.
    restyle(widget);
}

void hideMenuArrow(QToolButton *button)
{
    // The sheet compares the property as text, so the bool false matches [menuArrow="false"],
    // whose rule removes the indicator's image. A button without the property keeps its arrow.
    button->setProperty("menuArrow", false);
    restyle(button);
}

void showSwatch(QWidget *swatch, const QColor &colour)
{
    // A plain QWidget does not fill its own background; without this the colour set below would
    // not show.
    swatch->setAutoFillBackground(true);
    // Works on a copy of the widget's palette, so that only the Window colour changes.
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour);
    swatch->setPalette(palette);
}

// Has the widget matched against the sheet again after one of its properties has changed. The
// property must be set before the call.
void restyle(QWidget *widget)
{
    // A widget not polished yet needs nothing: it is polished before it is first shown, and the
    // properties are read then. This keeps setLook() cheap while a page is being built.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    // Both calls are needed, in this order: the first drops what the style had set up for the
    // widget, the second applies the rules that match now.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace Theme

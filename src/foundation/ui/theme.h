#pragma once

// The program's one look: its colours, its icons, its font, and the
// application style sheet every screen is drawn with. The sheet is keyed on object names and on
// the "look" property (setLook), so a screen names what a widget is and the
// look of that kind of widget is written here once.

#include <QColor>
#include <QIcon>
#include <QString>

class QApplication;
class QToolButton;
class QWidget;

namespace Theme
{

// Every colour the program draws with, named for what it shows. Several roles
// share a value: each can change alone.
enum class Role {
    // The brand colour, and what goes with it.
    Primary,
    Secondary,
    // The deep brand colour: the login screen, the calendar entries' menus,
    // the add button.
    BrandDeep,
    // The bands that head a form's sections and the tiles' accents.
    Band,
    // A field's message and a failed load's text.
    Error,
    // Count badges, update dots, remove buttons and the login's transport
    // errors.
    Alert,
    // The dark bars that slide in at the bottom.
    DarkBar,
    // The dialogs' buttons.
    DialogButton,
    // Something switched off or of no kind: a dimmed row, a type-ahead's
    // note, a neutral tile, the waiting-list legend; and a calendar entry
    // whose own colour text cannot be read.
    Neutral,
    // Grey text under a title, the bottom navigation's idle items and the side
    // menu's icons.
    SecondaryText,
    // A field's hint, and a day or time that cannot be chosen.
    Hint,
    // The icons at the end of a list's row.
    TileIcon,
    // A dog's tile accent (a cat's is the secondary colour).
    DogAccent,
    // What is there but asks for no look: clear buttons, the merge button, a
    // tile whose colour cannot be read.
    Faint,
    // The lines between the calendar entries' menus' items.
    MenuLine,
    // The animal line of a client search's result.
    AnimalLine,
    // The calendar's tooltips.
    Tooltip,
    // The call button of a tile.
    Call,
    // A registration date in a list.
    DateText,
    // The mail-the-receipt button of a tile.
    RecuMail,
    // An expense's own picture.
    ExpenseMark,
    // The calendar entries' menus' group items.
    GroupMenu,
    GroupClientMenu,
    // The icons of an appointment's menu: confirm, cancel, the texts and
    // mails, the client arrived, no show, message left, care done, receipt.
    MenuConfirm,
    MenuCancel,
    MenuSms,
    MenuArrived,
    MenuNoShow,
    MenuMessageLeft,
    MenuCareDone,
    MenuRecu,
    // The calendar's amounts (a credit, a charge) and the day's note.
    CreditEntry,
    ChargeEntry,
    DayNoteEntry,
    // A calendar entry that names no colour of its own.
    DefaultEntry,
    // A past unavailability on the calendar.
    PastUnavailability,
    // The dark text of the calendar's headings.
    HeadingText,
    // The calendar's lines, the days of another month, today and the
    // selection.
    CalendarGrid,
    OtherMonth,
    Today,
    // Type-ahead suggestion tiles.
    Suggestion,
    // A picture still loading.
    LoadingGround,
    // A photo not chosen yet: its ground and the figure on it.
    PhotoGround,
    PhotoPlaceholder,
    // The grid popup menu: its panel, its lines and its items' text.
    PopupBackground,
    PopupLine,
    PopupText,
    PopupHighlight,
    // Washes of black over what lies beneath: a hovered side-menu row, the
    // side menu's scrim, a hovered tile, a window loading, the layer under a
    // dialog.
    HoverWash,
    Scrim,
    TileHover,
    LoadingShade,
    BackdropDim,
    // A tile's title; a dialog's frame and the black its shadow fades from.
    TileTitle,
    DialogFrame,
    DialogShadow,
};

QColor color(Role role);

// The brand colour, the one most screens use.
inline QColor primaryColor()
{
    return color(Role::Primary);
}

// Every picture the program shows. A glyph of the Material icon font is
// named as the font names it (Icon::PhoneAndroid is "phone_android"); the
// figures the font lacks follow, drawn in code.
enum class Icon {
    AccountCircle,
    Add,
    ArrowBack,
    ArrowDropDown,
    ArrowForward,
    AttachFile,
    AttachMoney,
    Book,
    Cake,
    CalendarMonth,
    CalendarToday,
    Cancel, // the cross cut out of its disc: it shows whatever lies behind
    ChatBubbleOutline,
    Check,
    Close, // the font's "clear" is the same cross
    ContactPhone,
    Contacts,
    ContentCopy,
    ContentCut,
    ContentPaste,
    Delete,
    DeleteForever,
    DeleteOutline,
    Description,
    DoNotDisturbOn,
    Email,
    EventAvailable,
    EventBusy,
    ExpandLess,
    ExpandMore,
    Fastfood,
    FolderOpen,
    FormatSize,
    FreeBreakfast,
    Group,
    Height,
    HighlightOff,
    ImportExport,
    List,
    MailOutline,
    Menu,
    MergeType,
    Message,
    MoreVert,
    MovieCreation,
    Navigation,
    NoteAdd,
    PersonOutline,
    Pets,
    Phone,
    PhoneAndroid,
    PhotoSizeSelectLarge,
    PhotoSizeSelectSmall,
    Place,
    PowerSettingsNew,
    Receipt,
    Refresh,
    Remove,
    RemoveRedEye,
    Save,
    Schedule,
    Search,
    Settings,
    Sms,
    SmsFailed,
    ThumbUp,
    Timer,
    Update,
    Voicemail,
    WbSunny,
    WifiOff,
    // Drawn: "height" lying down, a paw on a card, a dog's and a cat's head,
    // the turning arc of a load.
    Width,
    AnimalCard,
    DogHead,
    CatHead,
    Loading,
};

// A picture in one colour, sharp at size and at twice that. The drawings are
// kept: tiles are made again each time they are painted. A null icon when
// the icon font is not installed.
QIcon icon(Icon figure, const QColor &colour, int size = 24);

// The same picture drawn at whatever size it is shown, and dimmed when
// disabled: the bars' buttons ask for several sizes.
QIcon scalableIcon(Icon figure, const QColor &colour);

// The font the screens are set in.
QString fontFamily();

// The application style sheet.
QString styleSheet();

// Style, palette, font and style sheet: what main() sets once.
void apply(QApplication &app);

// The style sheet and the platform widgets' colours alone, for a widget shown
// without main() (the tests); once set, setting the sheet again does nothing.
void applyStyleSheet(QApplication &app);

// Names what a widget is for the style sheet ("appBar", "band", "fieldError",
// ...); polished again, so a look changed after the widget is shown takes.
void setLook(QWidget *widget, const char *look);

// A button that opens its menu without the style's small arrow.
void hideMenuArrow(QToolButton *button);

// A patch showing a colour of the data (a border colour, a setting's colour):
// its background, through the palette.
void showSwatch(QWidget *swatch, const QColor &colour);

// Reads a polished widget's rules again, after a property they key on changed.
void restyle(QWidget *widget);

} // namespace Theme

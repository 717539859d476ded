/*
 * Turns a FrameIcon into a coloured QIcon and builds flat tool buttons that carry one. Most kinds
 * are looked up by name in the icon font and drawn by scalableMaterialIcon; Width goes to an icon
 * engine of its own that draws another figure turned. frameIconButton puts the icon, the size and
 * the look together.
 */
#include "foundation/ui/frameicons.h"

#include "foundation/ui/materialicons.h"
#include "foundation/ui/theme.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace
{

// The icon font's name of each icon.
const char *materialName(FrameIcon kind)
{
    // Has no default, so a compiler that checks switches over enums can point out a kind added
    // without a name.
    switch (kind) {
    case FrameIcon::Menu:
        return "menu";
    case FrameIcon::Person:
        return "account_circle";
    case FrameIcon::Check:
        return "check";
    case FrameIcon::Search:
        return "search";
    case FrameIcon::ArrowLeft:
        return "arrow_back";
    case FrameIcon::ArrowRight:
        return "arrow_forward";
    case FrameIcon::Calendar:
        return "calendar_today";
    case FrameIcon::CalendarCancel:
        return "event_busy";
    case FrameIcon::MoreVert:
        return "more_vert";
    case FrameIcon::Clear:
        // The cross is cut out of the disc, so it shows whatever lies behind.
        return "cancel";
    case FrameIcon::Gear:
        return "settings";
    case FrameIcon::ImportExport:
        return "import_export";
    case FrameIcon::List:
        return "list";
    case FrameIcon::Brightness:
        return "wb_sunny";
    case FrameIcon::WifiOff:
        return "wifi_off";
    case FrameIcon::Power:
        return "power_settings_new";
    case FrameIcon::Refresh:
        return "refresh";
    case FrameIcon::Save:
        return "save";
    case FrameIcon::ChevronUp:
        return "expand_less";
    case FrameIcon::ChevronDown:
        return "expand_more";
    case FrameIcon::Update:
        return "update";
    case FrameIcon::Clock:
        return "schedule";
    case FrameIcon::FontSize:
        return "format_size";
    case FrameIcon::Height:
        return "height";
    case FrameIcon::PhotoLarge:
        return "photo_size_select_large";
    case FrameIcon::PhotoSmall:
        return "photo_size_select_small";
    case FrameIcon::Notes:
        return "description";
    case FrameIcon::Group:
        return "group";
    case FrameIcon::Map:
        return "place";
    case FrameIcon::Minus:
        return "remove";
    case FrameIcon::Plus:
        return "add";
    // Has no name to give: frameIcon takes this kind aside before it asks for one.
    case FrameIcon::Width:
        break;
    }
    return "";
}

// The font has "height" but no matching width: the same figure lying down.
class WidthIconEngine : public QIconEngine
{
public:
    explicit WidthIconEngine(const QColor &colour) : m_colour(colour) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon height = scalableMaterialIcon(QStringLiteral("height"), m_colour);
        // The painter is the caller's, so the shift and the turn must be undone before returning.
        painter->save();
        // center() is in whole pixels, and the half reaches the middle of that pixel: a side of 25
        // gives 12, then 12.5.
        painter->translate(rect.center() + QPointF(0.5, 0.5));
        painter->rotate(90);
        // Width and height change places because the axes are turned: a 40 by 24 rect becomes
        // (-12, -20, 24, 40), which covers 40 across and 24 down once rotated.
        const QRect turned(-rect.height() / 2, -rect.width() / 2, rect.height(), rect.width());
        height.paint(painter, turned, Qt::AlignCenter, mode, state);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's content is undefined, so it is cleared before the figure is drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The colour is the engine's whole state, so a field added to the class must be passed on here
    // too.
    QIconEngine *clone() const override { return new WidthIconEngine(m_colour); }

private:
    QColor m_colour;
};

} // namespace

QIcon frameIcon(FrameIcon kind, const QColor &colour)
{
    // The QIcon takes ownership of the engine.
    if (kind == FrameIcon::Width)
        return QIcon(new WidthIconEngine(colour));
    return scalableMaterialIcon(QLatin1String(materialName(kind)), colour);
}

void setFlatBarButtonLook(QToolButton *button, const QColor &colour)
{
    // name() gives the form "#rrggbb", so any transparency of the colour is dropped here, though
    // the icon is given the full colour.
    button->setProperty("tint", colour.name());
    Theme::setLook(button, "flat");
}

QToolButton *frameIconButton(QWidget *parent, FrameIcon kind, const QColor &colour, int iconSize, const QString &name,
                             const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(frameIcon(kind, colour));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A clear button is the mouse's: Tab goes from field to field.
    if (kind == FrameIcon::Clear)
        button->setFocusPolicy(Qt::NoFocus);
    // The same colour goes into the icon and the look, so a later change of colour has to set
    // both.
    setFlatBarButtonLook(button, colour);
    return button;
}

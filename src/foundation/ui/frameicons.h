#pragma once

// The bars' and side menu's icons: the icon font's glyphs, drawn at the size
// they are shown, so they look the same on every system and in every size.

#include <QColor>
#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

enum class FrameIcon {
    Menu,
    Person,
    Check,
    Search,
    ArrowLeft,
    ArrowRight,
    Calendar,
    CalendarCancel,
    MoreVert,
    Clear,
    Gear,
    ImportExport,
    List,
    Brightness,
    WifiOff,
    Power,
    Refresh,
    Save,
    ChevronUp,
    ChevronDown,
    Update,
    Clock,
    FontSize,
    Height,
    Width,
    PhotoLarge,
    PhotoSmall,
    Notes,
    Group,
    Map,
    Minus,
    Plus,
};

QIcon frameIcon(FrameIcon kind, const QColor &colour);

// The look of a flat bar button drawn in colour (its icon or its text): no
// panel, a light wash of that colour under the pointer and when pressed (the
// application style sheet's "flat" buttons, one rule per tint it knows).
void setFlatBarButtonLook(QToolButton *button, const QColor &colour);

// A flat button showing one of the icons, for the bars and the side menu.
QToolButton *frameIconButton(QWidget *parent, FrameIcon kind, const QColor &colour, int iconSize, const QString &name,
                             const QString &toolTip = QString());

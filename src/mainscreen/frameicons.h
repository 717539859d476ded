#pragma once

// The main screen's icons, drawn rather than shipped as files, so they look
// the same on every system and in every size.

#include <QColor>
#include <QIcon>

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

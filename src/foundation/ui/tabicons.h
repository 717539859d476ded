#pragma once

#include <QColor>
#include <QIcon>

// The small pictures of the bottom navigation, the floating buttons and the
// list tiles, in any colour and size: the icon font's glyphs, and the few
// figures it lacks (the animal card, the dog and cat heads, the turning arc)
// drawn here.
enum class TabGlyph {
    Calendar,
    Person,
    Race,
    Service,
    Clock,
    MoreDots,
    Refresh,
    WifiOff,
    Plus,
    ArrowLeft,
    ArrowRight,
    Phone,
    Mobile,
    Message,
    Mail,
    Navigation,
    Contacts,
    AnimalRecord,
    Bin,
    Clip,
    Cancel,
    Merge,
    Dog,
    Cat,
    DropDown,
    Loading,
};

QIcon tabIcon(TabGlyph glyph, const QColor &color, int size = 24);

struct TileButton;
// The dots at the end of a list's row that open its menu ("Afficher menu").
TileButton tileMenuButton();

// The pictures behind Theme::icon: the glyphs of the Material icon font the
// system ships, so every desktop shows the same ones whatever its icon theme
// holds, and the few figures that font lacks, drawn here.

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>

#include "foundation/ui/theme.h"

using Theme::Icon;

namespace
{

// Debian's fonts-material-design-icons-iconfont: the font, and the name map
// of its style sheets (the package carries no codepoints file).
const QString iconFontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString iconNamesFile = QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

struct IconFont {
    QString family;
    QHash<QString, char32_t> codepoints;
};

IconFont loadIconFont()
{
    IconFont font;
    const int id = QFontDatabase::addApplicationFont(iconFontFile);
    if (id < 0)
        return font;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return font;
    QFile names(iconNamesFile);
    if (!names.open(QIODevice::ReadOnly | QIODevice::Text))
        return font;
    // Lines of the map read: "name": e5ca,
    static const QRegularExpression entry(
        QStringLiteral("^\\s*\"([a-z0-9_]+)\"\\s*:\\s*([0-9a-fA-F]{4,6})\\s*,?\\s*$"));
    const QRawFont raw(iconFontFile, 24);
    while (!names.atEnd()) {
        const QRegularExpressionMatch m = entry.match(QString::fromUtf8(names.readLine()));
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const uint code = m.captured(2).toUInt(&ok, 16);
        // A name whose glyph the font lacks would draw an empty box.
        if (ok && raw.supportsCharacter(code))
            font.codepoints.insert(m.captured(1), char32_t(code));
    }
    font.family = families.first();
    return font;
}

const IconFont &iconFont()
{
    static const IconFont font = loadIconFont();
    return font;
}

// The font's name of each glyph, in the enum's order; "" for the figures drawn
// here. Width is the font's "height", turned.
struct FontName {
    Icon figure;
    const char *name;
};
constexpr FontName fontNames[] = {
    {Icon::AccountCircle, "account_circle"},
    {Icon::Add, "add"},
    {Icon::ArrowBack, "arrow_back"},
    {Icon::ArrowDropDown, "arrow_drop_down"},
    {Icon::ArrowForward, "arrow_forward"},
    {Icon::AttachFile, "attach_file"},
    {Icon::AttachMoney, "attach_money"},
    {Icon::Book, "book"},
    {Icon::Cake, "cake"},
    {Icon::CalendarMonth, "calendar_month"},
    {Icon::CalendarToday, "calendar_today"},
    {Icon::Cancel, "cancel"},
    {Icon::ChatBubbleOutline, "chat_bubble_outline"},
    {Icon::Check, "check"},
    {Icon::Close, "close"},
    {Icon::ContactPhone, "contact_phone"},
    {Icon::Contacts, "contacts"},
    {Icon::ContentCopy, "content_copy"},
    {Icon::ContentCut, "content_cut"},
    {Icon::ContentPaste, "content_paste"},
    {Icon::Delete, "delete"},
    {Icon::DeleteForever, "delete_forever"},
    {Icon::DeleteOutline, "delete_outline"},
    {Icon::Description, "description"},
    {Icon::DoNotDisturbOn, "do_not_disturb_on"},
    {Icon::Email, "email"},
    {Icon::EventAvailable, "event_available"},
    {Icon::EventBusy, "event_busy"},
    {Icon::ExpandLess, "expand_less"},
    {Icon::ExpandMore, "expand_more"},
    {Icon::Fastfood, "fastfood"},
    {Icon::FolderOpen, "folder_open"},
    {Icon::FormatSize, "format_size"},
    {Icon::FreeBreakfast, "free_breakfast"},
    {Icon::Group, "group"},
    {Icon::Height, "height"},
    {Icon::HighlightOff, "highlight_off"},
    {Icon::ImportExport, "import_export"},
    {Icon::List, "list"},
    {Icon::MailOutline, "mail_outline"},
    {Icon::Menu, "menu"},
    {Icon::MergeType, "merge_type"},
    {Icon::Message, "message"},
    {Icon::MoreVert, "more_vert"},
    {Icon::MovieCreation, "movie_creation"},
    {Icon::Navigation, "navigation"},
    {Icon::NoteAdd, "note_add"},
    {Icon::PersonOutline, "person_outline"},
    {Icon::Pets, "pets"},
    {Icon::Phone, "phone"},
    {Icon::PhoneAndroid, "phone_android"},
    {Icon::PhotoSizeSelectLarge, "photo_size_select_large"},
    {Icon::PhotoSizeSelectSmall, "photo_size_select_small"},
    {Icon::Place, "place"},
    {Icon::PowerSettingsNew, "power_settings_new"},
    {Icon::Receipt, "receipt"},
    {Icon::Refresh, "refresh"},
    {Icon::Remove, "remove"},
    {Icon::RemoveRedEye, "remove_red_eye"},
    {Icon::Save, "save"},
    {Icon::Schedule, "schedule"},
    {Icon::Search, "search"},
    {Icon::Settings, "settings"},
    {Icon::Sms, "sms"},
    {Icon::SmsFailed, "sms_failed"},
    {Icon::ThumbUp, "thumb_up"},
    {Icon::Timer, "timer"},
    {Icon::Update, "update"},
    {Icon::Voicemail, "voicemail"},
    {Icon::WbSunny, "wb_sunny"},
    {Icon::WifiOff, "wifi_off"},
    {Icon::Width, "height"},
    {Icon::AnimalCard, ""},
    {Icon::DogHead, ""},
    {Icon::CatHead, ""},
    {Icon::Loading, ""},
};

constexpr bool inEnumOrder()
{
    int i = 0;
    for (const FontName &entry : fontNames) {
        if (int(entry.figure) != i++)
            return false;
    }
    return i == int(Icon::Loading) + 1;
}
static_assert(inEnumOrder(), "one font name per icon, in the enum's order");

const char *fontName(Icon figure)
{
    return fontNames[int(figure)].name;
}

char32_t codepoint(Icon figure)
{
    return iconFont().codepoints.value(QLatin1String(fontName(figure)), 0);
}

bool isDrawn(Icon figure)
{
    return *fontName(figure) == '\0';
}

void paintGlyph(QPainter &p, char32_t code, const QColor &colour, const QRect &rect)
{
    QFont font(iconFont().family);
    font.setPixelSize(std::min(rect.width(), rect.height()));
    font.setStyleStrategy(QFont::NoFontMerging);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&code, 1));
    p.restore();
}

// Eyes and nose cut out of a filled head, so it reads on any background.
void cutOutFeatures(QPainter &p, qreal noseY)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(9.5, 12), 1.1, 1.1);
    p.drawEllipse(QPointF(14.5, 12), 1.1, 1.1);
    p.drawEllipse(QPointF(12, noseY), 1.6, 1.1);
    p.restore();
}

// The figures the font lacks, on a 24 x 24 grid.
void paintDrawnFigure(QPainter &p, Icon figure, const QColor &colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (figure) {
    case Icon::AnimalCard: // a paw on a card
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 15), 3.5, 2.8);
        p.drawEllipse(QPointF(8, 10), 1.4, 1.8);
        p.drawEllipse(QPointF(12, 8), 1.4, 1.8);
        p.drawEllipse(QPointF(16, 10), 1.4, 1.8);
        break;
    case Icon::DogHead: // hanging ears
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 13), 6, 6.5);
        for (const qreal side : {-1.0, 1.0}) {
            p.save();
            p.translate(12 + side * 6.5, 11);
            p.rotate(-side * 15);
            p.drawEllipse(QPointF(0, 0), 2.6, 5.5);
            p.restore();
        }
        cutOutFeatures(p, 15.5);
        break;
    case Icon::CatHead: // pointed ears
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 14), 7, 6);
        p.drawPolygon(QPolygonF({QPointF(5.5, 12), QPointF(6, 3), QPointF(11, 8.5)}));
        p.drawPolygon(QPolygonF({QPointF(18.5, 12), QPointF(18, 3), QPointF(13, 8.5)}));
        cutOutFeatures(p, 16);
        break;
    case Icon::Loading:
        p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        break;
    default:
        break;
    }
}

// One picture filling rect.
void paintFigure(QPainter &p, Icon figure, const QColor &colour, const QRect &rect)
{
    if (isDrawn(figure)) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(rect.topLeft());
        p.scale(rect.width() / 24.0, rect.height() / 24.0);
        paintDrawnFigure(p, figure, colour);
        p.restore();
        return;
    }
    if (figure != Icon::Width) {
        paintGlyph(p, codepoint(figure), colour, rect);
        return;
    }
    p.save();
    p.translate(rect.center() + QPointF(0.5, 0.5));
    p.rotate(90);
    paintGlyph(p, codepoint(figure), colour, QRect(-rect.height() / 2, -rect.width() / 2, rect.height(), rect.width()));
    p.restore();
}

// A picture drawn at the size it is shown.
class FigureEngine : public QIconEngine
{
public:
    FigureEngine(Icon figure, const QColor &colour) : m_figure(figure), m_colour(colour) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor colour = m_colour;
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.38f);
        paintFigure(*painter, m_figure, colour, rect);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new FigureEngine(m_figure, m_colour); }

private:
    Icon m_figure;
    QColor m_colour;
};

QIcon drawnAt(Icon figure, const QColor &colour, int size)
{
    QIcon icon;
    // A glyph is drawn at each density; a figure of ours once, at twice the
    // size, and scaled down where the screen asks for less.
    const QList<int> ratios = isDrawn(figure) ? QList<int>{2} : QList<int>{1, 2};
    for (const int ratio : ratios) {
        QPixmap pixmap(size * ratio, size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paintFigure(p, figure, colour, QRect(0, 0, size, size));
        p.end();
        // The same drawing hovered and selected: left to the style, a
        // selected icon would come out tinted with the highlight colour.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

QIcon Theme::icon(Icon figure, const QColor &colour, int size)
{
    if (!isDrawn(figure) && codepoint(figure) == 0)
        return QIcon();
    // A few dozen figure, colour and size pairs. Never freed: a pixmap must
    // not be destroyed after the application.
    static auto *drawn = new QHash<quint64, QIcon>;
    const quint64 key = quint64(colour.rgba()) << 32 | quint64(quint16(size)) << 16 | quint64(figure);
    if (const auto found = drawn->constFind(key); found != drawn->constEnd())
        return *found;
    const QIcon icon = drawnAt(figure, colour, size);
    drawn->insert(key, icon);
    return icon;
}

QIcon Theme::scalableIcon(Icon figure, const QColor &colour)
{
    if (!isDrawn(figure) && codepoint(figure) == 0)
        return QIcon();
    return QIcon(new FigureEngine(figure, colour));
}

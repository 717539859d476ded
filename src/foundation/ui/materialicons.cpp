/*
 * Turns icon names into QIcons by looking up their code points in the system font's name map and
 * drawing the glyphs as text. The font and map are loaded once, on the first lookup, and shared by
 * every icon after that. A name without a code point ends as a null icon, so callers need no check
 * of their own. Icons come either as pixmaps made for one size or through an engine that redraws
 * at each size asked for.
 */
#include "foundation/ui/materialicons.h"

#include "foundation/ui/tabicons.h"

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

namespace
{

// Debian's fonts-material-design-icons-iconfont: the font, and the name map
// of its style sheets (the package carries no codepoints file).
const QString materialFontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString materialNamesFile =
    QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

struct MaterialFont {
    QString family;
    QHash<QString, char32_t> codepoints;
};

// Every early return leaves the map empty, so a missing font or name file makes each later lookup
// give 0 instead of failing.
MaterialFont loadMaterialFont()
{
    MaterialFont font;
    const int id = QFontDatabase::addApplicationFont(materialFontFile);
    if (id < 0)
        return font;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return font;
    QFile names(materialNamesFile);
    if (!names.open(QIODevice::ReadOnly | QIODevice::Text))
        return font;
    // Lines of the map read: "name": e5ca,
    static const QRegularExpression entry(
        QStringLiteral("^\\s*\"([a-z0-9_]+)\"\\s*:\\s*([0-9a-fA-F]{4,6})\\s*,?\\s*$"));
    // Opened straight from the file, so the check below asks this font alone and no fallback; the
    // size 24 has no bearing on the answer.
    const QRawFont raw(materialFontFile, 24);
    while (!names.atEnd()) {
        const QRegularExpressionMatch m = entry.match(QString::fromUtf8(names.readLine()));
        if (!m.hasMatch())
            continue;
        bool ok = false;
        // The map's digits are hexadecimal: "e5ca" gives 0xE5CA, or 58826.
        const uint code = m.captured(2).toUInt(&ok, 16);
        // A name whose glyph the font lacks would draw an empty box.
        if (ok && raw.supportsCharacter(code))
            font.codepoints.insert(m.captured(1), char32_t(code));
    }
    font.family = families.first();
    return font;
}

const MaterialFont &materialFont()
{
    // A failed load is kept too: a font installed while the program runs is not seen until the
    // next start. The first call needs the application object, as the font database does.
    static const MaterialFont font = loadMaterialFont();
    return font;
}

} // namespace

char32_t materialCodepoint(const QString &name)
{
    return materialFont().codepoints.value(name, 0);
}

namespace
{

void drawGlyph(QPainter &p, char32_t code, const QColor &colour, const QRect &rect)
{
    QFont font(materialFont().family);
    // The shorter side sets the size, so a 32 x 24 rectangle gets a 24 pixel glyph, centred.
    font.setPixelSize(std::min(rect.width(), rect.height()));
    // Without this Qt could take a missing glyph from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&code, 1));
    p.restore();
}

// A glyph drawn at the size it is shown: bars and buttons ask for several.
class GlyphEngine : public QIconEngine
{
public:
    GlyphEngine(char32_t code, const QColor &colour) : m_code(code), m_colour(colour) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor colour = m_colour;
        // This replaces the colour's own alpha rather than multiplying it.
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.38f);
        drawGlyph(*painter, m_code, colour, rect);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap holds undefined pixels, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new GlyphEngine(m_code, m_colour); }

private:
    char32_t m_code;
    QColor m_colour;
};

} // namespace

QIcon materialIcon(const QString &name, const QColor &colour, int size)
{
    const char32_t code = materialCodepoint(name);
    if (code == 0)
        return QIcon();
    QIcon icon;
    // Size 24 gives pixmaps of 24 and 48 pixels. With its ratio set, the larger one is still
    // painted in 24 x 24 logical units, so the same rectangle fills both.
    for (const int ratio : {1, 2}) {
        QPixmap pixmap(size * ratio, size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        drawGlyph(p, code, colour, QRect(0, 0, size, size));
        p.end();
        // Hovered and selected alike: the style would tint a selected one.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            icon.addPixmap(pixmap, mode);
    }
    return icon;
}

QIcon scalableMaterialIcon(const QString &name, const QColor &colour)
{
    const char32_t code = materialCodepoint(name);
    // The QIcon takes ownership of the engine.
    return code == 0 ? QIcon() : QIcon(new GlyphEngine(code, colour));
}

// The "own:" names are matched whole before anything else. Any other name goes to the font's map,
// whose keys hold only lower case letters, digits and underscores, so an unlisted "own:" name
// gives a null icon.
QIcon menuIcon(const QString &name, const QColor &colour, int size)
{
    if (name == QLatin1String("own:E800"))
        return tabIcon(TabGlyph::AnimalRecord, colour, size);
    if (name == QLatin1String("own:F11E"))
        return tabIcon(TabGlyph::Person, colour, size);
    if (name == QLatin1String("own:E801"))
        return materialIcon(QStringLiteral("content_cut"), colour, size);
    return materialIcon(name, colour, size);
}

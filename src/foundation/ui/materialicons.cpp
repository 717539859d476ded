#include "foundation/ui/materialicons.h"

#include "foundation/ui/tabicons.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QRegularExpression>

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
    const QRawFont raw(materialFontFile, 24);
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

const MaterialFont &materialFont()
{
    static const MaterialFont font = loadMaterialFont();
    return font;
}

} // namespace

char32_t materialCodepoint(const QString &name)
{
    return materialFont().codepoints.value(name, 0);
}

QIcon materialIcon(const QString &name, const QColor &colour, int size)
{
    const char32_t code = materialCodepoint(name);
    if (code == 0)
        return QIcon();
    QFont font(materialFont().family);
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QString glyph = QString::fromUcs4(&code, 1);
    QIcon icon;
    for (const int ratio : {1, 2}) {
        QPixmap pixmap(size * ratio, size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
        p.end();
        // Hovered and selected alike: the style would tint a selected one.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            icon.addPixmap(pixmap, mode);
    }
    return icon;
}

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

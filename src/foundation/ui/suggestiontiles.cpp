#include "foundation/ui/suggestiontiles.h"

#include "platform/widgets/typeaheadfield.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

struct TileLook {
    QColor background;
    QColor text;
    int pointSize;
};

TileLook tileLook(SuggestionTiles kind)
{
    switch (kind) {
    case SuggestionTiles::ClientSearch:
        return {QColor(0xFF800080), Qt::white, 12};
    case SuggestionTiles::Client:
        return {QColor(0xFFBBDEFB), Qt::black, 12};
    case SuggestionTiles::Race:
        break;
    }
    return {QColor(0xFFBBDEFB), Qt::black, 14};
}

constexpr int tilePadding = 6;

class SuggestionTileDelegate : public QStyledItemDelegate
{
public:
    SuggestionTileDelegate(const TileLook &look, QObject *parent) : QStyledItemDelegate(parent), m_look(look) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The "no result" row is not a tile.
        if (!(index.flags() & Qt::ItemIsEnabled))
            return QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        QColor background = m_look.background;
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            background = background.darker(115);
        painter->fillRect(option.rect, background);
        painter->setPen(m_look.text);
        const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
        const QRect area = option.rect.adjusted(tilePadding, tilePadding / 2, -tilePadding, -tilePadding / 2);
        int y = area.top();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QFont font = lineFont(option.font, i == 0);
            painter->setFont(font);
            const QFontMetrics metrics(font);
            painter->drawText(QRect(area.left(), y, area.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(lines.at(i), Qt::ElideRight, area.width()));
            y += metrics.height();
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!(index.flags() & Qt::ItemIsEnabled))
            return QStyledItemDelegate::sizeHint(option, index);
        const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
        int height = tilePadding;
        int width = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QFontMetrics metrics(lineFont(option.font, i == 0));
            height += metrics.height();
            width = std::max(width, metrics.horizontalAdvance(lines.at(i)));
        }
        return {width + 2 * tilePadding, height};
    }

private:
    QFont lineFont(QFont font, bool first) const
    {
        font.setPointSize(m_look.pointSize);
        font.setBold(first);
        return font;
    }

    TileLook m_look;
};

} // namespace

QString clientTileText(const ClientInfo &client)
{
    return client.prenomClient + QLatin1Char(' ') + client.nomClient + QLatin1Char('\n') + QStringLiteral("M:") +
           client.telMaison + QStringLiteral("  C:") + client.telCell;
}

void setSuggestionTiles(TypeAheadField *field, SuggestionTiles kind)
{
    QListWidget *list = field->suggestionList();
    const TileLook look = tileLook(kind);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, look.background);
    list->setPalette(palette);
    list->setMouseTracking(true);
    list->setItemDelegate(new SuggestionTileDelegate(look, list));
}

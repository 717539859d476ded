/*
 * Turns suggestion rows into coloured tiles and builds the texts of the client ones. A row's
 * display text carries its own layout: the delegate splits it at line breaks and sets the first
 * line in bold. setSuggestionTiles() resolves the kind to a look once and gives it to both the
 * list's palette and the delegate. The two text functions share one template, so a single tile and
 * a batch read the same.
 */
#include "foundation/ui/suggestiontiles.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "foundation/text/textblock.h"
#include "foundation/ui/theme.h"
#include "platform/widgets/typeaheadfield.h"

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
        return {Theme::primaryColor(), Qt::white, 12};
    case SuggestionTiles::Client:
        return {Theme::color(Theme::Role::Suggestion), Qt::black, 12};
    case SuggestionTiles::Race:
        break;
    }
    // Race lands here, as would a value outside the enum, so a look is returned on every path.
    return {Theme::color(Theme::Role::Suggestion), Qt::black, 14};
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
        // darker(115) divides the colour's brightness by 1.15, so a selected or hovered tile keeps
        // its hue.
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            background = background.darker(115);
        painter->fillRect(option.rect, background);
        painter->setPen(m_look.text);
        const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
        const QRect area = option.rect.adjusted(tilePadding, tilePadding / 2, -tilePadding, -tilePadding / 2);
        int y = area.top();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The same font must be used here and in sizeHint(), or the lines would not fit the
            // measured row.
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
        // Counts the 3 pixels above and the 3 below that paint() takes off the row: two lines of
        // 20 pixels give a height of 46.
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
    // The font comes in by value, so the option's own font is left as it was.
    QFont lineFont(QFont font, bool first) const
    {
        font.setPointSize(m_look.pointSize);
        font.setBold(first);
        return font;
    }

    TileLook m_look;
};

} // namespace

namespace
{

// The lines of a client's tile, in the pieces they are made of.
template <class Piece> void clientTilePieces(const ClientInfo &client, Piece piece)
{
    // The labels are passed on even when a phone is empty: a client without a cell phone still
    // gets "  C:" at the end of the second line.
    piece(client.prenomClient());
    piece(u" ");
    piece(client.nomClient());
    piece(u"\nM:");
    piece(client.telMaison());
    piece(u"  C:");
    piece(client.telCell());
}

} // namespace

QString clientTileText(const ClientInfo &client)
{
    QString text;
    clientTilePieces(client, [&text](QStringView piece) { text += piece; });
    return text;
}

QStringList clientTileTexts(const QList<ClientInfo> &clients, const QList<qsizetype> &positions)
{
    // A search may suggest tens of thousands: their texts in one allocation.
    qsizetype units = 0;
    // First pass: only lengths are added up. It goes through the same template as the second pass,
    // so the total matches what is appended. Each position must be a valid index of clients.
    for (const qsizetype i : positions)
        clientTilePieces(clients.at(i), [&units](QStringView piece) { units += piece.size(); });
    TextBlock block(units, positions.size());
    for (const qsizetype i : positions) {
        clientTilePieces(clients.at(i), [&block](QStringView piece) { block.append(piece); });
        // Ends one text after its seven pieces, so the texts come out in the order of positions.
        block.endText();
    }
    return block.take();
}

void setSuggestionTiles(TypeAheadField *field, SuggestionTiles kind)
{
    QListWidget *list = field->suggestionList();
    const TileLook look = tileLook(kind);
    QPalette palette = list->palette();
    // The list's ground takes the tile colour too, so the space around and below the tiles does
    // not stand out.
    palette.setColor(QPalette::Base, look.background);
    list->setPalette(palette);
    // Move events then come without a button held, so hovering can be followed.
    list->setMouseTracking(true);
    // A view does not own its delegate: the list is given as parent so that the delegate is freed
    // with it.
    list->setItemDelegate(new SuggestionTileDelegate(look, list));
    // The tiles of one kind have the same lines: the list measures the
    // first only, not each of tens of thousands of suggestions.
    list->setUniformItemSizes(true);
}

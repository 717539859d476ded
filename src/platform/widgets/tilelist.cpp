/*
 * Shows rows of tiles in a list and turns mouse events into tile clicks, button clicks and reorder
 * requests. Setting tiles resets the model, which keeps a maker function; measuring, painting and
 * hit testing then ask it for a tile by row, and the maker runs again for each request. Painting
 * and hit testing both place the end buttons through TileDelegate::buttonRect, so they agree. A
 * press stores what it hit, moves may turn it into a drag gap, and the release clears both before
 * it emits a signal.
 */
#include "platform/widgets/tilelist.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/widgets/widgetcolours.h"

namespace
{

constexpr int padH = 16;
constexpr int padV = 8;
constexpr int avatarSize = 40;
// Exactly an avatar with padV above and below: 40 + 2 * 8 = 56.
constexpr int minHeight = 56;

// Measuring and painting both get their fonts here; if they differed, the lines would no longer
// fit the height given to the tile.
QFont lineFont(const QFont &base, const TileLine &line, int pixelSize, int weight)
{
    QFont font = base;
    font.setPixelSize(line.pixelSize > 0 ? line.pixelSize : pixelSize);
    font.setWeight(QFont::Weight(line.weight >= 0 ? line.weight : weight));
    font.setItalic(line.italic);
    return font;
}

// Points into the tile it was made from, so it must not outlive that tile.
struct Block {
    const QList<TileLine> *lines;
    int pixelSize;
    int weight;
    QColor color;
};

// The order here is the order from top to bottom, for measuring and painting alike.
QList<Block> blocks(const Tile &tile)
{
    return {{&tile.title, 16, QFont::Normal, widgetColours().tileTitle},
            {&tile.subtitle, 14, QFont::Normal, widgetColours().tileSubtitle}};
}

// Adds up the font heights with no gap between lines, the same step by which paint moves down. A
// line with empty text still takes its height.
int textHeight(const QFont &base, const Tile &tile)
{
    int height = 0;
    for (const Block &block : blocks(tile)) {
        for (const TileLine &line : *block.lines)
            height += QFontMetrics(lineFont(base, line, block.pixelSize, block.weight)).height();
    }
    return height;
}

// The avatar wins over the leading box when a tile has both. 0 means neither, and paint then
// leaves out the gap after it too.
int leadingExtent(const Tile &tile)
{
    if (tile.avatarColor.isValid())
        return avatarSize;
    return tile.leadingWidth;
}

} // namespace

QStringList Tile::texts() const
{
    QStringList out;
    if (avatarColor.isValid() && !avatarText.isEmpty())
        out.append(avatarText);
    if (!leadingText.isEmpty())
        out.append(leadingText);
    for (const TileLine &line : title)
        out.append(line.text);
    for (const TileLine &line : subtitle)
        out.append(line.text);
    if (!trailingText.isEmpty())
        out.append(trailingText);
    return out;
}

void TileModel::setTiles(const QList<Tile> &tiles)
{
    // The lambda holds its own copy of the list, so the caller's may go away; QList shares its
    // data, which keeps the copy cheap.
    setTiles(
        int(tiles.size()), [tiles](int row) { return tiles.at(row); }, TileHeights::EachTile);
}

// The three fields change together inside the reset, so that views drop their old indexes and
// measure again. The bottom margin stays as it was.
void TileModel::setTiles(int count, TileMaker maker, TileHeights heights)
{
    beginResetModel();
    m_count = count;
    m_maker = std::move(maker);
    m_heights = heights;
    endResetModel();
}

QList<Tile> TileModel::tiles() const
{
    QList<Tile> out;
    out.reserve(m_count);
    for (int row = 0; row < m_count; ++row)
        out.append(m_maker(row));
    return out;
}

void TileModel::setBottomMargin(int pixels)
{
    // A full reset, since the change can add or remove the margin row as well as alter its height.
    beginResetModel();
    m_bottomMargin = pixels;
    endResetModel();
}

// The margin row comes right after the tiles: with 3 tiles, rows 0 to 2 are tiles and row 3 is the
// margin. The maker knows nothing of that row, so test for it before calling tile().
bool TileModel::isMargin(const QModelIndex &index) const
{
    return index.isValid() && index.row() >= m_count;
}

int TileModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    if (parent.isValid())
        return 0;
    return m_count + (m_bottomMargin > 0 ? 1 : 0);
}

QVariant TileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || isMargin(index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tile(index.row()).texts().join(QLatin1Char('\n'));
    case TileRole:
        // Hands over the row number, not the tile itself.
        return QVariant::fromValue(index.row());
    default:
        return QVariant();
    }
}

Qt::ItemFlags TileModel::flags(const QModelIndex &index) const
{
    if (isMargin(index))
        return Qt::NoItemFlags;
    // Enabled but not selectable, as taps are reported by signals and not by a selection.
    return Qt::ItemIsEnabled;
}

// Buttons stand side by side, the last one ending 8 pixels from the tile's edge. Icons are painted
// 8 pixels inside their button, so the last icon lines up with the padding of 16. For a tile 400
// wide at x 0 with two buttons, right is 399 - 16 + 8 = 391 and the buttons start at 311 and 351.
QRect TileDelegate::buttonRect(const QRect &rect, int i, int count)
{
    const int right = rect.right() - padH + 8;
    const int x = right - (count - i) * buttonSize;
    return QRect(x, rect.top() + (rect.height() - buttonSize) / 2, buttonSize, buttonSize);
}

QSize TileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TileModel *>(index.model());
    if (!model)
        return QSize();
    // No width of its own: the list makes every tile as wide as its
    // viewport. A width taken from the option (the list's contents) would
    // keep the tiles as wide as the list once was, past its right edge.
    if (model->isMargin(index))
        return QSize(0, model->bottomMargin());
    const Tile tile = model->tile(index.row());
    // Text 36 high needs 36 + 16 = 52 and gets the minimum of 56; text 60 high gets 76.
    return QSize(0, qMax(minHeight, textHeight(option.font, tile) + 2 * padV));
}

void TileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TileModel *>(index.model());
    if (!model || model->isMargin(index))
        return;
    const Tile tile = model->tile(index.row());
    const QRect rect = option.rect;
    // The painter is shared with the other rows, so its font, pen and brush are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(rect, widgetColours().tileHover);

    int x = rect.left() + padH;
    if (tile.avatarColor.isValid()) {
        const QRect circle(x, rect.top() + (rect.height() - avatarSize) / 2, avatarSize, avatarSize);
        painter->setPen(Qt::NoPen);
        // Reaches 2 pixels past the circle on each side and is painted first, so the circle covers
        // its middle.
        if (tile.avatarFrameColor.isValid())
            painter->fillRect(circle.adjusted(-2, -2, 2, 2), tile.avatarFrameColor);
        painter->setBrush(tile.avatarColor);
        painter->drawEllipse(circle);
        if (!tile.avatarIcon.isNull()) {
            tile.avatarIcon.paint(painter, circle.adjusted(8, 8, -8, -8));
        } else {
            QFont font = option.font;
            font.setPixelSize(18);
            painter->setFont(font);
            painter->setPen(Qt::white);
            painter->drawText(circle, Qt::AlignCenter, tile.avatarText);
        }
    } else if (tile.leadingWidth > 0) {
        QRect box(x, rect.top(), tile.leadingWidth, rect.height());
        // The slot takes its width even without an icon, which keeps the texts of different rows
        // in one column.
        if (tile.leadingIconWidth > 0) {
            const QRect slot(box.left(), box.top(), tile.leadingIconWidth, box.height());
            if (!tile.leadingIcon.isNull())
                tile.leadingIcon.paint(painter, QRect(slot.left() + (slot.width() - 20) / 2,
                                                      slot.top() + (slot.height() - 20) / 2, 20, 20));
            // Moves the left edge alone, so the text gets what the slot leaves: a box of 100 with
            // a slot of 30 leaves 70. The + 1 is there because QRect::right() is the last pixel
            // inside.
            box.setLeft(slot.right() + 1);
        }
        QFont font = option.font;
        font.setPixelSize(tile.leadingPixelSize);
        font.setBold(tile.leadingBold);
        painter->setFont(font);
        painter->setPen(widgetColours().tileTitle);
        painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(font).elidedText(tile.leadingText, Qt::ElideRight, box.width()));
    }
    const int lead = leadingExtent(tile);
    // With an avatar the text starts 16 + 40 + 16 = 72 pixels from the tile's left edge.
    if (lead > 0)
        x += lead + padH;

    const qsizetype buttons = tile.buttons.size();
    // From here textRight is the limit for whatever stands left of the buttons; the trailing text
    // takes its room first and moves the limit further left.
    int textRight = buttons > 0 ? TileDelegate::buttonRect(rect, 0, int(buttons)).left() - 4 : rect.right() - padH;
    if (!tile.trailingText.isEmpty()) {
        QFont font = option.font;
        font.setPixelSize(14);
        // Measured in full and never elided: the title and subtitle lines give way instead.
        const int width = QFontMetrics(font).horizontalAdvance(tile.trailingText);
        const QRect box(textRight - width, rect.top(), width, rect.height());
        painter->setFont(font);
        painter->setPen(widgetColours().tileTitle);
        painter->drawText(box, Qt::AlignVCenter | Qt::AlignRight, tile.trailingText);
        textRight = box.left() - 8;
    }
    // Centres the whole block of lines, using the same height that sizeHint counted.
    int y = rect.top() + (rect.height() - textHeight(option.font, tile)) / 2;
    for (const Block &block : blocks(tile)) {
        for (const TileLine &line : *block.lines) {
            const QFont font = lineFont(option.font, line, block.pixelSize, block.weight);
            const QFontMetrics metrics(font);
            painter->setFont(font);
            painter->setPen(line.color.isValid() ? line.color : block.color);
            // In a very narrow tile the limit can lie left of x; the width then stays at 0 instead
            // of going negative.
            const QRect lineRect(x, y, qMax(0, textRight - x), metrics.height());
            painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(line.text, Qt::ElideRight, lineRect.width()));
            y += metrics.height();
        }
    }

    for (qsizetype i = 0; i < buttons; ++i) {
        const QRect button = buttonRect(rect, int(i), int(buttons));
        tile.buttons.at(i).icon.paint(painter, button.adjusted(8, 8, -8, -8));
    }
    painter->restore();
}

// The view is the parent of both the model and the delegate, so they are deleted with it.
TileListView::TileListView(QWidget *parent) : QListView(parent), m_model(new TileModel(this))
{
    setModel(m_model);
    setItemDelegate(new TileDelegate(this));
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tiles fit the width: their end buttons stay in sight.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held, and the tile under the pointer
    // could not be highlighted.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_Hover);
}

void TileListView::setTiles(const QList<Tile> &tiles)
{
    // The stored press and gap are row numbers of the old list; kept, a release after the change
    // would report a row of the new one.
    m_pressed.reset();
    m_dragGap.reset();
    setUniformItemSizes(false);
    m_model->setTiles(tiles);
}

void TileListView::setTiles(int count, TileMaker maker, TileHeights heights)
{
    m_pressed.reset();
    m_dragGap.reset();
    // The view then measures the first tile only, not every row.
    setUniformItemSizes(heights == TileHeights::Uniform);
    m_model->setTiles(count, std::move(maker), heights);
}

// Switching off during a drag forgets the press as well, so that the coming release does not count
// as a click. A press that has not become a drag stays and can still end as one.
void TileListView::setReorderEnabled(bool enabled)
{
    m_reorderEnabled = enabled;
    if (!enabled && m_dragGap) {
        m_dragGap.reset();
        m_pressed.reset();
        viewport()->update();
    }
}

// Moves with scrolling, so ask again rather than keep the result.
QRect TileListView::tileRect(int row) const
{
    return visualRect(m_model->index(row));
}

// Gives an empty rect for a row out of range or an unknown id.
QRect TileListView::buttonRect(int row, const QString &id) const
{
    if (row < 0 || row >= tileCount())
        return QRect();
    const QList<TileButton> buttons = tile(row).buttons;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i).id == id)
            return TileDelegate::buttonRect(tileRect(row), int(i), int(buttons.size()));
    }
    return QRect();
}

// Row -1 means no tile. An empty button id stands for the tile's body, so a button needs an id of
// its own to be told apart from it.
TileListView::Hit TileListView::hitAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || m_model->isMargin(index))
        return {};
    Hit hit;
    hit.row = index.row();
    const QList<TileButton> buttons = tile(hit.row).buttons;
    const QRect rect = visualRect(index);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (TileDelegate::buttonRect(rect, int(i), int(buttons.size())).contains(pos))
            hit.button = buttons.at(i).id;
    }
    return hit;
}

// Gap n lies before row n, and tileCount() is the end. The upper half of a tile gives the gap
// before it, the lower half the one after: over row 2 that is gap 2 or 3. Off the tiles, a point
// above the viewport gives 0 and other points give the end.
int TileListView::gapAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || m_model->isMargin(index))
        return pos.y() < 0 ? 0 : tileCount();
    const QRect rect = visualRect(index);
    return pos.y() < rect.center().y() ? index.row() : index.row() + 1;
}

bool TileListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        QString text;
        if (hit.row >= 0 && !hit.button.isEmpty()) {
            for (const TileButton &button : tile(hit.row).buttons) {
                if (button.id == hit.button)
                    text = button.tooltip;
            }
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        // Handled here even without a text, so the base class does not look for a tooltip of its
        // own.
        return true;
    }
    return QListView::viewportEvent(event);
}

void TileListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const Hit hit = hitAt(event->position().toPoint());
    // A press beside the tiles stores nothing, and its release then goes to the base class.
    m_pressed = hit.row >= 0 ? std::optional<Hit>(hit) : std::nullopt;
    m_pressPos = event->position().toPoint();
    m_dragGap.reset();
    event->accept();
}

void TileListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A press on a button never starts a drag.
    if (m_pressed && m_pressed->button.isEmpty() && m_reorderEnabled && (event->buttons() & Qt::LeftButton)) {
        // The distance counts only until the drag has begun; moving back near the start does not
        // turn it into a click again.
        if (m_dragGap || (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragGap = gapAt(pos);
            viewport()->update();
        }
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TileListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // Copied and cleared before any signal, because a slot may set new tiles, which resets these
    // members.
    const Hit pressed = *m_pressed;
    const std::optional<int> gap = m_dragGap;
    m_pressed.reset();
    m_dragGap.reset();
    viewport()->update();
    event->accept();
    // A drag ends here whether or not it moved the tile. For row 2, gaps 2 and 3 change nothing,
    // while gap 5 emits reordered(2, 5).
    if (gap) {
        // Dropping a tile back where it was is no move.
        if (*gap != pressed.row && *gap != pressed.row + 1)
            emit reordered(pressed.row, *gap);
        return;
    }
    const Hit released = hitAt(event->position().toPoint());
    // Sliding off to another tile, or from a button to the tile's body, cancels the click.
    if (released.row != pressed.row || released.button != pressed.button)
        return;
    if (pressed.button.isEmpty()) {
        emit tileClicked(pressed.row);
    } else {
        const QRect rect = buttonRect(pressed.row, pressed.button);
        emit buttonClicked(pressed.row, pressed.button, QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size()));
    }
}

void TileListView::paintEvent(QPaintEvent *event)
{
    // The tiles come first, so that the line and the tint lie over them.
    QListView::paintEvent(event);
    if (!m_dragGap || !m_pressed)
        return;
    // The line where the dragged tile would land.
    int y = 0;
    if (*m_dragGap < tileCount())
        y = tileRect(*m_dragGap).top();
    else if (tileCount() > 0)
        y = tileRect(tileCount() - 1).bottom();
    QPainter p(viewport());
    // In the program's accent, the palette's highlight.
    QColor accent = palette().color(QPalette::Highlight);
    p.setPen(QPen(accent, 3));
    p.drawLine(0, y, viewport()->width(), y);
    const QRect from = tileRect(m_pressed->row);
    // The pen already has its own copy of the colour, so the line stays opaque and only the tint
    // over the dragged tile is faint.
    accent.setAlpha(30);
    p.fillRect(from, accent);
}

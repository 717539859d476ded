#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

// One line of a tile's title or subtitle.
struct TileLine {
    TileLine(const QString &text = QString(), const QColor &color = QColor(), int weight = -1, bool italic = false,
             int pixelSize = 0)
        : text(text), color(color), weight(weight), italic(italic), pixelSize(pixelSize)
    {
    }

    QString text;
    QColor color;    // invalid: the title's or the subtitle's colour
    int weight = -1; // QFont::Weight; -1: the title's or the subtitle's weight
    bool italic = false;
    int pixelSize = 0; // 0: the title's or the subtitle's size
};

// A round button at the end of a tile.
struct TileButton {
    QString id;
    QIcon icon;
    QString tooltip;
};

// What one row of a list tab shows: a leading avatar or text box, title
// lines, subtitle lines and end buttons. Tiles are painted, never one widget
// per row, and a long list makes each tile only when it is painted: a list of
// tens of thousands of clients is shown at once and costs no more than its
// records.
struct Tile {
    QString key; // the record's id

    // A round avatar when avatarColor is valid: avatarText or avatarIcon in white.
    QColor avatarColor;
    QString avatarText;
    QIcon avatarIcon;
    // A square behind the avatar in this colour (invalid: none).
    QColor avatarFrameColor;

    // Otherwise a leading box this wide (0: none): an optional icon slot
    // leadingIconWidth wide, then leadingText.
    int leadingWidth = 0;
    int leadingIconWidth = 0;
    QIcon leadingIcon; // null: the slot stays empty
    QString leadingText;
    bool leadingBold = false;
    int leadingPixelSize = 14;

    QList<TileLine> title;
    QList<TileLine> subtitle;
    // A short text right before the end buttons (a price).
    QString trailingText;
    QList<TileButton> buttons;

    // Every text the tile shows, one line each: the avatar or leading text,
    // the title lines, the subtitle lines, then the trailing text.
    QStringList texts() const;
};

// Makes the tile of one row, when it is painted or asked for.
using TileMaker = std::function<Tile(int row)>;

enum class TileHeights {
    EachTile, // each tile is measured
    Uniform,  // every tile is as high as the first (the same lines in the same fonts)
};

class TileModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int TileRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setTiles(const QList<Tile> &tiles);
    // count rows, each made by maker when needed; maker is kept until the
    // next setTiles.
    void setTiles(int count, TileMaker maker, TileHeights heights);
    int tileCount() const { return m_count; }
    Tile tile(int row) const { return m_maker(row); }
    // Every tile, made now: for short lists.
    QList<Tile> tiles() const;
    TileHeights heights() const { return m_heights; }
    // A blank row of this height after the last tile (0: none).
    void setBottomMargin(int pixels);
    int bottomMargin() const { return m_bottomMargin; }
    bool isMargin(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int m_count = 0;
    TileMaker m_maker;
    TileHeights m_heights = TileHeights::EachTile;
    int m_bottomMargin = 0;
};

class TileDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int buttonSize = 40;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where button i of a tile drawn in rect stands.
    static QRect buttonRect(const QRect &rect, int i, int count);
};

// The list of a list tab: taps on a tile or on one of its buttons, tooltips
// of the buttons, and, when allowed, reordering by dragging a tile.
class TileListView : public QListView
{
    Q_OBJECT
public:
    explicit TileListView(QWidget *parent = nullptr);

    void setTiles(const QList<Tile> &tiles);
    void setTiles(int count, TileMaker maker, TileHeights heights);
    Tile tile(int row) const { return m_model->tile(row); }
    // Every tile, made now: for short lists.
    QList<Tile> tiles() const { return m_model->tiles(); }
    int tileCount() const { return m_model->tileCount(); }
    void setBottomMargin(int pixels) { m_model->setBottomMargin(pixels); }
    int bottomMargin() const { return m_model->bottomMargin(); }
    // Room around the tiles that never scrolls, for buttons floating over
    // the list: no tile passes under it.
    using QAbstractScrollArea::setViewportMargins;
    using QAbstractScrollArea::viewportMargins;
    void setReorderEnabled(bool enabled);
    bool isReorderEnabled() const { return m_reorderEnabled; }

    // In viewport coordinates, for the tests' clicks and drags.
    QRect tileRect(int row) const;
    QRect buttonRect(int row, const QString &id) const;

signals:
    void tileClicked(int row);
    // rect: the button, in global coordinates (menus open under it).
    void buttonClicked(int row, const QString &id, const QRect &rect);
    // A tile dragged from row from to the gap before row to (counted before
    // the tile is taken out; tileCount() for the end).
    void reordered(int from, int to);

protected:
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Hit {
        int row = -1;
        QString button;
    };
    Hit hitAt(const QPoint &pos) const;
    int gapAt(const QPoint &pos) const;

    TileModel *m_model;
    bool m_reorderEnabled = false;
    std::optional<Hit> m_pressed;
    QPoint m_pressPos;
    std::optional<int> m_dragGap;
};

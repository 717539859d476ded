/*
 * Lays out and runs a grid menu made of child widgets of the window it opens over. show works out
 * columns, rows and position, builds the arrow, panel, rows and cells, then installs an event
 * filter on the application. A press elsewhere in the window, a release on the bare panel, a drag
 * from a cell or a completed click leads to dismiss, which removes the filter and queues the
 * widgets and the menu for deletion. The cells and the panel hold raw pointers to the menu, so it
 * has to outlive them.
 */
#include "foundation/ui/popupmenu.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "foundation/ui/trianglepainter.h"

namespace
{

constexpr qreal cornerRadius = 10;
constexpr int pictureSize = 30;
constexpr int titleHeight = 22;

// One cell: its fill turns to the highlight colour while pressed.
class MenuItemWidget : public QWidget
{
public:
    MenuItemWidget(const MenuItem &item, bool showLine, PopupMenu *menu, QWidget *parent)
        : QWidget(parent), m_item(item), m_showLine(showLine), m_menu(menu), m_fill(menu->backgroundColor)
    {
        setObjectName(QStringLiteral("popupMenuCell"));
        setFixedSize(int(PopupMenu::itemWidth), int(PopupMenu::itemHeight));
        // The dynamic properties mirror private drawing state, so that it can be read from outside
        // through property().
        setProperty("title", item.title);
        setProperty("rightLine", showLine);
        setFill(menu->backgroundColor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_fill);
        if (m_showLine)
            p.fillRect(QRect(width() - 1, 0, 1, height()), m_menu->lineColor);
        // Centres picture and title as one block: (65 - 30 - 22) / 2 = 6, so the picture starts at
        // 6 and the title at 36.
        const int top = (height() - pictureSize - titleHeight) / 2;
        const QRect picture((width() - pictureSize) / 2, top, pictureSize, pictureSize);
        if (!m_item.image.isNull())
            m_item.image.paint(&p, picture);
        QFont font = p.font();
        // QFont takes only pixel sizes above zero, hence the floor of 1.
        font.setPixelSize(qMax(1, int(m_item.textStyle.pixelSize)));
        p.setFont(font);
        p.setPen(m_item.textStyle.color);
        p.drawText(QRect(0, top + pictureSize, width(), titleHeight), Qt::AlignCenter, m_item.title);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_pressPos = event->position();
            setFill(m_menu->highlightColor);
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The start of a drag closes the menu, as one outside it does.
        if (m_pressPos && (event->position() - *m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // Forgotten first, so that the release ending the drag does not count as a click.
            m_pressPos.reset();
            setFill(m_menu->backgroundColor);
            m_menu->dismiss();
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressPos)
            return;
        m_pressPos.reset();
        setFill(m_menu->backgroundColor);
        // A release outside the cell is a change of mind: the fill is restored, but the menu stays
        // open.
        if (rect().contains(event->position().toPoint()))
            m_menu->itemClicked(m_item);
    }

private:
    void setFill(const QColor &color)
    {
        m_fill = color;
        setProperty("fillColor", color);
        update();
    }

    // A copy, so the cell does not depend on later changes to the menu's items.
    MenuItem m_item;
    bool m_showLine;
    PopupMenu *m_menu;
    QColor m_fill;
    // Set by a left press and emptied by the release or the start of a drag; while it is empty,
    // moves and releases are ignored.
    std::optional<QPointF> m_pressPos;
};

class MenuRowWidget : public QWidget
{
public:
    MenuRowWidget(bool bottomLine, const QColor &lineColor, QWidget *parent)
        : QWidget(parent), m_bottomLine(bottomLine), m_lineColor(lineColor)
    {
        setObjectName(QStringLiteral("popupMenuRow"));
        setProperty("bottomLine", bottomLine);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_bottomLine)
            return;
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), m_lineColor);
    }

private:
    bool m_bottomLine;
    QColor m_lineColor;
};

// The panel; a press on it outside any cell closes the menu.
class MenuPanelWidget : public QWidget
{
public:
    MenuPanelWidget(PopupMenu *menu, QWidget *parent) : QWidget(parent), m_menu(menu)
    {
        setObjectName(QStringLiteral("popupMenuPanel"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        p.fillPath(path, m_menu->backgroundColor);
    }
    // A short last row has places without a cell; a release there passes from the row up to the
    // panel and closes the menu.
    void mouseReleaseEvent(QMouseEvent *) override { m_menu->dismiss(); }

private:
    PopupMenu *m_menu;
};

class MenuArrowWidget : public QWidget
{
public:
    MenuArrowWidget(bool isDown, const QColor &color, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("popupMenuArrow"));
        // Presses on the arrow go to the widget beneath it, so they count as outside the panel.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_painter.isDown = isDown;
        m_painter.color = color;
        setProperty("isDown", isDown);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_painter.paint(p, QSizeF(size()));
    }

private:
    TrianglePainter m_painter;
};

} // namespace

PopupMenu::~PopupMenu()
{
    if (m_shown)
        qApp->removeEventFilter(this);
    // The pointers are null for widgets already destroyed, and deleting null does nothing.
    delete m_panel.data();
    delete m_arrow.data();
}

// Only a limit of 4 is balanced by the number of items: up to 3 stay in one row, 4 become 2 by 2,
// 5 and 6 go three to a row, and 7 or more use 4 columns. Another positive limit is returned as it
// is, even for fewer items.
int PopupMenu::calculateColCount(int n, int maxColumn)
{
    if (n == 0) {
        qDebug("error menu items can not be empty");
        return 0;
    }
    if (maxColumn < 1)
        return 1;
    if (maxColumn != 4)
        return maxColumn;
    if (n == 4)
        return 2;
    if (n <= maxColumn)
        return n;
    if (n == 5 || n == 6)
        return 3;
    return maxColumn;
}

int PopupMenu::calculateRowCount(int n, int columns)
{
    if (n == 0) {
        qDebug("error menu items can not be empty");
        return 0;
    }
    if (columns <= 1)
        return n;
    // Rounds up: 7 items in 4 columns give 6 / 4 + 1 = 2 rows. No items would give 1 here, which
    // is why 0 returns earlier.
    return (n - 1) / columns + 1;
}

PopupMenu::Placement PopupMenu::calculateOffset(const QRectF &anchor, int columns, int rows, const QSizeF &screen,
                                                qreal topInset)
{
    const qreal width = columns * itemWidth;
    const qreal height = rows * itemHeight;
    qreal x = anchor.center().x() - width / 2;
    if (x < edgeMargin)
        x = edgeMargin;
    // With a window 400 wide and 3 columns centred on 380, x is 380 - 108 = 272 and the right edge
    // 488, so the panel moves to 400 - 216 - 10 = 174.
    if (x + width > screen.width() && x > edgeMargin) {
        const qreal moved = screen.width() - width - edgeMargin;
        if (moved > edgeMargin)
            x = moved;
    }
    Placement placement;
    qreal y = anchor.top() - height;
    // Above the anchor is preferred. With no inset, two rows over an anchor top of 200 give y 70,
    // moved to 60 for the arrow; an anchor top of 100 gives -30, so the menu opens below.
    if (y > topInset + edgeMargin) {
        placement.isDown = true;
        y -= arrowHeight;
    } else {
        placement.isDown = false;
        y = anchor.bottom() + arrowHeight;
    }
    placement.offset = QPointF(x, y);
    return placement;
}

// The menu must be created with new, since closing it ends in deleteLater. items and maxColumn are
// read for the layout here and not again, so they have to be set before.
void PopupMenu::show(QWidget *over, const QRectF &rect)
{
    if (m_shown)
        return;
    if (!over) {
        qDebug("PopupMenu: no widget to open over");
        deleteLater();
        return;
    }
    QWidget *window = over->window();
    m_showRect = rect;
    const int n = int(items.size());
    m_columns = calculateColCount(n, maxColumn);
    m_rows = calculateRowCount(n, m_columns);
    const Placement placement = calculateOffset(rect, m_columns, m_rows, QSizeF(window->size()));
    m_offset = placement.offset;
    m_isDown = placement.isDown;
    buildPopupMenuLayout(window);
    m_window = window;
    setParent(window); // goes with the window if it closes first
    m_shown = true;
    // The presses that close the menu are delivered to other widgets, so the filter has to sit on
    // the application.
    qApp->installEventFilter(this);
}

void PopupMenu::buildPopupMenuLayout(QWidget *window)
{
    const int width = int(m_columns * itemWidth);
    const int height = int(m_rows * itemHeight);

    auto *arrow = new MenuArrowWidget(m_isDown, backgroundColor, window);
    // The arrow stays centred on the anchor even where the panel was shifted away from the
    // window's edge.
    const qreal arrowLeft = m_showRect.center().x() - arrowWidth / 2;
    // Fills the gap calculateOffset left for it: below the panel when isDown, otherwise above.
    const qreal arrowTop = m_isDown ? m_offset.y() + height : m_offset.y() - arrowHeight;
    arrow->setGeometry(QRectF(arrowLeft, arrowTop, arrowWidth, arrowHeight).toRect());
    m_arrow = arrow;

    auto *panel = new MenuPanelWidget(this, window);
    panel->setGeometry(QRectF(m_offset, QSizeF(width, height)).toRect());
    // Cells fill their whole rectangles, so without this mask the outer ones would paint over the
    // panel's rounded corners.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width, height), cornerRadius, cornerRadius);
    if (width > 0 && height > 0)
        panel->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    m_panel = panel;

    const int n = int(items.size());
    for (int r = 0; r < m_rows; ++r) {
        auto *row = new MenuRowWidget(r < m_rows - 1, lineColor, panel);
        row->setGeometry(0, int(r * itemHeight), width, int(itemHeight));
        // The last row may be short: 5 items in 3 columns give row 1 an end of min(6, 5) = 5, so
        // it holds items 3 and 4.
        const int end = qMin(r * m_columns + m_columns, n);
        for (int i = r * m_columns; i < end; ++i) {
            const int position = i - r * m_columns;
            auto *cell = new MenuItemWidget(items[i], position < m_columns - 1, this, row);
            cell->move(int(position * itemWidth), 0);
        }
    }
    // Children added to a window that is already visible stay hidden until shown; showing the
    // panel brings its rows and cells with it.
    arrow->show();
    panel->show();
    arrow->raise();
    // Raised last, so the panel lies on top where it meets the arrow.
    panel->raise();
}

void PopupMenu::dismiss()
{
    if (!m_shown)
        return;
    // Cleared first, so that a further call returns at once and the destructor does not remove the
    // filter again.
    m_shown = false;
    qApp->removeEventFilter(this);
    // Queued ahead of the menu's own deletion below, so the cells are gone before the menu they
    // point to.
    for (QWidget *w : {m_panel.data(), m_arrow.data()}) {
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
    deleteLater();
}

void PopupMenu::itemClicked(const MenuItemProvider &item)
{
    if (onClickMenu)
        onClickMenu(item);
    // If the handler has already called dismiss, this call returns at once on m_shown.
    dismiss();
}

bool PopupMenu::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter also sees the press on its way to the QWindow; the isWidgetType test
    // leaves that one out and makes the cast below valid.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && m_shown && m_window) {
        auto *widget = static_cast<QWidget *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Judged by position rather than by watched, so a press on a cell or row counts as on the
        // panel.
        const bool onPanel = m_panel && m_panel->isVisible() &&
                             m_panel->rect().contains(m_panel->mapFromGlobal(mouse->globalPosition().toPoint()));
        // A press in another window, such as a dialog, leaves the menu open.
        if (widget->window() == m_window && !onPanel)
            dismiss(); // the press still goes on to the widget beneath
    }
    return false;
}

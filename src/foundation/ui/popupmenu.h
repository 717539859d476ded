#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/ui/theme.h"

// One cell of the popup menu: a picture above a title. The title (which may
// hold line breaks) is what the click handlers tell items apart by.
struct MenuTextStyle {
    QColor color = Theme::color(Theme::Role::PopupText);
    qreal pixelSize = 10;
};

class MenuItem
{
public:
    using TextStyle = MenuTextStyle;

    MenuItem() = default;
    explicit MenuItem(const QString &title, const QIcon &image = QIcon(), const TextStyle &textStyle = TextStyle())
        : image(image), title(title), textStyle(textStyle)
    {
    }

    QIcon image; // none: an empty picture box
    QString title;
    TextStyle textStyle;
};
// Every entry of the menu is a MenuItem.
using MenuItemProvider = MenuItem;

// The grid popup menu: cells of 72 x 65 in rows and columns on a panel with
// curved corners, next to an anchor rectangle with an arrow pointing at it.
// It opens in the window of the widget it is shown over. Any press outside the
// panel closes it and still reaches what lies beneath; a cell tap calls
// onClickMenu, then closes it. A menu is shown once and deletes itself when
// it closes (or when it cannot be shown).
class PopupMenu : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal itemWidth = 72;
    static constexpr qreal itemHeight = 65;
    static constexpr qreal arrowWidth = 15;
    static constexpr qreal arrowHeight = 10;
    static constexpr qreal edgeMargin = 10;

    PopupMenu() = default;
    ~PopupMenu() override;

    QList<MenuItemProvider> items;
    QColor backgroundColor = Theme::color(Theme::Role::PopupBackground);
    QColor lineColor = Theme::color(Theme::Role::PopupLine);
    QColor highlightColor = Theme::color(Theme::Role::PopupHighlight);
    int maxColumn = 4;
    std::function<void(const MenuItemProvider &)> onClickMenu;

    // Opens next to rect, in over's window coordinates; without a widget to
    // open over, the menu only deletes itself.
    void show(QWidget *over, const QRectF &rect);
    void dismiss();
    void itemClicked(const MenuItemProvider &item);

    bool isShown() const { return m_shown; }
    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }
    QPointF offset() const { return m_offset; }
    bool isDown() const { return m_isDown; }
    QWidget *panel() const { return m_panel; }
    QWidget *arrow() const { return m_arrow; }

    // The layout rules, for n items.
    static int calculateColCount(int n, int maxColumn);
    static int calculateRowCount(int n, int columns);
    struct Placement {
        QPointF offset;
        bool isDown = true;
    };
    static Placement calculateOffset(const QRectF &anchor, int columns, int rows, const QSizeF &screen,
                                     qreal topInset = 0);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPopupMenuLayout(QWidget *window);

    QRectF m_showRect;
    int m_columns = 0;
    int m_rows = 0;
    QPointF m_offset;
    bool m_isDown = true;
    bool m_shown = false;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_arrow;
};

#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

// A layout that places its items left to right and wraps to a new line when
// the next one does not fit, like words in a paragraph.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int hSpacing = 6, int vSpacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // Deletes every item and its widget.
    void clear();

private:
    int doLayout(const QRect &rect, bool testOnly) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
};

// A compact chip: its text on one line, cut with an ellipsis when too long,
// and a delete icon. A click on the text and a click on the icon are told
// apart.
class Chip : public QWidget
{
    Q_OBJECT
public:
    explicit Chip(const QString &text, QWidget *parent = nullptr);

    QString text() const;
    QToolButton *deleteButton() const { return m_delete; }
    // The widest the text may draw before it is cut.
    void setMaximumTextWidth(int width);

signals:
    void clicked();
    void deleteClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void elide();

    QString m_text;
    QLabel *m_label;
    QToolButton *m_delete;
    int m_maxTextWidth = 260;
};

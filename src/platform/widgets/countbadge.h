#pragma once

#include <QLabel>
#include <QWidget>

// A child widget with a small round count in its top-right corner.
class CountBadge : public QWidget
{
    Q_OBJECT
public:
    explicit CountBadge(QWidget *child, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_badge->text(); }
    void setShowBadge(bool show);
    bool showsBadge() const { return m_show; }
    QWidget *child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_child;
    QLabel *m_badge;
    bool m_show = true;
};

#pragma once

#include <QFrame>
#include <QPointer>
#include <optional>

class QLabel;
class QPropertyAnimation;
class QToolButton;
class QVBoxLayout;

// A message bar that slides in over the bottom (or top) edge of its host and
// stays until it is dismissed. Its opener can tell how it went: closed by the
// user, dismissed by the program (a newer bar replaced it) or timed out.
class SlideInBar : public QFrame
{
    Q_OBJECT
public:
    enum class Edge { Top, Bottom };
    enum class DismissReason { User, Program, Timeout };
    Q_ENUM(DismissReason)

    explicit SlideInBar(QWidget *host, Edge edge = Edge::Bottom);

    void setTitle(const QString &title);
    void setMessage(const QString &message);
    // Extra content under the message; the bar takes ownership.
    void setContent(QWidget *content);
    // Dismisses itself after ms; none (the default) stays until dismissed.
    void setDuration(std::optional<int> ms) { m_duration = ms; }

    void showBar();
    // The program's dismissal; nothing happens when already dismissed.
    void dismiss() { finish(DismissReason::Program); }
    bool isShowing() const { return m_showing; }

    QString title() const;
    QString message() const;

signals:
    // Once per bar; the bar deletes itself after its slide-out.
    void dismissed(SlideInBar::DismissReason reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void finish(DismissReason reason);
    QRect shownGeometry() const;
    QRect hiddenGeometry() const;

    Edge m_edge;
    QLabel *m_title;
    QLabel *m_message;
    QToolButton *m_close;
    QVBoxLayout *m_body;
    QPropertyAnimation *m_slide;
    std::optional<int> m_duration;
    bool m_showing = false;
    bool m_finished = false;
    std::optional<int> m_dragStartX;
};

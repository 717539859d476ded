#pragma once

// The round buttons over the main screen's body: refresh, add, and the
// turning pair of the calendars. They only show; the main screen decides
// what a press does.

#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;

class FloatingButtons : public QWidget
{
    Q_OBJECT
public:
    struct State {
        bool offline = false;
        bool refreshing = false;
        bool showAdd = false;
        QString addTooltip;
        // The turning pair: always for "Tous" on the calendar, on the
        // calendar and the boarding tab when the window lies wide.
        bool turningAlways = false;
        bool turningWhenLandscape = false;
    };

    explicit FloatingButtons(QWidget *parent = nullptr);
    void follow(const State &state);

signals:
    void refreshPressed();
    void addPressed();
    void previousPressed();
    void nextPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void apply();

    State m_state;
    QPointer<QWidget> m_window;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_add = nullptr;
    QWidget *m_pages = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
};

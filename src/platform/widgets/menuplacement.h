#pragma once

#include <QObject>

class QMenu;

// Keeps every popup menu inside the window it opens from: the toolkit keeps
// it on the screen only, so a menu opened near the window's right or bottom
// edge would run past it (on a laptop, off the screen's part the window
// holds). One for the application.
class MenuPlacement : public QObject
{
    Q_OBJECT
public:
    // Starts it for the application; once is enough.
    static void install();

    // Moves menu, about to show, inside its window.
    static void keepInside(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MenuPlacement(QObject *parent);
};

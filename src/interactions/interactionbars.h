#pragma once

// The slide-in bars of the calendar interactions: the slot clipboard's and
// the entry information panel.

#include <QIcon>
#include <QString>
#include <functional>

#include "interactions/infopaneltext.h"

class QLabel;
class QToolButton;
class QWidget;
class SlideInBar;

// The clipboard bar: row as its message, a close button ("Terminer") that
// calls onClose. Swiping it away calls nothing.
// An icon goes before the text with 14 px after it; the text is textPixels high.
SlideInBar *showClipboardBar(QWidget *host, const QString &row, std::function<void()> onClose,
                             const QIcon &icon = QIcon(), int textPixels = 12);

// The entry information panel: heading and notes in plain text, two photo
// buttons and a close button; a tap on the message or the close button calls
// onClose, a tap on photo 1 or 2 calls onPhoto(slot). Escape is its close
// button while the keyboard is on screen (the screen host is part of).
class InfoPanel
{
public:
    static InfoPanel *show(QWidget *host, QWidget *screen, const InfoPanelText &text, int fontSize,
                           std::function<void()> onClose, std::function<void(int slot)> onPhoto);
    SlideInBar *bar() const { return m_bar; }
    // A photo from an image file, the loading picture, or none ("" path).
    void setPhoto(int slot, const QString &path);
    void setLoading(int slot);

private:
    SlideInBar *m_bar = nullptr;
    QToolButton *m_photos[2] = {};
};

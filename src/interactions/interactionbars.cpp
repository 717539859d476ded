/*
 * Builds the two slide-in bars of the calendar: the clipboard bar and the entry information panel.
 * Both hide the bar's built-in close button and put in their own, which only calls the caller's
 * onClose; the bar is not dismissed here. InfoPanel::show returns an object tied to its bar,
 * through which setLoading and setPhoto later fill the two photo buttons.
 */
#include "interactions/interactionbars.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>

#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "platform/widgets/slideinbar.h"

namespace
{

QToolButton *closeButton(QWidget *parent, const QString &name, const QColor &colour)
{
    auto *done = new QToolButton(parent);
    done->setObjectName(name);
    done->setAutoRaise(true);
    done->setToolTip(QStringLiteral("Terminer"));
    done->setIcon(Theme::icon(Theme::Icon::HighlightOff, colour));
    done->setIconSize(QSize(28, 28));
    return done;
}

// The built-in button is found by its object name; if no child has that name, nothing is hidden.
void hideOwnClose(SlideInBar *bar)
{
    if (auto *close = bar->findChild<QToolButton *>(QStringLiteral("slideInBarClose")))
        close->hide();
}

// A tap on the message closes the panel.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    // Reacts to the release of any mouse button and consumes it. Without a callback the event goes
    // on to the label as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_onClick) {
            m_onClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

SlideInBar *showClipboardBar(QWidget *host, const QString &row, std::function<void()> onClose, const QIcon &icon,
                             int textPixels)
{
    auto *bar = new SlideInBar(host);
    bar->setObjectName(QStringLiteral("clipboardBar"));
    hideOwnClose(bar);
    auto *content = new QWidget(bar);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(16, 5, 16, 5);
    auto *text = new QLabel(content);
    text->setObjectName(QStringLiteral("clipboardText"));
    // The row holds text from records, so it is shown as typed and never read as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setText(row);
    QFont font = text->font();
    font.setPixelSize(textPixels);
    text->setFont(font);
    auto *done = closeButton(content, QStringLiteral("clipboardDone"), Theme::color(Theme::Role::Secondary));
    // Without an icon neither the picture nor its spacing is added, and the text starts at the
    // left margin.
    if (!icon.isNull()) {
        auto *picture = new QLabel(content);
        picture->setObjectName(QStringLiteral("clipboardIcon"));
        picture->setPixmap(icon.pixmap(20, 20));
        layout->addWidget(picture);
        layout->addSpacing(14);
    }
    layout->addWidget(text, 1);
    layout->addWidget(done);
    // The bar takes its height from the text in its own size.
    text->ensurePolished();
    bar->setContent(content);
    // With an empty onClose a click does nothing, so the caller has to supply the step that
    // removes the bar.
    QObject::connect(done, &QToolButton::clicked, bar, [onClose] {
        if (onClose)
            onClose();
    });
    bar->showBar();
    return bar;
}

// The returned panel belongs to its bar: callers must not delete it, nor use it once the bar is
// destroyed.
InfoPanel *InfoPanel::show(QWidget *host, QWidget *screen, const InfoPanelText &text, int fontSize,
                           std::function<void()> onClose, std::function<void(int slot)> onPhoto)
{
    auto *panel = new InfoPanel;
    auto *bar = new SlideInBar(host);
    panel->m_bar = bar;
    // The panel lives as long as its bar.
    QObject::connect(bar, &QObject::destroyed, [panel] { delete panel; });
    bar->setObjectName(QStringLiteral("infoPanel"));
    hideOwnClose(bar);
    auto *content = new QWidget(bar);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(12, 6, 12, 6);
    auto *heading = new QLabel(content);
    heading->setObjectName(QStringLiteral("infoHeading"));
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont big = heading->font();
    big.setPixelSize(fontSize + 1);
    heading->setFont(big);
    // The panel is never larger than its host: what lies past it is not laid out.
    setPlainTextInRoom(heading, text.heading, host->size());
    auto *notes = new QLabel(content);
    notes->setObjectName(QStringLiteral("infoNotes"));
    notes->setWordWrap(true);
    notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont normal = notes->font();
    normal.setPixelSize(fontSize);
    notes->setFont(normal);
    setPlainTextInRoom(notes, text.notes, host->size());
    // One filter serves both labels and belongs to content, so it goes with them.
    auto *filter = new ClickFilter(content, onClose);
    heading->installEventFilter(filter);
    notes->installEventFilter(filter);
    layout->addWidget(heading, 1);
    layout->addWidget(notes, 3);
    // Slots count from 1 outside and from 0 in m_photos: the first button is "infoPhoto1", calls
    // onPhoto(1) and is kept at index 0.
    for (int i = 0; i < 2; ++i) {
        auto *photo = new QToolButton(content);
        photo->setObjectName(QStringLiteral("infoPhoto%1").arg(i + 1));
        photo->setFixedSize(60, 60);
        photo->setIconSize(QSize(60, 60));
        photo->setAutoRaise(true);
        QObject::connect(photo, &QToolButton::clicked, bar, [onPhoto, i] {
            if (onPhoto)
                onPhoto(i + 1);
        });
        panel->m_photos[i] = photo;
        layout->addWidget(photo);
    }
    auto *done = closeButton(content, QStringLiteral("infoDone"), Qt::white);
    layout->addWidget(done);
    QObject::connect(done, &QToolButton::clicked, bar, [onClose] {
        if (onClose)
            onClose();
    });
    // Escape on its screen is its close button, until it goes.
    auto *escape = new QShortcut(QKeySequence::Cancel, screen, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(bar, &SlideInBar::dismissed, escape, [escape] {
        // A newer panel's Escape is the only one from here on.
        escape->setEnabled(false);
        escape->deleteLater();
    });
    // Escape clicks the button rather than calling onClose itself, so both ways of closing follow
    // one path.
    QObject::connect(escape, &QShortcut::activated, done, &QToolButton::click);
    bar->setContent(content);
    bar->showBar();
    return panel;
}

void InfoPanel::setPhoto(int slot, const QString &path)
{
    // Slot 2 is the second button; any other value falls on the first.
    QToolButton *photo = m_photos[slot == 2 ? 1 : 0];
    if (path.isEmpty()) {
        photo->setIcon(QIcon());
        photo->setProperty("photoPath", QString());
        return;
    }
    // Scaled to cover the square.
    QPixmap pixmap(path);
    // Expanding fills the square and the copy cuts from the top left: a 120 by 80 image becomes 90
    // by 60, and its right 30 pixels are dropped. An image that fails to load stays null and
    // leaves the button without a picture.
    if (!pixmap.isNull())
        pixmap = pixmap.scaled(60, 60, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 60, 60);
    photo->setIcon(QIcon(pixmap));
    // The path is recorded even when the image could not be loaded.
    photo->setProperty("photoPath", path);
}

void InfoPanel::setLoading(int slot)
{
    QToolButton *photo = m_photos[slot == 2 ? 1 : 0];
    photo->setIcon(Theme::icon(Theme::Icon::Loading, Qt::white, 48));
    // This marker stands in place of a path until setPhoto replaces it.
    photo->setProperty("photoPath", QStringLiteral("<loading>"));
}

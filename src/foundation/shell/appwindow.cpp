#include "foundation/shell/appwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "foundation/settings/preferences.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/recordpage.h"
#include "platform/navigation/navigator.h"

namespace
{

const QString geometryKey = QStringLiteral("windowGeometry");

} // namespace

QRect firstWindowPlace(const QRect &available)
{
    QRect place(QPoint(0, 0), windowPreferredSize.boundedTo(available.size()));
    place.moveCenter(available.center());
    return windowPlaceInside(place, available);
}

QRect windowPlaceInside(const QRect &frame, const QRect &available)
{
    QRect place(frame.topLeft(), frame.size().boundedTo(available.size()));
    place.moveLeft(std::clamp(place.left(), available.left(), available.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), available.top(), available.bottom() + 1 - place.height()));
    return place;
}

AppWindow::AppWindow(QWidget *parent) : QMainWindow(parent), m_navigator(new Navigator(this))
{
    setObjectName(QStringLiteral("appWindow"));
    setCentralWidget(m_navigator);
}

void AppWindow::restorePlace()
{
    const QByteArray kept = QByteArray::fromBase64(Preferences::shared().textValue(geometryKey).toLatin1());
    if (kept.isEmpty() || !restoreGeometry(kept)) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        setGeometry(firstWindowPlace(screen ? screen->availableGeometry() : QRect(QPoint(0, 0), windowPreferredSize)));
    }
    if (const QScreen *screen = this->screen()) {
        setMinimumSize(windowSmallestSize.boundedTo(screen->availableGeometry().size()));
        // A place kept on a larger screen is cut to this one.
        if (!isMaximized() && !isFullScreen())
            setGeometry(windowPlaceInside(geometry(), screen->availableGeometry()));
    }
}

void AppWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // The window manager's frame is known once the window is shown: the
    // title bar too must stay inside the screen, or the bottom of every page
    // would lie under its edge.
    QTimer::singleShot(0, this, [this] {
        const QScreen *screen = this->screen();
        if (!screen || isMaximized() || isFullScreen())
            return;
        const QRect available = screen->availableGeometry();
        const QRect outer = frameGeometry();
        if (available.contains(outer))
            return;
        const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
                             outer.right() - geometry().right(), outer.bottom() - geometry().bottom());
        setGeometry(windowPlaceInside(outer, available).marginsRemoved(frame));
    });
}

RecordPage *AppWindow::changedPage() const
{
    for (int i = m_navigator->count() - 1; i >= 0; --i) {
        auto *page = qobject_cast<RecordPage *>(m_navigator->widget(i));
        if (page && m_navigator->contains(page) && page->hasChanges())
            return page;
    }
    return nullptr;
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    stopWatching();
    RecordPage *page = changedPage();
    if (!page) {
        Preferences::shared().setValue(geometryKey, QString::fromLatin1(saveGeometry().toBase64()));
        Preferences::shared().sync();
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    // The pages above it hold nothing typed: they go as by their back arrow,
    // so the question is asked over the page it is about.
    while (m_navigator->currentPage() && m_navigator->currentPage() != page) {
        QWidget *top = m_navigator->currentPage();
        if (auto *record = qobject_cast<RecordPage *>(top))
            record->onLeavePage();
        else
            m_navigator->pop();
        if (m_navigator->currentPage() == top)
            return;
    }
    QPointer<RecordPage> guard(page);
    page->askLeaving([this, guard] { closeOnceLeft(guard); });
}

void AppWindow::closeOnceLeft(const QPointer<RecordPage> &page)
{
    // After the answer's own work: a save that succeeds closes the page in
    // the reply's event, one refused at once leaves it where it was.
    QTimer::singleShot(0, this, [this, page] {
        if (!page || !m_navigator->contains(page)) {
            close();
            return;
        }
        EditorModel *model = page->model();
        if (!model || !model->isSaving())
            return;
        stopWatching();
        m_saveWatch = connect(model, &EditorModel::stateChanged, this, [this, page, model] {
            if (!model->isSaving()) {
                stopWatching();
                closeOnceLeft(page);
            }
        });
    });
}

void AppWindow::stopWatching()
{
    disconnect(m_saveWatch);
    m_saveWatch = {};
}

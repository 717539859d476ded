/*
 * Runs the request cycle of a list tab: a redraw or reload leads to fetch, which posts the
 * subclass's request, lets its reader decode the reply off the UI thread and passes the outcome to
 * showReply, which swaps in the tiles. Each fetch takes a serial from m_newest, so a reply that
 * has been overtaken changes nothing on screen. m_hasList decides how waiting and failing look:
 * before the first list they fill the waiting page, later the list stays under the barrier and a
 * failure is a toast.
 */
#include "mainscreen/tabs/listtab.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "mainscreen/calendar/toiletteurselection.h"
#include "mainscreen/tabs/listsearches.h"
#include "mainscreen/tabs/listtabhost.h"
#include "platform/system/freedmemory.h"

namespace
{

// From this many records, a list that goes is worth giving back.
constexpr int longList = 1000;

// The turning arc in the middle of a tab that has no list yet.
class Spinner : public QWidget
{
public:
    explicit Spinner(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(48, 48);
        m_timer.setInterval(40);
        // 12 degrees every 40 ms make a full turn in 30 ticks, or 1.2 seconds. The remainder keeps
        // the angle within 0 to 359.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 12) % 360;
            update();
        });
    }

protected:
    // The timer runs only between show and hide, so a spinner that is off screen wakes nothing.
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::primaryColor(), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negated angle turns
        // the arc clockwise; 270 * 16 is three quarters of a circle. The inset of 6 leaves room
        // for the outer half of the 4 pixel pen.
        p.drawArc(rect().adjusted(6, 6, -6, -6), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace

// Over the list while a later request is pending: lets no click reach the
// list, takes no keyboard focus (the search field keeps it while the user
// types) and turns a spinner in its middle.
class ListTab::BusyBarrier : public QWidget
{
public:
    explicit BusyBarrier(QWidget *host) : QWidget(host), m_spinner(new Spinner(this))
    {
        setObjectName(QStringLiteral("listBusy"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoMousePropagation);
        // No layout manages the barrier, so it watches its host and takes over each new size
        // itself.
        host->installEventFilter(this);
        hide();
    }

    void setBusy(bool busy)
    {
        if (busy == isVisible())
            return;
        setVisible(busy);
        if (busy) {
            follow();
            raise();
        }
    }
    bool isBusy() const { return isVisible(); }

protected:
    // The host already has its new geometry when the resize event arrives. The base result is
    // returned so that the host still gets the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            follow();
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }

private:
    void follow()
    {
        setGeometry(parentWidget()->rect());
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    }

    Spinner *m_spinner;
};

// Members are initialised in the order of their declaration, so m_waitingPage and m_listPage must
// stay declared before the widgets that take them as parents.
ListTab::ListTab(ListTabHost *main, int index, QWidget *parent)
    : QWidget(parent), m_main(main), m_index(index), m_headers(new QVBoxLayout), m_pages(new QStackedLayout),
      m_waitingPage(new QWidget(this)), m_failure(new QLabel(m_waitingPage)), m_spinner(new Spinner(m_waitingPage)),
      m_listPage(new QWidget(this)), m_list(new TileListView(m_listPage)), m_overlay(nullptr)
{
    setObjectName(QStringLiteral("listTab%1").arg(index));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headers->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_headers);
    layout->addLayout(m_pages, 1);

    auto *waiting = new QVBoxLayout(m_waitingPage);
    waiting->addStretch(1);
    waiting->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_failure->setObjectName(QStringLiteral("listFailure"));
    // Error texts end up here; as plain text, any markup in them is shown literally.
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->hide();
    waiting->addWidget(m_failure);
    waiting->addStretch(1);

    auto *listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_list->setObjectName(QStringLiteral("tileList"));
    listLayout->addWidget(m_list);
    // A child of the list page and not of the tab, so the headers stay usable while the list is
    // busy.
    m_overlay = new BusyBarrier(m_listPage);

    m_pages->addWidget(m_waitingPage);
    m_pages->addWidget(m_listPage);
    m_pages->setCurrentWidget(m_waitingPage);

    connect(m_list, &TileListView::tileClicked, this, [this](int row) { tileClicked(row); });
    connect(m_list, &TileListView::buttonClicked, this,
            [this](int row, const QString &id, const QRect &rect) { buttonClicked(row, id, rect); });
    main->onRedraw(this, [this] { onStateChanged(); });
    // The subclass is complete by then.
    QTimer::singleShot(0, this, [this] { onStateChanged(); });
}

ListTab::~ListTab()
{
    // The list goes with the tab.
    giveBackFreedMemory();
}

bool ListTab::isShownTab() const
{
    return m_main->shownIndex() == m_index;
}

bool ListTab::isWaiting() const
{
    return m_pages->currentWidget() == m_waitingPage;
}

bool ListTab::isBusy() const
{
    return m_overlay->isBusy();
}

QString ListTab::failureText() const
{
    // isHidden asks about the label alone, so the text is also given while the whole tab is off
    // screen.
    return m_failure->isHidden() ? QString() : m_failure->text();
}

void ListTab::addHeader(QWidget *header)
{
    m_headers->addWidget(header);
}

void ListTab::reload()
{
    // A hidden tab needs no request: once a redraw has found it hidden, m_wasShown is false and
    // its next showing fetches.
    if (!isShownTab())
        return;
    // Keeps the next redraw from sending the same request a second time.
    m_wasShown = true;
    fetch();
}

void ListTab::onStateChanged()
{
    // Done for a hidden tab too, so its header is right when it comes up.
    followState();
    if (!isShownTab()) {
        m_wasShown = false;
        return;
    }
    const Request now = request();
    // m_lastFields has no value before the first request, which counts as changed. Later a search
    // going from "a" to "ab" differs and fetches, while a redraw with the same text does not.
    const bool changed = !m_lastFields || *m_lastFields != now.form.fields() || m_lastScript != now.script;
    if (m_wasShown && !changed)
        return;
    m_wasShown = true;
    fetch();
}

// An empty failure means still waiting and shows the spinner; any other text takes the spinner's
// place.
void ListTab::setWaiting(const QString &failure)
{
    m_failure->setText(failure);
    m_failure->setVisible(!failure.isEmpty());
    m_spinner->setVisible(failure.isEmpty());
    m_pages->setCurrentWidget(m_waitingPage);
}

void ListTab::fetch()
{
    if (answerWithoutRequest())
        return;
    const Request now = request();
    // Recorded when sending and not when the reply comes, so a failed request is not repeated by
    // every redraw. A reload, a changed field or a new showing sends it again.
    m_lastScript = now.script;
    m_lastFields = now.form.fields();
    const NewestRequest::Serial serial = m_newest.next();
    if (m_hasList)
        m_overlay->setBusy(true);
    else
        setWaiting(QString());
    const QString script = now.script;
    // Built from the form that is sent, so the reader knows what was searched even if the text
    // changes before the reply.
    const std::shared_ptr<Reader> reader = replyReader(now.form);
    m_main->webService().postOffThread(
        script, now.form, this,
        [this, serial, script, reader](ServiceReply &&reply) -> WebService::Continuation {
            // This part runs off the UI thread and may only decode; what touches the tab belongs
            // in the function it returns.
            ServiceReply taken = std::move(reply);
            Keep keep = reader->finish(taken);
            taken = ServiceReply(); // its bytes go before the records reach the UI thread
            return [this, serial, script, keep = std::move(keep)] {
                // A newer request came while this one was decoded.
                if (m_newest.isNewest(serial))
                    showReply(script, keep);
            };
        },
        std::nullopt, m_newest.wanted(serial), reader);
}

void ListTab::showReply(const QString &script, const Keep &keep)
{
    m_overlay->setBusy(false);
    // Counted before keep replaces the records: going from 5000 rows to 3 gives memory back, going
    // from 3 to 5000 does not.
    const int before = tileCount();
    const Result<bool> read = keep();
    // A long list may have gone with this one.
    if (before >= longList)
        giveBackFreedMemory();
    if (!read) {
        qWarning().noquote() << QStringLiteral("%1: %2").arg(script, read.errorText());
        if (m_hasList)
            textToast(this, read.errorText());
        else
            setWaiting(read.errorText());
        return;
    }
    // An empty result is a list as well: it shows no tiles and ends the waiting page.
    showTiles();
}

void ListTab::showTiles()
{
    m_hasList = true;
    // The list asks for rows by this count, so whoever replaces the records must come through here
    // before the next paint.
    m_list->setTiles(
        tileCount(), [this](int row) { return tileAt(row); }, tileHeights());
    m_pages->setCurrentWidget(m_listPage);
    emit listShown();
}

void ListTab::showKept()
{
    m_newest.next(); // a reply still on its way is no longer the newest
    // The overtaken reply will not reach showReply, so the barrier has to be lifted here.
    m_overlay->setBusy(false);
    showTiles();
}

/*
 * Ties the scrolling and layout of several views together. A new list unhooks the old members,
 * hooks up the new ones and has them lay out again. The lane count is kept until a member or the
 * list changes, while the opening minute is worked out at each call.
 */
#include "platform/scheduler/scheduleviewgroup.h"

#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "platform/scheduler/scheduleview.h"

ScheduleViewGroup::ScheduleViewGroup(QObject *parent) : QObject(parent)
{
}

ScheduleViewGroup::~ScheduleViewGroup()
{
    // Takes every remaining view out, so none keeps an m_group pointing at a destroyed group.
    setViews({});
}

QList<ScheduleView *> ScheduleViewGroup::views() const
{
    return m_views;
}

void ScheduleViewGroup::setViews(const QList<ScheduleView *> &views)
{
    // Compared element by element: QList's own compare hands a null pointer
    // to memcmp when both are empty.
    if (std::equal(views.cbegin(), views.cend(), m_views.cbegin(), m_views.cend()))
        return;
    // All connections are made anew below, so a view that stays would otherwise be connected
    // twice.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    for (ScheduleView *view : std::as_const(m_views)) {
        if (!views.contains(view)) {
            view->m_group = nullptr;
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            view->layoutChanged();
        }
    }
    m_views = views;
    m_lanes = -1;
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        ScheduleView *view = m_views.at(i);
        view->m_group = this;
        // One bar for the row: the others still scroll by the wheel.
        view->setVerticalScrollBarPolicy(i + 1 == m_views.size() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_connections << connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                                 [this, view](int value) { followScroll(view, value); });
    }
    // A second loop, so that layoutChanged runs only once every member has joined.
    for (ScheduleView *view : std::as_const(m_views)) {
        view->m_scrollToDisplay = true;
        view->layoutChanged();
    }
}

int ScheduleViewGroup::allDayLanes() const
{
    // Views with 1, 3 and 2 lanes give 3; an empty group gives 0.
    if (m_lanes < 0) {
        m_lanes = 0;
        for (const ScheduleView *view : m_views)
            m_lanes = std::max(m_lanes, view->ownAllDayLanes());
    }
    return m_lanes;
}

double ScheduleViewGroup::openingMinute() const
{
    // Stays infinity when the group is empty; 480 and 420 give 420.
    double minute = std::numeric_limits<double>::infinity();
    for (const ScheduleView *view : m_views)
        minute = std::min(minute, view->ownOpeningMinute());
    return minute;
}

void ScheduleViewGroup::viewChanged(ScheduleView *changed)
{
    // Reset before the loop, so a member asking during groupChanged gets a fresh count.
    m_lanes = -1;
    for (ScheduleView *view : std::as_const(m_views)) {
        if (view != changed)
            view->groupChanged();
    }
}

void ScheduleViewGroup::remove(ScheduleView *view)
{
    // The leaving view is being destroyed: nothing of it is touched.
    QList<ScheduleView *> rest = m_views;
    rest.removeAll(view);
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // Emptied first, or setViews would find the leaving view in the old list and write to it.
    m_views.clear();
    setViews(rest);
}

void ScheduleViewGroup::followScroll(ScheduleView *from, int value)
{
    // setValue below emits valueChanged and comes back here. Without the flag, a bar whose maximum
    // is 400 would answer 500 by pulling the first one back to 400.
    if (m_syncing)
        return;
    m_syncing = true;
    for (ScheduleView *view : std::as_const(m_views)) {
        if (view != from)
            view->verticalScrollBar()->setValue(value);
    }
    m_syncing = false;
}

#pragma once

#include "foundation/service/form.h"
#include "foundation/core/result.h"
#include "platform/widgets/tilelist.h"

#include <QPointer>
#include <QWidget>

class MainCalendar;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class ServiceReply;

// What every list tab of the main screen shares. The tab asks for its list
// when it is shown, when the text or choice its request is made of has
// changed (a key stroke in its search field, a box, a filter, a date), and
// when its owner asks again (a deletion, a merge, a saved page, the refresh
// button); other redraws of the main screen send nothing. Until its first
// reply it shows a spinner in its middle; later requests keep the list on
// screen under a busy layer; only the reply to the newest request is shown.
// A failed request ends the busy state and says why; the list shown stays.
class ListTab : public QWidget
{
    Q_OBJECT
public:
    // index: 1..3 for the catalogue tabs, 6..9 for the more menu's pages.
    ListTab(MainCalendar *main, int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    // The main screen shows this tab now.
    bool isShownTab() const;
    // Asks for the list again, when shown.
    void reload();

    TileListView *list() const { return m_list; }
    // No list yet: the middle spinner, or the failure that stands for it.
    bool isWaiting() const;
    bool isBusy() const;
    QString failureText() const;

signals:
    // A reply (or the kept list) is on screen.
    void listShown();

protected:
    struct Request {
        QString script;
        Form form;
    };
    // The request of the current state, "license" first.
    virtual Request request() const = 0;
    // Reads a reply: applies its effect on the main screen's kept lists, and
    // keeps its records for the tiles when show is set. Fails when the reply
    // gives no list.
    virtual Result<bool> readReply(const ServiceReply &reply, const Form &form, bool show) = 0;
    virtual QList<Tile> tiles() const = 0;
    virtual void tileClicked(int) {}
    virtual void buttonClicked(int, const QString &, const QRect &) {}
    // Before each fetch; true when the tab answered without a request.
    virtual bool answerWithoutRequest() { return false; }
    // The main screen changed; the tab follows what its header shows.
    virtual void followState() {}

    // One tile per record, in order.
    template <class R, class TileFor> static QList<Tile> tilesOf(const QList<R> &records, TileFor tileFor)
    {
        QList<Tile> out;
        out.reserve(records.size());
        for (const R &record : records)
            out.append(tileFor(record));
        return out;
    }

    // Shows the tiles of the kept records (the newest request wins over any
    // still pending).
    void showKept();
    void addHeader(QWidget *header);

    MainCalendar *m_main;

private:
    void onStateChanged();
    void fetch();
    void setWaiting(const QString &failure);

    int m_index;
    QVBoxLayout *m_headers;
    QStackedLayout *m_pages;
    QWidget *m_waitingPage;
    QLabel *m_failure;
    QWidget *m_spinner;
    QWidget *m_listPage;
    TileListView *m_list;
    class BusyBarrier;
    BusyBarrier *m_overlay;
    quint64 m_serial = 0;
    bool m_wasShown = false;
    bool m_hasList = false;
    std::optional<QList<QPair<QString, QString>>> m_lastFields;
    QString m_lastScript;
};

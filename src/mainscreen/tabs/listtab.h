#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/core/result.h"
#include "foundation/service/form.h"
#include "foundation/service/newestrequest.h"
#include "foundation/service/replycheck.h"
#include "platform/widgets/tilelist.h"

class ListTabHost;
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
// screen under a busy layer. Only the reply to the newest request is read:
// an older one is dropped unread, so typing into a list of tens of thousands
// decodes only the list asked for last. Replies are read and decoded on the
// web service's network thread; the UI thread swaps the records in and the
// list makes a tile only when it paints it. A failed request ends the busy
// state and says why; the list shown stays.
class ListTab : public QWidget
{
    Q_OBJECT
public:
    // index: 1..3 for the catalogue tabs, 6..9 for the more menu's pages.
    ListTab(ListTabHost *main, int index, QWidget *parent = nullptr);
    ~ListTab() override;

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
    // What the UI thread does with a reply read off it: keeps its records for
    // the tiles and in the main screen's kept lists, or fails when the reply
    // gives no list.
    using Keep = std::function<Result<bool>()>;
    // Reads the reply to one request on the web service's network thread, so
    // it touches no widget and nothing the UI thread changes: its body as it
    // comes, then the reply.
    class Reader : public WebService::BodyReader
    {
    public:
        virtual Keep finish(const ServiceReply &reply) = 0;
    };
    // How the reply to form is read.
    virtual std::shared_ptr<Reader> replyReader(const Form &form) = 0;
    virtual int tileCount() const = 0;
    virtual Tile tileAt(int row) const = 0;
    // Uniform: every tile has the same lines, and the list measures one.
    virtual TileHeights tileHeights() const { return TileHeights::EachTile; }
    virtual void tileClicked(int) {}
    virtual void buttonClicked(int, const QString &, const QRect &) {}
    // Before each fetch; true when the tab answered without a request.
    virtual bool answerWithoutRequest() { return false; }
    // The main screen changed; the tab follows what its header shows.
    virtual void followState() {}

    // Reads the reply's records as it comes (a strict load); keep gets them
    // on the UI thread.
    template <class R> static std::shared_ptr<Reader> recordsReader(std::function<void(QList<R> &&)> keep)
    {
        class Records : public Reader
        {
        public:
            explicit Records(std::function<void(QList<R> &&)> keep) : m_keep(std::move(keep)) {}
            bool begin(int status, const QByteArray &contentType, qint64 length) override
            {
                return m_load.begin(status, contentType, length);
            }
            void read(QByteArrayView bytes) override { m_load.read(bytes); }
            Keep finish(const ServiceReply &reply) override
            {
                auto records = std::make_shared<Result<QList<R>>>(m_load.finish(reply));
                return [keep = m_keep, records]() -> Result<bool> {
                    if (!*records)
                        return records->error();
                    keep(std::move(*records).value());
                    return true;
                };
            }

        private:
            std::function<void(QList<R> &&)> m_keep;
            StreamedStrictLoad<R> m_load;
        };
        return std::make_shared<Records>(std::move(keep));
    }

    // Shows the tiles of the kept records (the newest request wins over any
    // still pending).
    void showKept();
    void addHeader(QWidget *header);

    // The main screen, as a list tab sees it.
    ListTabHost *m_main;

private:
    void onStateChanged();
    void fetch();
    void showReply(const QString &script, const Keep &keep);
    void showTiles();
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
    NewestRequest m_newest;
    bool m_wasShown = false;
    bool m_hasList = false;
    std::optional<QList<QPair<QString, QString>>> m_lastFields;
    QString m_lastScript;
};

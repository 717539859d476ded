#pragma once

// What every record editor's model shares, without widgets: the flags its
// page reads, the load of the stored record, one way to change a field and
// one save tail with the service's reply words.

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/core/loadstate.h"
#include "foundation/requests/servicecall.h"
#include "foundation/service/form.h"

class WebService;

// A word of a save's reply that names a duplicate, and the toast it gives.
struct SaveDoublon {
    QString word;
    QString text;
};

// What a save's reply text leads to: saved ("succes"), or the toast to show
// (that of the first duplicate word it holds, else saveErrorText()
// with the reply) and the page stays.
struct SaveOutcome {
    bool saved = false;
    QString toast;
};
SaveOutcome saveOutcome(const QString &reply, const QList<SaveDoublon> &doublons);

class EditorModel : public QObject
{
    Q_OBJECT
public:
    // How a save's reply is read.
    struct SaveReplies {
        // "succes": runs with the reply text; none closes the page with "saved".
        std::function<void(const QString &reply)> succes;
        // The toast of a reply holding "doublon"; none reads it as any other.
        QString doublon;
        // Duplicates named by several words, tested before "doublon": the
        // toast of the first the reply holds.
        QList<SaveDoublon> doublons;
        // The toast when no readable reply came; none gives "Erreur de
        // sauvegarde" with why.
        std::function<QString(const QString &why)> lost;
        // Runs first on every reply, before the page is told.
        std::function<void()> ended;
        // "succes" leaves the save on: the page still asks something before
        // it closes, and a press meanwhile is ignored.
        bool keepSavingAfterSucces = false;
    };

    // The form is covered: a save is on its way, or the editor waits for
    // something it cannot be changed without.
    bool isBusy() const { return m_busy || m_saving; }
    // A save is on its way (from its first check to its reply): another
    // press is ignored.
    bool isSaving() const { return m_saving; }
    // Something was changed since the record was read: leaving asks first.
    bool isChanged() const { return m_changed; }
    // Loads still on their way (lists, the record).
    bool isLoading() const { return m_loads > 0; }
    // The stored record the form edits; until it is there the form stays
    // closed and nothing is saved over it. An editor whose record comes in
    // parts tells it from them.
    virtual LoadState recordLoad() const { return m_record; }
    // "Réessayer": the record whose read failed is asked for again, the way
    // loadRecord asked for it; one there or on its way is never asked twice.
    void reloadRecord();

signals:
    // Any change of what the page shows: it redraws.
    void stateChanged();
    void toast(const QString &text);
    // The page closes with this result ("saved", "cancel", ...).
    void finished(const QString &result);

protected:
    EditorModel(WebService &web, const QString &license, QObject *parent = nullptr);

    WebService &web() const { return m_web; }
    const QString &license() const { return m_license; }
    Form form(std::initializer_list<QPair<QString, QString>> fields = {}) const;

    // The one way a field changes from the form: stored, the record marked
    // as changed, the page told.
    template <class T, class V> void edit(T &field, V &&value)
    {
        field = std::forward<V>(value);
        m_changed = true;
        emit stateChanged();
    }
    // The same, for a field of the record the form edits.
    template <class R> void edit(R &record, typename R::Field field, const QString &value)
    {
        record.setText(field, value);
        m_changed = true;
        emit stateChanged();
    }
    // The same, for a form whose page redraws by itself as the user types.
    template <class T, class V> void editQuietly(T &field, V &&value)
    {
        field = std::forward<V>(value);
        m_changed = true;
    }
    void setChanged(bool changed) { m_changed = changed; }
    void setRecordLoad(const LoadState &state) { m_record = state; }
    // "Réessayer": true when the failed record is to be asked for again (it
    // is loading now); a record there or on its way is never asked twice.
    bool askRecordAgain() { return m_record.askAgain(); }
    // How loadRecord reads a record, for the editors whose record needs more
    // than its first row handed over.
    template <class R> struct RecordRead {
        // Asks for the rows.
        std::function<void(RecordsDone<R>)> read;
        // Gets the first row, or none when the service no longer has the
        // record (unless missing says otherwise).
        std::function<void(const std::optional<R> &)> found;
        // Runs before the toast of a failed read.
        std::function<void()> onFailed;
        // The toast of a failed read from why; why itself when none.
        std::function<QString(const QString &why)> failedText;
        // When set, a record the service no longer has is a failed read with
        // this text, and found is not called.
        QString missing;
        // What the record still needs once its row is in (its items, asked
        // for with its id): the record stays loading until the tail calls
        // done, with "" once it is there, or why it failed.
        std::function<void(const R &record, std::function<void(const QString &error)> done)> tail;
        // False for an editor that says itself when it is loading
        // (setLoading): the read is not counted in isLoading().
        bool counted = true;
    };
    // Reads the stored record: the form stays closed until it is there, and
    // a failed read keeps it so (saving the empty form over the record would
    // wipe it) with the toast saying why. found gets the first row, or none
    // when the service no longer has the record; the page redraws after it.
    // onFailed runs before the toast. reloadRecord() reads it again the same
    // way.
    template <class R>
    void loadRecord(std::function<void(RecordsDone<R>)> read, std::function<void(const std::optional<R> &)> found,
                    std::function<void()> onFailed = {})
    {
        RecordRead<R> how;
        how.read = std::move(read);
        how.found = std::move(found);
        how.onFailed = std::move(onFailed);
        loadRecord<R>(std::move(how));
    }
    // The same, for a record read by posting script with its id.
    template <class R>
    void loadRecord(const QString &script, const QPair<QString, QString> &id,
                    std::function<void(const std::optional<R> &)> found, std::function<void()> onFailed = {})
    {
        loadRecord<R>(recordById<R>(script, id), std::move(found), std::move(onFailed));
    }
    // The same, read as how says.
    template <class R> void loadRecord(RecordRead<R> how)
    {
        auto shared = std::make_shared<const RecordRead<R>>(std::move(how));
        m_readRecord = [this, shared] {
            countLoad(shared->counted, +1);
            shared->read([this, shared](const Result<QList<R>> &rows) {
                countLoad(shared->counted, -1);
                if (!rows)
                    return recordFailed(shared->onFailed, rows.errorText(),
                                        shared->failedText ? shared->failedText(rows.errorText()) : rows.errorText());
                if (rows->isEmpty() && !shared->missing.isEmpty())
                    return recordFailed(shared->onFailed, shared->missing, shared->missing);
                const std::optional<R> row = rows->isEmpty() ? std::nullopt : std::optional<R>(rows->first());
                if (!shared->tail || !row) {
                    setRecordLoad(LoadState::loaded());
                    shared->found(row);
                    emit stateChanged();
                    return;
                }
                shared->found(row);
                emit stateChanged();
                countLoad(shared->counted, +1);
                shared->tail(*row, [this, shared](const QString &error) {
                    countLoad(shared->counted, -1);
                    if (!error.isEmpty())
                        return recordFailed(shared->onFailed, error, error);
                    setRecordLoad(LoadState::loaded());
                    emit stateChanged();
                });
            });
        };
        setRecordLoad(LoadState::loading());
        m_readRecord();
    }
    // The read of a record by posting script with its id.
    template <class R>
    std::function<void(RecordsDone<R>)> recordById(const QString &script, const QPair<QString, QString> &id)
    {
        return [this, script, id](RecordsDone<R> rows) {
            postRecords<R>({m_web, m_license}, {script, form({id})}, this, std::move(rows));
        };
    }
    // Whether a save may go over the record: only once it is there; when
    // its read failed, the toast says why.
    bool recordAllowsSave();
    // A load failed: the page redraws, then the toast says why.
    void fail(const QString &text);
    void setBusy(bool busy) { m_busy = busy; }
    // A load starts or ends (isLoading()).
    void loadStarted() { ++m_loads; }
    void loadEnded() { --m_loads; }
    // For an editor whose loads run one after another: one load on, or none.
    void setLoading(bool loading) { m_loads = loading ? 1 : 0; }

    // The text under a required field left empty, "" when it is filled.
    static QString requiredError(const QString &value);

    // Posts a save: busy until the reply; "succes" runs onSucces with the
    // reply text (or closes the page with "saved" when there is none), a
    // reply holding "doublon" shows doublonText when one is given, anything
    // else shows saveErrorText() of the reply. Ignored while a save
    // is in flight.
    void postSave(const QString &script, const Form &form, std::function<void(const QString &reply)> onSucces = {},
                  const QString &doublonText = QString());
    void postSave(const QString &script, const Form &form, SaveReplies replies);

    // A save that asks first (a check of its own, a dialog) starts here:
    // false while another is in flight. sendSave posts it once it goes on,
    // endSave drops it.
    bool beginSave();
    void sendSave(const QString &script, const Form &form, SaveReplies replies);
    void endSave() { m_saving = false; }

private:
    // A record read failed: it stays closed (error), onFailed runs, the toast says text.
    void recordFailed(const std::function<void()> &onFailed, const QString &error, const QString &text);
    void countLoad(bool counted, int step)
    {
        if (counted)
            m_loads += step;
    }

    WebService &m_web;
    QString m_license;
    LoadState m_record = LoadState::loaded();
    std::function<void()> m_readRecord;
    int m_loads = 0;
    bool m_busy = false;
    bool m_saving = false;
    bool m_changed = false;
};

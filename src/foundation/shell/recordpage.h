#pragma once

// The frame of a record screen over its editor model: the app bar on top,
// the body under it (in a RecordGate when the page edits a stored record),
// the loading overlay, the field messages, the back arrow's question and
// the model's toasts and result. The page builds its form and redraws its
// own fields in refresh().

#include <QList>
#include <QWidget>
#include <functional>

#include "foundation/ui/pageappbar.h"
#include "foundation/ui/pageframe.h"

class EditorModel;
class LoadingOverlay;
class QLabel;
class RecordGate;

class RecordPage : public QWidget
{
    Q_OBJECT
public:
    PageAppBar *appBar() const { return m_bar; }

    // The back arrow: a changed record asks "Voulez-vous enregistrer avant
    // de quitter?" first, an unchanged one closes.
    virtual void onLeavePage();
    // What was typed since the record was read, which leaving would drop.
    bool hasChanges() const;
    // The back arrow's question, also asked when the window closes over the
    // page; answered runs once the chosen answer has run (the page closed
    // without saving, or its save started or was refused).
    void askLeaving(std::function<void()> answered);

    EditorModel *model() const { return m_model; }

protected:
    RecordPage(const QString &objectName, QWidget *parent, const PageAppBarOptions &bar = {});

    struct Wiring {
        // The bar's action and the question's "ENREGISTRER".
        std::function<void()> save;
        LeaveUnchanged unchanged = LeaveUnchanged::NoResult;
        // When the overlay covers the page; the model's isBusy() if none.
        std::function<bool()> busy;
        // The bar's action when it does more than save; save if none.
        std::function<void()> action;
    };
    // Follows model: its state redraws the page, its toasts show on it, its
    // result closes it (onFinished).
    void setModel(EditorModel &model, Wiring wiring);

    // Puts body under the bar, over the rest of the page.
    void setBody(QWidget *body);
    // The same, closed with the bar's action (and alsoClosed) until the
    // model's record is there; "Réessayer" runs retry.
    RecordGate *setGatedBody(QWidget *body, std::function<void()> retry, const QList<QWidget *> &alsoClosed = {});
    // The busy layer over host.
    LoadingOverlay *addOverlay(QWidget *host, const QString &name = QStringLiteral("loadingOverlay"));
    // The message under a field (named name), redrawn from text.
    QLabel *fieldMessage(const QString &name, QWidget *parent, std::function<QString()> text);

    // The frame's parts, then refresh().
    void redraw();
    virtual void refresh() {}
    // The model's result; closes the page while it is on top.
    virtual void onFinished(const QString &result);
    // The model's short messages; a toast on the page.
    virtual void onToast(const QString &text);
    // The question's "Ne pas enregistrer": closes the page with "cancel".
    virtual void leaveWithoutSaving();

    RecordGate *gate() const { return m_gate; }
    LoadingOverlay *overlay() const { return m_overlay; }

private:
    struct Message {
        QLabel *label;
        std::function<QString()> text;
    };

    PageAppBar *m_bar;
    EditorModel *m_model = nullptr;
    Wiring m_wiring;
    RecordGate *m_gate = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    QList<Message> m_messages;
};

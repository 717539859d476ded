/*
 * Builds the shared frame of a record page and routes events between its bar, its editor model and
 * its closing. Model state changes lead to redraw(), which updates the gate, overlay and messages
 * before the subclass's refresh(). The back arrow closes the page at once or asks about unsaved
 * changes first. Subclasses supply the behaviour through the callbacks given to setModel().
 */
#include "foundation/shell/recordpage.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/shell/editormodel.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/fieldmessage.h"
#include "foundation/ui/recordgate.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/loadingoverlay.h"

RecordPage::RecordPage(const QString &objectName, QWidget *parent, const PageAppBarOptions &bar) : QWidget(parent)
{
    setObjectName(objectName);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = new PageAppBar(this, bar);
    outer->addWidget(m_bar);
    connect(m_bar, &PageAppBar::back, this, &RecordPage::onLeavePage);
    // The callbacks are looked up at each click, so setModel() may run after construction; until
    // then a click does nothing.
    connect(m_bar, &PageAppBar::triggered, this, [this] {
        if (m_wiring.action)
            m_wiring.action();
        else if (m_wiring.save)
            m_wiring.save();
    });
}

// Keeps a pointer without taking ownership, so the model must stay alive while the page uses it.
// Nothing is redrawn here.
void RecordPage::setModel(EditorModel &model, Wiring wiring)
{
    m_model = &model;
    m_wiring = std::move(wiring);
    connect(&model, &EditorModel::stateChanged, this, &RecordPage::redraw);
    connect(&model, &EditorModel::toast, this, &RecordPage::onToast);
    connect(&model, &EditorModel::finished, this, &RecordPage::onFinished);
}

void RecordPage::setBody(QWidget *body)
{
    static_cast<QVBoxLayout *>(layout())->addWidget(body, 1);
}

RecordGate *RecordPage::setGatedBody(QWidget *body, std::function<void()> retry, const QList<QWidget *> &alsoClosed)
{
    // The bar's action may lack a text or an icon; nulls are dropped before the gate gets the
    // list.
    QList<QWidget *> closed{m_bar->actionText(), m_bar->actionIcon()};
    closed.removeAll(nullptr);
    closed += alsoClosed;
    m_gate = new RecordGate(body, this, closed);
    connect(m_gate, &RecordGate::retry, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    setBody(m_gate);
    return m_gate;
}

LoadingOverlay *RecordPage::addOverlay(QWidget *host, const QString &name)
{
    m_overlay = new LoadingOverlay(host);
    m_overlay->setObjectName(name);
    return m_overlay;
}

QLabel *RecordPage::fieldMessage(const QString &name, QWidget *parent, std::function<QString()> text)
{
    QLabel *label = fieldMessageLabel(name, parent);
    // The text callback must not be empty, because redraw() calls it unchecked.
    m_messages.append({label, std::move(text)});
    return label;
}

void RecordPage::redraw()
{
    if (m_model) {
        if (m_gate)
            m_gate->setState(m_model->recordLoad());
        if (m_overlay)
            m_overlay->setBusy(m_wiring.busy ? m_wiring.busy() : m_model->isBusy());
    }
    for (const Message &message : std::as_const(m_messages))
        setFieldMessage(message.label, message.text());
    // Runs last, so a subclass sees the gate, overlay and messages already updated.
    refresh();
}

void RecordPage::onFinished(const QString &result)
{
    closePage(this, result);
}

void RecordPage::onToast(const QString &text)
{
    textToast(this, text);
}

void RecordPage::onLeavePage()
{
    if (hasChanges())
        askLeaving({});
    else
        leavePage(this, false, {}, m_wiring.unchanged);
}

bool RecordPage::hasChanges() const
{
    return m_model && m_model->isChanged();
}

void RecordPage::askLeaving(std::function<void()> answered)
{
    // The page may be gone when the answer comes, so both branches test this pointer; answered
    // still runs.
    QPointer<RecordPage> self(this);
    askSaveBeforeLeaving(
        this,
        [self, answered] {
            if (self && self->m_wiring.save)
                self->m_wiring.save();
            if (answered)
                answered();
        },
        [self, answered] {
            if (self)
                self->leaveWithoutSaving();
            if (answered)
                answered();
        });
}

void RecordPage::leaveWithoutSaving()
{
    popCancel(this);
}

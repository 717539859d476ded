/*
 * Stacks two pages in one place, the caller's body and a notice built here, and lets setState()
 * choose between them from the record's state. Nothing is loaded here: a tap on the retry button
 * only emits retry(), and the button stays disabled until setState() brings a new failure. The
 * same call opens or closes the widgets given as alsoClosed, so they follow the body.
 */
#include "foundation/ui/recordgate.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "foundation/ui/plaintext.h"

RecordGate::RecordGate(QWidget *body, QWidget *parent, const QList<QWidget *> &alsoClosed)
    : QWidget(parent), m_body(body)
{
    // These widgets keep their own parents. One destroyed before the gate turns null in its
    // QPointer, and setState() skips it.
    for (QWidget *widget : alsoClosed)
        m_also.append(widget);
    setObjectName(QStringLiteral("recordGate"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    body->setParent(this);
    m_stack->addWidget(body);

    m_notice = new QWidget(this);
    m_notice->setObjectName(QStringLiteral("recordNotice"));
    auto *column = new QVBoxLayout(m_notice);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    m_title = plainLabel(QString(), m_notice);
    m_title->setObjectName(QStringLiteral("recordNoticeTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    m_why = plainLabel(QString(), m_notice);
    m_why->setObjectName(QStringLiteral("recordNoticeWhy"));
    m_why->setAlignment(Qt::AlignCenter);
    m_why->setWordWrap(true);
    column->addWidget(m_why);
    m_retry = new QPushButton(QStringLiteral("Réessayer"), m_notice);
    m_retry->setObjectName(QStringLiteral("recordRetry"));
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(2);
    m_stack->addWidget(m_notice);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // One request per tap: the button waits for the next answer.
        m_retry->setEnabled(false);
        emit retry();
    });
    // Comes last because setState() uses the stack and both pages. The gate starts open, on the
    // body.
    setState(LoadState::loaded());
}

void RecordGate::setState(const LoadState &record)
{
    m_state = record;
    // Hidden, and closed to what reaches it anyway (a shortcut, a test).
    m_body->setEnabled(record.isLoaded());
    if (record.isLoaded()) {
        m_stack->setCurrentWidget(m_body);
    } else {
        setPlainText(m_title, record.isFailed() ? QStringLiteral("La fiche n'a pas pu être chargée.")
                                                : QStringLiteral("Chargement de la fiche…"));
        setPlainText(m_why, record.error());
        // While the record loads, the reason and the button are hidden. On failure both show, and
        // the button is enabled again even if a tap had disabled it.
        m_why->setVisible(record.isFailed());
        m_retry->setVisible(record.isFailed());
        m_retry->setEnabled(record.isFailed());
        m_stack->setCurrentWidget(m_notice);
    }
    for (const QPointer<QWidget> &widget : std::as_const(m_also)) {
        if (widget)
            widget->setEnabled(record.isLoaded());
    }
}

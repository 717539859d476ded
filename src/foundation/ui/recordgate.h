#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "foundation/core/loadstate.h"

class QLabel;
class QPushButton;
class QStackedLayout;

// The body of a record screen while its record is not there. An empty form
// in its place would look like a record to fill in and save over the stored
// one, so the form stays closed: its place says that the record loads, or
// that it could not be loaded, why, and offers "Réessayer" (one request per
// tap); the screen's other ways to change or save it are closed with it.
class RecordGate : public QWidget
{
    Q_OBJECT
public:
    // Takes body (the form, or the tabs around it) in; alsoClosed (the save
    // buttons) are disabled while the record is not there.
    RecordGate(QWidget *body, QWidget *parent, const QList<QWidget *> &alsoClosed = {});
    void setState(const LoadState &record);
    const LoadState &state() const { return m_state; }

signals:
    void retry();

private:
    QStackedLayout *m_stack;
    QWidget *m_body;
    QWidget *m_notice;
    QLabel *m_title;
    QLabel *m_why;
    QPushButton *m_retry;
    QList<QPointer<QWidget>> m_also;
    LoadState m_state = LoadState::loaded();
};

#pragma once

#include "foundation/core/loadstate.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QColor;
class QToolButton;
class TypeAheadField;

// The client searches of a form while the client list they look in is not
// there: the name search says that the list loads, or that it could not be
// loaded (why, and "Réessayer" beside the field, one request per tap),
// never "Aucun résultat" for a list it does not have. Once the list arrives,
// every search asks again for what was typed.
class ClientListSearch : public QObject
{
    Q_OBJECT
public:
    // search: the name search, whose empty row this sets; others: the
    // fields that look in the same list (the phone searches); colour: what
    // "Réessayer" is drawn in, against what is under the search.
    ClientListSearch(TypeAheadField *search, const QList<TypeAheadField *> &others, const QColor &colour);

    // The list's state now; the searches follow each change.
    void setState(const LoadState &clients);
    const LoadState &state() const { return m_state; }

    // The empty row of the name search for what was typed.
    static QString emptyRow(const LoadState &clients, const QString &typed);

signals:
    // "Réessayer": the list is to be asked again.
    void retry();

private:
    QPointer<TypeAheadField> m_search;
    QList<QPointer<TypeAheadField>> m_others;
    QToolButton *m_retry;
    LoadState m_state = LoadState::loaded();
};

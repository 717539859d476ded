#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "foundation/core/loadstate.h"

class QColor;
class QLabel;
class QToolButton;
class QWidget;
class TypeAheadField;

// The searches of a form while the list they look in is not there: the
// search says that the list loads, or that it could not be loaded (why,
// under the field, and "Réessayer" beside it, one request per tap), never
// "Aucun résultat" for a list it does not have. Once the list arrives, every
// search asks again for what was typed.
class ListLoadSearch : public QObject
{
    Q_OBJECT
public:
    // What the search says of its list.
    struct Words {
        QString loading;      // "Chargement des clients…"
        QString failed;       // before why: "Liste des clients non chargée : "
        QString retryName;    // the object name of "Réessayer"
        QString retryToolTip; // what "Réessayer" asks for
        QString messageName;  // the object name of the why under the field
    };

    // search: the search whose empty row this sets; others: the fields that
    // look in the same list; colour: what "Réessayer" is drawn in, against
    // what is under the search.
    ListLoadSearch(TypeAheadField *search, const QList<TypeAheadField *> &others, const QColor &colour,
                   const Words &words);

    // The list's state now; the searches follow each change.
    void setState(const LoadState &list);
    const LoadState &state() const { return m_state; }

    // The empty row of the search for what was typed.
    static QString emptyRow(const Words &words, const LoadState &list, const QString &typed);
    // A form's own "Réessayer" and why for a list that is not searched (a
    // menu's), shown by showState.
    static QToolButton *retryButton(QWidget *parent, const QColor &colour, const Words &words);
    static QLabel *messageLabel(QWidget *parent, const Words &words);
    static void showState(QToolButton *retry, QLabel *message, const Words &words, const LoadState &list);

signals:
    // "Réessayer": the list is to be asked again.
    void retry();

private:
    QPointer<TypeAheadField> m_search;
    QList<QPointer<TypeAheadField>> m_others;
    Words m_words;
    QToolButton *m_retry;
    QLabel *m_message;
    LoadState m_state = LoadState::loaded();
};

// The client searches of a form (by name and by phone) over its client list.
class ClientListSearch : public ListLoadSearch
{
    Q_OBJECT
public:
    ClientListSearch(TypeAheadField *search, const QList<TypeAheadField *> &others, const QColor &colour);

    static const Words &words();
    static QString emptyRow(const LoadState &clients, const QString &typed)
    {
        return ListLoadSearch::emptyRow(words(), clients, typed);
    }
};

/*
 * Keeps a search field honest about the loading of the list behind it. setState passes the new
 * state to the retry button and the message, stores it, then has the fields ask for their
 * suggestions again. The empty row is worked out from the stored state whenever the search asks
 * for it. A click on the button disables it and emits retry(); a later failed state enables it
 * again.
 */
#include "foundation/ui/clientlistsearch.h"

#include <QToolButton>

#include "foundation/ui/fieldmessage.h"
#include "foundation/ui/iconbuttons.h"
#include "platform/widgets/typeaheadfield.h"

ListLoadSearch::ListLoadSearch(TypeAheadField *search, const QList<TypeAheadField *> &others, const QColor &colour,
                               const Words &words)
    : QObject(search), m_search(search), m_words(words)
{
    // Held through QPointer, so setState can skip a field that was destroyed in the meantime.
    for (TypeAheadField *field : others)
        m_others.append(field);
    // The callback reads m_state at the time of the call, so it is installed once and follows
    // later states.
    search->setEmptyText([this](const QString &typed) { return emptyRow(m_words, m_state, typed); });
    m_retry = retryButton(search, colour, m_words);
    search->addTrailing(m_retry);
    m_message = messageLabel(search, m_words);
    search->addBelow(m_message);
    connect(m_retry, &QToolButton::clicked, this, &ListLoadSearch::retry);
}

QToolButton *ListLoadSearch::retryButton(QWidget *parent, const QColor &colour, const Words &words)
{
    QToolButton *retry = frameIconButton(parent, Theme::Icon::Refresh, colour, 18, words.retryName, words.retryToolTip);
    retry->setText(QStringLiteral("Réessayer"));
    retry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    retry->hide();
    // One request per tap: the button waits for the next answer.
    QObject::connect(retry, &QToolButton::clicked, retry, [retry] { retry->setEnabled(false); });
    return retry;
}

QLabel *ListLoadSearch::messageLabel(QWidget *parent, const Words &words)
{
    return fieldMessageLabel(words.messageName, parent);
}

void ListLoadSearch::showState(QToolButton *retry, QLabel *message, const Words &words, const LoadState &list)
{
    retry->setVisible(list.isFailed());
    retry->setEnabled(list.isFailed());
    // Said in words at the field: a tooltip or a list row is found only by
    // someone who already looks for it.
    setFieldMessage(message, list.isFailed() ? words.failed + list.error() : QString());
}

QString ListLoadSearch::emptyRow(const Words &words, const LoadState &list, const QString &typed)
{
    if (typed.isEmpty())
        return QString();
    // Only a loaded list gets as far as "Aucun résultat"; the other two states return their own
    // words.
    switch (list.kind()) {
    case LoadState::Kind::Loading:
        return words.loading;
    case LoadState::Kind::Failed:
        return words.failed + list.error();
    case LoadState::Kind::Loaded:
        break;
    }
    return QStringLiteral("Aucun résultat");
}

void ListLoadSearch::setState(const LoadState &list)
{
    // Comes before the comparison on purpose: a retry that fails in the same way gives an equal
    // state, and the button its click disabled must still be enabled again.
    showState(m_retry, m_message, m_words, list);
    if (list == m_state)
        return;
    // Stored before suggestAgain, since the empty row built from that call reads m_state.
    m_state = list;
    if (m_search)
        m_search->suggestAgain();
    for (const QPointer<TypeAheadField> &field : std::as_const(m_others)) {
        if (field)
            field->suggestAgain();
    }
}

ClientListSearch::ClientListSearch(TypeAheadField *search, const QList<TypeAheadField *> &others, const QColor &colour)
    : ListLoadSearch(search, others, colour, words())
{
}

const ListLoadSearch::Words &ClientListSearch::words()
{
    // The texts are matched to the fields of Words by position. The static local is built on first
    // use, so it is ready for the constructor that passes it to the base.
    static const Words clients{QStringLiteral("Chargement des clients…"),
                               QStringLiteral("Liste des clients non chargée : "), QStringLiteral("clientsRetry"),
                               QStringLiteral("Demander de nouveau la liste des clients"),
                               QStringLiteral("clientsMessage")};
    return clients;
}

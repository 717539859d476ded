#include "foundation/ui/clientlistsearch.h"

#include "foundation/ui/frameicons.h"
#include "platform/widgets/typeaheadfield.h"

#include <QToolButton>

ClientListSearch::ClientListSearch(TypeAheadField *search, const QList<TypeAheadField *> &others, const QColor &colour)
    : QObject(search), m_search(search)
{
    for (TypeAheadField *field : others)
        m_others.append(field);
    search->setEmptyText([this](const QString &typed) { return emptyRow(m_state, typed); });
    m_retry = frameIconButton(search, FrameIcon::Refresh, colour, 18, QStringLiteral("clientsRetry"),
                              QStringLiteral("Demander de nouveau la liste des clients"));
    m_retry->setText(QStringLiteral("Réessayer"));
    m_retry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_retry->hide();
    search->addTrailing(m_retry);
    connect(m_retry, &QToolButton::clicked, this, [this] {
        // One request per tap: the button waits for the next answer.
        m_retry->setEnabled(false);
        emit retry();
    });
}

QString ClientListSearch::emptyRow(const LoadState &clients, const QString &typed)
{
    if (typed.isEmpty())
        return QString();
    switch (clients.kind()) {
    case LoadState::Kind::Loading:
        return QStringLiteral("Chargement des clients…");
    case LoadState::Kind::Failed:
        return QStringLiteral("Liste des clients non chargée : ") + clients.error();
    case LoadState::Kind::Loaded:
        break;
    }
    return QStringLiteral("Aucun résultat");
}

void ClientListSearch::setState(const LoadState &clients)
{
    m_retry->setVisible(clients.isFailed());
    m_retry->setEnabled(clients.isFailed());
    if (clients == m_state)
        return;
    m_state = clients;
    if (m_search)
        m_search->suggestAgain();
    for (const QPointer<TypeAheadField> &field : std::as_const(m_others)) {
        if (field)
            field->suggestAgain();
    }
}

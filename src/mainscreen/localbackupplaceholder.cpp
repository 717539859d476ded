/*
 * Builds a page with a title, a notice and a back button, and keeps the two constructor strings
 * without showing them. The button looks up its navigator at the click, not at construction, so
 * the page may be built before it is placed in one; where none is found the click does nothing.
 */
#include "localbackupplaceholder.h"

#include "navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LocalBackupPlaceholder::LocalBackupPlaceholder(const QString &localBackup, const QString &mapApp, QWidget *parent)
    : QWidget(parent), m_localBackup(localBackup), m_mapApp(mapApp)
{
    setObjectName(QStringLiteral("localBackupPage"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Mode Hors ligne"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; color: #800080;"));
    auto *text = new QLabel(QStringLiteral("La consultation de la sauvegarde locale sera bientôt disponible."), this);
    auto *back = new QPushButton(QStringLiteral("Retour"), this);
    back->setObjectName(QStringLiteral("backButton"));
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addStretch(1);
    layout->addWidget(back, 0, Qt::AlignLeft);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
}

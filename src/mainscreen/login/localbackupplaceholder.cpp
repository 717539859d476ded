/*
 * Hands the fixed title and notice to the base page and keeps the two strings for the accessors;
 * neither is displayed here.
 */
#include "mainscreen/login/localbackupplaceholder.h"

LocalBackupPlaceholder::LocalBackupPlaceholder(const QString &localBackup, const QString &mapApp, QWidget *parent)
    : PagePlaceholder(QStringLiteral("Mode Hors ligne"),
                      QStringLiteral("La consultation de la sauvegarde locale sera bientôt disponible."), parent),
      m_localBackup(localBackup), m_mapApp(mapApp)
{
    setObjectName(QStringLiteral("localBackupPage"));
}

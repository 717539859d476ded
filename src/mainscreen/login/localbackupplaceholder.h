#pragma once

#include "foundation/ui/pageplaceholder.h"

// Stands for the offline viewer until it is built: says what the local
// backup holds and goes back.
class LocalBackupPlaceholder : public PagePlaceholder {
    Q_OBJECT
public:
    LocalBackupPlaceholder(const QString &localBackup, const QString &mapApp, QWidget *parent = nullptr);

    QString localBackup() const { return m_localBackup; }
    QString mapApp() const { return m_mapApp; }

private:
    QString m_localBackup;
    QString m_mapApp;
};

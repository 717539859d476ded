#pragma once

#include <QWidget>

#include "foundation/text/fixedwords.h"
#include "reports/localbackuprows.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

// The offline viewer: the local backup's appointments, read-only, by groomer,
// with the client's phone, SMS greeting, mail and map at hand. It closes
// without a result.
class LocalBackupPage : public QWidget
{
    Q_OBJECT
public:
    LocalBackupPage(const QString &localBackup, const QString &mapApp, QWidget *parent = nullptr);

    const QString &filter() const { return m_filter; }
    const QStringList &toiletteurNames() const { return m_names; }
    // The records shown for the filter, in file order.
    QList<CaseHoraire> shownRecords() const;

    void onSelectToiletteurFilter(const QString &name);

private:
    void fillListToiletteur();
    void rebuildRows();
    QWidget *row(const CaseHoraire &record, int index);

    QString m_localBackup;
    QString m_mapApp;
    LocalBackupRecords m_backup;
    QString m_filter = FixedWords::tous();
    QStringList m_names;
    QLabel *m_filterLabel;
    QToolButton *m_filterButton;
    QLabel *m_message;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
};

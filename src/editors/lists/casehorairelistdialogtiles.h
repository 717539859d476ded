#pragma once

// The tiles of the main screen's list dialog: one tile per record in the
// dialog's mode, the badge's status menu (the tile takes the status's colour
// at once), the dots menu (call, SMS, mail, directions, client, animal,
// receipt, deletion) and the SMS sub-menu.

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "foundation/records/casehoraire.h"
#include "foundation/shell/pageargs.h"

class CaseHoraireActions;
class Session;
class TileListView;
class WebService;

class CaseHoraireListDialogTiles : public QWidget
{
    Q_OBJECT
public:
    CaseHoraireListDialogTiles(Session &session, WebService *webService, const CaseHoraireListDialogArgs &args,
                               QWidget *parent = nullptr);

    const QList<CaseHoraire> &records() const { return m_records; }
    TileListView *list() const { return m_list; }

    void onSelectStatutMenu(int row, const QString &value);
    void onSelectRdvMenu(int row, const QString &value);
    void onSelectSmsMenu(int row, const QString &value);

    // deleteCaseHoraire.php for the id; refreshes after a reply without "error".
    static void deleteCaseHoraire(QWidget *host, WebService *webService, Session *session, const QString &id,
                                  std::function<void()> refresh);

private:
    QWidget *host() const;
    CaseHoraireActions *actions() const;
    void showMenu(int row, const QString &which, const QPoint &at);
    void setStatut(int row, const QString &idStatut);
    void rebuild(int row);
    void closeDialog() const;

    QPointer<Session> m_session;
    QPointer<WebService> m_web;
    CaseHoraireListDialogArgs m_args;
    QList<CaseHoraire> m_records;
    TileListView *m_list = nullptr;
    QPoint m_pressPos;
};

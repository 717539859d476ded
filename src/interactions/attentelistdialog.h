#pragma once

// The waiting-list dialog over the calendar: one groomer's entries (or every
// groomer's), a groomer choice in its heading, and per entry a tap that
// books it at the dialog's time and a menu with the contact links, the
// client and animal screens and the deletion.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

#include "foundation/records/attenteinfo.h"
#include "foundation/records/casehoraire.h"

class CalendarChoice;
class CalendarHost;
class CalendarInteractions;
class CalendarReloads;
#include <QDialog>
class PopupMenu;
class QLabel;
class ServiceReply;
class Session;
class TileListView;
class WebService;

class AttenteListDialog : public QObject
{
    Q_OBJECT
public:
    AttenteListDialog(CalendarHost &host, CalendarChoice &choice, CalendarReloads &reloads, const Session &session,
                      WebService &webService, CalendarInteractions &openers, QObject *parent = nullptr);
    ~AttenteListDialog() override;

    // The waiting-list menu of an appointment or availability: a new entry
    // tied to it, or the dialog at its start.
    void showMenu(const CaseHoraire &record);
    void onClickMenu(const QString &title, const CaseHoraire &record);

    // Filters on the touched column's groomer, loads its entries and opens
    // the dialog; start is where an entry booked from it begins.
    void open(const QDateTime &start);
    // The heading's groomer choice: the open dialog shows that groomer's entries.
    void selectToiletteur(const QString &idToiletteur);
    // A tap on row: the appointment editor for the entry.
    void book(int row);
    // The entry menu's choice of value for row.
    void onMenuChoice(int row, const QString &value);

    // --- What tests read ---
    QDialog *dialog() const { return m_dialog; }
    PopupMenu *menu() const;
    TileListView *list() const { return m_list; }
    // The entries in reply order; a deleted one is left blank.
    const QList<std::optional<AttenteInfo>> &rows() const { return m_rows; }

private:
    void load(const QString &toiletteurId, std::function<void(const QList<AttenteInfo> &)> done,
              std::function<void()> failed);
    void showDialog();
    void fillRows(const QList<AttenteInfo> &entries);
    // The heading and the tiles of the open dialog from the rows.
    void redrawRows();
    void openMenu(int row, const QRect &rect);
    void remove(const QString &idAttente);
    void closeDialog();
    QWidget *host() const;

    CalendarHost &m_host;
    CalendarChoice &m_choice;
    CalendarReloads &m_reloads;
    const Session &m_session;
    WebService &m_webService;
    CalendarInteractions &m_openers;
    QDateTime m_start;
    QList<std::optional<AttenteInfo>> m_rows;
    quint64 m_loadSerial = 0; // a reply of an older load is dropped
    QPointer<PopupMenu> m_menu;
    QPointer<QDialog> m_dialog;
    QLabel *m_heading = nullptr;
    TileListView *m_list = nullptr;
};

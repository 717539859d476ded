#pragma once

// The menus of a long-pressed calendar entry: the appointment, reminder,
// availability and non-availability menus and the two group menus, and what
// their items run. The items are the data of appointmentmenu.h and
// groupmenus.h; the appointment actions are the editors', reached through
// the application context's hooks.

#include <QObject>
#include <QPointer>

#include "foundation/records/casehoraire.h"
#include "foundation/shell/calendarinteractions.h"
#include "interactions/casehorairemenu.h"
#include "interactions/groupmenus.h"

struct AppContext;
class InteractionController;
class PopupMenu;

class EntryMenus : public QObject
{
    Q_OBJECT
public:
    // app may be null: then the editors' actions say they are missing.
    EntryMenus(const CalendarScreen &screen, InteractionController &controller, const AppContext *app);

    // The menu of the pressed entry, at the last press.
    void showFor(const CalendarCaseHoraire &entry);
    // The appointment, reminder and availability menus' items.
    void onClickMenuCaseHoraire(const QString &title);
    // The group menus' items.
    void onClickMenuCaseHoraireGroup(const QString &title);
    // The non-availability menu's items.
    void onClickMenuCaseNA(const QString &title);

    // The reminder of an animal: 777 cancels it, 888 sends it.
    void updateAnimalRappel(const QString &idAnimal, int code);

    // --- What tests read ---
    PopupMenu *shownMenu() const;
    EntryMenuKind shownKind() const { return m_kind; }
    const CaseHoraire &selectedCaseHoraire() const { return m_selected; }
    QString selectedIdCaseHoraire() const { return m_selectedId; }

private:
    QWidget *widget() const;
    QPoint globalTapPosition() const;
    void refresh();
    std::function<void()> refresher();
    void setStatus(const QString &id, const QString &idStatut, bool showToast = true);
    void confirmCancel(std::function<void()> onConfirm);
    void newCaseHoraire(bool pensionLists);
    void openClientCard();
    void copyOrCut(bool cut, int copyMode, int textPixels);
    void paste();
    void runGroup(const GroupRun &run, const CaseHoraire &first, const QString &idCaseHoraire);
    void missing(const QString &what);

    CalendarScreen m_screen;
    InteractionController &m_controller;
    const AppContext *m_app = nullptr;
    CalendarCaseHoraire m_entry; // the pressed entry
    CaseHoraire m_selected;
    QString m_selectedId;
    EntryMenuKind m_kind = EntryMenuKind::None;
    QPointer<PopupMenu> m_menu;
};

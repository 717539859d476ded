#pragma once

// The calendar interactions over one main screen: the tap memory, the slot
// clipboard, the cell menu and its day actions, the entry information panel
// and the page openers. The decisions are the pure functions beside it; this
// class runs them against the screen and the web service.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>

#include "foundation/service/form.h"
#include "foundation/shell/calendarinteractions.h"
#include "interactions/dayactions.h"
#include "interactions/openeroutcome.h"
#include "interactions/tapdecision.h"

class ClientPanel;
struct AppContext;
class CloudStorage;
class EntryMenus;
class QDialog;
class InfoPanel;
class PopupMenu;
class SlideInBar;
class AttenteListDialog;

class InteractionController : public QObject, public CalendarInteractions
{
    Q_OBJECT
public:
    struct Photos {
        QUrl storageBaseUrl; // empty: missing photos are not fetched
        QString storageBucket;
    };

    // app gives the editors' appointment actions to the entry menus; null in
    // tests that need none.
    InteractionController(const CalendarScreen &screen, const Photos &photos, const AppContext *app = nullptr);
    ~InteractionController() override;

    void onTap(const CalendarTouch &touch, const QString &toiletteurId) override;
    void onLongPress(const CalendarTouch &touch, const QString &toiletteurId) override;
    void dismissInfoPanel() override;
    void forgetLastTap() override { m_tap.entryId.clear(); }

    void openCaseHorairePage(const CaseHorairePageArgs &args) override;
    void openCaseNaPage(const CaseNaPageArgs &args) override;
    void openClientPage(const ClientPageArgs &args) override;
    void openAnimalPage(const AnimalPageArgs &args) override;
    void openAttentePage(const AttentePageArgs &args) override;
    void openHorairePage(const QDateTime &date) override;

    void copyToClipboard(const CalendarCaseHoraire &entry, int mode, const QString &row) override;
    // The same with the entry menus' bar: the copy or cut picture, the text's size.
    void copyToClipboard(const CalendarCaseHoraire &entry, int mode, const QString &row, const QIcon &icon,
                         int textPixels);
    void pasteAt(const QDateTime &when, const QString &toiletteurId) override;
    void fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode) override;
    void openListClientPage() override;

    // The waiting list: the menu of an appointment or availability, and the
    // dialog at start for the touched column's groomer.
    void showMenuListeAttente(const CaseHoraire &record);
    void fillListAttenteDialog(const QDateTime &start);
    // A proposed availability leaves the client panel and the calendar.
    void dropProposedAvailability(const CaseHoraire &availability);

    // The list dialog over the screen with the rows last loaded.
    void openListCaseHorairePage(const QString &title);

    // The cell menu at date for the touched column, and its items.
    void showMenuCellule(const QDateTime &date);
    void onClickMenuCellule(const QString &title);
    // The clipboard bar's close: the bar goes and the clipboard empties.
    void dismissClipboardBar();

    // --- What tests read ---
    int clipboardMode() const { return m_mode; }
    QString clipboardIds() const { return m_ids; }
    SlideInBar *clipboardBar() const;
    SlideInBar *infoPanelBar() const;
    QDateTime dateCellule() const { return m_dateCellule; }
    const TapMemory &tapMemory() const { return m_tap; }
    PopupMenu *cellMenu() const;
    QDialog *listDialog() const;
    // The menus of a long-pressed entry.
    EntryMenus *entryMenus() const { return m_entryMenus; }
    const QList<CaseHoraire> &listRows() const { return m_listRows; }
    AttenteListDialog *attenteList() const { return m_attenteList; }
    ClientPanel *clientPanel() const { return m_clientPanel; }

private:
    void applyOutcome(const OpenerOutcome &outcome);
    void applyTap(const TapOutcome &tap, const QString &toiletteurId);
    void showInfoPanel(const CalendarCaseHoraire &entry);
    void loadPhoto(int slot, const QString &name);
    void runDayAction(const std::optional<DayRequest> &request, std::function<void(const QString &reply)> handle);
    void refreshAfterDayAction();
    void clearClipboard();
    void paste(const QString &script, const QString &idField, const QString &ids, const QDateTime &when,
               const QString &toiletteurId);
    Form formOf(const QList<QPair<QString, QString>> &fields) const;
    QList<ClientInfo> clientsForEditor() const;
    void openNewCaseHoraire(bool pensionLists, const QString &toiletteur, const QDateTime &start);
    void openListedCaseHoraire(const CaseHoraire &record);
    void closeListDialog();

    CalendarScreen m_screen;
    Photos m_photos;
    CloudStorage *m_storage = nullptr;
    TapMemory m_tap;
    QDateTime m_dateCellule;
    // The slot clipboard: 21 a cut, any other non-zero a copy, 0 empty.
    int m_mode = 0;
    QString m_ids;
    std::optional<CaseHoraire> m_record;
    QPointer<PopupMenu> m_cellMenu;
    QPointer<SlideInBar> m_clipboardBar;
    bool m_clipboardBarShown = false;
    InfoPanel *m_infoPanel = nullptr;
    QPointer<SlideInBar> m_infoBar;
    quint64 m_panelSerial = 0; // a photo of an older panel is dropped
    QString m_photoPaths[2];
    // The list dialog's rows outlive it; they are replaced at the next load.
    QList<CaseHoraire> m_listRows;
    int m_listMode = 0;
    QDateTime m_listEntryStart; // the tapped group's start, where its editor opens
    QPointer<QDialog> m_listDialog;
    AttenteListDialog *m_attenteList = nullptr;
    ClientPanel *m_clientPanel = nullptr;
    EntryMenus *m_entryMenus = nullptr;
};

#pragma once

// The client search panel: the client selection dialog and its search, then
// for the chosen client and animal a bar at the bottom of the main screen
// with the animal's appointments, its services and the next availabilities
// the web service proposes for the chosen service. While a client is chosen
// every calendar load shows those availabilities and every new appointment
// opens prefilled with the client.

#include "foundation/records/animalclientinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/service/form.h"
#include "foundation/shell/calendarinteractions.h"
#include "interactions/clientpaneltiles.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include <QDialog>
class QLabel;
class QLineEdit;
class QToolButton;
class ServiceReply;
struct ServiceError;
class SlideInBar;
class TileListView;

class ClientPanel : public QObject
{
    Q_OBJECT
public:
    ClientPanel(const CalendarScreen &screen, CalendarInteractions &openers, QObject *parent = nullptr);
    ~ClientPanel() override;

    // The client selection dialog, its field and results emptied.
    void openListClientPage();
    // The search of the selection dialog: "" empties the results, asking nothing.
    void fillClientDialog(const QString &text);
    // A result chosen: the dialog closes and the panel loads and shows.
    void chooseResult(int row);

    // Loads the animal's appointments (unless kept), services and
    // availabilities, then shows the bar and reloads the calendar.
    void showPanel(const AnimalClientInfo &record);
    // The service menu's choice: the panel again with that service's time.
    void chooseService(const QString &code);
    // The availability menu's choice: the calendar moves to it.
    void chooseAvailability(int index);
    // Drops a proposal (never saved) from the panel and the calendar.
    bool dropAvailability(const CaseHoraire &availability); // false: not among the panel's
    // "Effacer": forgets the service too.
    void clear();
    // Closes the bar and forgets the client; the service code stays.
    void dismiss();

    // --- What tests read ---
    QDialog *clientDialog() const { return m_dialog; }
    QLineEdit *searchField() const { return m_field; }
    TileListView *resultList() const { return m_results; }
    const QList<AnimalClientInfo> &results() const { return m_found; }
    SlideInBar *bar() const;
    const QList<CaseHoraire> &caseHoraires() const { return m_caseHoraires; }
    const QList<SoinsInfo> &services() const { return m_services; }
    const QList<CaseHoraire> &availabilities() const { return m_dispo; }
    QString estimatedTime() const { return m_tempsEstime; }

private:
    struct Build;
    template <class R>
    void loadList(const QString &script, const Form &form, quint64 serial, std::function<void(const QList<R> &)> done);
    void buildFailed(quint64 serial, const ServiceReply &reply, const ServiceError &error);
    void finishBuild(const std::shared_ptr<Build> &build);
    void showBar();
    void redrawDialog();
    void openResultMenu(int row, const QRect &rect);
    void closeDialog();
    QWidget *panelContent(QWidget *parent);
    void popupTiles(QToolButton *anchor, const QList<Tile> &tiles, const QString &name,
                    std::function<void(int)> chosen);

    CalendarScreen m_screen;
    CalendarInteractions &m_openers;

    // The selection dialog.
    QPointer<QDialog> m_dialog;
    QLineEdit *m_field = nullptr;
    QToolButton *m_clearButton = nullptr;
    TileListView *m_results = nullptr;
    QLabel *m_spinner = nullptr;
    bool m_searching = false;
    quint64 m_searchSerial = 0;
    QList<AnimalClientInfo> m_found;

    // The panel of the chosen client.
    AnimalClientInfo m_client;
    QList<CaseHoraire> m_caseHoraires;
    QList<SoinsInfo> m_services;
    QString m_tempsEstime = QStringLiteral("0.00");
    QList<CaseHoraire> m_dispo;
    quint64 m_buildSerial = 0; // only the newest build shows
    QPointer<SlideInBar> m_bar;
    bool m_barShown = false;
    bool m_building = false; // a build's busy state is on
};

#pragma once

// The client search panel: the client selection dialog and its search, then
// for the chosen client and animal a bar at the bottom of the main screen
// with the animal's appointments, its services and the next availabilities
// the web service proposes for the chosen service. While a client is chosen
// every calendar load shows those availabilities and every new appointment
// opens prefilled with the client. The widget shows ClientPanelModel's state
// and hands it the user's acts; the model asks the web service.

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "foundation/shell/calendarinteractions.h"
#include "interactions/clientpanelmodel.h"
#include "interactions/clientpaneltiles.h"

class QLabel;
class QLineEdit;
class QToolButton;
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
    // Drops a proposal (never saved) from the panel and the calendar.
    bool dropAvailability(const CaseHoraire &availability); // false: not among the panel's
    // Closes the bar and forgets the client; the service code stays.
    void dismiss();

    ClientPanelModel &model() const { return *m_model; }

    // --- What tests read ---
    QDialog *clientDialog() const { return m_dialog; }
    QLineEdit *searchField() const { return m_field; }
    TileListView *resultList() const { return m_results; }
    SlideInBar *bar() const;

private:
    class ScreenHost;
    void search(const QString &text);
    void chooseResult(int row);
    void showBar();
    void closeBar();
    void redrawDialog();
    void openResultMenu(int row, const QRect &rect);
    void closeDialog();
    QWidget *panelContent(QWidget *parent);
    void popupTiles(QToolButton *anchor, const QList<Tile> &tiles, const QString &name,
                    std::function<void(int)> chosen);

    CalendarScreen m_screen;
    CalendarInteractions &m_openers;
    std::unique_ptr<ScreenHost> m_host;
    std::unique_ptr<ClientPanelModel> m_model; // goes before its host

    // The selection dialog.
    QPointer<QDialog> m_dialog;
    QLineEdit *m_field = nullptr;
    QToolButton *m_clearButton = nullptr;
    TileListView *m_results = nullptr;
    QLabel *m_spinner = nullptr;

    QPointer<SlideInBar> m_bar;
};

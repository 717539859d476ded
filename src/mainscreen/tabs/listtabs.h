/*
 * Gives each list tab its record type and its answers to the calls ListTab makes. For a fetch the
 * base asks for request and replyReader; the reader's result refills m_shown on the UI thread, and
 * tileCount and tileAt then serve the list from it. Clicks arrive as row numbers and are looked up
 * in the same m_shown, so the rows on screen and the records must change together. The free tile
 * functions work on one record and know no tab.
 */
#pragma once

// The seven list tabs of the main screen: clients, breeds and services, and
// the more menu's waiting list, schedule templates, expenses and receipts.

#include "foundation/records/attenteinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/depenseinfo.h"
#include "foundation/records/modelehoraireinfo.h"
#include "foundation/records/raceinfo.h"
#include "foundation/records/soinsinfo.h"
#include "mainscreen/tabs/listtab.h"

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;

// A service's avatar: grey when it is not used, else by its species.
QColor soinsAvatarColor(const QString &nonUtilise, const QString &idEspece);

// The tiles, from one record each.
Tile clientTile(const ClientInfo &client, const QColor &avatar);
// The caller supplies the colour, because it comes from the main screen.
Tile raceTile(const RaceInfo &race, const QColor &avatar);
// Needs no colour from outside: soinsAvatarColor derives it from the record itself.
Tile soinsTile(const SoinsInfo &soins);
Tile attenteTile(const AttenteInfo &attente);
Tile modeleHoraireTile(const ModeleHoraireInfo &modele);
Tile depenseTile(const DepenseInfo &depense);
Tile recuTile(const CaseHoraire &recu);

// Its box and the main screen's afficherClientsInactifs mirror each other: a toggle writes the
// flag and redraws, and followState copies the flag back into the box.
class ClientsTab : public ListTab
{
    Q_OBJECT
public:
    explicit ClientsTab(ListTabHost *main, QWidget *parent = nullptr);
    QCheckBox *inactiveBox() const { return m_inactive; }
    // Refers to the live rows, which the next reply replaces; copy the list to keep it.
    const QList<ClientInfo> &shownClients() const { return m_shown; }

protected:
    Request request() const override;
    std::shared_ptr<Reader> replyReader(const Form &form) override;
    int tileCount() const override { return int(m_shown.size()); }
    Tile tileAt(int row) const override;
    // Holds as long as clientTile gives every client the same number of lines. A tile with a line
    // more or less would be drawn at the wrong height.
    TileHeights tileHeights() const override { return TileHeights::Uniform; }
    void tileClicked(int row) override;
    // id is the name clientTile gave the button, so the two must agree.
    void buttonClicked(int row, const QString &id, const QRect &rect) override;
    void followState() override;

private:
    QCheckBox *m_inactive;
    QList<ClientInfo> m_shown;
};

// The plainest tab: it has no header of its own and keeps no list in the main screen.
class RacesTab : public ListTab
{
    Q_OBJECT
public:
    explicit RacesTab(ListTabHost *main, QWidget *parent = nullptr);

protected:
    Request request() const override;
    std::shared_ptr<Reader> replyReader(const Form &form) override;
    int tileCount() const override { return int(m_shown.size()); }
    Tile tileAt(int row) const override;
    void tileClicked(int row) override;

private:
    QList<RaceInfo> m_shown;
};

// Its tiles can be dragged to a new place while the search is empty: the
// order sent is that of every service, so a filtered list cannot set it.
class SoinsTab : public ListTab
{
    Q_OBJECT
public:
    explicit SoinsTab(ListTabHost *main, QWidget *parent = nullptr);

protected:
    Request request() const override;
    std::shared_ptr<Reader> replyReader(const Form &form) override;
    int tileCount() const override { return int(m_shown.size()); }
    Tile tileAt(int row) const override;
    void tileClicked(int row) override;
    // Answers the first fetch after a reorder from the kept list, then lets later ones go to the
    // service.
    bool answerWithoutRequest() override;
    void followState() override;

private:
    QList<SoinsInfo> m_shown;
    // Tells whether m_shown came from an empty search. It can differ from the current search text
    // while a reply is pending, so dragging depends on both.
    bool m_shownUnfiltered = false;
};

// Has header widgets of its own and therefore overrides followState, as the clients tab does; the
// three tabs after it do neither.
class AttenteTab : public ListTab
{
    Q_OBJECT
public:
    explicit AttenteTab(ListTabHost *main, QWidget *parent = nullptr);
    QLabel *filterName() const { return m_filterName; }
    QToolButton *filterButton() const { return m_filterButton; }

protected:
    Request request() const override;
    std::shared_ptr<Reader> replyReader(const Form &form) override;
    int tileCount() const override { return int(m_shown.size()); }
    Tile tileAt(int row) const override;
    void tileClicked(int row) override;
    void buttonClicked(int row, const QString &id, const QRect &rect) override;
    void followState() override;

private:
    void openFilterMenu();

    QLabel *m_filterName;
    QToolButton *m_filterButton;
    QList<AttenteInfo> m_shown;
};

// This tab and the two below leave tileHeights alone, so their tiles may differ in height.
class ModeleHoraireTab : public ListTab
{
    Q_OBJECT
public:
    explicit ModeleHoraireTab(ListTabHost *main, QWidget *parent = nullptr);

protected:
    Request request() const override;
    std::shared_ptr<Reader> replyReader(const Form &form) override;
    int tileCount() const override { return int(m_shown.size()); }
    Tile tileAt(int row) const override;
    void tileClicked(int row) override;
    void buttonClicked(int row, const QString &id, const QRect &rect) override;

private:
    QList<ModeleHoraireInfo> m_shown;
};

// Does not override answerWithoutRequest, so each of its fetches goes to the service.
class DepenseTab : public ListTab
{
    Q_OBJECT
public:
    explicit DepenseTab(ListTabHost *main, QWidget *parent = nullptr);

protected:
    Request request() const override;
    std::shared_ptr<Reader> replyReader(const Form &form) override;
    int tileCount() const override { return int(m_shown.size()); }
    Tile tileAt(int row) const override;
    void tileClicked(int row) override;
    void buttonClicked(int row, const QString &id, const QRect &rect) override;

private:
    QList<DepenseInfo> m_shown;
};

// Its rows are CaseHoraire records, the type that ListTabHost::sendRecu takes.
class RecuTab : public ListTab
{
    Q_OBJECT
public:
    explicit RecuTab(ListTabHost *main, QWidget *parent = nullptr);

protected:
    Request request() const override;
    std::shared_ptr<Reader> replyReader(const Form &form) override;
    int tileCount() const override { return int(m_shown.size()); }
    Tile tileAt(int row) const override;
    void tileClicked(int row) override;
    void buttonClicked(int row, const QString &id, const QRect &rect) override;

private:
    QList<CaseHoraire> m_shown;
};

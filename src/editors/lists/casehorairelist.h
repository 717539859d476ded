#pragma once

// A client's appointments, past and future, for one of its animals or all of
// them: the appointment editor's third tab and the client screen's
// appointment tab. The list is asked once for each client and filter; a
// failed load shows a button that asks again.

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "editors/actions/actiontexts.h"
#include "editors/lists/casehorairetiles.h"
#include "foundation/records/animalinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/shell/embeddedcasehorairelist.h"

class CaseHoraireActions;
class CaseHoraireEditor;
class LoadingOverlay;
class QComboBox;
class QLabel;
class QStackedLayout;
class QToolButton;
class Session;
class TileListView;
class WebService;

class CaseHoraireList : public QWidget, public EmbeddedCaseHoraireList
{
    Q_OBJECT
public:
    // screen: ActionScreen::Editor or ActionScreen::ClientScreen.
    CaseHoraireList(Session &session, WebService *webService, ActionScreen screen, QWidget *parent = nullptr);

    // Fills the appointment editor's empty tab with a list that follows the
    // editor's client and animal. Returns the list.
    static CaseHoraireList *attach(CaseHoraireEditor *editor, QWidget *tab, Session &session, WebService *webService);

    // The client and its animals as loaded (the last one is the new-animal
    // record, whose id asks for all of them), with the animal chosen ("Tous"
    // for all). idClient "0": no client.
    void setClient(const QString &idClient, const QList<AnimalInfo> &animals, const QString &nomAnimal);
    // The client and one animal id directly (the client screen: "0" all).
    void setClientAnimal(const QString &idClient, const QString &idAnimal);
    // The whole filter state as the editor's form holds it.
    void setFilterState(const QString &idClient, const QList<AnimalInfo> &animals, const QStringList &names,
                        const QString &nomAnimalFiltre, const QString &idAnimalFiltre);
    // The filter's choice; a name past the end of the animal records does nothing.
    void onSelectAnimalFilter(const QString &name);
    // What a redraw of the screen does: asks for the list unless it is loaded.
    void refresh();
    // The client screen's events: asks again whatever is loaded or pending.
    void reloadFor(const QString &idClient, const QString &idAnimal) override;

    // A tap on a tile; the editor copies the note instead when none is set.
    void setOnOpen(std::function<void(const CaseHoraire &)> onOpen) { m_onOpen = std::move(onOpen); }

    const QString &idClient() const { return m_idClient; }
    const QString &idAnimalFiltre() const { return m_idAnimalFiltre; }
    const QString &nomAnimalFiltre() const { return m_nomAnimalFiltre; }
    const QStringList &listNomAnimalFiltre() const { return m_listNomAnimalFiltre; }
    bool isRdvLoaded() const { return m_loaded; }
    bool isLoading() const { return m_pending; }
    const QList<CaseHoraire> &records() const { return m_records; }
    CaseHoraireCounts counts() const { return m_counts; }
    TileListView *list() const { return m_list; }

    void onSelectStatutMenu(int row, const QString &value);
    void onSelectRdvMenu(int row, const QString &value);
    void onSelectSmsMenu(int row, const QString &value);

signals:
    // After each completed load: the tab label's count and its badges.
    void countsChanged(int nbRdv, int nbNoShow, int nbAnnulation);

private:
    void load();
    void redraw();
    void showMenu(int row, const QString &which, const QPoint &at);
    void statut(const CaseHoraire &record, const QString &value);
    QString key() const;

    QPointer<Session> m_session;
    QPointer<WebService> m_web;
    ActionScreen m_screen;
    CaseHoraireActions *m_actions = nullptr;
    std::function<void(const CaseHoraire &)> m_onOpen;

    QString m_idClient = QStringLiteral("0");
    QString m_idAnimalFiltre = QStringLiteral("-1");
    QString m_nomAnimalFiltre;
    QStringList m_listNomAnimalFiltre;
    QList<AnimalInfo> m_listAnimalInfo;

    QList<CaseHoraire> m_records;
    CaseHoraireCounts m_counts;
    bool m_loaded = false;
    bool m_pending = false;
    bool m_failed = false;
    QString m_loadedKey;
    QString m_recordsKey; // the client and filter m_records were loaded for
    QString m_pendingKey;
    int m_generation = 0;

    QLabel *m_filterLabel = nullptr;
    QComboBox *m_filter = nullptr;
    QStackedLayout *m_stack = nullptr;
    QToolButton *m_retry = nullptr;
    TileListView *m_list = nullptr;
    LoadingOverlay *m_overlay = nullptr;
    QPoint m_pressPos;
};

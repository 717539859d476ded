#pragma once

// The breed editor without its widgets: the size classes, the breed and the
// services of its species that it loads, the form's texts, the size choice,
// the services dialog's outcome and the save.

#include <QStringList>
#include <optional>

#include "foundation/records/raceinfo.h"
#include "foundation/records/tailleinfo.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/multiselectdialog.h"

class RaceEditor : public EditorModel
{
    Q_OBJECT
public:
    RaceEditor(WebService &web, const QString &license, const RacePageArgs &args, QObject *parent = nullptr);

    // Starts the loads: the size classes and, for an existing breed, the breed.
    void start();

    const QString &title() const { return m_title; }
    const QString &idRace() const { return m_idRace; }
    const QStringList &tailleNames() const { return m_tailleNames; }

    bool isInactif() const { return m_inactif; }
    const QString &nomRace() const { return m_nom; }
    const QString &taille() const { return m_taille; }
    const QString &prix() const { return m_prix; }
    const QString &minutes() const { return m_minutes; }
    const QString &soins() const { return m_soins; }
    const QString &nomError() const { return m_nomError; }
    const QString &tailleError() const { return m_tailleError; }
    const QString &prixError() const { return m_prixError; }
    const QString &minutesError() const { return m_minutesError; }

    void setInactif(bool on);
    void setNomRace(const QString &text);
    void setPrix(const QString &text);
    void setMinutes(const QString &minutes);
    void onPrixFocusLost();
    void onMinutesFocusGained();
    // A size class chosen in the menu: its species' services are asked for;
    // another species than before empties the services.
    void onSelectTaille(const QString &name);

    const QList<MultiSelectDialogItem<QString>> &soinsChoices() const { return m_choices; }
    const QList<QString> &selectedSoins() const { return m_selected; }
    void applySoins(const std::optional<QList<QString>> &chosen);

    // "enreg.", the save icon and "ENREGISTRER"; ignored while a save is in flight.
    void saveRace();

private:
    void fillListTailleInfo();
    void fillRaceInfo();
    void fillMultiListSoins(const QString &idEspece);
    void updateRace(const TailleInfo &taille);

    RacePageArgs m_start;
    QString m_idRace;
    QString m_title;
    QList<TailleInfo> m_tailles;
    QStringList m_tailleNames;
    QString m_tailleLoadError;
    std::optional<RaceInfo> m_loaded;
    quint64 m_soinsGeneration = 0;
    bool m_inactif = false;
    QString m_nom;
    QString m_taille;
    QString m_prix;
    QString m_minutes;
    QString m_soins;
    QString m_nomError;
    QString m_tailleError;
    QString m_prixError;
    QString m_minutesError;
    QList<MultiSelectDialogItem<QString>> m_choices;
    QList<QString> m_selected;
};

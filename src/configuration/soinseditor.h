#pragma once

// The service editor without its widgets: the species, size classes and
// service it loads, the form's texts and six boxes, the parent services, the
// two checklists and the save. The page shows its state and forwards the
// user's actions; tests drive it directly against the stand-in.

#include <QStringList>
#include <optional>

#include "configuration/checklists.h"
#include "foundation/records/especeinfo.h"
#include "foundation/records/soinsinfo.h"
#include "foundation/records/tailleinfo.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"
#include "foundation/ui/multiselectdialog.h"

// "[A][B]": each code between brackets, nothing between them.
QString bracketedList(const QList<QString> &codes);

class SoinsEditor : public EditorModel
{
    Q_OBJECT
public:
    // args.codeSoins: the breed ticks are worked out from it.
    SoinsEditor(WebService &web, const QString &license, const SoinsPageArgs &args, QObject *parent = nullptr);

    // Starts the loads: species, size classes, groomers and, for an
    // existing service, the service.
    void start();

    const QString &title() const { return m_title; }
    const QString &idSoins() const { return m_idSoins; }

    RaceChecklist &races() { return *m_races; }
    ToiletteurChecklist &toiletteurs() { return *m_toiletteurs; }

    const QStringList &especeNames() const { return m_especeNames; }
    const QStringList &tailleNames() const { return m_tailleNames; }

    // The form.
    const QString &descSoins() const { return m_desc; }
    const QString &codeSoins() const { return m_code; }
    const QString &espece() const { return m_espece; }
    const QString &prix() const { return m_prix; }
    const QString &minutes() const { return m_minutes; }
    const QString &soinsParents() const { return m_parents; }
    bool isInactif() const { return m_inactif; }
    bool isTempsFixe() const { return m_tempsFixe; }
    bool isTarifFixe() const { return m_tarifFixe; }
    bool isDispoWeb() const { return m_dispoWeb; }
    bool isExtra() const { return m_extra; }
    bool isPourToutesRaces() const { return m_toutesRaces; }
    // The message under a required field the last check refused, else "".
    const QString &descError() const { return m_descError; }
    const QString &codeError() const { return m_codeError; }
    const QString &especeError() const { return m_especeError; }
    const QString &prixError() const { return m_prixError; }
    const QString &minutesError() const { return m_minutesError; }

    // The user's edits; each marks the form changed.
    void setDescSoins(const QString &text);
    void setCodeSoins(const QString &text);
    void setPrix(const QString &text);
    void setMinutes(const QString &minutes);
    void setInactif(bool on);
    void setTempsFixe(bool on);
    void setTarifFixe(bool on);
    void setDispoWeb(bool on);
    void setExtra(bool on);
    void setPourToutesRaces(bool on);
    // Leaving the price: two decimals; entering the duration: a whole number.
    void onPrixFocusLost();
    void onMinutesFocusGained();

    // A species chosen in the menu (the loads run it too).
    void onSelectEspece(const QString &name);

    // The parent services dialog's choices (the services of the shown
    // species) and its starting ticks; the dialog's outcome, none for CANCEL.
    const QList<MultiSelectDialogItem<QString>> &parentChoices() const { return m_parentChoices; }
    const QList<QString> &selectedParents() const { return m_selectedParents; }
    void applyParents(const std::optional<QList<QString>> &chosen);

    // The "Infos" form's required fields; false shows their messages.
    bool validateInfos();

    // "enreg.", the save icon and "ENREGISTRER" of the leave question.
    // fromToiletteurTab: asked while the groomer tab was shown, which only
    // brings the form back. A press while a save is in flight is ignored.
    void saveSoins(bool fromToiletteurTab = false);

signals:
    // The form tab comes back.
    void showInfos();

private:
    void fillListEspeceInfo();
    void fillListTailleInfo();
    void fillSoinsInfo();
    void fillMultiListSoins(const QString &idEspece);
    void updateSoins();
    QString missingList() const;

    SoinsPageArgs m_start;
    QString m_idSoins;
    QString m_title;
    RaceChecklist *m_races;
    ToiletteurChecklist *m_toiletteurs;
    QList<EspeceInfo> m_especes;
    QStringList m_especeNames;
    QString m_especeLoadError; // set while the species could not be read
    QList<TailleInfo> m_tailles;
    QStringList m_tailleNames;
    std::optional<SoinsInfo> m_loaded;
    quint64 m_parentGeneration = 0;
    QString m_desc;
    QString m_code;
    QString m_espece;
    QString m_prix;
    QString m_minutes;
    QString m_parents;
    bool m_inactif = false;
    bool m_tempsFixe = false;
    bool m_tarifFixe = false;
    bool m_dispoWeb = false;
    bool m_extra = false;
    bool m_toutesRaces = false;
    QString m_descError;
    QString m_codeError;
    QString m_especeError;
    QString m_prixError;
    QString m_minutesError;
    QList<MultiSelectDialogItem<QString>> m_parentChoices;
    QList<QString> m_selectedParents;
};

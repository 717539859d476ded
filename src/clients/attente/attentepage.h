#pragma once

#include <QHash>

#include "clients/attente/attenteeditor.h"
#include "clients/clientseams.h"
#include "foundation/shell/recordpage.h"

struct AttentePageArgs;
class AdresseAutocomplete;
class ClientListSearch;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class Session;
class TypeAheadField;

// The waiting-list entry screen: the client band with its searches, the
// client's names, note, address and e-mail, the animal with its extras and
// breed, the service and the availability note, over the editor's state.
// It closes with "saved", "cancel", or no result from the back arrow of an
// unchanged page.
class AttentePage : public RecordPage
{
    Q_OBJECT
public:
    AttentePage(Session &session, const AttentePageArgs &args, const ClientSeams &seams, QWidget *parent = nullptr);

    AttenteEditor &editor() { return *m_editor; }

private:
    void buildAppBar();
    QWidget *buildForm();
    void addAnimalRows(QVBoxLayout *column, QWidget *form);
    TypeAheadField *clientTypeAhead(const QString &name, AttenteChamp champ, const QString &placeholder, bool phone,
                                    QWidget *parent);
    void buildRaceField(QWidget *parent);
    QLineEdit *lineEdit(const QString &name, AttenteChamp champ, const QString &label, QWidget *parent);
    QPlainTextEdit *textArea(const QString &name, AttenteChamp champ, const QString &label, QWidget *parent);
    QLabel *errorLabel(const QString &name, AttenteChamp champ, QWidget *parent);
    QToolButton *menuButton(const QString &name, const QString &toolTip, QWidget *parent);
    void refresh() override;
    void save();

    AttenteEditor *m_editor;
    ClientSeams m_seams;
    ClientListSearch *m_clientSearch = nullptr;
    QToolButton *m_toiletteurMenu = nullptr;
    QLabel *m_bandeauClient = nullptr;
    TypeAheadField *m_recherche = nullptr;
    TypeAheadField *m_telMaisonTypeAhead = nullptr;
    TypeAheadField *m_telCellTypeAhead = nullptr;
    QWidget *m_telPlain = nullptr;
    QToolButton *m_inverser = nullptr;
    QList<QWidget *> m_clientIcons;
    AdresseAutocomplete *m_adresse = nullptr;
    QWidget *m_adresseRow = nullptr;
    QWidget *m_courrielRow = nullptr;
    TypeAheadField *m_race = nullptr;
    QToolButton *m_animalMenu = nullptr;
    QToolButton *m_soinsMenu = nullptr;
    QHash<AttenteChamp, QLineEdit *> m_edits;
    QHash<AttenteChamp, QPlainTextEdit *> m_areas;
    QStringList m_shownAnimals;
    QStringList m_shownSoins;
};

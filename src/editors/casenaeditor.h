#pragma once

// The non-availability slot editor without its widgets: the type list and
// the slot it loads, the type rules that decide which times are sent, the
// border colour and the save. The page shows its texts and forwards the
// user's actions; tests drive it directly against the stand-in.

#include <QDateTime>
#include <QStringList>
#include <optional>

#include "foundation/records/casehoraire.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/typecaseinfo.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/utils_colors.h"

// What saveFiche posts, worked out from the form by the type rules.
struct CaseNaFields {
    QString dateJour;
    QString hreDebut;
    QString hreFin;
    QString typeCaseHoraire;
};

class CaseNaEditor : public EditorModel
{
    Q_OBJECT
public:
    CaseNaEditor(WebService &web, const QString &license, const CaseNaPageArgs &args, QObject *parent = nullptr);

    // Starts the loads: the types, then the slot; replies come later.
    void start();

    const QString &title() const { return m_title; }
    const QString &idCaseHoraire() const { return m_idCaseHoraire; }
    const QString &idToiletteur() const { return m_idToiletteur; }
    bool isEndEditable() const { return m_endEditable; }

    const QList<TypeCaseInfo> &listTypeCaseInfo() const { return m_listTypeCaseInfo; }
    const QStringList &listTypeCase() const { return m_listTypeCase; }
    const std::optional<CaseHoraire> &info() const { return m_info; }

    // The form's texts: type label, start "yyyy-MM-dd HH:mm", end "HH:mm", note.
    const QString &typeCase() const { return m_typeCase; }
    const QString &dateDebut() const { return m_dateDebut; }
    const QString &heureFin() const { return m_heureFin; }
    const QString &note() const { return m_note; }
    // "champ obligatoire" under a field the last save found empty, else "".
    const QString &typeCaseError() const { return m_typeCaseError; }
    const QString &dateDebutError() const { return m_dateDebutError; }
    const QString &heureFinError() const { return m_heureFinError; }

    // Hex text of the chosen palette colour, the palette's first for none.
    const QString &borderColor() const { return m_borderColor; }
    // "aucun" and the settings' seven border labels, palette index by index.
    const QStringList &listColorName() const { return m_listColorName; }

    // The user's choices; each sets the changed flag.
    void onSelectTypeCase(const QString &label);
    void onSelectBorder(int index);
    void setDateDebut(const QString &text);
    void setHeureFin(const QString &text);
    void setNote(const QString &text);
    // Where the pickers open: the start, and the start's day at the end time.
    QDateTime dateTimeDebut() const;
    QDateTime dateTimeFin() const;

    // "enreg.", the save icon and "ENREGISTRER" of the leave question. A
    // press while a save is in flight is ignored: one press, one post.
    void saveFiche();

    // The fields the type rules give for the form as it stands; nothing when
    // the start or the end cannot be read.
    std::optional<CaseNaFields> fieldsToSend() const;

    // finished(): "cancel" or "saved~" and the reply.
signals:
    // A loaded slot fills the form: the keyboard focus goes.
    void slotLoaded();

private:
    void getDataFillListTypeCase();
    void fillInfoCaseNA();
    void fillSlot(const CaseHoraire &slot);
    void fillNewSlot();
    void updateCaseNA(const CaseNaFields &fields);
    void fail(const QString &error);
    void selectType(const QString &label);

    CaseNaPageArgs m_start;
    QString m_idToiletteur;
    QString m_idCaseHoraire = QStringLiteral("0");
    ParamAppInfo m_params;
    QList<TypeCaseInfo> m_listTypeCaseInfo;
    QStringList m_listTypeCase;
    std::optional<CaseHoraire> m_info;
    QString m_title;
    bool m_endEditable = true;
    QString m_borderColor = noBorderColorHex();
    QStringList m_listColorName;
    QString m_typeCase;
    QString m_dateDebut;
    QString m_heureFin;
    QString m_note;
    QString m_typeCaseError;
    QString m_dateDebutError;
    QString m_heureFinError;
};

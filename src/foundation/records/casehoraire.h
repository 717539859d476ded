#pragma once

#include "foundation/records/record.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

// clang-format off
#define CASEHORAIRE_FIELDS(X) X(typeCase) X(idCaseHoraire) X(idClient) X(prenomClient) \
     X(nomClient) X(idAnimal) X(nomAnimal) X(nomFr) X(idStatut) X(dateJour) X(dateJourYear) \
     X(dateJourMonth) X(dateJourDay) X(hreDebut) X(hreFin) X(idSoins) X(codeSoins) X(descFr) \
     X(idEspece) X(proprioPresent) X(couleur) X(descCouleur) X(prenomToiletteur) X(nomToiletteur) \
     X(note) X(codeDifficulte) X(codeDegriffe) X(tel) X(telCell) X(telMaison) X(tarifExtra) \
     X(soinsTempsExtra) X(tarifEstime) X(tarifDeBase) X(tempsDeBase) X(noteClient) X(noteClient2) \
     X(noteClient3) X(noteClient4) X(idToiletteur) X(codeToiletteur) X(codeDisplay) X(noteRDV) \
     X(prixFinal) X(prixAvTx) X(tauxTPS) X(tauxTVQ) X(adresseDep) X(courriel) X(descSoins) \
     X(idRecu) X(noteAnimal) X(descSoinsExtras) X(codeSoinsExtras) X(montantExtras) X(dureeExtras) \
     X(borderColor) X(soinsBorderColor) X(raceBorderColor) X(image1) X(image2) X(typePaiement) \
     X(tip)
// clang-format on

class CaseHoraire
{
public:
    CASEHORAIRE_FIELDS(BREVANE_DECLARE_FIELD)

    // A new slot with every field "", for the menus before any slot is chosen.
    static CaseHoraire empty() { return CaseHoraire(); }
    // nomAnimal (nomClient)
    QString toString() const;

    // The fill colour and the four calendar texts of the slot. Start and end
    // are read for every slot type, so a dateJour, hreDebut or hreFin that
    // cannot be read fails every text, and an unreadable couleur fails the
    // colour, with a format error.
    Result<QColor> getColor() const;
    Result<QString> toStringShort() const;      // week views, abbreviated
    Result<QString> toStringLong() const;       // day and week views, tooltips
    Result<QString> toStringSingleLine() const; // month view
    Result<QString> toStringTimeline() const;   // boarding timeline

    BREVANE_RECORD_LENIENT(CaseHoraire)
};
Q_DECLARE_TYPEINFO(CaseHoraire, Q_RELOCATABLE_TYPE);

// One calendar entry, made from one slot or from a group of slots. It shares
// the slot held in the loaded list, so a change made through a menu shows in
// both, and an entry never outlives its slot.
struct CalendarCaseHoraire {
    QString texte;
    QDateTime from;
    QDateTime fin;
    QColor couleurFond;
    bool journeeEntiere = false;
    QString idCaseHoraire;                    // a group lists every id followed by ";"
    QString typeCase;                         // also "-1000", "-2000" and "-2001" for entries of several slots
    std::shared_ptr<CaseHoraire> caseHoraire; // for a group, the slot that stands for it
    std::optional<QStringList> idsRessource;  // boarding timeline rows; absent in the calendar views

    // The main screen's placeholder: empty text, start and end now, white, no slot.
    static CalendarCaseHoraire placeholder();
};

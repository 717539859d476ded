#pragma once

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <memory>
#include <optional>

#include "foundation/records/record.h"

// clang-format off
#define CASEHORAIRE_FIELDS(X) X(typeCase, TypeCase) X(idCaseHoraire, IdCaseHoraire) X(idClient, IdClient) \
    X(prenomClient, PrenomClient) X(nomClient, NomClient) X(idAnimal, IdAnimal) X(nomAnimal, NomAnimal) \
    X(nomFr, NomFr) X(idStatut, IdStatut) X(dateJour, DateJour) X(dateJourYear, DateJourYear) \
    X(dateJourMonth, DateJourMonth) X(dateJourDay, DateJourDay) X(hreDebut, HreDebut) X(hreFin, HreFin) \
    X(idSoins, IdSoins) X(codeSoins, CodeSoins) X(descFr, DescFr) X(idEspece, IdEspece) \
    X(proprioPresent, ProprioPresent) X(couleur, Couleur) X(descCouleur, DescCouleur) \
    X(prenomToiletteur, PrenomToiletteur) X(nomToiletteur, NomToiletteur) X(note, Note) \
    X(codeDifficulte, CodeDifficulte) X(codeDegriffe, CodeDegriffe) X(tel, Tel) X(telCell, TelCell) \
    X(telMaison, TelMaison) X(tarifExtra, TarifExtra) X(soinsTempsExtra, SoinsTempsExtra) \
    X(tarifEstime, TarifEstime) X(tarifDeBase, TarifDeBase) X(tempsDeBase, TempsDeBase) X(noteClient, NoteClient) \
    X(noteClient2, NoteClient2) X(noteClient3, NoteClient3) X(noteClient4, NoteClient4) \
    X(idToiletteur, IdToiletteur) X(codeToiletteur, CodeToiletteur) X(codeDisplay, CodeDisplay) X(noteRDV, NoteRDV) \
    X(prixFinal, PrixFinal) X(prixAvTx, PrixAvTx) X(tauxTPS, TauxTPS) X(tauxTVQ, TauxTVQ) X(adresseDep, AdresseDep) \
    X(courriel, Courriel) X(descSoins, DescSoins) X(idRecu, IdRecu) X(noteAnimal, NoteAnimal) \
    X(descSoinsExtras, DescSoinsExtras) X(codeSoinsExtras, CodeSoinsExtras) X(montantExtras, MontantExtras) \
    X(dureeExtras, DureeExtras) X(borderColor, BorderColor) X(soinsBorderColor, SoinsBorderColor) \
    X(raceBorderColor, RaceBorderColor) X(image1, Image1) X(image2, Image2) X(typePaiement, TypePaiement) \
    X(tip, Tip)
// clang-format on

class CaseHoraire
{
public:
    // A new slot with every field "", for the menus before any slot is chosen.
    static CaseHoraire empty() { return CaseHoraire(); }
    // nomAnimal (nomClient)
    QString toString() const;

    // What the slot is filled with on the calendar: its own couleur, or the
    // look of an amount (below zero a credit, otherwise a charge) or of the
    // day's note.
    enum class Fill { Own, Credit, Charge, DayNote };

    // The fill and the four calendar texts of the slot. Start and end are read
    // for every slot type, so a dateJour, hreDebut or hreFin that cannot be
    // read fails every text, and an unreadable couleur (or an amount's
    // prixFinal) fails the fill, with a format error.
    Result<Fill> getFill() const;
    Result<QString> toStringShort() const;      // week views, abbreviated
    Result<QString> toStringLong() const;       // day and week views, tooltips
    Result<QString> toStringSingleLine() const; // month view
    Result<QString> toStringTimeline() const;   // boarding timeline

    BREVANE_RECORD(CaseHoraire, CASEHORAIRE_FIELDS, Lenient)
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

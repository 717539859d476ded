/*
 * Keeps the salon's settings as fifty texts in one shared block, among them tax numbers and rates,
 * opening hours, messages and note labels. Rates, day counts and switches are texts too, so
 * whoever reads them converts them. The offset table needs 51 entries, which fits the 72 that a
 * Writer holds without a heap allocation. isEmpty looks at three fields alone, so a record where
 * only nomSalon is set still counts as empty.
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define PARAMAPPINFO_FIELDS(X) X(heureRappel, HeureRappel) X(noTPS, NoTPS) X(tauxNegTPS, TauxNegTPS) X(noTVQ, NoTVQ) \
    X(tauxNegTVQ, TauxNegTVQ) X(nomSalon, NomSalon) X(urlRdv, UrlRdv) X(nbJourRetroAndro, NbJourRetroAndro) \
    X(nbJourRetroWin, NbJourRetroWin) X(afficherAdresse, AfficherAdresse) X(noTVH, NoTVH) X(msgRappel, MsgRappel) \
    X(msgTermine, MsgTermine) X(msgConfirmation, MsgConfirmation) X(msgLegende, MsgLegende) X(tauxTVH, TauxTVH) \
    X(tauxTPS, TauxTPS) X(tauxTVQ, TauxTVQ) X(hreOuverture, HreOuverture) X(hreFermeture, HreFermeture) \
    X(htmlListRdv, HtmlListRdv) X(urlLogo, UrlLogo) X(adresseInitiale, AdresseInitiale) X(labelNote1, LabelNote1) \
    X(labelNote2, LabelNote2) X(labelNote3, LabelNote3) X(labelNote4, LabelNote4) X(password, Password) \
    X(idkey, Idkey) X(token, Token) X(htmlRecu, HtmlRecu) X(borderBlack, BorderBlack) X(borderRed, BorderRed) \
    X(borderYellow, BorderYellow) X(borderOrange, BorderOrange) X(borderTurquoise, BorderTurquoise) \
    X(borderGreen, BorderGreen) X(borderBlue, BorderBlue) X(msg1, Msg1) X(msg2, Msg2) X(htmlRDV, HtmlRDV) \
    X(rdvCondition, RdvCondition) X(idSalon, IdSalon) X(telSalon, TelSalon) X(nomDb, NomDb) \
    X(googleBusiness, GoogleBusiness) X(facebookId, FacebookId) X(clickCancel, ClickCancel) X(paypalId, PaypalId) \
    X(noteRedir, NoteRedir)
// clang-format on

class ParamAppInfo
{
public:
    // Not loaded yet: idkey, hreOuverture and hreFermeture all "".
    bool isEmpty() const;

    BREVANE_RECORD(ParamAppInfo, PARAMAPPINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(ParamAppInfo, Q_RELOCATABLE_TYPE);

#pragma once

#include "foundation/records/record.h"

// clang-format off
#define PARAMAPPINFO_FIELDS(X) X(heureRappel) X(noTPS) X(tauxNegTPS) X(noTVQ) X(tauxNegTVQ) \
     X(nomSalon) X(urlRdv) X(nbJourRetroAndro) X(nbJourRetroWin) X(afficherAdresse) X(noTVH) \
     X(msgRappel) X(msgTermine) X(msgConfirmation) X(msgLegende) X(tauxTVH) X(tauxTPS) X(tauxTVQ) \
     X(hreOuverture) X(hreFermeture) X(htmlListRdv) X(urlLogo) X(adresseInitiale) X(labelNote1) \
     X(labelNote2) X(labelNote3) X(labelNote4) X(password) X(idkey) X(token) X(htmlRecu) \
     X(borderBlack) X(borderRed) X(borderYellow) X(borderOrange) X(borderTurquoise) X(borderGreen) \
     X(borderBlue) X(msg1) X(msg2) X(htmlRDV) X(rdvCondition) X(idSalon) X(telSalon) X(nomDb) \
     X(googleBusiness) X(facebookId) X(clickCancel) X(paypalId) X(noteRedir)
// clang-format on

class ParamAppInfo
{
public:
    PARAMAPPINFO_FIELDS(BREVANE_DECLARE_FIELD)

    // Not loaded yet: idkey, hreOuverture and hreFermeture all "".
    bool isEmpty() const;

    BREVANE_RECORD_LENIENT(ParamAppInfo)
};
Q_DECLARE_TYPEINFO(ParamAppInfo, Q_RELOCATABLE_TYPE);

#pragma once

#include "foundation/records/record.h"

// clang-format off
#define DEPENSEINFO_FIELDS(X) X(idDepense) X(descDepense) X(dateDepense) X(idCatDepense) \
     X(montantDepense) X(montantTps) X(montantTvq) X(montantTotal) X(adresseDep) X(adresseDest) \
     X(retourDomicile) X(km) X(refNum) X(image1) X(image2)
// clang-format on

class DepenseInfo
{
public:
    DEPENSEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    // descDepense (montantDepense)
    QString toString() const;

    BREVANE_RECORD_LENIENT(DepenseInfo)
};
Q_DECLARE_TYPEINFO(DepenseInfo, Q_RELOCATABLE_TYPE);

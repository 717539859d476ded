/*
 * Keeps an expense as fifteen texts; amounts, taxes and kilometres are stored as received, with no
 * arithmetic between them. Decoding is lenient, so a missing or null amount reads as "" and not as
 * "0".
 */
#pragma once

#include "foundation/records/record.h"

// clang-format off
#define DEPENSEINFO_FIELDS(X) X(idDepense, IdDepense) X(descDepense, DescDepense) X(dateDepense, DateDepense) \
    X(idCatDepense, IdCatDepense) X(montantDepense, MontantDepense) X(montantTps, MontantTps) \
    X(montantTvq, MontantTvq) X(montantTotal, MontantTotal) X(adresseDep, AdresseDep) X(adresseDest, AdresseDest) \
    X(retourDomicile, RetourDomicile) X(km, Km) X(refNum, RefNum) X(image1, Image1) X(image2, Image2)
// clang-format on

class DepenseInfo
{
public:
    // descDepense (montantDepense)
    QString toString() const;

    BREVANE_RECORD(DepenseInfo, DEPENSEINFO_FIELDS, Lenient)
};
Q_DECLARE_TYPEINFO(DepenseInfo, Q_RELOCATABLE_TYPE);

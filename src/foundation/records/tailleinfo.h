#pragma once

#include "foundation/records/record.h"

#define TAILLEINFO_FIELDS(X) X(idTaille) X(taille) X(codeTaille) X(idEspece) X(espece)

class TailleInfo {
public:
    TAILLEINFO_FIELDS(BREVANE_DECLARE_FIELD)

    BREVANE_RECORD_LENIENT(TailleInfo)
};
Q_DECLARE_TYPEINFO(TailleInfo, Q_RELOCATABLE_TYPE);

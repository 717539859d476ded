#pragma once

// The texts of the entry information panel.

#include "foundation/records/casehoraire.h"

#include <QString>

struct InfoPanelText {
    QString heading;
    QString notes;
};

// The panel of an appointment ("1"), a note of the day ("-99") or another
// slot; boarding: the hours carry their day.
InfoPanelText infoPanelText(const CaseHoraire &record, bool pension);

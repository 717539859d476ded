#pragma once

// The texts of the entry information panel.

#include <QString>

#include "foundation/records/casehoraire.h"

struct InfoPanelText {
    QString heading;
    QString notes;
};

// The panel of an appointment ("1"), a note of the day ("-99") or another
// slot; boarding: the hours carry their day.
InfoPanelText infoPanelText(const CaseHoraire &record, bool pension);

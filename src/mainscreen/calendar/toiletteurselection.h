#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "foundation/text/fixedwords.h"
#include "foundation/ui/multiselectdialog.h"

// Which groomer the calendar shows ("Tous" shows them side by side), which
// groomers "Tous" shows, and the waiting list's groomer filter.
struct ToiletteurSelection {
    QString nomToiletteur;                             // selected groomer's first name, or "Tous"
    QString idToiletteur = FixedWords::idAucun();      // "1001" for "Tous", "-1" none yet
    QString idToiletteurColonne = QStringLiteral("1"); // groomer of the calendar last touched
    // By id, the first name only shown: two groomers may share one.
    QList<MultiSelectDialogItem<QString>> listItemToiletteur;
    QSet<QString> toiletteursAffiches;                  // groomers the "Tous" view shows
    QString idToiletteurAttente = FixedWords::idTous(); // the waiting-list filter
    QString nomToiletteurAttente = FixedWords::tous();
};

#pragma once

// What the main screen does once a page it opened has closed: read from the
// page, the text it closed with and the state at that moment.

#include <QString>
#include <optional>

#include "foundation/shell/maintab.h"

enum class OpenedPage { CaseHoraire, CaseNa, Client, Animal, Attente, Horaire };

struct OpenerOutcome {
    bool toast = false; // "sauvegardé"
    bool reloadCalendar = false;
    bool reloadPension = false;
    bool dismissClientPanel = false; // closes the panel, which reloads the calendar
    bool loadHistory = false;        // the three-phase load
    bool dismissInfoPanel = false;
    bool refreshAttenteListCount = false;
    bool reloadShownList = false;

    bool operator==(const OpenerOutcome &) const = default;
};

// tab: the shown tab when the page closed; for the template application
// screen, the tab it was opened on. showsAvailabilities: the client panel
// lists availabilities.
OpenerOutcome openerOutcome(OpenedPage page, const std::optional<QString> &result, MainTab tab,
                            bool showsAvailabilities);

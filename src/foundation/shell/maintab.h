#pragma once

// The bottom navigation's tabs, numbered by their place in it.
enum class MainTab {
    Calendar = 0,
    Clients = 1,
    Races = 2,
    Soins = 3,
    Pension = 4,
    More = 5, // one of the more menu's pages
};

// The more menu's pages. Their numbers follow the tabs' so that one number
// names any list tab (1..3, 6..9).
enum class SubPage {
    None = 0,
    Attente = 6,
    ModeleHoraire = 7,
    Depense = 8,
    Recu = 9,
    Rappel = 10, // the reminders' calendar
};

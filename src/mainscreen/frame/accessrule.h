#pragma once

#include <QString>

// What an account type may do with the sections the access rule guards (the
// clients, breeds and services tabs, the settings and the exports).
enum class Access {
    Open,        // at once
    AskPassword, // after the administrator password
    Refused,     // "Accès refusé"
    Nothing,     // an unknown type, or none yet: nothing happens
};

Access accessFor(const QString &typeCompte);

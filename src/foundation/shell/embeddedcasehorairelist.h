#pragma once

#include <QString>

// What a screen holding a client's appointment list (made by the page
// registry from CaseHoraireListArgs) asks of it after it is made.
class EmbeddedCaseHoraireList
{
public:
    virtual ~EmbeddedCaseHoraireList() = default;

    // Asks again for this client's appointments of one animal ("0" all of
    // them); the tiles shown stay until the reply, and stay when it fails.
    virtual void reloadFor(const QString &idClient, const QString &idAnimal) = 0;
};

#pragma once

// The service, breed and settings screens' data over the service fixture:
// the services and breeds of the store by their names.

#include "support/servicefixture.h"

struct CatalogueFixture : ServiceFixture {
    const SoinsInfo *soins(const QString &code)
    {
        for (const SoinsInfo &s : store().soins) {
            if (s.codeSoins() == code)
                return &s;
        }
        return nullptr;
    }
    RaceInfo *race(const QString &name)
    {
        for (RaceInfo &r : store().races) {
            if (r.nomRaceFr() == name)
                return &r;
        }
        return nullptr;
    }
};

#pragma once

// The client screen's data over the service fixture: a client of the
// fixture's own with the animals and appointments a test asks for.

#include "clients/clienteditor.h"
#include "support/servicefixture.h"

#include <QSignalSpy>

#include <memory>

struct ClientFixture : ServiceFixture {
    // A client of its own: "Rose Tremblay", mobile 5145550101, e-mail, address and notes.
    QString addClient()
    {
        ClientInfo c;
        c.idClient = store().nextId();
        c.prenomClient = QStringLiteral("Rose");
        c.nomClient = QStringLiteral("Tremblay");
        c.telCell = QStringLiteral("5145550101");
        c.telMaison = QString();
        c.courriel = QStringLiteral("rose@exemple.test");
        c.adresseDep = QStringLiteral("12 rue Principale, Granby, QC");
        c.anniversaire = QStringLiteral("1975-04-23");
        c.actif = QStringLiteral("1");
        c.disableWeb = QStringLiteral("0");
        c.note = QStringLiteral("Appeler la veille");
        c.note3 = QStringLiteral("Paie comptant");
        store().clients.append(c);
        return c.idClient;
    }

    QString addAnimal(const QString &idClient, const QString &name, const QString &race = QStringLiteral("Caniche"))
    {
        AnimalInfo a;
        a.idAnimal = store().nextId();
        a.idClient = idClient;
        a.nomAnimal = name;
        a.nomRace = race;
        a.actif = QStringLiteral("1");
        store().animaux.append(a);
        return a.idAnimal;
    }

    // An appointment of the client's animal; typeCase "1", status as given.
    QString addCase(const QString &idClient, const QString &idAnimal, const QString &statut,
                    const QString &nomToiletteur = QStringLiteral("Tremblay"))
    {
        CaseHoraire c;
        c.idCaseHoraire = store().nextId();
        c.typeCase = QStringLiteral("1");
        c.idStatut = statut;
        c.idClient = idClient;
        c.idAnimal = idAnimal;
        c.nomAnimal = QStringLiteral("Rex");
        c.codeSoins = QStringLiteral("B");
        c.descSoins = QStringLiteral("Bain");
        c.idToiletteur = QStringLiteral("12");
        c.prenomToiletteur = QStringLiteral("Marc");
        c.nomToiletteur = nomToiletteur;
        c.dateJour = QStringLiteral("2024-05-%1").arg(10 + store().cases.size() % 15);
        c.hreDebut = QStringLiteral("9.5");
        c.hreFin = QStringLiteral("11.25");
        c.couleur = QStringLiteral("#8FCE00");
        c.prixFinal = QStringLiteral("60");
        store().cases.append(c);
        return c.idCaseHoraire;
    }

    ClientStart start(const QString &idClient = QStringLiteral("0"))
    {
        ClientStart s;
        s.idClient = idClient;
        s.license = store().accountKey();
        s.params = store().params;
        s.listToiletteur = {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Tous")};
        s.listIdToiletteur = {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("1001")};
        s.listPrenomToiletteurPension = {QStringLiteral("Pension A")};
        s.listIdToiletteurPension = {QStringLiteral("21")};
        s.today = QDate(2024, 5, 15);
        return s;
    }

    // The editor once its loads have ended.
    std::unique_ptr<ClientEditor> ready(const QString &idClient = QStringLiteral("0"))
    {
        auto editor = std::make_unique<ClientEditor>(*web, start(idClient));
        editor->start();
        ClientEditor *e = editor.get();
        if (!QTest::qWaitFor([e] { return !e->isLoading() && !e->isLoadingAnimals(); }))
            qWarning("the loads did not end");
        return editor;
    }
};

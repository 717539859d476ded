#pragma once

// The client screen's data over the service fixture: a client of the
// fixture's own with the animals and appointments a test asks for.

#include <QSignalSpy>
#include <memory>

#include "clients/clienteditor.h"
#include "support/groomers.h"
#include "support/servicefixture.h"

struct ClientFixture : ServiceFixture {
    // A client of its own: "Rose Tremblay", mobile 5145550101, e-mail, address and notes.
    QString addClient()
    {
        ClientInfo c;
        c.setIdClient(store().nextId());
        c.setPrenomClient(QStringLiteral("Rose"));
        c.setNomClient(QStringLiteral("Tremblay"));
        c.setTelCell(QStringLiteral("5145550101"));
        c.setTelMaison(QString());
        c.setCourriel(QStringLiteral("rose@exemple.test"));
        c.setAdresseDep(QStringLiteral("12 rue Principale, Granby, QC"));
        c.setAnniversaire(QStringLiteral("1975-04-23"));
        c.setActif(QStringLiteral("1"));
        c.setDisableWeb(QStringLiteral("0"));
        c.setNote(QStringLiteral("Appeler la veille"));
        c.setNote3(QStringLiteral("Paie comptant"));
        store().clients.append(c);
        return c.idClient();
    }

    QString addAnimal(const QString &idClient, const QString &name, const QString &race = QStringLiteral("Caniche"))
    {
        AnimalInfo a;
        a.setIdAnimal(store().nextId());
        a.setIdClient(idClient);
        a.setNomAnimal(name);
        a.setNomRace(race);
        a.setActif(QStringLiteral("1"));
        store().animaux.append(a);
        return a.idAnimal();
    }

    // An appointment of the client's animal; typeCase "1", status as given.
    QString addCase(const QString &idClient, const QString &idAnimal, const QString &statut,
                    const QString &nomToiletteur = QStringLiteral("Tremblay"))
    {
        CaseHoraire c;
        c.setIdCaseHoraire(store().nextId());
        c.setTypeCase(QStringLiteral("1"));
        c.setIdStatut(statut);
        c.setIdClient(idClient);
        c.setIdAnimal(idAnimal);
        c.setNomAnimal(QStringLiteral("Rex"));
        c.setCodeSoins(QStringLiteral("B"));
        c.setDescSoins(QStringLiteral("Bain"));
        c.setIdToiletteur(QStringLiteral("12"));
        c.setPrenomToiletteur(QStringLiteral("Marc"));
        c.setNomToiletteur(nomToiletteur);
        c.setDateJour(QStringLiteral("2024-05-%1").arg(10 + store().cases.size() % 15));
        c.setHreDebut(QStringLiteral("9.5"));
        c.setHreFin(QStringLiteral("11.25"));
        c.setCouleur(QStringLiteral("#8FCE00"));
        c.setPrixFinal(QStringLiteral("60"));
        store().cases.append(c);
        return c.idCaseHoraire();
    }

    // The session's groomers (the editor adds "Tous") and boarding groomers.
    ClientFixture()
    {
        session.setToiletteurs(
            groomers({{QStringLiteral("11"), QStringLiteral("Julie")}, {QStringLiteral("12"), QStringLiteral("Marc")}})
                .records());
        session.setToiletteursPension(groomers({{QStringLiteral("21"), QStringLiteral("Pension A")}}).records());
    }

    // The editor as the page makes it, on 2024-05-15.
    std::unique_ptr<ClientEditor> make(const QString &idClient = QStringLiteral("0"))
    {
        return std::make_unique<ClientEditor>(
            *web, session, ClientPageArgs{.idClient = idClient, .params = store().params}, QDate(2024, 5, 15));
    }

    // The editor once its loads have ended.
    std::unique_ptr<ClientEditor> ready(const QString &idClient = QStringLiteral("0"))
    {
        auto editor = make(idClient);
        editor->start();
        ClientEditor *e = editor.get();
        if (!QTest::qWaitFor([e] { return !e->isLoading() && !e->isLoadingAnimals(); }))
            qWarning("the loads did not end");
        return editor;
    }
};

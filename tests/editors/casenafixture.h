#pragma once

// The non-availability editor against the stand-in: a web service on it,
// the starting values of a new or an existing slot, slots put in the store,
// and the fields the editor posted.

#include "devservice/lib/devservice.h"
#include "editors/casenaeditor.h"
#include "foundation/service/webservice.h"

#include <QtTest>

#include <memory>

using Fields = QList<QPair<QString, QString>>;

struct CaseNaFixture {
    DevService service;
    std::unique_ptr<WebService> web;

    CaseNaFixture()
    {
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
    }

    DemoStore &store() { return service.store(); }

    // As the calendar opens the editor: groomer "12", a cell of 2024-05-01 09:00.
    CaseNaStart start(const QString &idCaseHoraire = QStringLiteral("0"))
    {
        CaseNaStart s;
        s.idCaseHoraire = idCaseHoraire;
        s.idToiletteur = QStringLiteral("12");
        s.license = store().accountKey();
        s.dateDebut = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
        s.params = store().params;
        return s;
    }

    std::unique_ptr<CaseNaEditor> open(const CaseNaStart &s)
    {
        auto editor = std::make_unique<CaseNaEditor>(*web, s);
        editor->start();
        return editor;
    }

    // A non-availability slot of groomer "12" in the store; returns its id.
    QString addSlot(const QString &typeCase, const QString &descFr, const QString &dateJour, const QString &hreDebut,
                    const QString &hreFin, const QString &noteRDV = QString(), const QString &borderColor = QString())
    {
        CaseHoraire c;
        c.idCaseHoraire = store().nextId();
        c.typeCase = typeCase;
        c.descFr = descFr;
        c.dateJour = dateJour;
        c.hreDebut = hreDebut;
        c.hreFin = hreFin;
        c.noteRDV = noteRDV;
        c.borderColor = borderColor;
        c.couleur = QStringLiteral("#dddddd");
        c.idToiletteur = QStringLiteral("12");
        store().cases.append(c);
        return c.idCaseHoraire;
    }

    int count(const QString &script) const { return int(service.loggedScripts().count(script)); }

    // The fields of the last request to script, the account key first and left out.
    Fields fields(const QString &script)
    {
        const QList<LoggedRequest> &log = service.requestLog();
        for (auto it = log.crbegin(); it != log.crend(); ++it) {
            if (it->script != script)
                continue;
            Fields out = it->fields;
            if (out.isEmpty() || out.first() != qMakePair(QStringLiteral("license"), service.store().accountKey()))
                return {{QStringLiteral("license"), QStringLiteral("<not first or wrong>")}};
            out.removeFirst();
            return out;
        }
        return {{QStringLiteral("<not posted>"), script}};
    }

    // The form of a save as the editor posts it, after the key.
    static Fields saveFields(const QString &id, const QString &dateJour, const QString &debut, const QString &fin,
                             const QString &type, const QString &note = QString(), const QString &border = QString())
    {
        return {{QStringLiteral("idCaseHoraire"), id},     {QStringLiteral("dateJour"), dateJour},
                {QStringLiteral("hreDebut"), debut},       {QStringLiteral("hreFin"), fin},
                {QStringLiteral("typeCaseHoraire"), type}, {QStringLiteral("idToiletteur"), QStringLiteral("12")},
                {QStringLiteral("noteRDV"), note},         {QStringLiteral("borderColor"), border}};
    }
};

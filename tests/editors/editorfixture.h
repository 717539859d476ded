#pragma once

// The editor against the stand-in: a web service and a cloud storage on it,
// a Documents folder of its own, and the starting values of each situation.

#include "devservice/lib/devservice.h"
#include "editors/casehoraireeditor.h"
#include "foundation/io/files.h"
#include "foundation/service/webservice.h"
#include "platform/net/cloudstorage.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct EditorFixture {
    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    std::unique_ptr<CloudStorage> storage;

    EditorFixture()
    {
        // The editor's cases are written for an animal with one photo; the
        // demo's first animal has two.
        for (AnimalInfo &a : service.store().animaux)
            a.image2.clear();
        for (CaseHoraire &c : service.store().cases)
            c.image2.clear();
        service.listen();
        web = std::make_unique<WebService>(service.baseUrl());
        storage = std::make_unique<CloudStorage>(service.baseUrl(), QStringLiteral("demo-bucket"));
        setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    }
    ~EditorFixture() { setDocumentsFolder(QString()); }

    DemoStore &store() { return service.store(); }

    // As the main screen opens the editor: its groomer lists end with "Tous".
    CaseHoraireStart start(const QString &idCaseHoraire = QStringLiteral("0"))
    {
        CaseHoraireStart s;
        s.idCaseHoraire = idCaseHoraire;
        s.listToiletteur = {QStringLiteral("Julie"), QStringLiteral("Marc"), QStringLiteral("Sophie"),
                            QStringLiteral("Tous")};
        s.listIdToiletteur = {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("1001")};
        s.idToiletteur = QStringLiteral("12");
        s.license = service.store().accountKey();
        s.dateDebut = QDateTime(QDate(2024, 5, 15), QTime(10, 30));
        s.params = service.store().params;
        return s;
    }

    std::unique_ptr<CaseHoraireEditor> open(const CaseHoraireStart &s)
    {
        auto editor = std::make_unique<CaseHoraireEditor>(*web, s, storage.get());
        editor->start();
        return editor;
    }

    QStringList scripts() const { return service.loggedScripts(); }

    // The fields of the first request to script, license left out.
    QList<QPair<QString, QString>> fields(const QString &script)
    {
        for (const LoggedRequest &r : service.requestLog()) {
            if (r.script == script) {
                QList<QPair<QString, QString>> out = r.fields;
                if (!out.isEmpty() && out.first().first == QLatin1String("license")) {
                    if (out.first().second != service.store().accountKey())
                        return {{QStringLiteral("license"), QStringLiteral("<wrong key>")}};
                    out.removeFirst();
                } else {
                    return {{QStringLiteral("license"), QStringLiteral("<not first>")}};
                }
                return out;
            }
        }
        return {{QStringLiteral("<not posted>"), script}};
    }

    int count(const QString &script) const { return int(scripts().count(script)); }

    int storageGets() const
    {
        int n = 0;
        for (const LoggedRequest &r : service.requestLog())
            n += r.script.startsWith(QLatin1String("v0/b/")) && r.method == "GET";
        return n;
    }

    // An appointment with extras, for a service every breed offers.
    CaseHoraire *caseWithExtras()
    {
        for (CaseHoraire &c : store().cases) {
            for (const SoinsExtraInfo &e : store().soinsExtras) {
                if (e.idCaseHoraire == c.idCaseHoraire) {
                    c.codeDisplay = QStringLiteral("BAIN");
                    return &c;
                }
            }
        }
        return nullptr;
    }

    QString lastValue(const QString &script, const QString &field) const
    {
        QString value;
        for (const LoggedRequest &r : service.requestLog()) {
            if (r.script == script)
                value = r.value(field);
        }
        return value;
    }
};

using Fields = QList<QPair<QString, QString>>;

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// a is posted before b.
inline bool postedBefore(const QStringList &scripts, const QString &a, const QString &b)
{
    const qsizetype ia = scripts.indexOf(a);
    const qsizetype ib = scripts.indexOf(b);
    return ia >= 0 && ib >= 0 && ia < ib;
}

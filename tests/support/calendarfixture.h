#pragma once

// The main screen against the stand-in in-process, on a hand-moved clock
// (Wednesday 2024-05-15 10:00), with preferences and a Documents folder of
// its own, and a week of slots of its own for the three demo groomers
// (Julie 11, Marc 12, Sophie 13).

#include "foundation/shell/appcontext.h"
#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "mainscreen/maincalendar.h"
#include "foundation/settings/mainpreferences.h"
#include "platform/navigation/navigator.h"
#include "foundation/settings/preferences.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/secrets/secretstore.h"
#include "foundation/ui/toast.h"
#include "foundation/service/webservice.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline CaseHoraire fixtureSlot(const QString &id, const QString &groomerId, const QString &date, const QString &debut,
                               const QString &fin, const QString &type = QStringLiteral("1"),
                               const QString &status = QStringLiteral("3"))
{
    static const QHash<QString, QString> names{{QStringLiteral("11"), QStringLiteral("Julie")},
                                               {QStringLiteral("12"), QStringLiteral("Marc")},
                                               {QStringLiteral("13"), QStringLiteral("Sophie")}};
    CaseHoraire c;
    c.idCaseHoraire = id;
    c.typeCase = type;
    c.idStatut = status;
    c.dateJour = date;
    c.hreDebut = debut;
    c.hreFin = fin;
    c.idToiletteur = groomerId;
    c.prenomToiletteur = names.value(groomerId);
    c.idClient = QStringLiteral("100");
    c.prenomClient = QStringLiteral("Marie");
    c.nomClient = QStringLiteral("Bouchard");
    c.nomAnimal = QStringLiteral("Filou");
    c.codeSoins = QStringLiteral("BAIN");
    c.descFr = QStringLiteral("Dîner");
    c.couleur = QStringLiteral("#6FA8DC");
    c.tel = QStringLiteral("4505551000");
    c.prixFinal = QStringLiteral("45.00");
    return c;
}

struct CalendarFixture {
    QTemporaryDir dir;
    DevService service;
    std::unique_ptr<WebService> web;
    MemorySecretStore secrets;
    ManualClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    std::unique_ptr<Preferences> prefs;
    Navigator navigator;
    AppContext app;
    MainCalendar *main = nullptr;

    CalendarFixture()
    {
        service.listen();
        // The week of 2024-05-12 and the next one.
        service.store().cases = {
            fixtureSlot(QStringLiteral("J1"), QStringLiteral("11"), QStringLiteral("2024-05-13"), QStringLiteral("9"),
                        QStringLiteral("10")),
            fixtureSlot(QStringLiteral("J2"), QStringLiteral("11"), QStringLiteral("2024-05-15"), QStringLiteral("14"),
                        QStringLiteral("15.5")),
            fixtureSlot(QStringLiteral("M1"), QStringLiteral("12"), QStringLiteral("2024-05-14"), QStringLiteral("10"),
                        QStringLiteral("11")),
            fixtureSlot(QStringLiteral("S1"), QStringLiteral("13"), QStringLiteral("2024-05-16"), QStringLiteral("13"),
                        QStringLiteral("14")),
            fixtureSlot(QStringLiteral("J9"), QStringLiteral("11"), QStringLiteral("2024-05-21"), QStringLiteral("9"),
                        QStringLiteral("10")),
        };
        web = std::make_unique<WebService>(service.baseUrl());
        prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
        Preferences::install(prefs.get());
        setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
        app.webService = web.get();
        app.secrets = &secrets;
        app.clock = &clock;
        app.followApplicationState = false;
        app.settings.webserviceBaseUrl = service.baseUrl();
        app.settings.placeholderCredential = QStringLiteral("000000000000TEST");
        app.settings.brandImageUrl = QUrl(service.baseUrl().toString() + QStringLiteral("images/brevane.png"));
        navigator.resize(1200, 800);
        navigator.show();
    }

    ~CalendarFixture()
    {
        Preferences::install(nullptr);
        setDocumentsFolder(QString());
    }

    // Opens the main screen and waits for its first calendar load to be
    // shown; nullptr when it is not within the time limit.
    MainCalendar *open()
    {
        main = new MainCalendar(app, service.store().account.key);
        navigator.push(main);
        if (!QTest::qWaitFor([this] { return !calendarLoads().isEmpty(); }, 10000) || !settle())
            return nullptr;
        // The local backup's toast is out of the way of the calendar's.
        if (!QTest::qWaitFor([this] { return main->savedBackup.startsWith(QStringLiteral("2024-05-15")); }, 10000))
            return nullptr;
        ToastView::dismiss();
        return main;
    }

    // Until no calendar load is running; false when one still runs after the time limit.
    bool settle() const
    {
        return QTest::qWaitFor([this] { return main && !main->isRefreshing && !main->isLoading; }, 10000);
    }

    QList<LoggedRequest> calendarLoads() const
    {
        QList<LoggedRequest> out;
        for (const LoggedRequest &r : service.requestLog()) {
            if (r.script == QLatin1String("getCaseHoraireByToiletteurV14.php"))
                out.append(r);
        }
        return out;
    }

    // "first .. last" of a calendar request.
    static QString range(const LoggedRequest &r)
    {
        return r.value(QStringLiteral("dateDebut")) + QStringLiteral(" .. ") + r.value(QStringLiteral("dateFin"));
    }

    ScheduleView *singleView() const { return main->calendarAreaWidget()->findChild<ScheduleView *>(QStringLiteral("calendarSingle")); }

    // The calendar of groomer column i in "Tous" mode.
    ScheduleView *columnView(int i) const
    {
        QWidget *block = main->getCalendarToiletteur(i);
        return block ? block->findChild<ScheduleView *>() : nullptr;
    }

    // The ids of the entries a calendar holds.
    static QStringList shownIds(const QList<CalendarCaseHoraire> &entries)
    {
        QStringList ids;
        for (const CalendarCaseHoraire &e : entries)
            ids.append(e.idCaseHoraire);
        ids.sort();
        return ids;
    }

    static QStringList shownIds(const ScheduleView *view)
    {
        const auto *source = qobject_cast<const CalendarCaseHoraireDataSource *>(view->dataSource());
        return source ? shownIds(source->entries()) : QStringList{QStringLiteral("<no source>")};
    }
};

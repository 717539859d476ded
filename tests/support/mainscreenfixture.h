#pragma once

// What the main screen's tests share: over the service fixture, the
// in-memory SecretStore, a hand-moved clock (Wednesday 2024-05-15 10:00),
// preferences of their own, the system's links recorded, toasts that stay
// until the next one and a page stack on screen; all undone when it goes.
// Beside them, the helpers for calendar requests, the main screen's widgets
// and list tabs.

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "foundation/io/files.h"
#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/shell/appcontext.h"
#include "foundation/ui/toast.h"
#include "mainscreen/maincalendar.h"
#include "mainscreen/tabs/listtab.h"
#include "mainscreen/tabs/listtabs.h"
#include "platform/navigation/navigator.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/secrets/secretstore.h"
#include "platform/system/systemservices.h"
#include "platform/widgets/slideinbar.h"
#include "support/servicefixture.h"
#include "support/uihelpers.h"

// A slot of the fixture's groomers (Julie 11, Marc 12, Sophie 13), with what
// its texts and colour need.
CaseHoraire fixtureSlot(const QString &id, const QString &toiletteurId, const QString &date, const QString &debut,
                        const QString &fin, const QString &type = QStringLiteral("1"),
                        const QString &status = QStringLiteral("3"));

// What the stand-in holds when a test starts.
enum class FixtureData {
    AsShipped,    // the stand-in's own demo data
    Demo,         // the demo data around the clock's today
    CalendarWeek, // two weeks of slots of the fixture's own for the three groomers
    NoSlots,      // the stand-in's data without any slot, a newer version out
};

struct SentMail {
    QString html;
    QString recipient;
};

class MainScreenFixture : public ServiceFixture, public UiHelpers
{
public:
    explicit MainScreenFixture(FixtureData data = FixtureData::AsShipped, const QString &typeCompte = QString());
    ~MainScreenFixture();
    MainScreenFixture(const MainScreenFixture &) = delete;
    MainScreenFixture &operator=(const MainScreenFixture &) = delete;

    MemorySecretStore secrets;
    ManualClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    std::unique_ptr<Preferences> prefs;
    RecordingSystemServices system;
    Navigator navigator;
    AppContext app;
    QList<SentMail> mails;
    SmtpOutcome mailOutcome{true, QString()};
    QWidget host; // shows a list tab when no frame holds it
    MainCalendar *main = nullptr;

    // --- The main screen ---
    // Opens it on the account's key and waits for its start-up: account,
    // groomers, statuses, settings, the first calendar load and the local
    // backup. Fails the test (and returns the screen) when it does not end.
    MainCalendar *open();
    // The main screen on key as the login makes it, not yet shown.
    MainCalendar *makeMain(const QString &key);
    // Until no calendar load is running; false when one still runs after the time limit.
    bool settle() const;
    // Shows the boarding tab and waits for its first load.
    void showPension();
    void openSideMenu();

    // --- Requests ---
    QList<LoggedRequest> calendarLoads() const { return requests(QStringLiteral("getCaseHoraireByToiletteurV14.php")); }
    // "first .. last" of a calendar request.
    static QString range(const LoggedRequest &r);
    // Shows an alert titled "marker" and waits for it: every dialog waits the
    // same pause, so one asked for before is up by then.
    void awaitMarkerDialog();

    // --- Widgets ---
    template <class W = QWidget> W *find(const QString &name) const
    {
        return main ? main->findChild<W *>(name) : nullptr;
    }
    // The widget of that name inside the parent of that name.
    template <class W = QWidget> W *findIn(const QString &parent, const QString &name) const
    {
        QWidget *holder = find(parent);
        return holder ? holder->findChild<W *>(name) : nullptr;
    }
    // The shown button of that name (every bar has a menu button).
    QAbstractButton *visibleButton(const QString &name) const;
    template <class Page> Page *currentPage() const { return qobject_cast<Page *>(navigator.currentPage()); }

    ScheduleView *singleView() const;
    // The calendar of groomer column i in "Tous" mode.
    ScheduleView *columnView(int i) const;
    // The ids of the entries a calendar holds, sorted.
    static QStringList shownIds(const QList<CalendarCaseHoraire> &entries);
    static QStringList shownIds(const ScheduleView *view);
    // The notice of the slots a load left out, while it is shown, and its text ("" when none is).
    static SlideInBar *leftOutNotice(const QWidget *main);
    static QString leftOutText(const QWidget *main);

    // --- List tabs ---
    // The list tab of index (1..3, 6..9); put on screen here when no frame has placed it.
    template <class Tab = ListTab> Tab *tab(int index)
    {
        auto *shown = qobject_cast<Tab *>(main->listActions().tabWidget(index));
        if (shown)
            placeTab(shown);
        return shown;
    }
    // Shows list tab index and waits for its list.
    template <class Tab = ListTab> Tab *showTab(int index)
    {
        selectTab(index);
        Tab *shown = tab<Tab>(index);
        [&] { QTRY_VERIFY(shown && !shown->isWaiting() && !shown->isBusy()); }();
        return shown;
    }
    // Clicks a tile, or one of its buttons.
    static void clickTile(ListTab *tab, int row, const QString &button = QString());
    // Opens a tile's menu and chooses the entry of value.
    void chooseInTileMenu(ListTab *tab, int row, const QString &value);
    static QStringList tileTexts(ListTab *tab, int row) { return tab->list()->tiles().at(row).texts(); }

private:
    void placeTab(ListTab *tab);
    void selectTab(int index);
};

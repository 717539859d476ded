#pragma once

// The main screen as the calendar interactions see it: the roles they read
// and ask of it, through its areas' public accessors and intents only.

#include "foundation/shell/calendarinteractions.h"

class MainCalendar;

class CalendarScreenPort : public CalendarHost, public CalendarDates, public CalendarChoice, public CalendarReloads
{
public:
    explicit CalendarScreenPort(MainCalendar &screen) : m(screen) {}

    // The roles, with the session, web service, pages and clock of the screen.
    CalendarScreen screen();

    QWidget *widget() override;
    QWidget *barHost() override;
    MainTab currentTab() const override;
    SubPage currentSubPage() const override;
    QString idToiletteur() const override;
    QString idToiletteurColonne() const override;
    QDateTime selectedDate() const override;
    void setSelectedDate(const QDateTime &date) override;
    QDateTime dateDebut() const override;
    void setDateDebut(const QDateTime &date) override;
    QString chosenIdClient() const override;
    QString chosenNomAnimal() const override;
    QString chosenCodeSoins() const override;
    void setChosenClient(const AnimalClientInfo &client) override;
    void setChosenCodeSoins(const QString &code) override;
    void setAvailabilities(const QList<CaseHoraire> &availabilities) override;
    bool showsAvailabilities() const override;
    QList<ClientInfo> listClientInfo() const override;
    int calendarFontSize() const override;
    QPoint tapPosition() const override;
    QDateTime displayDate() const override;
    QList<StatutInfo> listStatutInfo() const override;
    QList<QDate> visibleDates() const override;

    void selectToiletteur(const QString &name, const QString &id) override;
    void setToiletteur(const QString &name, const QString &id) override;
    void showDateInCalendars(const QDateTime &date) override;

    QString attenteFilterId() const override;
    QString attenteFilterName() const override;
    void setAttenteFilter(const QString &id, const QString &name) override;
    void setAttenteCount(int count) override;

    ScheduleViewKind calendarView() const override;
    void switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference) override;

    void reloadCalendar() override;
    void reloadPension() override;
    void loadHistory(const QString &fromDate) override;
    void refreshAttenteListCount() override;
    void reloadShownList() override;
    void dismissClientPanel() override;
    void setBusy(bool busy) override;
    void fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode) override;
    void runWithAccess(std::function<void()> action) override;
    bool isProposedAvailability(const CaseHoraire &record) const override;
    void dropProposedAvailability(const CaseHoraire &record) override;

private:
    // The tapped calendar: the first groomer's while "Tous" is selected.
    ScheduleController *tapped() const;
    // The calendars "Tous" shows, one per groomer.
    QList<ScheduleController *> toiletteurCalendars() const;
    // The proposal of the client panel that the record is, -1 when none.
    qsizetype proposal(const CaseHoraire &record) const;

    MainCalendar &m;
};

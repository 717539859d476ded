// What the main screen hands the calendar interactions: taps, long presses,
// the information panel and the page openers.

#include "mainscreen/maincalendar.h"

#include "mainscreen/calendarscreenport.h"

namespace
{

// Narrows a calendar tap to what the interactions need. A hit on anything but an appointment
// becomes false, so the kinds of empty target are no longer told apart past this point.
CalendarTouch touchOf(const CalendarTapDetails &details)
{
    return {details.date, details.targetElement == ScheduleHit::Element::Appointment, details.appointments,
            details.globalPos};
}

} // namespace

void MainCalendar::makeInteractions()
{
    // An app context without a maker leaves m_interactions untouched here, which is why each
    // method below tests it before calling through.
    if (!m_app.makeInteractions)
        return;
    // The maker takes the port by reference, so the port is built first and has to live as long as
    // the interactions use it.
    m_screenPort = std::make_unique<CalendarScreenPort>(*this);
    m_interactions = m_app.makeInteractions(*m_screenPort);
}

void MainCalendar::onTapCalendar(const CalendarTapDetails &details, const QString &idToiletteur)
{
    // The signal goes out before the test, so listeners hear of the tap even when no interactions
    // are installed; the same holds for long presses.
    emit calendarTapped(details, idToiletteur);
    if (m_interactions)
        m_interactions->onTap(touchOf(details), idToiletteur);
}

void MainCalendar::onLongPressCalendar(const CalendarTapDetails &details, const QString &idToiletteur)
{
    emit calendarLongPressed(details, idToiletteur);
    if (m_interactions)
        m_interactions->onLongPress(touchOf(details), idToiletteur);
}

void MainCalendar::dismissFlushbarInfoCh()
{
    if (m_interactions)
        m_interactions->dismissInfoPanel();
    // The redraw runs with or without interactions, so callers may rely on it.
    redraw();
}

void MainCalendar::openClientPage(const QString &idClient, const ParamAppInfo &settings)
{
    if (m_interactions)
        m_interactions->openClientPage(idClient, settings);
}

void MainCalendar::openAnimalPage(const QString &idAnimal, const QString &idClient, const QStringList &names,
                                  const ParamAppInfo &settings)
{
    if (m_interactions)
        m_interactions->openAnimalPage(idAnimal, idClient, names, settings);
}

// names and ids are neighbouring lists of the same type, as groomer and session are neighbouring
// strings: a swapped pair still compiles.
void MainCalendar::openAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &names,
                                   const QStringList &ids, const QString &groomer, const QString &session,
                                   const ParamAppInfo &settings, const QString &idCaseHoraire)
{
    if (m_interactions)
        m_interactions->openAttentePage(idAttente, clients, names, ids, groomer, session, settings, idCaseHoraire);
}

// The last four arguments are all strings, so their order has to be checked by eye whenever the
// signature changes.
void MainCalendar::openCaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients,
                                       const QStringList &names, const QStringList &ids, const QString &groomer,
                                       const QString &session, const QDateTime &start, const ParamAppInfo &settings,
                                       const QString &idAttente, const QString &idClient, const QString &nomAnimal,
                                       const QString &codeSoinsChosen)
{
    if (m_interactions)
        m_interactions->openCaseHorairePage(idCaseHoraire, clients, names, ids, groomer, session, start, settings,
                                            idAttente, idClient, nomAnimal, codeSoinsChosen);
}

void MainCalendar::openCaseNaPage(const QString &idCaseHoraire, const QString &groomer, const QDateTime &start)
{
    if (m_interactions)
        m_interactions->openCaseNaPage(idCaseHoraire, groomer, start);
}

void MainCalendar::openHorairePage(const QDateTime &date, const ParamAppInfo &settings)
{
    if (m_interactions)
        m_interactions->openHorairePage(date, settings);
}

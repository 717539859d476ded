/*
 * Holds the loading, ticking and saving logic of the breed and groomer lists. Both keep ids and
 * ticks in parallel lists, filled from the web service's reply, and emit stateChanged() whenever a
 * view should redraw; edited() is added for a user's change to the form. Breeds are loaded again
 * for each new species and can be filtered, while the groomers are loaded once and ticked from a
 * stored string of codes.
 */
#include "configuration/checklists.h"

#include "foundation/requests/catalogrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/text/utils.h"

namespace
{

// The brackets make a substring search match whole codes: "[A]" is not found in "[AB]", though "A"
// would be.
QString bracketed(const QString &code)
{
    return QLatin1Char('[') + code + QLatin1Char(']');
}

} // namespace

QString raceChecklistDetail(const RaceInfo &race)
{
    return QStringLiteral("Temps : ") +
           floatToTimeFormat(race.tempsExtra()).replace(QLatin1Char(':'), QLatin1Char('h')) + QLatin1Char('\n') +
           QStringLiteral("Tarif :    ") + getMoneyFormat(race.tarifExtra());
}

QString toiletteurInitials(const ToiletteurInfo &toiletteur)
{
    return toiletteur.prenomToiletteur().left(1) + toiletteur.nomToiletteur().left(1);
}

// --- Breeds --------------------------------------------------------------------

RaceChecklist::RaceChecklist(WebService &web, const QString &license, QObject *parent)
    : QObject(parent), m_web(web), m_license(license)
{
}

void RaceChecklist::setEspece(const QString &nomEspece)
{
    // After a failed load neither flag is set, so giving the same species again retries the
    // request.
    if (nomEspece == m_espece && (m_held || m_pending))
        return;
    if (nomEspece != m_espece) {
        // The breeds of the earlier species are not those of the new one:
        // neither shown nor saved as such.
        m_espece = nomEspece;
        m_held = false;
        m_races.clear();
        m_ids.clear();
        m_ticks.clear();
    }
    m_error.clear();
    fetch();
    emit stateChanged();
}

// A late failure of the species load must not cover a list that is already held or still on its
// way.
void RaceChecklist::setUnavailable(const QString &why)
{
    if (m_held || m_pending)
        return;
    m_error = why;
    emit stateChanged();
}

void RaceChecklist::fetch()
{
    // If species A is request 1 and species B request 2, the reply to 1 finds m_generation at 2
    // and is dropped. It leaves m_pending alone, because request 2 is still running.
    const quint64 generation = ++m_generation;
    m_pending = true;
    RaceRequests::search({m_web, m_license}, m_espece, this, [this, generation](const Result<QList<RaceInfo>> &races) {
        if (generation != m_generation)
            return;
        m_pending = false;
        if (!races) {
            m_error = races.errorText();
            emit stateChanged();
            return;
        }
        m_races = *races;
        m_ids.clear();
        m_ticks.clear();
        // The service code is read when the reply arrives, so setCodeSoins() has to come before
        // that; it does not recompute ticks already made.
        const QString code = bracketed(m_codeSoins);
        for (const RaceInfo &race : m_races) {
            m_ids.append(race.idRace());
            m_ticks.append(race.soins().contains(code));
        }
        m_held = true;
        m_error.clear();
        emit stateChanged();
    });
}

bool RaceChecklist::isTicked(int row) const
{
    if (row < 0 || row >= m_races.size())
        return false;
    const qsizetype at = m_ids.indexOf(m_races.at(row).idRace());
    return at >= 0 && m_ticks.at(at);
}

void RaceChecklist::toggle(int row)
{
    if (row < 0 || row >= m_races.size())
        return;
    // The lookup cannot fail here: m_ids is filled from the same m_races, and both are cleared
    // together.
    const qsizetype at = m_ids.indexOf(m_races.at(row).idRace());
    m_ticks[at] = !m_ticks.at(at);
    emit edited();
    emit stateChanged();
}

void RaceChecklist::setSearch(const QString &text)
{
    m_search = text;
    m_taille.clear();
    emit stateChanged();
}

// The search is kept, so a size typed after a search narrows its result further. The reverse order
// does not combine, as setSearch() clears the size.
void RaceChecklist::setTaille(const QString &text)
{
    m_taille = text;
    emit stateChanged();
}

void RaceChecklist::chooseTaille(const QString &name)
{
    m_taille = name;
    m_search.clear();
    emit edited();
    emit stateChanged();
}

void RaceChecklist::setCocheesOnly(bool on)
{
    m_cocheesOnly = on;
    m_search.clear();
    emit stateChanged();
}

// Returns indexes into m_races, not positions on screen. An empty search is contained in every
// name and so filters nothing out.
QList<int> RaceChecklist::shownRows() const
{
    QList<int> rows;
    const QString search = m_search.toLower();
    for (int row = 0; row < m_races.size(); ++row) {
        const RaceInfo &race = m_races.at(row);
        if (!race.nomRaceFr().toLower().contains(search))
            continue;
        if (m_cocheesOnly && !isTicked(row))
            continue;
        if (!m_taille.isEmpty() && race.nomTaille() != m_taille)
            continue;
        rows.append(row);
    }
    return rows;
}

// Goes through the whole list, whatever the filters hide, so a ticked breed out of view is still
// saved. With nothing ticked the result is "9999999" alone.
QString RaceChecklist::raceIds() const
{
    QString out;
    for (int i = 0; i < m_ids.size(); ++i) {
        // A repeated id shares the first one's tick and is sent once.
        if (m_ticks.at(i) && m_ids.indexOf(m_ids.at(i)) == i)
            out += m_ids.at(i) + QLatin1Char(',');
    }
    return out + QStringLiteral("9999999");
}

// --- Groomers ------------------------------------------------------------------

ToiletteurChecklist::ToiletteurChecklist(WebService &web, const QString &license, QObject *parent)
    : QObject(parent), m_web(web), m_license(license)
{
}

// The request depends on no changing input and just one runs at a time, so no generation number is
// needed. A failure leaves m_held false, and the next call tries again.
void ToiletteurChecklist::load()
{
    if (m_held || m_pending)
        return;
    m_pending = true;
    m_error.clear();
    emit stateChanged();
    m_web.post(QStringLiteral("getToiletteurs.php"), Session::formFor(m_license), this,
               [this](const ServiceReply &reply) {
                   m_pending = false;
                   const auto groomers = strictLoad<ToiletteurInfo>(reply);
                   if (!groomers) {
                       m_error = groomers.errorText();
                       emit stateChanged();
                       return;
                   }
                   m_toiletteurs = *groomers;
                   m_ids.clear();
                   for (const ToiletteurInfo &g : m_toiletteurs)
                       m_ids.append(g.idToiletteur());
                   m_held = true;
                   // The stored codes may have arrived before the list, when there was nothing to
                   // tick yet.
                   tickFromStored();
                   emit stateChanged();
               });
}

void ToiletteurChecklist::setStored(const QString &toiletteurs)
{
    m_stored = toiletteurs;
    tickFromStored();
    emit stateChanged();
}

// Rebuilds every tick from m_stored, so ticks the user changed are lost when setStored() is called
// again.
void ToiletteurChecklist::tickFromStored()
{
    m_ticks.clear();
    for (const ToiletteurInfo &g : m_toiletteurs)
        m_ticks.append(m_stored.contains(bracketed(g.codeToiletteur())));
}

bool ToiletteurChecklist::isTicked(int row) const
{
    if (row < 0 || row >= m_toiletteurs.size())
        return false;
    const qsizetype at = m_ids.indexOf(m_toiletteurs.at(row).idToiletteur());
    return at >= 0 && m_ticks.at(at);
}

void ToiletteurChecklist::toggle(int row)
{
    if (row < 0 || row >= m_toiletteurs.size())
        return;
    const qsizetype at = m_ids.indexOf(m_toiletteurs.at(row).idToiletteur());
    m_ticks[at] = !m_ticks.at(at);
    emit edited();
    emit stateChanged();
}

// With groomers A and B, ticking A alone gives "[A]", while ticking both gives "", the same as
// ticking neither. Before the list is held the loop has nothing to visit and the value is ""
// whatever was stored, so isHeld() matters to a caller about to save.
QString ToiletteurChecklist::toiletteursValue() const
{
    QString out;
    bool all = true;
    for (int row = 0; row < m_toiletteurs.size(); ++row) {
        if (isTicked(row))
            out += bracketed(m_toiletteurs.at(row).codeToiletteur());
        else
            all = false;
    }
    return all ? QString() : out;
}

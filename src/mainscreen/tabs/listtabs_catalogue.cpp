// The clients, breeds and services tabs.

#include <QCheckBox>
#include <QHBoxLayout>

#include "foundation/io/links.h"
#include "foundation/requests/catalogrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/text/accents.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/theme.h"
#include "mainscreen/calendar/toiletteurselection.h"
#include "mainscreen/tabs/listsearches.h"
#include "mainscreen/tabs/listtabhost.h"
#include "mainscreen/tabs/listtabs.h"
#include "platform/widgets/tilemenu.h"

namespace
{

// "Marie" and "Roy" give "MR". An empty name adds nothing, so the result can be one letter or
// none.
QString initials(const QString &first, const QString &last)
{
    return first.left(1).toUpper() + last.left(1).toUpper();
}

// "00h30": decimal hours as the tiles show them.
QString hoursText(const QString &hours)
{
    return floatToTimeFormat(hours).replace(QLatin1Char(':'), QLatin1Char('h'));
}

// Any flag other than "1", an empty one included, reads as variable. The leading space is part of
// the text.
QString fixeOuVariable(const QString &flag)
{
    return flag == QLatin1String("1") ? QStringLiteral(" (fixe)") : QStringLiteral(" (variable)");
}

// Looks at the form that was sent and not at the current search text, which may have moved on
// before the reply. A form without a search field gives false, so its reply does not replace a
// kept list.
bool sentEmptySearch(const Form &form)
{
    for (const auto &[name, value] : form.fields()) {
        if (name == QLatin1String("search"))
            return value.isEmpty();
    }
    return false;
}

} // namespace

Tile clientTile(const ClientInfo &client, const QColor &avatar)
{
    Tile tile;
    tile.key = client.idClient();
    tile.avatarColor = avatar;
    tile.avatarText = initials(client.prenomClient(), client.nomClient());
    tile.title = {{client.nomClient() + QStringLiteral(", ") + client.prenomClient()}};
    // A missing number keeps its line, so every client has three subtitle lines. ClientsTab relies
    // on that when it declares uniform heights.
    tile.subtitle = {{QStringLiteral("C :") + phoneFormat(client.telCell(), QStringLiteral("."))},
                     {QStringLiteral("M :") + phoneFormat(client.telMaison(), QStringLiteral("."))},
                     {client.animaux()}};
    // The first text of each button is the id that ClientsTab::buttonClicked receives.
    tile.buttons = {
        {QStringLiteral("appeler"), Theme::icon(Theme::Icon::Phone, Theme::color(Theme::Role::Call)), QString()},
        {QStringLiteral("menu"), Theme::icon(Theme::Icon::MoreVert, Theme::color(Theme::Role::TileIcon)), QString()}};
    return tile;
}

Tile raceTile(const RaceInfo &race, const QColor &avatar)
{
    Tile tile;
    tile.key = race.idRace();
    tile.avatarColor = avatar;
    tile.avatarText = race.codeTaille().left(1);
    tile.title = {{race.nomRaceFr()}};
    tile.subtitle = {{QStringLiteral("Temps : ") + hoursText(race.tempsExtra())},
                     {QStringLiteral("Tarif :    ") + getMoneyFormat(race.tarifExtra())}};
    return tile;
}

Tile soinsTile(const SoinsInfo &soins)
{
    Tile tile;
    tile.key = soins.idSoins();
    tile.avatarColor = soinsAvatarColor(soins.nonUtilise(), soins.idEspece());
    // Species "1" gets the dog and every other value the cat, the same split soinsAvatarColor
    // makes, so icon and colour agree.
    tile.avatarIcon =
        Theme::icon(soins.idEspece() == QLatin1String("1") ? Theme::Icon::DogHead : Theme::Icon::CatHead, Qt::white);
    // A service "Bain" with the code "B1" reads "Bain  [B1]".
    tile.title = {{soins.descSoins() + QStringLiteral("  [") + soins.codeSoins() + QStringLiteral("]")}};
    tile.subtitle = {
        {QStringLiteral("Temps : ") + hoursText(soins.soinsTempsExtra()) + fixeOuVariable(soins.tempsAbsolu())},
        {QStringLiteral("Tarif :    ") + getMoneyFormat(soins.tarifExtra()) + QLatin1Char(' ') +
         fixeOuVariable(soins.tarifAbsolu())}};
    return tile;
}

QColor soinsAvatarColor(const QString &nonUtilise, const QString &idEspece)
{
    // Tested before the species, so an unused service is grey whatever animal it is for. Only
    // exactly "0" counts as used; an empty flag gives grey too.
    if (nonUtilise != QLatin1String("0"))
        return Theme::color(Theme::Role::Neutral);
    return idEspece == QLatin1String("1") ? Theme::color(Theme::Role::DogAccent) : Theme::color(Theme::Role::Secondary);
}

// --- Clients -------------------------------------------------------------------

ClientsTab::ClientsTab(ListTabHost *main, QWidget *parent) : ListTab(main, 1, parent)
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(8, 4, 8, 0);
    row->addStretch(1);
    m_inactive = new QCheckBox(QStringLiteral("Afficher clients inactifs"), header);
    m_inactive->setObjectName(QStringLiteral("inactiveClients"));
    row->addWidget(m_inactive);
    addHeader(header);
    connect(m_inactive, &QCheckBox::toggled, this, [this](bool checked) {
        // followState's setChecked raises this signal as well. The flag is already equal then, and
        // without this return a redraw would start another redraw.
        if (m_main->lists().afficherClientsInactifs == checked)
            return;
        m_main->lists().afficherClientsInactifs = checked;
        // No fetch is needed here: the redraw leads to onStateChanged, which finds the "actif"
        // field changed and asks again.
        m_main->redraw();
    });
}

// Brings the box in line when the flag was changed by something other than the box.
void ClientsTab::followState()
{
    if (m_inactive->isChecked() != m_main->lists().afficherClientsInactifs)
        m_inactive->setChecked(m_main->lists().afficherClientsInactifs);
}

ListTab::Request ClientsTab::request() const
{
    // The search goes out without accents, so "Zoé" is sent as "Zoe". As the base compares the
    // fields sent, changing only an accent sends no new request. "actif" is "0" while the box is
    // ticked and "1" otherwise.
    return {QStringLiteral("searchClientV1.php"),
            m_main->session().form(
                {{QStringLiteral("search"), removeAccent(m_main->lists().searchClient)},
                 {QStringLiteral("actif"),
                  m_main->lists().afficherClientsInactifs ? QStringLiteral("0") : QStringLiteral("1")}})};
}

std::shared_ptr<ListTab::Reader> ClientsTab::replyReader(const Form &form)
{
    // Only a list asked for with an empty search is the whole client list.
    const bool whole = sentEmptySearch(form);
    return recordsReader<ClientInfo>([this, whole](QList<ClientInfo> &&clients) {
        // Runs on the UI thread, so the rows cannot change in the middle of a paint; showReply
        // passes the new count to the list right afterwards.
        m_shown = std::move(clients);
        if (whole)
            m_main->lists().listClientInfo = m_shown; // one list, shared
    });
}

Tile ClientsTab::tileAt(int row) const
{
    const ClientInfo &client = m_shown.at(row);
    return clientTile(client, m_main->getClientAvatarColor(client.actif()));
}

void ClientsTab::tileClicked(int row)
{
    m_main->openClient(m_shown.at(row).idClient());
}

void ClientsTab::buttonClicked(int row, const QString &id, const QRect &rect)
{
    if (id != QLatin1String("menu"))
        return; // the telephone button has no action
    // A copy, because a reply may replace m_shown while the menu is open, and the row would then
    // stand for another client.
    const ClientInfo client = m_shown.at(row);
    // The last value depends on the record: SMS needs a cell number, courriel an e-mail address
    // and Itinéraire a street address.
    const QList<TileMenuEntry> entries = {
        {QStringLiteral("Appeler"), QStringLiteral("appeler"), true},
        {QStringLiteral("SMS"), QStringLiteral("sms"), !client.telCell().isEmpty()},
        {QStringLiteral("courriel"), QStringLiteral("courriel"), !client.courriel().isEmpty()},
        {QStringLiteral("Itinéraire"), QStringLiteral("itineraire"), !client.adresseDep().isEmpty()},
        {QStringLiteral("Fusionner"), QStringLiteral("fusionner"), true},
    };
    // The menu's action captures the main screen and the client copy but not the tab, so it uses
    // none of the tab's rows.
    ListTabHost *main = m_main;
    popupTileMenu(this, rect, entries, [main, client](const QString &value) {
        if (value == QLatin1String("courriel"))
            mailtoMultiPlatform(QStringLiteral("Bonjour ") + client.prenomClient() + QStringLiteral(",\n"),
                                client.courriel());
        else if (value == QLatin1String("itineraire"))
            showDirection(client.adresseDep(), main->mapApp(), main->hostWidget());
        else if (value == QLatin1String("fusionner"))
            main->mergeClient(client);
    });
}

// --- Breeds --------------------------------------------------------------------

RacesTab::RacesTab(ListTabHost *main, QWidget *parent) : ListTab(main, 2, parent)
{
}

ListTab::Request RacesTab::request() const
{
    const ServiceRequest request = RaceRequests::searchRequest(m_main->session().license(), m_main->lists().searchRace);
    return {request.script, request.form};
}

std::shared_ptr<ListTab::Reader> RacesTab::replyReader(const Form &)
{
    // The form is ignored: with no kept breed list, it makes no difference whether the search was
    // empty.
    return recordsReader<RaceInfo>([this](QList<RaceInfo> &&races) { m_shown = std::move(races); });
}

Tile RacesTab::tileAt(int row) const
{
    const RaceInfo &race = m_shown.at(row);
    // Breeds take their colour from the same active flag rule as clients.
    return raceTile(race, m_main->getClientAvatarColor(race.actif()));
}

void RacesTab::tileClicked(int row)
{
    m_main->openRace(m_shown.at(row).idRace());
}

// --- Services ------------------------------------------------------------------

SoinsTab::SoinsTab(ListTabHost *main, QWidget *parent) : ListTab(main, 3, parent)
{
    // from and to are rows of the list shown. They are places in the whole service list only when
    // the rows came from an empty search, so a move from a filtered list is dropped.
    connect(list(), &TileListView::reordered, this, [this](int from, int to) {
        if (m_shownUnfiltered)
            m_main->moveSoins(from, to);
    });
}

void SoinsTab::followState()
{
    // Both conditions are needed. With "ba" just typed, the whole list is still on screen but the
    // text is no longer empty; with the text just cleared, the rows are still the filtered ones.
    // Dragging stays off in both cases until text and rows agree.
    list()->setReorderEnabled(m_shownUnfiltered && m_main->lists().searchSoins.isEmpty());
}

ListTab::Request SoinsTab::request() const
{
    // Unlike the client search, the text is sent as typed, accents included.
    return {QStringLiteral("searchSoinsV1.php"),
            m_main->session().form({{QStringLiteral("search"), m_main->lists().searchSoins}})};
}

bool SoinsTab::answerWithoutRequest()
{
    // The flag works once: it is cleared below, so the following fetch asks the service again.
    if (!m_main->lists().soinsOrdreChanged)
        return false;
    // Just reordered here: the kept order, before the service has answered.
    m_main->lists().soinsOrdreChanged = false;
    m_shown = m_main->lists().listSoinsInfo;
    // Must be set before followState, which reads it to switch dragging on.
    m_shownUnfiltered = true;
    // Comes after m_shown is filled, since it counts those rows. It also outdates a pending reply,
    // which could otherwise bring the old order back.
    showKept();
    // onStateChanged called this before the fetch, when m_shownUnfiltered could still be false, so
    // it is repeated with the new value.
    followState();
    return true;
}

std::shared_ptr<ListTab::Reader> SoinsTab::replyReader(const Form &form)
{
    // Settled when the request is made, so typing on while the reply is under way cannot mislabel
    // its rows.
    const bool unfiltered = sentEmptySearch(form);
    return recordsReader<SoinsInfo>([this, unfiltered](QList<SoinsInfo> &&soins) {
        m_shown = std::move(soins);
        // A filtered result must not replace the kept list, which stands for every service and is
        // what a reorder shows.
        if (unfiltered)
            m_main->lists().listSoinsInfo = m_shown;
        m_shownUnfiltered = unfiltered;
        // No redraw need follow a reply, so dragging is switched here to suit the new rows.
        followState();
    });
}

Tile SoinsTab::tileAt(int row) const
{
    return soinsTile(m_shown.at(row));
}

void SoinsTab::tileClicked(int row)
{
    const SoinsInfo &soins = m_shown.at(row);
    m_main->openSoins(soins.idSoins(), soins.codeSoins());
}

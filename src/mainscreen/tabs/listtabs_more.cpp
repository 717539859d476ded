// The more menu's pages: waiting list, schedule templates, expenses, receipts.

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "foundation/io/links.h"
#include "foundation/requests/attenterequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "mainscreen/calendar/toiletteurselection.h"
#include "mainscreen/tabs/listsearches.h"
#include "mainscreen/tabs/listtabhost.h"
#include "mainscreen/tabs/listtabs.h"
#include "platform/widgets/tilemenu.h"

namespace
{

// Reads a date field that the host hands out as a pointer and that may be null. A null field gives
// an empty text, so DepenseTab::request still sends the key, with no value.
QString fieldText(const QLineEdit *field)
{
    return field ? field->text() : QString();
}

} // namespace

// Builds the tile from the record alone, without the tab or the host, so tileAt can call it again
// at each drawing. Four title lines are always there; the subtitle grows only with what the record
// holds.
Tile attenteTile(const AttenteInfo &a)
{
    Tile tile;
    tile.key = a.idAttente();
    const int titleSize = 14;
    tile.title = {
        {QStringLiteral("[") + a.codeDisplay() + QStringLiteral("] ") + floatToTimeFormat(a.tempsEstime()) +
             QStringLiteral(" (") + a.prenomToiletteur() + QStringLiteral(")"),
         QColor(), -1, false, titleSize},
        {a.nomRace() + QStringLiteral(" (") + a.nomAnimal() + QStringLiteral(")"), QColor(), -1, false, titleSize},
        {a.prenomClient() + QLatin1Char(' ') + a.nomClient(), QColor(), -1, false, titleSize},
        {phoneFormat(a.tel(), QStringLiteral("-")), QColor(), -1, false, titleSize},
    };
    // Keeps the first ten characters, so a text such as "2024-03-05 14:20" shows as "2024-03-05";
    // a shorter text stays whole.
    tile.subtitle.append(TileLine(a.dateInscription().left(10), Theme::color(Theme::Role::DateText)));
    // The id "0" marks an entry that waits without an appointment to move. With any other id the
    // line gives the date and start time of that appointment.
    if (a.idCase().trimmed() != QLatin1String("0"))
        tile.subtitle.append(TileLine(QStringLiteral("Déplacement RDV du ") + a.dateJourCase() + QLatin1Char(' ') +
                                          floatToTimeFormat(a.hreDebutCase()),
                                      Qt::black, QFont::DemiBold, true));
    // A note made of spaces counts as none, as does the address below, so the tile gets no blank
    // line.
    if (!a.noteDispo().trimmed().isEmpty())
        tile.subtitle.append(TileLine(a.noteDispo(), Qt::black, QFont::Bold));
    if (!a.adresse().trimmed().isEmpty())
        tile.subtitle.append(TileLine(a.adresse(), QColor(), -1, true));
    tile.buttons = {tileMenuButton()};
    return tile;
}

// The initials take at most one letter from each name: "Marie" and "Roy" give "MR", and an empty
// name adds nothing.
Tile modeleHoraireTile(const ModeleHoraireInfo &m)
{
    Tile tile;
    tile.key = m.idModeleHoraire();
    tile.avatarColor = Theme::primaryColor();
    tile.avatarText = m.prenomToiletteur().left(1) + m.nomToiletteur().left(1);
    tile.title = {{m.nomModele() + QStringLiteral("  [") + m.prenomToiletteur() + QStringLiteral("]")}};
    // The id "delete" is what ModeleHoraireTab::buttonClicked compares with; change both together.
    tile.buttons = {{QStringLiteral("delete"), Theme::icon(Theme::Icon::DeleteOutline, Qt::black), QString()}};
    return tile;
}

// The amount leads the tile, with the paper clip beside it when the expense has a picture. The key
// and the "delete" button id are what the tab's handlers work from.
Tile depenseTile(const DepenseInfo &d)
{
    Tile tile;
    tile.key = d.idDepense();
    tile.leadingWidth = 80;
    tile.leadingIconWidth = 25;
    // The two image texts are joined for the test, so one picture is enough to show the clip,
    // whichever of the two it is.
    if (!(d.image1() + d.image2()).isEmpty())
        tile.leadingIcon = Theme::icon(Theme::Icon::AttachFile, Theme::color(Theme::Role::TileIcon), 20);
    tile.leadingText = getMoneyFormat(d.montantTotal());
    tile.title = {{d.descDepense()}};
    tile.subtitle = {{d.dateDepense()}, {d.km() + QStringLiteral("km")}};
    tile.buttons = {{QStringLiteral("delete"),
                     Theme::icon(Theme::Icon::DeleteOutline, Theme::color(Theme::Role::Secondary)), QString()}};
    return tile;
}

// The key is the appointment's id, not the receipt number, which is only shown after "#". A click
// therefore opens the appointment, and the button's id "recu" leads to the sending of the receipt.
Tile recuTile(const CaseHoraire &r)
{
    Tile tile;
    tile.key = r.idCaseHoraire();
    tile.leadingWidth = 70;
    tile.leadingText = QStringLiteral("#") + r.idRecu();
    tile.leadingBold = true;
    tile.leadingPixelSize = 16;
    tile.title = {{r.prenomClient() + QLatin1Char(' ') + r.nomClient() + QStringLiteral(" (") + r.nomAnimal() +
                   QStringLiteral(")")}};
    tile.subtitle = {{r.dateJour()}, {getMoneyFormat(r.prixAvTx())}};
    tile.buttons = {{QStringLiteral("recu"), Theme::icon(Theme::Icon::MailOutline, Theme::color(Theme::Role::RecuMail)),
                     QStringLiteral("Envoyer\n   reçu")}};
    return tile;
}

// --- Waiting list --------------------------------------------------------------

AttenteTab::AttenteTab(ListTabHost *main, QWidget *parent) : ListTab(main, 6, parent)
{
    // The row above the list holds the name of the chosen groomer and the arrow that opens the
    // choice; the stretch at its end keeps both at the left.
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 6, 8, 0);
    m_filterName = new ElidedLabel(QString(), header);
    m_filterName->setObjectName(QStringLiteral("attenteFilterName"));
    m_filterButton = new QToolButton(header);
    m_filterButton->setObjectName(QStringLiteral("attenteFilterButton"));
    m_filterButton->setAutoRaise(true);
    m_filterButton->setIcon(Theme::icon(Theme::Icon::ArrowDropDown, Theme::color(Theme::Role::Band)));
    m_filterButton->setToolTip(QStringLiteral("Toiletteur"));
    row->addWidget(m_filterName);
    row->addWidget(m_filterButton);
    row->addStretch(1);
    addHeader(header);
    connect(m_filterButton, &QToolButton::clicked, this, [this] { openFilterMenu(); });
    // The label was made empty, so it is filled here once from the host's state.
    followState();
}

// The tab keeps no copy of the filter: the name is read from the host, which also holds the id
// that request() sends. This must run again after the host's filter changes, or the label shows
// the earlier name.
void AttenteTab::followState()
{
    m_filterName->setText(m_main->toiletteurs().nomToiletteurAttente);
}

// Builds the menu anew at each click from the session's groomers plus the entry for all of them.
// An action shows the first name but carries the id, so two groomers with the same first name stay
// distinct.
void AttenteTab::openFilterMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("attenteFilterMenu"));
    // The menu is a child of the tab; without this attribute a closed menu would stay in memory
    // until the tab goes, one more for each click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const Toiletteurs offered = m_main->session().toiletteurs().withTous();
    for (qsizetype i = 0; i < offered.size(); ++i)
        menu->addAction(plainActionText(offered.prenom(i)))->setData(offered.id(i));
    // The lambda holds the host rather than the tab. The tab is still the connection's context, so
    // the choice is dropped if the tab is destroyed first.
    ListTabHost *main = m_main;
    connect(menu, &QMenu::triggered, this,
            [main](QAction *action) { main->filterAttenteList(action->data().toString()); });
    // popup() returns at once, so the choice arrives later through the triggered signal. The point
    // is the button's lower left corner, in screen coordinates.
    menu->popup(m_filterButton->mapToGlobal(QPoint(0, m_filterButton->height())));
}

// Takes the search text and the groomer's id from the host at the moment of asking. replyReader
// later finds both in the form by position, so the order of the form's fields matters to it.
ListTab::Request AttenteTab::request() const
{
    const ServiceRequest request = AttenteRequests::searchRequest(
        m_main->session().license(), m_main->lists().searchAttente, m_main->toiletteurs().idToiletteurAttente);
    return {request.script, request.form};
}

// Judges the reply by the form that was sent, not by the host's present state, since the search or
// the groomer may have changed while the request was under way.
std::shared_ptr<ListTab::Reader> AttenteTab::replyReader(const Form &form)
{
    // Field 1 is the search text and field 2 the groomer's id. at() needs both to exist, so a
    // field put in before them in the request would break these tests.
    const bool unsearched = form.fields().at(1).second.isEmpty();
    // The badges count the whole waiting list, so only a list of every
    // groomer sets them (at the next redraw).
    const bool counted = unsearched && form.fields().at(2).second == FixedWords::idTous();
    return recordsReader<AttenteInfo>([this, unsearched, counted](QList<AttenteInfo> &&list) {
        m_shown = std::move(list);
        // The shared list is replaced only by a reply without a search text, though it may still
        // be limited to one groomer. For example, a search for "rex" changes m_shown and leaves
        // the host's list and count alone.
        if (unsearched)
            m_main->lists().listAttenteInfo = m_shown;
        if (counted)
            m_main->lists().nbListeAttente = int(m_shown.size());
    });
}

// The row must lie within m_shown, the list the last read reply left; at() does not accept another
// index. The same holds for the other tabs' tileAt and click handlers.
Tile AttenteTab::tileAt(int row) const
{
    return attenteTile(m_shown.at(row));
}

// Passes the appointment's id along with the entry's own, so the opened page knows which
// appointment the entry would move; it is "0" when there is none.
void AttenteTab::tileClicked(int row)
{
    const AttenteInfo &a = m_shown.at(row);
    m_main->openAttente(a.idAttente(), a.idCase());
}

void AttenteTab::buttonClicked(int row, const QString &id, const QRect &rect)
{
    if (id != QLatin1String("menu"))
        return;
    // The record is copied, and the menu's lambda keeps its own copy. The choice thus acts on the
    // entry the menu was opened for, even if a reload has replaced m_shown meanwhile.
    const AttenteInfo a = m_shown.at(row);
    // The third value is fixed to true for entries that need no contact detail. For "courriel" and
    // "Itinéraire" it depends on the e-mail or address being filled in.
    const QList<TileMenuEntry> entries = {
        {QStringLiteral("Appeler"), QStringLiteral("appeler"), true,
         Theme::icon(Theme::Icon::PhoneAndroid, Theme::primaryColor())},
        {QStringLiteral("SMS"), QStringLiteral("sms"), !a.telCell().isEmpty(),
         Theme::icon(Theme::Icon::Message, Theme::primaryColor())},
        {QStringLiteral("courriel"), QStringLiteral("courriel"), !a.courriel().isEmpty(),
         Theme::icon(Theme::Icon::MailOutline, Theme::primaryColor())},
        {QStringLiteral("Itinéraire"), QStringLiteral("itineraire"), !a.adresse().isEmpty(),
         Theme::icon(Theme::Icon::Navigation, Theme::primaryColor())},
        {QStringLiteral("Client"), QStringLiteral("ficheClient"), true,
         Theme::icon(Theme::Icon::Contacts, Theme::primaryColor())},
        {QStringLiteral("Fiche animal"), QStringLiteral("ficheAnimal"), true,
         Theme::icon(Theme::Icon::AnimalCard, Theme::primaryColor())},
        {QStringLiteral("SUPPRIMER"), QStringLiteral("delete"), true,
         Theme::icon(Theme::Icon::DeleteOutline, Qt::black)},
    };
    ListTabHost *main = m_main;
    // The values compared here are the second texts of the entries above. The removal goes to the
    // host's confirmation, so nothing is deleted from the menu directly.
    popupTileMenu(this, rect, entries, [main, a](const QString &value) {
        if (value == QLatin1String("courriel"))
            mailtoMultiPlatform(QStringLiteral("Bonjour ") + a.prenomClient(), a.courriel());
        else if (value == QLatin1String("itineraire"))
            showDirection(a.adresse(), main->mapApp(), main->hostWidget());
        else if (value == QLatin1String("ficheClient"))
            main->openClient(a.idClient());
        else if (value == QLatin1String("ficheAnimal"))
            main->openAnimal(a.idAnimal(), a.idClient());
        else if (value == QLatin1String("delete"))
            main->confirmDeleteAttente(a.idAttente());
    });
}

// --- Schedule templates ----------------------------------------------------------

ModeleHoraireTab::ModeleHoraireTab(ListTabHost *main, QWidget *parent) : ListTab(main, 7, parent)
{
}

// Sends the search text the host keeps; the session's form() builds the form around it.
ListTab::Request ModeleHoraireTab::request() const
{
    return {QStringLiteral("searchModeleHoraire.php"),
            m_main->session().form({{QStringLiteral("search"), m_main->lists().searchModeleHoraire}})};
}

// The form is ignored because this list is kept in m_shown alone: no shared list or count depends
// on how it was searched.
std::shared_ptr<ListTab::Reader> ModeleHoraireTab::replyReader(const Form &)
{
    return recordsReader<ModeleHoraireInfo>([this](QList<ModeleHoraireInfo> &&list) { m_shown = std::move(list); });
}

Tile ModeleHoraireTab::tileAt(int row) const
{
    return modeleHoraireTile(m_shown.at(row));
}

void ModeleHoraireTab::tileClicked(int row)
{
    m_main->openModeleHoraire(m_shown.at(row).idModeleHoraire());
}

// The id comes from modeleHoraireTile. Any other id does nothing, and the deletion itself waits
// for the host's confirmation.
void ModeleHoraireTab::buttonClicked(int row, const QString &id, const QRect &)
{
    if (id == QLatin1String("delete"))
        m_main->confirmDeleteModeleHoraire(m_shown.at(row).idModeleHoraire());
}

// --- Expenses ----------------------------------------------------------------------

DepenseTab::DepenseTab(ListTabHost *main, QWidget *parent) : ListTab(main, 8, parent)
{
}

// The period comes from the host's two date fields, read at each request. With no field there, the
// date is sent empty through fieldText.
ListTab::Request DepenseTab::request() const
{
    return {QStringLiteral("searchDepense_V1.php"),
            m_main->session().form({{QStringLiteral("search"), m_main->lists().searchDepense},
                                    {QStringLiteral("dateDebut"), fieldText(m_main->depenseStart())},
                                    {QStringLiteral("dateFin"), fieldText(m_main->depenseEnd())}})};
}

// Replaces the whole of m_shown with the records read, so row numbers from before a reload no
// longer point to the same expenses.
std::shared_ptr<ListTab::Reader> DepenseTab::replyReader(const Form &)
{
    return recordsReader<DepenseInfo>([this](QList<DepenseInfo> &&list) { m_shown = std::move(list); });
}

Tile DepenseTab::tileAt(int row) const
{
    return depenseTile(m_shown.at(row));
}

void DepenseTab::tileClicked(int row)
{
    m_main->openDepense(m_shown.at(row).idDepense());
}

// Passes the expense's id rather than its row, since the list may be reloaded before the deletion
// is confirmed.
void DepenseTab::buttonClicked(int row, const QString &id, const QRect &)
{
    if (id == QLatin1String("delete"))
        m_main->confirmDeleteDepense(m_shown.at(row).idDepense());
}

// --- Receipts ------------------------------------------------------------------------

RecuTab::RecuTab(ListTabHost *main, QWidget *parent) : ListTab(main, 9, parent)
{
}

// Only the search text narrows this list; unlike the expenses it sends no period.
ListTab::Request RecuTab::request() const
{
    return {QStringLiteral("getCaseHoraireRecuV1.php"),
            m_main->session().form({{QStringLiteral("search"), m_main->lists().searchRecu}})};
}

// The receipts are read as CaseHoraire records, the appointments they belong to, which is why the
// handlers below can open or pass on the appointment.
std::shared_ptr<ListTab::Reader> RecuTab::replyReader(const Form &)
{
    return recordsReader<CaseHoraire>([this](QList<CaseHoraire> &&list) { m_shown = std::move(list); });
}

Tile RecuTab::tileAt(int row) const
{
    return recuTile(m_shown.at(row));
}

void RecuTab::tileClicked(int row)
{
    m_main->openCaseHoraire(m_shown.at(row).idCaseHoraire());
}

// Hands over the whole record, not just its id, so the host has the client and the amount at hand
// without asking the service again.
void RecuTab::buttonClicked(int row, const QString &id, const QRect &)
{
    if (id == QLatin1String("recu"))
        m_main->sendRecu(m_shown.at(row));
}

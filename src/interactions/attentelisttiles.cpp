/*
 * Builds what the waiting-list dialog displays for one record: a tile with its heading, detail
 * lines and menu button, and the menu opened from that button. Both functions work only from the
 * record (and, for the tile, its position), so nothing is kept between calls and an updated record
 * needs a newly built tile. The short value in each menu entry is what identifies a choice, while
 * the label beside it is only for display.
 */
#include "interactions/attentelisttiles.h"

#include <QFont>

#include "foundation/text/phone.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/iconbuttons.h"
#include "foundation/ui/theme.h"

Tile attenteListTile(const AttenteInfo &a, int index)
{
    Tile tile;
    tile.key = a.idAttente();
    const int size = 14;
    // The five title pieces share one font size and leave colour and weight at their defaults. The
    // number counts from 1, so index 0 gives "#1".
    tile.title = {
        {QStringLiteral("#") + QString::number(index + 1), QColor(), -1, false, size},
        {QStringLiteral("[") + a.codeDisplay() + QStringLiteral("] ") + floatToTimeFormat(a.tempsEstime()) +
             QStringLiteral(" - ") + a.prenomToiletteur(),
         QColor(), -1, false, size},
        {a.nomRace() + QStringLiteral(" (") + a.nomAnimal() + QStringLiteral(")"), QColor(), -1, false, size},
        {a.prenomClient() + QLatin1Char(' ') + a.nomClient(), QColor(), -1, false, size},
        {phoneFormat(a.tel(), QStringLiteral("-")), QColor(), -1, false, size},
    };
    // A registration date shorter than a date is shown whole.
    tile.subtitle.append(TileLine(a.dateInscription().left(10), Theme::color(Theme::Role::DateText)));
    // The id is compared as text after trimming, so " 0 " also counts as no linked appointment and
    // adds no line.
    if (a.idCase().trimmed() != QLatin1String("0"))
        tile.subtitle.append(TileLine(QStringLiteral("Déplacement RDV du ") + a.dateJourCase() + QLatin1Char(' ') +
                                          floatToTimeFormat(a.hreDebutCase()),
                                      Qt::black, QFont::DemiBold, true));
    // A note of blanks alone adds no line, so the tile does not grow for it; the address below
    // follows the same rule.
    if (!a.noteDispo().trimmed().isEmpty())
        tile.subtitle.append(TileLine(a.noteDispo(), Qt::black, QFont::Bold));
    if (!a.adresse().trimmed().isEmpty())
        tile.subtitle.append(TileLine(a.adresse(), QColor(), -1, true));
    tile.buttons = {tileMenuButton()};
    return tile;
}

// SMS depends on the cell number alone, while the call entry is offered whatever the record holds.
QList<TileMenuEntry> attenteListMenu(const AttenteInfo &a)
{
    return {
        {QStringLiteral("Appeler"), QStringLiteral("appeler"), true,
         Theme::icon(Theme::Icon::PhoneAndroid, Theme::primaryColor())},
        {QStringLiteral("SMS"), QStringLiteral("sms"), !a.telCell().isEmpty(),
         Theme::icon(Theme::Icon::Sms, Theme::primaryColor())},
        {QStringLiteral("courriel"), QStringLiteral("courriel"), !a.courriel().isEmpty(),
         Theme::icon(Theme::Icon::Email, Theme::primaryColor())},
        {QStringLiteral("Itinéraire"), QStringLiteral("itineraire"), !a.adresse().isEmpty(),
         Theme::icon(Theme::Icon::Navigation, Theme::primaryColor())},
        {QStringLiteral("Client"), QStringLiteral("ficheClient"), true,
         Theme::icon(Theme::Icon::Contacts, Theme::primaryColor())},
        {QStringLiteral("Fiche animal"), QStringLiteral("ficheAnimal"), true,
         Theme::icon(Theme::Icon::AnimalCard, Theme::primaryColor())},
        {QStringLiteral("SUPPRIMER"), QStringLiteral("delete"), true, Theme::icon(Theme::Icon::Delete, Qt::black)},
    };
}

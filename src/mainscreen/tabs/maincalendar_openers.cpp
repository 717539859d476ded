// The pages the main screen opens, and what it does with the text each
// page closes with: "saved" shows "sauvegardé" and reloads what the page
// changed; "cancel", no result or any other text changes nothing (the
// service editor's opener asks for its list again whatever the result).

#include "mainscreen/maincalendar.h"

#include "foundation/ui/dialogs.h"
#include "platform/navigation/navigator.h"
#include "foundation/ui/pageplaceholder.h"
#include "foundation/service/replycheck.h"
#include "foundation/ui/toast.h"
#include "foundation/text/utils_time.h"

#include <QPointer>

namespace
{

bool isSaved(const std::optional<QString> &result)
{
    return result && *result == QLatin1String("saved");
}

template <class Args>
QWidget *makePage(const std::function<QWidget *(const Args &)> &maker, const Args &args, const QString &title)
{
    QWidget *page = maker ? maker(args) : nullptr;
    return page ? page : new PagePlaceholder(title);
}

} // namespace

void MainCalendar::pushPage(QWidget *page, std::function<void(std::optional<QString>)> onClosed)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        delete page;
        return;
    }
    QPointer<MainCalendar> guard(this);
    navigator->push(page, [guard, onClosed = std::move(onClosed)](std::optional<QString> result) {
        if (guard && onClosed)
            onClosed(result);
    });
}

void MainCalendar::openParamAppPage(const QString &key)
{
    pushPage(makePage(m_app.pages.paramApp, ParamAppPageArgs{key}, QStringLiteral("Paramètres")),
             [this](std::optional<QString> result) {
                 if (!isSaved(result))
                     return;
                 textToast(this, QStringLiteral("sauvegardé"));
                 redraw();
                 getParamApp();
             });
}

void MainCalendar::openModeleHorairePage(const QString &idModeleHoraire, const QStringList &names,
                                         const QStringList &ids, const QString &nom)
{
    const ModeleHorairePageArgs args{globalLicenceKey, ids, names, nom, idModeleHoraire, params};
    pushPage(makePage(m_app.pages.modeleHoraire, args, QStringLiteral("Modèle horaire")),
             [this](std::optional<QString> result) {
                 if (!isSaved(result))
                     return;
                 textToast(this, QStringLiteral("sauvegardé"));
                 reloadShownList();
             });
}

void MainCalendar::openSoinsPage(const QString &idSoins, const QString &codeSoins, const QString &nomEspece)
{
    const SoinsPageArgs args{idSoins, globalLicenceKey, codeSoins, nomEspece};
    pushPage(makePage(m_app.pages.soins, args, QStringLiteral("Soin")), [this](std::optional<QString> result) {
        if (isSaved(result))
            textToast(this, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void MainCalendar::openRacePage(const QString &idRace)
{
    pushPage(makePage(m_app.pages.race, RacePageArgs{idRace, globalLicenceKey}, QStringLiteral("Race")),
             [this](std::optional<QString> result) {
                 if (!isSaved(result))
                     return;
                 textToast(this, QStringLiteral("sauvegardé"));
                 reloadShownList();
             });
}

void MainCalendar::openDepensePage(const QString &idDepense, const ParamAppInfo &settings)
{
    const DepensePageArgs args{idDepense, globalLicenceKey, settings};
    pushPage(makePage(m_app.pages.depense, args, QStringLiteral("Dépense")), [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void MainCalendar::openExportPage(const ParamAppInfo &settings, const QString &key, const QStringList &names,
                                  const QStringList &ids)
{
    const ExportPageArgs args{key, ids, names, settings};
    pushPage(makePage(m_app.pages.exportPage, args, QStringLiteral("Export CSV (Excel)")), {});
}

void MainCalendar::openClientPage(const QString &idClient, const ParamAppInfo &settings)
{
    const ClientPageArgs args{idClient,
                              globalLicenceKey,
                              typeCompte,
                              listToiletteur,
                              listIdToiletteur,
                              listPrenomToiletteurPension,
                              listIdToiletteurPension,
                              settings};
    pushPage(makePage(m_app.pages.client, args, QStringLiteral("Client")), [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        if (selectedIndex == 0)
            reloadCalendar();
        reloadShownList();
    });
}

void MainCalendar::openAnimalPage(const QString &idAnimal, const QString &idClient, const QStringList &names,
                                  const ParamAppInfo &settings)
{
    const AnimalPageArgs args{idAnimal, idClient, names, settings, globalLicenceKey};
    pushPage(makePage(m_app.pages.animal, args, QStringLiteral("Animal")), [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        if (selectedIndex == 0)
            getData_fillCaseHoraire(getDatePart(dateDebut), idToiletteur);
        reloadShownList();
    });
}

void MainCalendar::openAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &names,
                                   const QStringList &ids, const QString &groomer, const QString &session,
                                   const ParamAppInfo &settings, const QString &idCaseHoraire)
{
    const AttentePageArgs args{idAttente, clients,       names,           ids, groomer, session,
                               settings,  idCaseHoraire, globalLicenceKey};
    pushPage(makePage(m_app.pages.attente, args, QStringLiteral("Liste d'attente")),
             [this](std::optional<QString> result) {
                 if (!isSaved(result))
                     return;
                 textToast(this, QStringLiteral("sauvegardé"));
                 getNbListeAttente();
                 reloadShownList();
             });
}

void MainCalendar::openCaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients,
                                       const QStringList &names, const QStringList &ids, const QString &groomer,
                                       const QString &session, const QDateTime &start, const ParamAppInfo &settings,
                                       const QString &idAttente, const QString &idClient, const QString &nomAnimal,
                                       const QString &codeSoinsChosen)
{
    const CaseHorairePageArgs args{idCaseHoraire, clients,         names,           ids,       groomer,
                                   session,       start,           settings,        idAttente, idClient,
                                   nomAnimal,     codeSoinsChosen, globalLicenceKey};
    pushPage(makePage(m_app.pages.caseHoraire, args, QStringLiteral("Rendez-vous")),
             [this](std::optional<QString> result) {
                 if (result && *result == QLatin1String("cancel")) {
                     dismissFlushbarInfoCh();
                     return;
                 }
                 if (!result || !result->contains(QLatin1String("saved")))
                     return;
                 textToast(this, QStringLiteral("sauvegardé"));
                 // "saved~" and the save reply, then "~no" or "~updateAttente".
                 const QStringList items = splitTilde(*result);
                 const bool updateAttente = items.size() > 6 && items.at(6).trimmed() == QLatin1String("updateAttente");
                 if (selectedIndex == 0)
                     reloadCalendar();
                 else if (selectedIndex == 4)
                     reloadPension();
                 dismissFlushbarInfoCh();
                 if (updateAttente)
                     getNbListeAttente();
                 reloadShownList();
             });
}

void MainCalendar::openHorairePage(const QDateTime &date, const ParamAppInfo &settings)
{
    QStringList names = listToiletteur;
    QStringList ids = listIdToiletteur;
    if (selectedIndex == 4) {
        names = listPrenomToiletteurPension;
        names.append(QStringLiteral("Tous"));
        ids = listIdToiletteurPension;
        ids.append(QStringLiteral("1002"));
    }
    // The groomer of the column touched last; before any touch, or when it
    // is not among these groomers, the one the calendar shows ("Tous" on the
    // boarding tab).
    qsizetype position = ids.indexOf(idToiletteurColonne);
    if (position < 0)
        position = selectedIndex == 4 ? names.size() - 1 : names.indexOf(nomToiletteur);
    if (position < 0)
        position = names.size() - 1;
    const HorairePageArgs args{globalLicenceKey, names, ids, names.value(position), date, settings};
    pushPage(makePage(m_app.pages.horaire, args, QStringLiteral("Appliquer horaire")),
             [this](std::optional<QString> result) {
                 if (!isSaved(result))
                     return;
                 textToast(this, QStringLiteral("sauvegardé"));
                 if (selectedIndex == 4)
                     reloadPension();
                 else
                     reloadCalendar();
             });
}

void MainCalendar::envoyerRecu(const CaseHoraire &record)
{
    if (!m_app.pages.envoyerRecu) {
        showSimpleAlert(this, QStringLiteral("Envoi du reçu"),
                        QStringLiteral("L'envoi des reçus sera bientôt disponible."), QStringLiteral("fermer"),
                        QColor(dialogPurple));
        return;
    }
    QPointer<MainCalendar> guard(this);
    m_app.pages.envoyerRecu(this, record, [guard] {
        if (guard)
            guard->reloadShownList();
    });
}

// The pages the main screen opens, and what it does with the text each
// page closes with: "saved" shows "sauvegardé" and reloads what the page
// changed; "cancel", no result or any other text changes nothing (the
// service editor's opener asks for its list again whatever the result).

#include "mainscreen/maincalendar.h"

#include "foundation/ui/dialogs.h"
#include "foundation/shell/pageargs.h"
#include "foundation/text/fixedwords.h"
#include "foundation/service/replycheck.h"
#include "foundation/ui/toast.h"
#include "foundation/text/utils_time.h"

#include <QPointer>

namespace
{

bool isSaved(const std::optional<QString> &result)
{
    return result && *result == FixedWords::saved();
}

} // namespace

void MainCalendar::openParamAppPage()
{
    m_app.pages.open(this, m_session, ParamAppPageArgs{}, [this](std::optional<QString> result) {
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
    const ModeleHorairePageArgs args{ids, names, nom, idModeleHoraire, m_session.params()};
    m_app.pages.open(this, m_session, args, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void MainCalendar::openSoinsPage(const QString &idSoins, const QString &codeSoins, const QString &nomEspece)
{
    const SoinsPageArgs args{idSoins, codeSoins, nomEspece};
    m_app.pages.open(this, m_session, args, [this](std::optional<QString> result) {
        if (isSaved(result))
            textToast(this, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void MainCalendar::openRacePage(const QString &idRace)
{
    m_app.pages.open(this, m_session, RacePageArgs{idRace}, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void MainCalendar::openDepensePage(const QString &idDepense, const ParamAppInfo &settings)
{
    const DepensePageArgs args{idDepense, settings};
    m_app.pages.open(this, m_session, args, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        reloadShownList();
    });
}

void MainCalendar::openExportPage()
{
    const ExportPageArgs args{m_session.listIdToiletteur(), m_session.listToiletteur(), m_session.params()};
    m_app.pages.open(this, m_session, args);
}

void MainCalendar::openClientPage(const QString &idClient, const ParamAppInfo &settings)
{
    m_app.pages.open(this, m_session, ClientPageArgs{idClient, settings}, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        if (m_tab == MainTab::Calendar)
            reloadCalendar();
        reloadShownList();
    });
}

void MainCalendar::openAnimalPage(const QString &idAnimal, const QString &idClient, const QStringList &names,
                                  const ParamAppInfo &settings)
{
    const AnimalPageArgs args{idAnimal, idClient, names, settings};
    m_app.pages.open(this, m_session, args, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        if (m_tab == MainTab::Calendar)
            getData_fillCaseHoraire(getDatePart(m_calendar.dateDebut), m_groomers.idToiletteur);
        reloadShownList();
    });
}

void MainCalendar::openAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &names,
                                   const QStringList &ids, const QString &groomer, const QString &session,
                                   const ParamAppInfo &settings, const QString &idCaseHoraire)
{
    const AttentePageArgs args{idAttente, clients, names, ids, groomer, session, settings, idCaseHoraire};
    m_app.pages.open(this, m_session, args, [this](std::optional<QString> result) {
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
    const CaseHorairePageArgs args{idCaseHoraire, clients,  names,     ids,      groomer,   session,
                                   start,         settings, idAttente, idClient, nomAnimal, codeSoinsChosen};
    m_app.pages.open(this, m_session, args, [this](std::optional<QString> result) {
        if (result && *result == FixedWords::cancel()) {
            dismissFlushbarInfoCh();
            return;
        }
        if (!result || !result->contains(FixedWords::saved()))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        // "saved~" and the save reply, then "~no" or "~updateAttente".
        const QStringList items = splitTilde(*result);
        const bool updateAttente = items.size() > 6 && items.at(6).trimmed() == QLatin1String("updateAttente");
        if (m_tab == MainTab::Calendar)
            reloadCalendar();
        else if (m_tab == MainTab::Pension)
            reloadPension();
        dismissFlushbarInfoCh();
        if (updateAttente)
            getNbListeAttente();
        reloadShownList();
    });
}

void MainCalendar::openHorairePage(const QDateTime &date, const ParamAppInfo &settings)
{
    QStringList names = m_session.listToiletteur();
    QStringList ids = m_session.listIdToiletteur();
    if (m_tab == MainTab::Pension) {
        names = m_session.listPrenomToiletteurPension();
        names.append(FixedWords::tous());
        ids = m_session.listIdToiletteurPension();
        ids.append(FixedWords::idTousPension());
    }
    // The groomer of the column touched last; before any touch, or when it
    // is not among these groomers, the one the calendar shows ("Tous" on the
    // boarding tab).
    qsizetype position = ids.indexOf(m_groomers.idToiletteurColonne);
    if (position < 0)
        position = m_tab == MainTab::Pension ? names.size() - 1 : names.indexOf(m_groomers.nomToiletteur);
    if (position < 0)
        position = names.size() - 1;
    const HorairePageArgs args{names, ids, names.value(position), date, settings};
    m_app.pages.open(this, m_session, args, [this](std::optional<QString> result) {
        if (!isSaved(result))
            return;
        textToast(this, QStringLiteral("sauvegardé"));
        if (m_tab == MainTab::Pension)
            reloadPension();
        else
            reloadCalendar();
    });
}

void MainCalendar::envoyerRecu(const CaseHoraire &record)
{
    if (!m_app.envoyerRecu) {
        showSimpleAlert(this, QStringLiteral("Envoi du reçu"),
                        QStringLiteral("L'envoi des reçus sera bientôt disponible."), QStringLiteral("fermer"),
                        QColor(dialogPurple));
        return;
    }
    QPointer<MainCalendar> guard(this);
    m_app.envoyerRecu(this, record, [guard] {
        if (guard)
            guard->reloadShownList();
    });
}

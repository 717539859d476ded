// The configuration and report pages the main screen opens, and what it
// does with the text each page closes with: "saved" shows "sauvegardé" and
// reloads what the page changed; "cancel", no result or any other text
// changes nothing (the service editor's opener asks for its list again
// whatever the result). The calendar's own pages open through the
// interactions (maincalendar_interactions.cpp).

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

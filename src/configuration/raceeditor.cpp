/*
 * Holds the form for one race, from loading through editing to the save. start() treats the id "0"
 * as a new race and otherwise loads the stored one; the list of sizes is requested in both cases.
 * The chosen size determines the species, and the species determines which soins can be picked.
 * The bracketed text m_soins is what gets saved, while m_selected and m_choices serve the picker
 * and are rebuilt from each soins reply. saveRace() validates everything, then looks up the size
 * by name to get the ids that updateRace() sends.
 */
#include "configuration/raceeditor.h"

#include "configuration/configurationrequests.h"
#include "configuration/soinseditor.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"

RaceEditor::RaceEditor(WebService &web, const QString &license, const RacePageArgs &args, QObject *parent)
    : EditorModel(web, license, parent), m_start(args)
{
}

void RaceEditor::start()
{
    // An empty id is stored as "0", so the rest of the class has one value to test for a new race,
    // and the save sends that value.
    m_idRace = m_start.idRace.isEmpty() ? QStringLiteral("0") : m_start.idRace;
    fillListTailleInfo();
    if (m_idRace == QLatin1String("0")) {
        m_title = QStringLiteral("Nouvelle race") + QString(14, QLatin1Char(' '));
        m_prix = getMoneyFormat(QStringLiteral("0"));
        m_minutes = getIntFormat(QStringLiteral("0"));
    } else {
        m_title = QStringLiteral("Modif. race") + QString(15, QLatin1Char(' '));
        fillRaceInfo();
    }
    emit stateChanged();
}

void RaceEditor::fillListTailleInfo()
{
    loadStarted();
    TailleRequests::all({web(), license()}, this, [this](const Result<QList<TailleInfo>> &tailles) {
        // Called before the result is examined, so the load started above is ended on failure too.
        loadEnded();
        if (!tailles) {
            // The text is kept because saveRace() uses it to tell sizes that failed to load from a
            // name that is not in the list. Any earlier list stays in place.
            m_tailleLoadError = tailles.errorText();
            return fail(QStringLiteral("Tailles: ") + m_tailleLoadError);
        }
        m_tailleLoadError.clear();
        // The two lists are parallel: position i in the names is position i in the records. They
        // must be rebuilt together, since lookups find a name in one and read the ids from the
        // other.
        m_tailles = *tailles;
        m_tailleNames.clear();
        for (const TailleInfo &t : m_tailles)
            m_tailleNames.append(t.taille());
        emit stateChanged();
    });
}

void RaceEditor::fillRaceInfo()
{
    loadRecord<RaceInfo>(QStringLiteral("getRaceById.php"), {QStringLiteral("idRace"), m_idRace},
                         [this](const std::optional<RaceInfo> &found) {
                             if (!found)
                                 return;
                             const RaceInfo &r = *found;
                             // The whole record is kept because the save needs its English name,
                             // which the form does not show.
                             m_loaded = r;
                             m_nom = r.nomRaceFr();
                             // The stored time is converted to minutes for the form; updateRace()
                             // converts it back.
                             m_minutes = strHourToMinutes(r.tempsExtra());
                             m_prix = getMoneyFormat(r.tarifExtra());
                             m_soins = r.soins();
                             m_taille = r.nomTaille();
                             // Just the exact value "0" means inactive; anything else, an empty
                             // text included, shows the race as active.
                             m_inactif = r.actif() == QLatin1String("0");
                             // Called after m_soins is set, since the reply is compared with it to
                             // find the selected codes. The species comes from the record, so this
                             // does not wait for the sizes.
                             fillMultiListSoins(r.idEspece());
                         });
}

void RaceEditor::fillMultiListSoins(const QString &idEspece)
{
    // Only the reply to the latest request fills the choices: they are those
    // of the species shown.
    const quint64 generation = ++m_soinsGeneration;
    loadStarted();
    web().post(QStringLiteral("getSoinsByIdEspece.php"), form({{QStringLiteral("idEspece"), idEspece}}), this,
               [this, generation](const ServiceReply &reply) {
                   // Ended before the generation test, so a reply that is dropped still closes its
                   // own load. If species A is requested as 1 and B as 2, A's late reply finds 2
                   // and is ignored.
                   loadEnded();
                   if (generation != m_soinsGeneration)
                       return;
                   const auto soins = strictLoad<SoinsInfo>(reply);
                   if (!soins)
                       return fail(QStringLiteral("Soins: ") + soins.errorText());
                   m_choices.clear();
                   m_selected.clear();
                   for (const SoinsInfo &s : *soins) {
                       m_choices.append({s.codeSoins(), s.descSoins()});
                       // The brackets are part of the search, so code "1" is not found inside
                       // "[12]". The second test keeps a code repeated in the reply from being
                       // selected twice.
                       if (m_soins.contains(QLatin1Char('[') + s.codeSoins() + QLatin1Char(']')) &&
                           !m_selected.contains(s.codeSoins()))
                           m_selected.append(s.codeSoins());
                   }
                   emit stateChanged();
               });
}

void RaceEditor::onSelectTaille(const QString &name)
{
    // Both positions are taken before edit() replaces m_taille, or the previous species would be
    // lost.
    const qsizetype now = m_tailleNames.indexOf(name);
    const qsizetype before = m_tailleNames.indexOf(m_taille);
    m_tailleError.clear();
    edit(m_taille, name);
    // Soins belong to a species, so they are cleared when it changes. Between two sizes of one
    // species they are kept, and the reload below selects them again.
    if (now >= 0 && before >= 0 && m_tailles.at(before).idEspece() != m_tailles.at(now).idEspece()) {
        m_soins.clear();
        m_selected.clear();
        m_choices.clear();
    }
    if (now >= 0)
        fillMultiListSoins(m_tailles.at(now).idEspece());
    emit stateChanged();
}

void RaceEditor::applySoins(const std::optional<QList<QString>> &chosen)
{
    // No value leaves the selection alone, whereas an empty list is a real choice that clears it.
    // An unchanged text skips edit().
    if (chosen) {
        m_selected = *chosen;
        const QString text = bracketedList(m_selected);
        if (text != m_soins)
            edit(m_soins, text);
    }
    emit stateChanged();
}

void RaceEditor::setInactif(bool on)
{
    edit(m_inactif, on);
}

void RaceEditor::setNomRace(const QString &text)
{
    edit(m_nom, text);
}

void RaceEditor::setPrix(const QString &text)
{
    edit(m_prix, text);
}

void RaceEditor::setMinutes(const QString &minutes)
{
    edit(m_minutes, minutes);
}

void RaceEditor::onPrixFocusLost()
{
    // Formatting waits until the field loses focus, so the text is not rewritten while it is being
    // typed.
    m_prix = typedMoneyFormat(m_prix);
    emit stateChanged();
}

void RaceEditor::onMinutesFocusGained()
{
    m_minutes = typedIntFormat(m_minutes);
    emit stateChanged();
}

void RaceEditor::saveRace()
{
    if (isSaving())
        return;
    if (!isChanged()) {
        emit finished(QStringLiteral("cancel"));
        return;
    }
    // All four fields are checked before returning, so their messages appear together.
    m_nomError = requiredError(m_nom);
    m_tailleError = requiredError(m_taille);
    m_prixError = validateChampNombre(m_prix, true);
    m_minutesError = validateChampNombre(m_minutes, false);
    const qsizetype at = m_tailleNames.indexOf(m_taille);
    // The size class supplies the ids the save needs; a name that is not
    // among those loaded gives none.
    if (m_tailleError.isEmpty() && at < 0)
        m_tailleError = m_tailleLoadError.isEmpty() ? QStringLiteral("taille inconnue, choisissez-en une")
                                                    : QStringLiteral("tailles non chargées");
    emit stateChanged();
    if (!m_nomError.isEmpty() || !m_tailleError.isEmpty() || !m_prixError.isEmpty() || !m_minutesError.isEmpty())
        return;
    if (!recordAllowsSave())
        return;
    // The amounts are put in their stored format only after they have passed validation.
    m_prix = getMoneyFormat(m_prix);
    m_minutes = getIntFormat(m_minutes);
    updateRace(m_tailles.at(at));
}

void RaceEditor::updateRace(const TailleInfo &taille)
{
    // The form has no field for the English name: the stored one goes back.
    const QString nomEn = m_loaded && !m_loaded->nomRaceEn().isEmpty() ? m_loaded->nomRaceEn() : m_nom;
    postSave(QStringLiteral("insertRace.php"),
             form({{QStringLiteral("idRace"), m_idRace},
                   {QStringLiteral("actif"), m_inactif ? QStringLiteral("0") : QStringLiteral("1")},
                   {QStringLiteral("nomRace"), m_nom},
                   {QStringLiteral("nomRaceEn"), nomEn},
                   {QStringLiteral("tarifExtra"), m_prix},
                   {QStringLiteral("soinsTempsExtra"), strMinuteToHour(m_minutes)},
                   {QStringLiteral("idTaille"), taille.idTaille()},
                   {QStringLiteral("idEspece"), taille.idEspece()},
                   {QStringLiteral("soins"), m_soins}}));
}

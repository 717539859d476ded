/*
 * Holds the state of the service form and moves it between the server and the page. Species, size
 * classes, groomers and the service itself are loaded by separate requests whose replies may land
 * in any order. The species reply and the service reply both end in onSelectEspece(), which points
 * the breed checklist at the species and asks for the possible parent services. Saving checks the
 * fields and the loaded lists first, then posts the whole form at once. Changes are announced
 * through stateChanged, which also relays the two checklists.
 */
#include "configuration/soinseditor.h"

#include "configuration/configurationrequests.h"
#include "foundation/core/lookups.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"

namespace
{

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads back what flag() writes. Anything but "1", an empty value included, counts as off.
bool isOne(const QString &value)
{
    return value == QLatin1String("1");
}

} // namespace

// The brackets delimit each code, so a search for "[A]" does not match inside "[AB]";
// fillMultiListSoins() relies on this to find the ticks. An empty list gives an empty string.
QString bracketedList(const QList<QString> &codes)
{
    QString out;
    for (const QString &code : codes)
        out += QLatin1Char('[') + code + QLatin1Char(']');
    return out;
}

SoinsEditor::SoinsEditor(WebService &web, const QString &license, const SoinsPageArgs &args, QObject *parent)
    : EditorModel(web, license, parent), m_start(args), m_races(new RaceChecklist(web, license, this)),
      m_toiletteurs(new ToiletteurChecklist(web, license, this))
{
    connect(m_races, &RaceChecklist::stateChanged, this, &SoinsEditor::stateChanged);
    connect(m_toiletteurs, &ToiletteurChecklist::stateChanged, this, &SoinsEditor::stateChanged);
    // The ticks live in the checklists; their edits count as the form's.
    connect(m_races, &RaceChecklist::edited, this, [this] { setChanged(true); });
    connect(m_toiletteurs, &ToiletteurChecklist::edited, this, [this] { setChanged(true); });
}

void SoinsEditor::start()
{
    // "0" stands for a service not yet stored: it selects the defaults below instead of a load,
    // and is sent as the id when saving.
    m_idSoins = m_start.idSoins.isEmpty() ? QStringLiteral("0") : m_start.idSoins;
    // Set before the loads begin, so that the code is in place when a species reply leads to
    // setEspece().
    m_races->setCodeSoins(m_start.codeSoins);
    fillListEspeceInfo();
    fillListTailleInfo();
    m_toiletteurs->load();
    if (m_idSoins == QLatin1String("0")) {
        m_title = QStringLiteral("Nouveau soin") + QString(14, QLatin1Char(' '));
        m_prix = getMoneyFormat(QStringLiteral("0"));
        m_minutes = getIntFormat(QStringLiteral("0"));
        m_toutesRaces = true;
        m_dispoWeb = true;
    } else {
        m_title = QStringLiteral("Modif. soin") + QString(15, QLatin1Char(' '));
        fillSoinsInfo();
    }
    emit stateChanged();
}

void SoinsEditor::fillListEspeceInfo()
{
    loadStarted();
    web().post(QStringLiteral("searchEspece.php"), form({{QStringLiteral("search"), QString()}}), this,
               [this](const ServiceReply &reply) {
                   loadEnded();
                   const auto especes = strictLoad<EspeceInfo>(reply);
                   if (!especes) {
                       m_especeLoadError = especes.errorText();
                       // With no species known, nothing will ask the checklist for breeds, so it
                       // is given the error to report. If the service has already supplied a
                       // species, the checklist was set going by its name and is left alone.
                       if (m_espece.isEmpty())
                           m_races->setUnavailable(m_especeLoadError);
                       return fail(QStringLiteral("Espèces: ") + m_especeLoadError);
                   }
                   m_especeLoadError.clear();
                   m_especes = *especes;
                   m_especeNames.clear();
                   for (const EspeceInfo &e : m_especes)
                       m_especeNames.append(e.nomEspece());
                   // The first species is a default for an empty form. A species already set by
                   // the service's reply is kept.
                   if (m_espece.isEmpty() && !m_especeNames.isEmpty())
                       m_espece = m_especeNames.first();
                   // Run even if the species was already set. When the service's reply came first,
                   // the name list was still empty, the lookup gave -1 and no parent services were
                   // asked for; this second pass finds the species and asks for them.
                   onSelectEspece(m_espece);
               });
}

// The size names serve the display: the save neither sends them nor waits for them, so a failure
// here is reported without blocking it.
void SoinsEditor::fillListTailleInfo()
{
    loadStarted();
    TailleRequests::all({web(), license()}, this, [this](const Result<QList<TailleInfo>> &tailles) {
        loadEnded();
        if (!tailles)
            return fail(QStringLiteral("Tailles: ") + tailles.errorText());
        m_tailles = *tailles;
        m_tailleNames.clear();
        for (const TailleInfo &t : m_tailles)
            m_tailleNames.append(t.taille());
        emit stateChanged();
    });
}

// Copies the stored service into the form. The duration is converted from the stored hour form to
// minutes here, and updateSoins() converts it back.
void SoinsEditor::fillSoinsInfo()
{
    loadRecord<SoinsInfo>(QStringLiteral("getSoinsById.php"), {QStringLiteral("idSoins"), m_idSoins},
                          [this](const std::optional<SoinsInfo> &found) {
                              if (!found)
                                  return;
                              const SoinsInfo &s = *found;
                              m_loaded = s;
                              m_desc = s.descSoins();
                              m_code = s.codeSoins();
                              m_minutes = strHourToMinutes(s.soinsTempsExtra());
                              m_prix = getMoneyFormat(s.tarifExtra());
                              // The parents are stored before onSelectEspece() asks for the
                              // choices, since that reply compares its codes with m_parents to set
                              // the ticks.
                              m_parents = s.idSoinsParent();
                              m_espece = s.nomEspece();
                              onSelectEspece(s.nomEspece());
                              m_inactif = isOne(s.nonUtilise());
                              m_tarifFixe = isOne(s.tarifAbsolu());
                              m_tempsFixe = isOne(s.tempsAbsolu());
                              m_dispoWeb = isOne(s.dispoWeb());
                              m_extra = isOne(s.isExtra());
                              m_toutesRaces = isOne(s.allRaces());
                              m_toiletteurs->setStored(s.toiletteurs());
                          });
}

// Common path for the menu and for both loads. A species missing from the list, or an empty name,
// leaves the parents dialog without choices. The text in m_parents is not touched here; only the
// choices and ticks follow the species.
void SoinsEditor::onSelectEspece(const QString &name)
{
    edit(m_espece, name);
    if (!name.isEmpty())
        m_races->setEspece(name);
    // A reply for the species shown before is set aside.
    ++m_parentGeneration;
    const qsizetype at = m_especeNames.indexOf(name);
    if (at < 0) {
        m_parentChoices.clear();
        m_selectedParents.clear();
        emit stateChanged();
        return;
    }
    fillMultiListSoins(m_especes.at(at).idEspece());
    emit stateChanged();
}

void SoinsEditor::fillMultiListSoins(const QString &idEspece)
{
    const quint64 generation = m_parentGeneration;
    loadStarted();
    web().post(QStringLiteral("getCodeDisplayByIdEspece.php"), form({{QStringLiteral("idEspece"), idEspece}}), this,
               [this, generation](const ServiceReply &reply) {
                   // Counted as ended before the generation test, because a discarded reply must
                   // still balance its loadStarted().
                   loadEnded();
                   // Example: species A is asked for at generation 1, then B at generation 2. If
                   // A's reply arrives last, its 1 no longer equals 2 and B's choices stay.
                   if (generation != m_parentGeneration)
                       return;
                   const auto soins = strictLoad<SoinsInfo>(reply);
                   if (!soins)
                       return fail(QStringLiteral("Soins parents: ") + soins.errorText());
                   m_parentChoices.clear();
                   m_selectedParents.clear();
                   for (const SoinsInfo &s : *soins) {
                       m_parentChoices.append({s.codeDisplay(), s.codeDisplay()});
                       // With m_parents "[BAIN][COUPE]", the code COUPE is searched as "[COUPE]"
                       // and ticked, while COU gives "[COU]" and is not. A code repeated in the
                       // reply is ticked once.
                       if (m_parents.contains(QLatin1Char('[') + s.codeDisplay() + QLatin1Char(']')) &&
                           !m_selectedParents.contains(s.codeDisplay()))
                           m_selectedParents.append(s.codeDisplay());
                   }
                   emit stateChanged();
               });
}

// No value means the dialog was cancelled and leaves everything as it was; an empty list is a real
// choice and clears the parents. The text is rebuilt from the chosen codes alone, and confirming
// the same text does not mark the form changed.
void SoinsEditor::applyParents(const std::optional<QList<QString>> &chosen)
{
    if (chosen) {
        m_selectedParents = *chosen;
        const QString text = bracketedList(m_selectedParents);
        if (text != m_parents)
            edit(m_parents, text);
    }
    emit stateChanged();
}

void SoinsEditor::setDescSoins(const QString &text)
{
    edit(m_desc, text);
}

void SoinsEditor::setCodeSoins(const QString &text)
{
    edit(m_code, text);
}

void SoinsEditor::setPrix(const QString &text)
{
    edit(m_prix, text);
}

void SoinsEditor::setMinutes(const QString &minutes)
{
    edit(m_minutes, minutes);
}

void SoinsEditor::setInactif(bool on)
{
    edit(m_inactif, on);
}

void SoinsEditor::setTempsFixe(bool on)
{
    edit(m_tempsFixe, on);
}

void SoinsEditor::setTarifFixe(bool on)
{
    edit(m_tarifFixe, on);
}

void SoinsEditor::setDispoWeb(bool on)
{
    edit(m_dispoWeb, on);
}

void SoinsEditor::setExtra(bool on)
{
    edit(m_extra, on);
}

void SoinsEditor::setPourToutesRaces(bool on)
{
    edit(m_toutesRaces, on);
}

void SoinsEditor::onPrixFocusLost()
{
    // Assigned directly, not through edit(): reformatting an amount is not a change by the user.
    // The duration is treated the same way on entry.
    m_prix = typedMoneyFormat(m_prix);
    emit stateChanged();
}

void SoinsEditor::onMinutesFocusGained()
{
    m_minutes = typedIntFormat(m_minutes);
    emit stateChanged();
}

// All the messages are worked out before the result, so the user sees every refused field at once.
// The page also calls this before it lets the groomer tab open.
bool SoinsEditor::validateInfos()
{
    m_descError = requiredError(m_desc);
    m_codeError = requiredError(m_code);
    m_especeError = requiredError(m_espece);
    m_prixError = validateChampNombre(m_prix, true);
    m_minutesError = validateChampNombre(m_minutes, false);
    emit stateChanged();
    return m_descError.isEmpty() && m_codeError.isEmpty() && m_especeError.isEmpty() && m_prixError.isEmpty() &&
           m_minutesError.isEmpty();
}

// Gives the first reason why the form can't be sent, or an empty string when saving may go on.
QString SoinsEditor::missingList() const
{
    // Each list is sent whole: one that did not arrive would be saved empty.
    const auto why = [](bool pending, const QString &error) {
        return pending || error.isEmpty() ? QStringLiteral("chargement en cours") : error;
    };
    // A failed reload keeps the species read earlier, so the error blocks the save only while the
    // list is empty.
    if (m_especes.isEmpty() && !m_especeLoadError.isEmpty())
        return QStringLiteral("Espèces non chargées: ") + m_especeLoadError;
    if (!m_races->isHeld())
        return QStringLiteral("Races non chargées: ") + why(m_races->isWaiting(), m_races->error());
    if (!m_toiletteurs->isHeld())
        return QStringLiteral("Toiletteurs non chargés: ") + why(m_toiletteurs->isWaiting(), m_toiletteurs->error());
    return QString();
}

// The order of the tests decides the outcome. An unchanged form closes with "cancel" even from the
// groomer tab or with invalid fields; a changed one must be on the form tab, pass the field
// checks, then have its lists loaded.
void SoinsEditor::saveSoins(bool fromToiletteurTab)
{
    if (isSaving())
        return;
    if (!isChanged()) {
        emit finished(QStringLiteral("cancel"));
        return;
    }
    if (fromToiletteurTab) {
        emit showInfos();
        emit toast(QStringLiteral("Revenez au 1er onglet pour sauvegarder"));
        return;
    }
    if (!validateInfos())
        return;
    if (!recordAllowsSave())
        return;
    const QString missing = missingList();
    if (!missing.isEmpty()) {
        emit toast(missing);
        return;
    }
    // A toolbar click leaves the focus where it was: the amounts are
    // normalised here rather than only when their fields lose or gain it.
    m_prix = getMoneyFormat(m_prix);
    m_minutes = getIntFormat(m_minutes);
    updateSoins();
}

// Sends the complete form, for a new service as for an existing one. The species goes out as the
// id looked up from its name, and the breed ids are sent whatever the "all breeds" flag says,
// which is why missingList() requires them even when their list is hidden.
void SoinsEditor::updateSoins()
{
    postSave(QStringLiteral("updateSoins_V2.php"),
             form({{QStringLiteral("idSoins"), m_idSoins},
                   {QStringLiteral("descSoins"), m_desc},
                   {QStringLiteral("codeSoins"), m_code},
                   {QStringLiteral("idEspece"), getIdTypeCaseInList(m_especes, m_espece)},
                   {QStringLiteral("tarifExtra"), m_prix},
                   {QStringLiteral("soinsTempsExtra"), strMinuteToHour(m_minutes)},
                   {QStringLiteral("inactif"), flag(m_inactif)},
                   {QStringLiteral("tempsAbsolu"), flag(m_tempsFixe)},
                   {QStringLiteral("tarifAbsolu"), flag(m_tarifFixe)},
                   {QStringLiteral("allRaces"), flag(m_toutesRaces)},
                   {QStringLiteral("dispoWeb"), flag(m_dispoWeb)},
                   {QStringLiteral("raceIds"), m_races->raceIds()},
                   {QStringLiteral("isExtra"), flag(m_extra)},
                   {QStringLiteral("toiletteurs"), m_toiletteurs->toiletteursValue()},
                   {QStringLiteral("idSoinsParent"), m_parents}}),
             {}, QStringLiteral("doublon de code soin"));
}

/*
 * Holds the state of the form that lays a schedule template on groomers and days, and sends it to
 * the service. start() fills the fields from the page arguments and requests the templates. The
 * setters work out the dependent texts and clear the old message before handing the main value to
 * edit(). save() goes through validate() and picks one of two requests by the chosen menu text.
 * Lists for the dialogs are kept beside the joined strings that are posted, so a change to one
 * must reach the other.
 */
#include "configuration/horaireeditor.h"

#include <QLocale>

#include "configuration/configurationrequests.h"
#include "foundation/core/lookups.h"
#include "foundation/service/replycheck.h"

QString suppressionCasesGrises()
{
    // Menu entry and key at once: save() compares the chosen text with it, so both sides must take
    // it from here.
    return QStringLiteral("Supression cases grises");
}

QString datesIntervalle(const QDate &first, const QDate &last)
{
    QString out;
    // An invalid end gives "". Otherwise each day ends in ";", the last included, so 30 January to
    // 1 February gives three entries and three semicolons.
    if (!first.isValid() || !last.isValid())
        return out;
    // Calendar days, not spans of 24 hours: a clock change neither skips
    // nor repeats a day.
    for (QDate day = first; day <= last; day = day.addDays(1))
        out += day.toString(Qt::ISODate) + QLatin1Char(';');
    return out;
}

QString datesChoisies(const QList<QDate> &dates)
{
    QString out;
    for (const QDate &day : dates)
        out += day.toString(Qt::ISODate) + QLatin1Char(';');
    return out;
}

QString texteDatesChoisies(const QList<QDate> &dates)
{
    const QLocale french(QLocale::French, QLocale::Canada);
    QString out;
    for (const QDate &day : dates)
        out += day.toString(Qt::ISODate) + QStringLiteral("   (") + french.dayName(day.dayOfWeek()) +
               QStringLiteral(")\n");
    return out;
}

QList<MultiSelectDialogItem<QString>> choixToiletteurs(const Toiletteurs &toiletteurs)
{
    QList<MultiSelectDialogItem<QString>> out;
    const Toiletteurs offered = toiletteurs.withoutTous();
    for (qsizetype i = 0; i < offered.size(); ++i)
        out.append({offered.id(i), offered.prenom(i)});
    return out;
}

QString idPreselectionne(const Toiletteurs &toiletteurs, const QString &name)
{
    QString found;
    for (const auto &choice : choixToiletteurs(toiletteurs)) {
        // There is no break on a match, so a later groomer with the same name replaces an earlier
        // one.
        if (choice.label == name)
            found = choice.value;
    }
    return found;
}

HoraireEditor::HoraireEditor(WebService &web, const QString &license, const HorairePageArgs &args, QObject *parent)
    : EditorModel(web, license, parent), m_start(args)
{
}

void HoraireEditor::start()
{
    fillListModele();
    m_modele.clear();
    m_texteDates.clear();
    m_texteToiletteurs = m_start.nomToiletteur;
    // The day as the date's text gives it, else in the date's own zone.
    m_dateDebut = QDate::fromString(m_start.date.toString(Qt::ISODate).left(10), Qt::ISODate);
    if (!m_dateDebut.isValid())
        m_dateDebut = m_start.date.date();
    m_dateFin = m_dateDebut;
    m_mode = Mode::Intervalle;
    m_choix = choixToiletteurs(m_start.toiletteurs);
    // The name is shown even when no id matches it. The ids then stay empty, the selection too,
    // and validate() refuses the form until a groomer is picked.
    m_idsToiletteurs = idPreselectionne(m_start.toiletteurs, m_start.nomToiletteur);
    m_selection.clear();
    if (!m_idsToiletteurs.isEmpty())
        m_selection.append(m_idsToiletteurs);
    emit stateChanged();
}

void HoraireEditor::fillListModele()
{
    ModeleHoraireRequests::all({web(), license()}, this, [this](const Result<QList<ModeleHoraireInfo>> &modeles) {
        // Emptied before the outcome is looked at, so a failed load leaves no menu entries, not
        // even the removal.
        m_modeles.clear();
        m_menuModeles.clear();
        if (!modeles) {
            emit stateChanged();
            emit toast(modeles.errorText());
            return;
        }
        m_modeles = *modeles;
        for (const ModeleHoraireInfo &m : m_modeles)
            m_menuModeles.append(m.nomModele());
        // The menu is one entry longer than m_modeles: three templates give four entries, and the
        // last has no record behind it.
        m_menuModeles.append(suppressionCasesGrises());
        emit stateChanged();
    });
}

void HoraireEditor::onSelectModele(const QString &text)
{
    m_modeleError.clear();
    edit(m_modele, text);
}

void HoraireEditor::setSelection(const QList<QString> &ids)
{
    // Names and ids are built in the same pass so they stay in step: ids 4 and 9 give "4;9" to
    // post and their two names, parted by a comma, to show. An id missing from the list enters
    // neither text.
    QStringList names;
    QStringList chosen;
    for (const QString &id : ids) {
        const qsizetype at = m_start.toiletteurs.indexOfId(id);
        if (at < 0)
            continue;
        names.append(m_start.toiletteurs.prenom(at));
        chosen.append(id);
    }
    m_texteToiletteurs = names.join(QStringLiteral(", "));
    m_idsToiletteurs = chosen.join(QLatin1Char(';'));
    m_toiletteurError.clear();
    edit(m_selection, ids);
}

void HoraireEditor::setMode(Mode mode)
{
    m_datesError.clear();
    edit(m_mode, mode);
}

void HoraireEditor::setDateDebut(const QDate &date)
{
    if (!date.isValid())
        return;
    // A start past the end takes the end along: with 3 to 8, choosing 10 as start gives 10 to 10.
    if (date > m_dateFin)
        m_dateFin = date;
    edit(m_dateDebut, date);
}

void HoraireEditor::setDateFin(const QDate &date)
{
    if (!date.isValid())
        return;
    // The mirror case: with 3 to 8, choosing 1 as end gives 1 to 1.
    if (m_dateDebut > date)
        m_dateDebut = date;
    edit(m_dateFin, date);
}

void HoraireEditor::setDatesPicked(const QList<QDate> &dates)
{
    QList<QDate> picked;
    for (const QDate &d : dates) {
        if (d.isValid())
            picked.append(d);
    }
    // One list, three forms: this one is posted, the next is shown and checked by validate(), and
    // m_picked reopens the picker. All come from the same filtered days, so they are empty
    // together.
    m_textePicked = datesChoisies(picked);
    m_texteDates = texteDatesChoisies(picked);
    m_datesError.clear();
    edit(m_picked, picked);
}

bool HoraireEditor::validate()
{
    // The three messages are worked out before any is tested, so the user sees all the missing
    // fields at once.
    m_modeleError = requiredError(m_modele);
    // On the ids, not the shown names: a preselected name that matches no
    // offered groomer ("Tous") would otherwise send no groomer at all.
    m_toiletteurError = requiredError(m_idsToiletteurs);
    m_datesError = m_mode == Mode::Multiday ? requiredError(m_texteDates) : QString();
    emit stateChanged();
    return m_modeleError.isEmpty() && m_toiletteurError.isEmpty() && m_datesError.isEmpty();
}

void HoraireEditor::save()
{
    // The saving test comes first, so a second tap during a request neither redoes the checks nor
    // posts again.
    if (isSaving() || !validate())
        return;
    // Only the template branch uses this id; the removal sends dates and groomers alone.
    const QString idModele = getIdTypeCaseInList(m_modeles, m_modele);
    const QString dates = m_mode == Mode::Intervalle ? datesIntervalle(m_dateDebut, m_dateFin) : m_textePicked;
    const auto applied = [this](const QString &) {
        // Set before the signal, because the page reads it when closing. It is not reset here,
        // since a later refusal does not undo what was already applied.
        m_applied = true;
        emit succeeded();
    };
    const QString doublon = QStringLiteral("doublon: cet horaire est déjà en place");
    if (m_modele == suppressionCasesGrises()) {
        postSave(QStringLiteral("deleteCaseNaByDates_V4.php"),
                 form({{QStringLiteral("dates"), dates}, {QStringLiteral("idToiletteur"), m_idsToiletteurs}}), applied,
                 doublon);
    } else {
        postSave(QStringLiteral("insertCaseNaFromModele_V5.php"),
                 form({{QStringLiteral("idModeleHoraire"), idModele},
                       {QStringLiteral("dates"), dates},
                       {QStringLiteral("idToiletteur"), m_idsToiletteurs}}),
                 applied, doublon);
    }
}

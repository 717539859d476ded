#include "configuration/horaireeditor.h"

#include "configuration/configurationrequests.h"
#include "foundation/core/lookups.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"

#include <QLocale>

namespace
{

const QString champObligatoire = QStringLiteral("champ obligatoire");

} // namespace

QString suppressionCasesGrises()
{
    return QStringLiteral("Supression cases grises");
}

QString datesIntervalle(const QDate &first, const QDate &last)
{
    QString out;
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

QList<MultiSelectDialogItem<QString>> choixToiletteurs(const QStringList &names, const QStringList &ids)
{
    QList<MultiSelectDialogItem<QString>> out;
    const qsizetype offered = qMin(names.size(), ids.size()) - 1;
    for (qsizetype i = 0; i < offered; ++i)
        out.append({ids.at(i), names.at(i)});
    return out;
}

QString idPreselectionne(const QStringList &names, const QStringList &ids, const QString &name)
{
    QString found;
    for (const auto &choice : choixToiletteurs(names, ids)) {
        if (choice.label == name)
            found = choice.value;
    }
    return found;
}

HoraireEditor::HoraireEditor(WebService &web, const HoraireStart &start, QObject *parent)
    : QObject(parent), m_web(web), m_start(start)
{
}

void HoraireEditor::start()
{
    m_license = m_start.license;
    fillListModele();
    m_modele.clear();
    m_texteDates.clear();
    m_texteToiletteurs = m_start.nomToiletteur;
    m_dateDebut = m_start.dateDebut;
    m_dateFin = m_start.dateDebut;
    m_mode = Mode::Intervalle;
    m_choix = choixToiletteurs(m_start.listToiletteur, m_start.listIdToiletteur);
    m_idsToiletteurs = idPreselectionne(m_start.listToiletteur, m_start.listIdToiletteur, m_start.nomToiletteur);
    m_selection.clear();
    if (!m_idsToiletteurs.isEmpty())
        m_selection.append(m_idsToiletteurs);
    emit stateChanged();
}

void HoraireEditor::fillListModele()
{
    ModeleHoraireRequests::all({m_web, m_license}, this, [this](const Result<QList<ModeleHoraireInfo>> &modeles) {
                   m_modeles.clear();
                   m_menuModeles.clear();
                   if (!modeles) {
                       emit stateChanged();
                       emit toast(modeles.errorText());
                       return;
                   }
                   m_modeles = *modeles;
                   for (const ModeleHoraireInfo &m : m_modeles)
                       m_menuModeles.append(m.nomModele);
                   m_menuModeles.append(suppressionCasesGrises());
                   emit stateChanged();
               });
}

void HoraireEditor::onSelectModele(const QString &text)
{
    m_modele = text;
    m_modeleError.clear();
    emit stateChanged();
}

void HoraireEditor::setSelection(const QList<QString> &ids)
{
    m_selection = ids;
    QStringList names;
    QStringList chosen;
    for (const QString &id : ids) {
        const qsizetype at = m_start.listIdToiletteur.indexOf(id);
        if (at < 0)
            continue;
        names.append(m_start.listToiletteur.value(at));
        chosen.append(id);
    }
    m_texteToiletteurs = names.join(QStringLiteral(", "));
    m_idsToiletteurs = chosen.join(QLatin1Char(';'));
    m_toiletteurError.clear();
    emit stateChanged();
}

void HoraireEditor::setMode(Mode mode)
{
    m_mode = mode;
    m_datesError.clear();
    emit stateChanged();
}

void HoraireEditor::setDateDebut(const QDate &date)
{
    if (!date.isValid())
        return;
    m_dateDebut = date;
    if (m_dateDebut > m_dateFin)
        m_dateFin = m_dateDebut;
    emit stateChanged();
}

void HoraireEditor::setDateFin(const QDate &date)
{
    if (!date.isValid())
        return;
    m_dateFin = date;
    if (m_dateDebut > m_dateFin)
        m_dateDebut = m_dateFin;
    emit stateChanged();
}

void HoraireEditor::setDatesPicked(const QList<QDate> &dates)
{
    m_picked.clear();
    for (const QDate &d : dates) {
        if (d.isValid())
            m_picked.append(d);
    }
    m_textePicked = datesChoisies(m_picked);
    m_texteDates = texteDatesChoisies(m_picked);
    m_datesError.clear();
    emit stateChanged();
}

bool HoraireEditor::validate()
{
    m_modeleError = m_modele.isEmpty() ? champObligatoire : QString();
    // On the ids, not the shown names: a preselected name that matches no
    // offered groomer ("Tous") would otherwise send no groomer at all.
    m_toiletteurError = m_idsToiletteurs.isEmpty() ? champObligatoire : QString();
    m_datesError = m_mode == Mode::Multiday && m_texteDates.isEmpty() ? champObligatoire : QString();
    emit stateChanged();
    return m_modeleError.isEmpty() && m_toiletteurError.isEmpty() && m_datesError.isEmpty();
}

void HoraireEditor::save()
{
    if (m_busy || !validate())
        return;
    const QString idModele = getIdTypeCaseInList(m_modeles, m_modele);
    const QString dates = m_mode == Mode::Intervalle ? datesIntervalle(m_dateDebut, m_dateFin) : m_textePicked;
    if (m_modele == suppressionCasesGrises()) {
        post(QStringLiteral("deleteCaseNaByDates_V4.php"),
             Session::formFor(m_license,
                              {{QStringLiteral("dates"), dates}, {QStringLiteral("idToiletteur"), m_idsToiletteurs}}));
    } else {
        post(QStringLiteral("insertCaseNaFromModele_V5.php"),
             Session::formFor(m_license, {{QStringLiteral("idModeleHoraire"), idModele},
                                          {QStringLiteral("dates"), dates},
                                          {QStringLiteral("idToiletteur"), m_idsToiletteurs}}));
    }
}

void HoraireEditor::post(const QString &script, const Form &form)
{
    m_busy = true;
    emit stateChanged();
    m_web.post(script, form, this, [this](const ServiceReply &reply) {
        m_busy = false;
        emit stateChanged();
        const Result<QString> text = textReply(reply);
        if (!text) {
            emit toast(saveErrorText(text.errorText()));
            return;
        }
        if (replySucces(*text)) {
            m_applied = true;
            emit succeeded();
        } else if (replyDoublon(*text)) {
            emit toast(QStringLiteral("doublon: cet horaire est déjà en place"));
        } else {
            emit toast(saveErrorText(*text));
        }
    });
}

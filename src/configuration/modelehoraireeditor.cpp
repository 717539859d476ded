/*
 * Keeps one week of opening hours, days off and blocks as seven day records, reads a stored
 * template into them and turns them back into the text fields of a save request. The free
 * functions convert plain values, while the editor's methods hold the state, send the requests and
 * announce changes. start() asks for the slot types and template names, resets the week to the
 * settings' hours and, for an id other than "0", loads the stored template over it. Changes to a
 * day go through editDay(). save() stops while that load is pending or failed, then resolves the
 * groomer, builds the fields and posts them.
 */
#include "configuration/modelehoraireeditor.h"

#include <QTime>

#include "configuration/configurationrequests.h"
#include "foundation/core/json.h"
#include "foundation/records/modelehoraireinfo.h"
#include "foundation/requests/catalogrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"

namespace
{

// A record with any other code becomes a block, and so does a "-5" that does not run exactly from
// the day's opening to its closing.
const QString typeOuverture = QStringLiteral("-1");
const QString typeFermeture = QStringLiteral("-2");
const QString typeConge = QStringLiteral("-5");

// The weekday a record belongs to, or -1.
int jourDe(const ModeleHoraireItemInfo &item)
{
    // The position in this list is the weekday itself. Codes are matched as exact text, so an
    // empty code, "7" or "03" gives -1 and the callers skip the record.
    static const QStringList codes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                      QStringLiteral("6")};
    return int(codes.indexOf(item.jourSemaine()));
}

ServiceError heureIllisible(const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Format, QStringLiteral("Heure invalide: ") + text);
}

} // namespace

// The text is also a marker: champsEnregistrement() compares tags with it to leave blocks out, so
// whatever creates or tests such a tag must go through this function.
QString tagEditer()
{
    return QStringLiteral("éditer");
}

QString jourLabel(int day)
{
    static const QStringList labels = {QStringLiteral("DIM"), QStringLiteral("LUN"), QStringLiteral("MAR"),
                                       QStringLiteral("MER"), QStringLiteral("JEU"), QStringLiteral("VEN"),
                                       QStringLiteral("SAM")};
    // value() gives an empty label for a day outside 0 to 6, where at() would stop on the bad
    // index.
    return labels.value(day);
}

// A block labelled "Pause" from 12:00 to 12:30 reads "Pause 12:00-12:30".
QString tagDeBloc(const ModeleHoraireItemInfo &bloc)
{
    return bloc.descFr() + QLatin1Char(' ') + bloc.hreDebut() + QLatin1Char('-') + bloc.hreFin();
}

SemaineModele semaineVide(const QString &ouverture, const QString &fermeture)
{
    SemaineModele semaine;
    for (JourModele &jour : semaine) {
        jour.ouverture = ouverture;
        jour.fermeture = fermeture;
    }
    return semaine;
}

// Changes the week in place and appends the blocks, so laying the same records twice would list
// each block twice; start from a fresh semaineVide(). A day without an opening or closing record
// keeps the hours it already had.
void remplirSemaine(SemaineModele &semaine, const QList<ModeleHoraireItemInfo> &items)
{
    // The hours first: a day off is recognised by the day's final hours,
    // whatever the order the records come in.
    for (const ModeleHoraireItemInfo &item : items) {
        const int day = jourDe(item);
        if (day < 0)
            continue;
        JourModele &jour = semaine[std::size_t(day)];
        // An opening record ends where the day opens, and a closing record starts where it closes:
        // a "-1" ending at nine opens the day at nine, a "-2" starting at five closes it at five.
        // With two of a kind on one day, the later record wins.
        if (item.typeCase() == typeOuverture)
            jour.ouverture = floatToTimeFormat(item.hreFin());
        else if (item.typeCase() == typeFermeture)
            jour.fermeture = floatToTimeFormat(item.hreDebut());
    }
    for (const ModeleHoraireItemInfo &item : items) {
        const int day = jourDe(item);
        if (day < 0)
            continue;
        JourModele &jour = semaine[std::size_t(day)];
        const QString debut = floatToTimeFormat(item.hreDebut());
        const QString fin = floatToTimeFormat(item.hreFin());
        // The hours are compared as text. On a day open from 09:00 to 17:00, a "-5" over
        // 09:00-17:00 sets the day off, while one over 09:00-12:00 falls through and is listed as
        // a block.
        if (item.typeCase() == typeConge && debut == jour.ouverture && fin == jour.fermeture) {
            jour.conge = true;
            continue;
        }
        // The first pass has already read these two; without this test they would also appear as
        // chips and be saved as blocks.
        if (item.typeCase() == typeOuverture || item.typeCase() == typeFermeture)
            continue;
        // A new record is built instead of copying the item, because a block of the form holds its
        // hours as converted text and carries "0" for both ids.
        ModeleHoraireItemInfo bloc;
        bloc.setIdModeleHoraireItem(QStringLiteral("0"));
        bloc.setIdModeleHoraire(QStringLiteral("0"));
        bloc.setTypeCase(item.typeCase());
        bloc.setHreDebut(debut);
        bloc.setHreFin(fin);
        bloc.setJourSemaine(item.jourSemaine());
        bloc.setDescFr(item.descFr());
        jour.blocs.append(bloc);
        jour.tags.append(tagDeBloc(bloc));
    }
}

// Each step moves the time by five minutes without rounding: 12:58 becomes 13:03, and 23:55
// becomes 00:00. Text that is not a valid time comes back unchanged.
QString pasCinqMinutes(const QString &hhmm, int step)
{
    const QTime time = QTime::fromString(hhmm, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return hhmm;
    // QTime wraps around midnight by itself.
    return time.addSecs(step * 5 * 60).toString(QStringLiteral("HH:mm"));
}

QString nombreHeures(double hours)
{
    return jsonDoubleText(hours);
}

// Gives every field or an error: the first time that cannot be converted ends the work. The lists
// of openings, closings and days off have one entry per day, and the position alone tells the
// weekday, so no day may be skipped.
Result<QList<QPair<QString, QString>>> champsEnregistrement(const SemaineModele &semaine,
                                                            const QString &idModeleHoraire, const QString &idToiletteur,
                                                            const QString &nomModele, const QDateTime &now)
{
    QStringList ouvertures;
    QStringList fermetures;
    QStringList conges;
    QString blocs;
    for (std::size_t day = 0; day < semaine.size(); ++day) {
        const JourModele &jour = semaine[day];
        const Result<double> ouverture = strTimeFloatFormat(jour.ouverture, now);
        if (!ouverture)
            return ouverture.error();
        const Result<double> fermeture = strTimeFloatFormat(jour.fermeture, now);
        if (!fermeture)
            return fermeture.error();
        ouvertures.append(nombreHeures(*ouverture));
        fermetures.append(nombreHeures(*fermeture));
        conges.append(jour.conge ? QStringLiteral("1") : QStringLiteral("0"));
        for (qsizetype i = 0; i < jour.blocs.size(); ++i) {
            // This comes before the hours are read, since a block fresh from addTag() has been
            // given none and would otherwise make the whole save fail.
            if (jour.tags.value(i) == tagEditer())
                continue;
            // A Monday block of type 7 from 12:00 to 12:30 adds "12.0;12.5;7;1|"; the last entry
            // keeps its closing bar too.
            const ModeleHoraireItemInfo &bloc = jour.blocs.at(i);
            // The hour is set on a fixed day to get the date and time that timeFloatFormat() is
            // given. An empty block hour does not parse and is reported as an error, unlike an
            // empty opening or closing hour.
            const QDateTime debut = QDateTime::fromString(QStringLiteral("2000-01-01 ") + bloc.hreDebut(),
                                                          QStringLiteral("yyyy-MM-dd HH:mm"));
            const QDateTime fin = QDateTime::fromString(QStringLiteral("2000-01-01 ") + bloc.hreFin(),
                                                        QStringLiteral("yyyy-MM-dd HH:mm"));
            if (!debut.isValid())
                return heureIllisible(bloc.hreDebut());
            if (!fin.isValid())
                return heureIllisible(bloc.hreFin());
            // The day is the one the block is listed under, never its own field.
            blocs += nombreHeures(timeFloatFormat(debut)) + QLatin1Char(';') + nombreHeures(timeFloatFormat(fin)) +
                     QLatin1Char(';') + bloc.typeCase() + QLatin1Char(';') + QString::number(day) + QLatin1Char('|');
        }
    }
    // The separators differ: hours are joined with a semicolon and a blank, as in "9.0; 9.0", but
    // days off with a bare semicolon, as in "0;0;0;0;0;0;0".
    return QList<QPair<QString, QString>>{{QStringLiteral("idModeleHoraire"), idModeleHoraire},
                                          {QStringLiteral("idToiletteur"), idToiletteur},
                                          {QStringLiteral("nomModele"), nomModele},
                                          {QStringLiteral("heuresOuv"), ouvertures.join(QStringLiteral("; "))},
                                          {QStringLiteral("heuresFerm"), fermetures.join(QStringLiteral("; "))},
                                          {QStringLiteral("conges"), conges.join(QLatin1Char(';'))},
                                          {QStringLiteral("blocs"), blocs}};
}

std::optional<QString> idToiletteurPourNom(const Toiletteurs &toiletteurs, const QString &name)
{
    // The list is searched before the "Tous" case, so even "Tous" gives nothing when the list does
    // not contain it.
    const qsizetype at = toiletteurs.indexOfPrenom(name);
    if (at < 0)
        return std::nullopt;
    if (name == FixedWords::tous())
        return FixedWords::idAucun();
    return toiletteurs.id(at);
}

// Sends no request. The caller can connect to the editor first and then call start(), which reads
// the arguments kept here.
ModeleHoraireEditor::ModeleHoraireEditor(WebService &web, const QString &license, const ModeleHorairePageArgs &args,
                                         std::function<QDateTime()> now, QObject *parent)
    : EditorModel(web, license, parent), m_start(args), m_now(std::move(now))
{
}

void ModeleHoraireEditor::start()
{
    getDataFillListTypeCase();
    fillListModele();
    m_toiletteurs = m_start.toiletteurs;
    m_idModeleHoraire = m_start.idModeleHoraire.isEmpty() ? QStringLiteral("0") : m_start.idModeleHoraire;
    m_nomModele.clear();
    m_nomToiletteur = m_start.nomToiletteur;
    // The week is reset before the stored template is asked for, because its items only replace
    // the hours of the days they name.
    m_semaine = semaineVide(m_start.params.hreOuverture(), m_start.params.hreFermeture());
    if (m_idModeleHoraire != QLatin1String("0"))
        fillModeleHoraireInfo();
    emit stateChanged();
}

void ModeleHoraireEditor::getDataFillListTypeCase()
{
    TypeCaseRequests::all(
        {web(), license()}, this,
        [this](const Result<QList<TypeCaseInfo>> &types) {
            if (!types) {
                // The block dialog then offers no type and says why at its field.
                m_typesLoad = LoadState::failed(types.errorText());
                emit toast(types.errorText());
                return;
            }
            m_typesLoad = LoadState::loaded();
            m_types = *types;
            // Labels and types keep the same order and length: confirmBloc() finds a position
            // among the labels and takes the id at that position among the types.
            m_typeLabels.clear();
            for (const TypeCaseInfo &t : m_types)
                m_typeLabels.append(t.typeCase());
        },
        &uncheckedLoad<TypeCaseInfo>);
}

// A failed load leaves the list empty and shows no message; nothing else in the editor waits for
// these names.
void ModeleHoraireEditor::fillListModele()
{
    ModeleHoraireRequests::all({web(), license()}, this, [this](const Result<QList<ModeleHoraireInfo>> &modeles) {
        m_nomsModeles.clear();
        if (!modeles)
            return;
        for (const ModeleHoraireInfo &m : *modeles)
            m_nomsModeles.append(m.nomModele());
    });
}

void ModeleHoraireEditor::fillModeleHoraireInfo()
{
    // Until both parts are in, a save would replace the stored template with
    // what the form holds.
    RecordRead<ModeleHoraireInfo> how;
    how.read = recordById<ModeleHoraireInfo>(QStringLiteral("getModeleHoraireById.php"),
                                             {QStringLiteral("idModeleHoraire"), m_idModeleHoraire});
    how.missing = QStringLiteral("Modèle horaire introuvable");
    how.found = [this](const std::optional<ModeleHoraireInfo> &m) {
        m_nomModele = m->nomModele();
        // The reverse of idToiletteurPourNom(): a template without a groomer, or with the "none"
        // id, is shown as "Tous".
        const bool tous = m->idToiletteur().isEmpty() || m->idToiletteur() == FixedWords::idAucun();
        m_nomToiletteur = tous ? FixedWords::tous() : m->prenomToiletteur();
    };
    // The items need a second request, so done is handed on and called only once that reply has
    // been read.
    how.tail = [this](const ModeleHoraireInfo &m, std::function<void(const QString &)> done) {
        getModeleHoraireItem(m.idModeleHoraire(), std::move(done));
    };
    loadRecord(std::move(how));
}

// Reports through done: the error text when the reply cannot be read, with the week left as it
// was, or an empty text once the items are laid over the week.
void ModeleHoraireEditor::getModeleHoraireItem(const QString &id, std::function<void(const QString &error)> done)
{
    web().post(QStringLiteral("getModeleHoraireItemV1.php"), form({{QStringLiteral("idModeleHoraire"), id}}), this,
               [this, done = std::move(done)](const ServiceReply &reply) {
                   const auto items = strictLoad<ModeleHoraireItemInfo>(reply);
                   if (!items)
                       return done(items.errorText());
                   remplirSemaine(m_semaine, *items);
                   done(QString());
               });
}

void ModeleHoraireEditor::setNomModele(const QString &text)
{
    edit(m_nomModele, text);
}

void ModeleHoraireEditor::onSelectToiletteur(const QString &name)
{
    // The message was about the name chosen before, so it goes as soon as another is picked.
    m_toiletteurError.clear();
    edit(m_nomToiletteur, name);
}

// editDay() runs the change at once on a copy of the day and stores the copy only if the change
// returns true; a day outside 0 to 6 is ignored. The text is not checked here, so an unreadable
// hour shows up at save().
void ModeleHoraireEditor::setOuverture(int day, const QString &hhmm)
{
    editDay(day, [&](JourModele &jour) {
        jour.ouverture = hhmm;
        return true;
    });
}

void ModeleHoraireEditor::setFermeture(int day, const QString &hhmm)
{
    editDay(day, [&](JourModele &jour) {
        jour.fermeture = hhmm;
        return true;
    });
}

// Only the flag changes. The day keeps its hours and blocks, which are still sent, so clearing the
// flag brings the day back as it was.
void ModeleHoraireEditor::setConge(int day, bool conge)
{
    editDay(day, [&](JourModele &jour) {
        jour.conge = conge;
        return true;
    });
}

void ModeleHoraireEditor::addTag(int day)
{
    editDay(day, [](JourModele &jour) {
        ModeleHoraireItemInfo bloc;
        bloc.setIdModeleHoraireItem(QStringLiteral("0"));
        bloc.setIdModeleHoraire(QStringLiteral("0"));
        bloc.setJourSemaine(QStringLiteral("0"));
        jour.tags.append(tagEditer());
        jour.blocs.append(bloc);
        return true;
    });
}

QString ModeleHoraireEditor::blocTypeError(const QString &typeText) const
{
    // The load state is tested first: without labels every text would look like an unknown type,
    // and the message would blame the user's choice.
    if (m_typesLoad.isLoading())
        return QStringLiteral("Chargement des types non-dispo en cours");
    if (m_typesLoad.isFailed())
        return QStringLiteral("Types non-dispo non chargés : ") + m_typesLoad.error();
    if (const QString required = requiredError(typeText); !required.isEmpty())
        return required;
    const qsizetype at = m_typeLabels.indexOf(typeText);
    if (at < 0 || at >= m_types.size())
        return QStringLiteral("Type inexistant : choisissez-en un dans la liste");
    return QString();
}

bool ModeleHoraireEditor::confirmBloc(int day, int index, const QString &typeText, const QString &debut,
                                      const QString &fin)
{
    if (!blocTypeError(typeText).isEmpty())
        return false;
    const qsizetype at = m_typeLabels.indexOf(typeText);
    // editDay() returns nothing, so the change itself records that it went through; this stays
    // false when the day or the block does not exist.
    bool confirmed = false;
    editDay(day, [&](JourModele &jour) {
        if (index < 0 || index >= jour.blocs.size())
            return false;
        ModeleHoraireItemInfo &bloc = jour.blocs[index];
        bloc.setTypeCase(m_types.at(at).idTypeCase());
        bloc.setDescFr(typeText);
        bloc.setHreDebut(debut);
        bloc.setHreFin(fin);
        // Replacing the "éditer" tag is what lets a new block into the next save.
        jour.tags[index] = tagDeBloc(bloc);
        confirmed = true;
        return true;
    });
    return confirmed;
}

// Both lists lose the same entry so that they stay parallel. Later blocks move down by one: after
// removing index 1 of three, the block at 2 is at 1, and an index taken earlier no longer fits.
void ModeleHoraireEditor::removeTag(int day, int index)
{
    editDay(day, [index](JourModele &jour) {
        if (index < 0 || index >= jour.blocs.size())
            return false;
        jour.blocs.removeAt(index);
        jour.tags.removeAt(index);
        return true;
    });
}

void ModeleHoraireEditor::save()
{
    if (isSaving())
        return;
    if (recordLoad().isLoading()) {
        emit toast(QStringLiteral("Chargement du modèle en cours"));
        return;
    }
    if (recordLoad().isFailed()) {
        emit toast(QStringLiteral("Modèle non chargé, enregistrement impossible: ") + recordLoad().error());
        return;
    }
    const std::optional<QString> idToiletteur = idToiletteurPourNom(m_toiletteurs, m_nomToiletteur);
    if (!idToiletteur) {
        m_toiletteurError = QStringLiteral("Toiletteur inconnu: choisissez-en un dans la liste");
        emit stateChanged();
        return;
    }
    m_toiletteurError.clear();
    // The clock is read once per save, so every empty opening or closing hour gets the same time.
    const auto fields = champsEnregistrement(m_semaine, m_idModeleHoraire, *idToiletteur, m_nomModele, m_now());
    if (!fields) {
        // Announced even though nothing is posted, so that a groomer message cleared just above
        // also disappears from the page.
        emit stateChanged();
        emit toast(fields.errorText());
        return;
    }
    updateModeleHoraire(*fields);
}

void ModeleHoraireEditor::updateModeleHoraire(const QList<QPair<QString, QString>> &fields)
{
    Form body = form();
    for (const auto &[name, value] : fields)
        body.add(name, value);
    postSave(QStringLiteral("updateModeleHoraireSemaineV1.php"), body, {},
             QStringLiteral("doublon Descriptif Horaire"));
}

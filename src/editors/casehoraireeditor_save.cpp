// The appointment editor's save: the form's checks, the free-slot check, the
// save request, the photos' storage calls and the waiting-list removal.

#include <QFileInfo>
#include <cmath>

#include "editors/casehoraireeditor.h"
#include "foundation/core/lookups.h"
#include "foundation/io/files.h"
#include "foundation/requests/attenterequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"
#include "platform/net/cloudstorage.h"

namespace
{

// Only '\n' is removed inside the text. The trim then drops whitespace at both ends, a '\r'
// included, so "\r\n12 15\r\n" becomes "12 15" and the space between ids survives for the split in
// readFreeSlotAnswer.
QString withoutLineBreaks(QString text)
{
    return text.remove(QLatin1Char('\n')).trimmed();
}

// Whole minutes, nothing else: "90", not "90.5" nor "".
bool isWholeMinutes(const QString &text)
{
    // A text that does not parse leaves ok false, which covers "" as well as "90.5". Zero passes
    // and a negative number does not. Outer spaces are tolerated here, so callers trim the
    // duration again before they compute with it.
    bool ok = false;
    const qint64 minutes = text.trimmed().toLongLong(&ok);
    return ok && minutes >= 0;
}

} // namespace

// Tried in order: the fixed word, the empty reply, the slot's own groomer, then the first known
// id. With slot groomer "7", the reply "12 7" keeps 7 although 12 comes first. The reply "12 15"
// proposes 15 when only 15 is in the lists, and "12" alone then ends as NoneFree.
FreeSlotAnswer readFreeSlotAnswer(const QString &reply, const QString &idToiletteur, const Toiletteurs &toiletteurs)
{
    const QString answer = withoutLineBreaks(reply);
    if (answer == QLatin1String("isRdv"))
        return {FreeSlotAnswer::Keep, idToiletteur, QString()};
    // The default value is NoneFree with both texts empty.
    if (answer.isEmpty())
        return {};
    // Skipping empty parts keeps a doubled space from producing an empty id.
    const QStringList free = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The slot's groomer is accepted on the id alone, without a look in the groomer lists, and the
    // name stays empty because nothing has to be proposed.
    if (free.contains(idToiletteur))
        return {FreeSlotAnswer::Keep, idToiletteur, QString()};
    // The first free groomer this page knows by name; one it does not know
    // cannot be offered by name nor saved under.
    for (const QString &id : free) {
        if (toiletteurs.containsId(id))
            return {FreeSlotAnswer::Propose, id, toiletteurs.prenomOf(id)};
    }
    return {};
}

QString CaseHoraireEditor::resultText(const QString &reply, bool updateAttente)
{
    // The reply may hold tildes of its own, so the last field is the one that tells "no" from
    // "updateAttente".
    return QStringLiteral("saved~") + reply +
           (updateAttente ? QStringLiteral("~updateAttente") : QStringLiteral("~no"));
}

QString CaseHoraireEditor::idSoinsChoisi() const
{
    // The code list and the service list are parallel: a position in one is used in the other,
    // hence the bound check. The match is exact and the first of two equal codes wins. An empty
    // result means no offered service is chosen, and both validateForSave and checkFreeSlot rely
    // on that.
    const qsizetype at = m_listCodeSoins.indexOf(text(Champ::codeSoins));
    if (at < 0 || at >= m_listSoinsInfo.size())
        return QString();
    return m_listSoinsInfo.at(at).idSoins();
}

QHash<Champ, QString> CaseHoraireEditor::validateForSave(const QString &raceText)
{
    // One message per field. The two checks at the end run only for fields without a message, so
    // the earlier, more basic reason is the one shown.
    QHash<Champ, QString> messages;
    for (Champ c : {Champ::prenomClient, Champ::nomClient, Champ::nomAnimal, Champ::codeSoins}) {
        const QString message = validateChampObligatoire(text(c));
        if (!message.isEmpty())
            messages.insert(c, message);
    }
    for (Champ c : {Champ::tarifExtra, Champ::prixFinal, Champ::tip, Champ::duree, Champ::tempsExtra}) {
        // The last argument is true for the three amounts and false for the two fields in minutes.
        const QString message = validateChampNombre(text(c), c != Champ::duree && c != Champ::tempsExtra);
        if (!message.isEmpty())
            messages.insert(c, message);
    }
    for (Champ phone : {Champ::telMaison, Champ::telCell}) {
        const QString message = validatePhone(phone);
        if (!message.isEmpty())
            messages.insert(phone, message);
    }
    const QString race = validateRace(raceText);
    if (!race.isEmpty())
        messages.insert(Champ::race, race);
    // The check and the save look the service up in the offered list and
    // read the duration as whole minutes: neither may fail past this point.
    if (!messages.contains(Champ::codeSoins) && idSoinsChoisi().isEmpty())
        messages.insert(Champ::codeSoins, QStringLiteral("soin non offert"));
    // "90.5" can get this far as a number and is stopped here, since the end time is computed from
    // whole minutes.
    if (!messages.contains(Champ::duree) && !isWholeMinutes(text(Champ::duree)))
        messages.insert(Champ::duree, QStringLiteral("minutes entières"));
    return messages;
}

// Opens the save that saveFiche or cancelSave must carry on. When it returns false, done is not
// called and no new save has begun.
bool CaseHoraireEditor::checkFreeSlot(std::function<void(const FreeSlotAnswer &)> done)
{
    // Without the whole record a save would write the missing parts back empty.
    if (isSaving() || !recordLoad().isLoaded())
        return false;
    // These two conditions repeat part of validateForSave and come before beginSave, so a refused
    // call does not leave the editor marked as saving.
    const QString idSoins = idSoinsChoisi();
    if (idSoins.isEmpty() || !isWholeMinutes(text(Champ::duree)))
        return false;
    beginSave();
    const QDateTime start = dateDebutFromText(text(Champ::dateDebut));
    const QString dateJour = getDatePart(start);
    const QString heureArrivee = startHoursText(start);
    // The end is counted in hours from midnight of the start day and runs past 24 for a stay that
    // goes overnight. The departure date depends on this.
    const QString heureDepart = endHoursText(text(Champ::duree).trimmed(), heureArrivee);
    const auto finHours = strToDouble(heureDepart);
    // An end that cannot be read as a number counts as 0, which makes the departure date the start
    // day.
    const double fin = finHours ? *finHours : 0;
    // Each full 24 hours adds a day. A start at 22:00 with 180 minutes ends at hour 25, and
    // floor(25 / 24) = 1 gives the next day. An end at 23.5 gives 0 and stays on the same day.
    const QString dateDepart = start.date().addDays(qint64(std::floor(fin / 24))).toString(Qt::ISODate);
    post(QStringLiteral("getToiletteursLibresPension.php"),
         form({{QStringLiteral("dateJour"), dateJour},
               {QStringLiteral("dateDepart"), dateDepart},
               {QStringLiteral("heureArrivee"), heureArrivee},
               {QStringLiteral("heureDepart"), heureDepart},
               {QStringLiteral("idToiletteur"), m_idToiletteur},
               {QStringLiteral("idSoins"), idSoins},
               {QStringLiteral("idCaseHoraire"), m_idCaseHoraire}}),
         [this, done = std::move(done)](const ServiceReply &reply) {
             const auto body = textReply(reply);
             // A failed request goes to fail() and done is never called, so a caller must not
             // leave cleanup to done.
             if (!body)
                 return fail(body.errorText());
             done(readFreeSlotAnswer(*body, m_idToiletteur, m_toiletteurs));
         });
    return true;
}

void CaseHoraireEditor::cancelSave()
{
    // Closes what checkFreeSlot opened with beginSave. Without it the editor would still count as
    // saving and the next checkFreeSlot would return false.
    endSave();
}

// Reads the fields as they stand and corrects nothing, so saveFiche formats the amounts and
// recomputes the taxes before calling it.
Form CaseHoraireEditor::saveForm(const QString &idToiletteurSave) const
{
    const QDateTime start = dateDebutFromText(text(Champ::dateDebut));
    const QString hreDebut = startHoursText(start);
    // Computed as in checkFreeSlot, so the slot saved is the slot checked. The form carries a
    // single date, and an overnight stay shows only as an end hour past 24.
    const QString hreFin = endHoursText(text(Champ::duree).trimmed(), hreDebut);
    const QString nomAnimal = text(Champ::nomAnimal);
    // A name that is not among the client's animals is sent with id "0", which
    // storePhotosAfterSave also takes as an animal with no earlier photos.
    const QString idAnimal =
        m_listNomAnimal.contains(nomAnimal) ? getIdAnimalInList(m_listAnimalInfo, nomAnimal) : QStringLiteral("0");
    // The groomer comes from the argument and not from m_idToiletteur, because the free-slot check
    // may have proposed someone else. The extra time is typed in minutes and converted to hours.
    // The "no border" colour is sent as an empty text.
    return form({{QStringLiteral("idCaseHoraire"), m_idCaseHoraire},
                 {QStringLiteral("dateJour"), getDatePart(start)},
                 {QStringLiteral("hreDebut"), hreDebut},
                 {QStringLiteral("hreFin"), hreFin},
                 {QStringLiteral("idAnimal"), idAnimal},
                 {QStringLiteral("idRace"), getIdRaceInList(m_listRaceInfo, text(Champ::race))},
                 {QStringLiteral("nomAnimal"), nomAnimal},
                 {QStringLiteral("noteAnimal"), text(Champ::noteAnimal)},
                 {QStringLiteral("codeDifficulte"), QString()},
                 {QStringLiteral("codeDeg"), QString()},
                 {QStringLiteral("soinsTempsExtra"), strMinuteToHour(text(Champ::tempsExtra))},
                 {QStringLiteral("tarifExtra"), text(Champ::tarifExtra)},
                 {QStringLiteral("idClient"), m_idClient},
                 {QStringLiteral("prenomClient"), text(Champ::prenomClient)},
                 {QStringLiteral("nomClient"), text(Champ::nomClient)},
                 {QStringLiteral("telMaison"), text(Champ::telMaison)},
                 {QStringLiteral("telCell"), text(Champ::telCell)},
                 {QStringLiteral("noteClient"), text(Champ::noteClient)},
                 {QStringLiteral("noteClient2"), text(Champ::noteClient2)},
                 {QStringLiteral("noteClient3"), text(Champ::noteClient3)},
                 {QStringLiteral("noteClient4"), text(Champ::noteClient4)},
                 {QStringLiteral("courriel"), text(Champ::courriel)},
                 {QStringLiteral("adresseDep"), text(Champ::adresse)},
                 {QStringLiteral("idToiletteur"), idToiletteurSave},
                 {QStringLiteral("noteRDV"), text(Champ::noteRdv)},
                 {QStringLiteral("prixFinal"), text(Champ::prixFinal)},
                 {QStringLiteral("prixAvTx"), text(Champ::prixAvTx)},
                 {QStringLiteral("tauxTPS"), m_tauxTPS},
                 {QStringLiteral("tauxTVQ"), m_tauxTVQ},
                 {QStringLiteral("proprioPresent"), QStringLiteral("0")},
                 {QStringLiteral("idSoins"), idSoinsChoisi()},
                 {QStringLiteral("toiletteurPref"), text(Champ::toiletteurPref)},
                 {QStringLiteral("listSoinsExtra"), getSoinsExtraInfoString()},
                 {QStringLiteral("borderColor"),
                  m_borderColor.compare(noBorderColorHex(), Qt::CaseInsensitive) == 0 ? QString() : m_borderColor},
                 {QStringLiteral("image1"), m_imageName1},
                 {QStringLiteral("image2"), m_imageName2},
                 {QStringLiteral("typePaiement"), text(Champ::typePaiement)},
                 {QStringLiteral("tip"), text(Champ::tip)}});
}

void CaseHoraireEditor::saveFiche(const QString &idToiletteurSave)
{
    // The save button leaves the focus where it was: the amounts are
    // written as money here rather than only when their fields lose it.
    for (Champ c : {Champ::prixFinal, Champ::tip, Champ::tarifExtra})
        setText(c, typedMoneyFormat(text(c)));
    // Must follow the formatting above and precede saveForm, which sends the resulting fields.
    calculTaxes();
    const QString nomAnimal = text(Champ::nomAnimal);
    // Taken before the request and captured by the success handler, so the photos handled later
    // are those of the animal sent, whatever the name field holds by then.
    const QString idAnimal =
        m_listNomAnimal.contains(nomAnimal) ? getIdAnimalInList(m_listAnimalInfo, nomAnimal) : QStringLiteral("0");
    // The next save of this page goes to the groomer shown in the bar.
    if (m_toiletteurs.containsId(m_idToiletteurAffiche))
        m_idToiletteur = m_idToiletteurAffiche;
    // Changing m_idToiletteur just above does not affect this form, whose groomer is the argument.
    // It counts from the next checkFreeSlot on.
    const Form form = saveForm(idToiletteurSave);
    // The form stays covered until replies.ended lifts it.
    setLoading(true);
    emit stateChanged();
    SaveReplies replies;
    replies.ended = [this] { setLoading(false); };
    // A request that got no answer says only why, as a failed load does.
    replies.lost = [](const QString &why) { return why; };
    replies.doublon = QStringLiteral("doublon de téléphone");
    // The page still asks about the waiting list before it closes.
    replies.keepSavingAfterSucces = true;
    // The reply is stored first because savedIdAttente() reads it, and a handler of finished() may
    // call that at once.
    replies.succes = [this, idAnimal](const QString &reply) {
        m_savedReply = reply;
        // Only a saved appointment touches the stored photos.
        storePhotosAfterSave(idAnimal);
        emit stateChanged();
        emit finished(resultText(reply, false));
    };
    sendSave(QStringLiteral("updateFicheRDV_V9.php"), form, std::move(replies));
}

QString CaseHoraireEditor::savedIdAttente() const
{
    // Reads the raw reply and not resultText(), where the leading "saved~" would shift the fields
    // by one. A missing field gives "0".
    return tildeField(splitTilde(m_savedReply), 1).value_or(QStringLiteral("0")).trimmed();
}

void CaseHoraireEditor::storePhotosAfterSave(const QString &idAnimal)
{
    // Without a storage the appointment is still saved and only the photo calls are skipped.
    if (!m_storage)
        return;
    const QString folder = utilLocalPath();
    const QStringList saved{m_imageName1, m_imageName2};
    for (const QString &name : saved) {
        const QString path = folder + QLatin1Char('/') + name;
        const auto object = photoObjectPath(m_params.idSalon(), name);
        // A photo whose name is known but whose file was never fetched is not on disk, so nothing
        // is uploaded for it. A local file is uploaded at each save, even if it has not changed.
        if (!name.isEmpty() && object && QFileInfo(path).isFile())
            firebaseUploadFile(*m_storage, path, *object);
    }
    if (idAnimal == QLatin1String("0"))
        return;
    // saveFiche does not refresh this list, so the entry still has the photo names the animal was
    // loaded with. They are set against the names just saved to find the objects to delete.
    const auto stored = findInAnimalInfoList(m_listAnimalInfo, idAnimal);
    if (!stored)
        return;
    for (const QString &object : photoObjectsToDelete(m_params.idSalon(), {stored->image1(), stored->image2()}, saved))
        firebaseDeleteFile(*m_storage, object);
}

void CaseHoraireEditor::deleteAttente(const QString &idAttente, std::function<void(const QString &)> done)
{
    // Success and refusal both reach done as a text, so the caller has nothing else to tell them
    // apart by.
    AttenteRequests::remove(
        {web(), license()}, idAttente, this,
        [done = std::move(done)](const AttenteRequests::Removal &removal) { done(removal.said()); });
}

QString CaseHoraireEditor::moveNotice() const
{
    // The old day comes from the waiting-list entry and the old hour from the loaded appointment,
    // so both are needed.
    if (isNew() || !m_info || !m_attenteInfo)
        return QString();
    const auto debut = strHeureToMinute(m_info->hreDebut());
    if (!debut)
        return QString();
    // On the wall clock: a change of daylight saving moves no appointment.
    const QDate day = QDate::fromString(m_attenteInfo->dateJourCase().left(10), Qt::ISODate);
    // The hour may run past midnight: 1530 minutes is 1530 / 1440 = 1 day plus 90 minutes, so
    // 01:30 on the following day.
    const QDateTime old(day.addDays(*debut / 1440), QTime(0, 0).addSecs((*debut % 1440) * 60));
    const QString line = QString(24, QLatin1Char('-'));
    // The old start comes from the loaded records and the new one from the form's text, so the
    // notice can still show both after the save.
    return QStringLiteral("\n") + QStringLiteral("DÉPLACEMENT DE RDV") + QStringLiteral("\n") + line +
           QStringLiteral("\n  ") + QStringLiteral("Le RDV de") + QStringLiteral("\n    ") + getDatePart(old) +
           QLatin1Char(' ') + getTimePart(old) + QStringLiteral("\n  ") + QStringLiteral("a été MODIFIÉ pour") +
           QStringLiteral("\n    ") + text(Champ::dateDebut) + QStringLiteral("\n") + line + QStringLiteral("\n\n");
}

/*
 * Holds the form for one animal: loads the record and the list of races, keeps the edited copy
 * with its totals and two photo slots, then checks and posts it. start() must run first, and its
 * replies arrive later through callbacks. m_animal is what the user edits, while m_loaded stays as
 * the service sent it, so that a save can tell which stored photos were replaced. Picked photos
 * are compressed in the background, and a save asked for meanwhile waits for them. Races are held
 * by name in the form and turned into an id for totals and posting.
 */
#include "clients/animaleditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "clients/photocompressor.h"
#include "foundation/core/lookups.h"
#include "foundation/io/files.h"
#include "foundation/requests/catalogrequests.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/langue.h"
#include "foundation/text/utils.h"
#include "platform/net/cloudstorage.h"

namespace
{

const QString raceInexistante = QStringLiteral("Race inexistante");

// Records and typed text alike: what is no number counts 0.
double number(const QString &text)
{
    const Result<double> value = strToDouble(text);
    return value ? *value : 0.0;
}

QString numberText(double value)
{
    // Seventeen significant digits carry a double through text without loss, so rounding is left
    // to the money and integer formatters.
    return QString::number(value, 'g', 17);
}

QString baseName(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

} // namespace

// Keeps the order of the list. An empty query is contained in any name, so it returns all the
// races.
QList<RaceInfo> filterRacesForAnimal(const QList<RaceInfo> &races, const QString &query)
{
    const QString folded = foldForSearch(query);
    QList<RaceInfo> out;
    for (const RaceInfo &race : races) {
        if (foldForSearch(race.nomRaceFr()).contains(folded))
            out.append(race);
    }
    return out;
}

// Goes from the strictest match to the loosest, so a full name wins over a longer one that
// contains it: with "Caniche royal" listed before "Caniche", the text "Caniche" gives the second.
// Only when neither equality pass succeeds does the first partial match count. Empty text would
// reach that last pass and match, so callers that mean "no race" must test for it first.
std::optional<RaceInfo> raceForText(const QList<RaceInfo> &races, const QString &text)
{
    for (const RaceInfo &race : races) {
        if (race.nomRaceFr() == text)
            return race;
    }
    const QString folded = foldForSearch(text);
    for (const RaceInfo &race : races) {
        if (foldForSearch(race.nomRaceFr()) == folded)
            return race;
    }
    const QList<RaceInfo> found = filterRacesForAnimal(races, text);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QString totalPrixText(const QString &tarifExtra, const RaceInfo &race)
{
    return getMoneyFormat(numberText(number(tarifExtra) + number(race.tarifExtra())));
}

// The animal's extra time is in minutes but the race's is in hours, so the sum is made in hours
// and turned back: 30 minutes with a race at 1.5 gives (0.5 + 1.5) * 60 = 120.
QString totalDureeText(const QString &minutes, const RaceInfo &race)
{
    return getIntFormat(numberText((number(minutes) / 60.0 + number(race.tempsExtra())) * 60.0));
}

// Both tests matter because the name comes from the record and is joined to the local folder to
// make a path, and later used to delete from storage.
bool isStoredPhotoName(const QString &name)
{
    return isPlainBaseName(name) && isCompressibleImage(name);
}

AnimalEditor::AnimalEditor(WebService &web, const QString &license, const AnimalPageArgs &args, const QDate &today,
                           CloudStorage *storage, QObject *parent)
    : EditorModel(web, license, parent), m_storage(storage), m_args(args), m_today(today)
{
}

void AnimalEditor::start()
{
    // "0" is the id of an animal not yet recorded; an empty argument means the same.
    m_idAnimal = m_args.idAnimal.isEmpty() ? QStringLiteral("0") : m_args.idAnimal;
    m_idClient = m_args.idClient;
    m_params = m_args.params;
    m_toiletteurs = m_args.toiletteurs.withoutTous();
    // The reply comes later, so m_races is still empty while the lines below run, and may still be
    // when the animal's record arrives.
    getDataFillListRace();
    if (m_idAnimal == QLatin1String("0")) {
        m_animal.setSoinsTempsExtra(QStringLiteral("0"));
        m_animal.setTarifExtra(QStringLiteral("0.00"));
        m_animal.setNomAnimal(QString());
        m_animal.setDateRappel(m_today.toString(Qt::ISODate));
        m_title = QStringLiteral("Nouvel animal") + QString(14, QLatin1Char(' '));
    } else {
        m_title = QStringLiteral("Modif. animal") + QString(15, QLatin1Char(' '));
        fillInfoAnimal();
    }
    emit stateChanged();
}

void AnimalEditor::getDataFillListRace()
{
    loadStarted();
    RaceRequests::all({web(), license()}, this, [this](const Result<QList<RaceInfo>> &races) {
        // Ends the load before looking at the result, so a failed request also closes what
        // loadStarted() opened.
        loadEnded();
        if (!races)
            return fail(races.errorText());
        m_races = *races;
        emit stateChanged();
    });
}

void AnimalEditor::fillInfoAnimal()
{
    loadRecord<AnimalInfo>(
        QStringLiteral("getAnimalById_V2.php"), {QStringLiteral("idAnimal"), m_idAnimal},
        [this](const std::optional<AnimalInfo> &found) {
            // With no record for this id, the form goes back to the id of a new animal.
            if (!found) {
                m_idAnimal = QStringLiteral("0");
                return;
            }
            const AnimalInfo &a = *found;
            // Must be set before loadAnimalImage(), which dereferences m_loaded. It is also what
            // deleteReplacedPhotos() compares with after a save.
            m_loaded = a;
            loadAnimalImage();
            emit animalLoaded();
            // The first ten characters are the yyyy-MM-dd part, so a time after the date is
            // dropped. An animal without a reminder date gets today's.
            m_animal.setDateRappel(a.dateRappel().isEmpty() ? m_today.toString(Qt::ISODate) : a.dateRappel().left(10));
            m_animal.setNomAnimal(a.nomAnimal());
            m_animal.setNomRace(a.nomRace());
            m_animal.setTarifExtra(getMoneyFormat(a.tarifExtra()));
            // The record holds hours while the form shows minutes; updateAnimal() converts back
            // when it posts.
            m_animal.setSoinsTempsExtra(strHourToMinutes(a.soinsTempsExtra()));
            // These first totals use the estimates in the record, since the race list may not be
            // there yet. After an edit, calculPrix() and calculDuree() work them out from the race
            // instead.
            m_totalPrix = getMoneyFormat(numberText(number(a.tarifEstime()) + number(a.tarifExtra())));
            m_totalDuree = strHourToMinutes(numberText(number(a.tempsEstime()) + number(a.soinsTempsExtra())));
            m_animal.setNote(a.note());
            m_animal.setAnniversaireAnimal(a.anniversaireAnimal());
            m_animal.setToiletteurPref(a.toiletteurPref());
            m_inactif = a.actif() == QLatin1String("0");
            m_rappelAEnvoyer = a.rappelAEnvoyer() == QLatin1String("1");
            m_rappelAutorise = a.rappelAutorise() == QLatin1String("1");
            setBusy(false);
            // Comes last, so that filling the form does not count as an edit by the user.
            setChanged(false);
        });
}

void AnimalEditor::loadAnimalImage()
{
    const QString folder = utilLocalPath();
    for (int n : {1, 2}) {
        Slot &s = slot(n);
        const QString name = n == 1 ? m_loaded->image1() : m_loaded->image2();
        s.path.clear();
        s.state = Photo::Empty;
        // A name that would leave the data folder, or is no picture, is no photo.
        if (!isStoredPhotoName(name))
            continue;
        // The slot counts as Stored before the file is known to be on disk. If it is missing and
        // storage is available, it is downloaded to this same path, and stateChanged() then lets
        // the page read it again.
        s.path = folder + QLatin1Char('/') + name;
        s.state = Photo::Stored;
        if (QFileInfo::exists(s.path))
            continue;
        const auto object = photoObjectPath(m_params.idSalon(), name);
        if (!m_storage || !object)
            continue;
        downloadFileFromStorage(*m_storage, *object, s.path, this, [this](bool ok) {
            if (ok)
                emit stateChanged();
        });
    }
}

void AnimalEditor::setInactif(bool inactif)
{
    edit(m_inactif, inactif);
}

void AnimalEditor::setText(AnimalInfo::Field field, const QString &text)
{
    // The change is made on a copy, so edit() receives the whole new record while m_animal still
    // holds the old one.
    AnimalInfo edited = m_animal;
    edited.setText(field, text);
    edit(m_animal, std::move(edited));
}

void AnimalEditor::onSelectToiletteur(const QString &name)
{
    setText(AnimalInfo::Field::toiletteurPref, name);
}

void AnimalEditor::onTarifExtraFocusChanged()
{
    m_animal.setTarifExtra(typedMoneyFormat(m_animal.tarifExtra()));
    calculPrix();
    emit stateChanged();
}

void AnimalEditor::onTempsExtraFocusChanged()
{
    m_animal.setSoinsTempsExtra(typedIntFormat(m_animal.soinsTempsExtra()));
    calculDuree();
    emit stateChanged();
}

void AnimalEditor::calculPrix()
{
    const QString id = getIdRaceInList(m_races, m_animal.nomRace());
    // "-1" means the typed name is not in the list. Returning here also protects the dereference
    // of the lookup below, which needs a known id.
    if (id == QLatin1String("-1")) {
        m_totalPrix = QStringLiteral("0.00");
        return;
    }
    m_totalPrix = totalPrixText(m_animal.tarifExtra(), *findInAnimalInfoList(m_races, id));
}

void AnimalEditor::calculDuree()
{
    const QString id = getIdRaceInList(m_races, m_animal.nomRace());
    if (id == QLatin1String("-1")) {
        m_totalDuree = QStringLiteral("0");
        return;
    }
    m_totalDuree = totalDureeText(m_animal.soinsTempsExtra(), *findInAnimalInfoList(m_races, id));
}

void AnimalEditor::setRaceText(const QString &text)
{
    // The typing alone: the suggestions it asks for mark the change.
    m_animal.setNomRace(text);
}

// Marks the form as changed even when no race matches, because setRaceText() stores the typing
// without doing so.
QList<RaceInfo> AnimalEditor::suggestRaces(const QString &query)
{
    setChanged(true);
    return filterRacesForAnimal(m_races, query);
}

void AnimalEditor::chooseRace(const RaceInfo &race)
{
    m_raceError.clear();
    // The name has to be stored before the totals, which find the race through m_animal.nomRace().
    setText(AnimalInfo::Field::nomRace, race.nomRaceFr());
    calculDuree();
    calculPrix();
    emit stateChanged();
}

// The typed text is stored even when nothing matches, so the user does not lose it. The result is
// false only for non-empty text that no race contains; otherwise a match replaces the text with
// the race's own name and updates the totals.
bool AnimalEditor::submitRace(const QString &text)
{
    setText(AnimalInfo::Field::nomRace, text);
    const QList<RaceInfo> found = filterRacesForAnimal(m_races, text);
    if (found.isEmpty()) {
        emit stateChanged();
        return text.isEmpty();
    }
    const std::optional<RaceInfo> best = raceForText(m_races, text);
    chooseRace(best ? *best : found.first());
    return true;
}

// One-shot: after clearAnniversaire() the next call answers false and resets the flag, so that tap
// does not open the picker and the following one does.
bool AnimalEditor::tapAnniversaire()
{
    const bool open = !m_skipPicker;
    m_skipPicker = false;
    return open;
}

QDate AnimalEditor::anniversairePickerDate() const
{
    const QDate day = QDate::fromString(m_animal.anniversaireAnimal().left(10), Qt::ISODate);
    return day.isValid() ? day : m_today;
}

void AnimalEditor::setAnniversaire(const QDate &day)
{
    // An invalid date is ignored rather than stored as empty; emptying the field goes through
    // clearAnniversaire().
    if (!day.isValid())
        return;
    setText(AnimalInfo::Field::anniversaireAnimal, day.toString(Qt::ISODate));
}

void AnimalEditor::clearAnniversaire()
{
    m_skipPicker = true;
    setText(AnimalInfo::Field::anniversaireAnimal, QString());
}

AnimalEditor::Photo AnimalEditor::photo(int n) const
{
    return slot(n).state;
}

QString AnimalEditor::photoPath(int n) const
{
    return slot(n).path;
}

QString AnimalEditor::photoName(int n) const
{
    return baseName(slot(n).path);
}

void AnimalEditor::pickPhoto(int n, const QString &picked)
{
    if (picked.isEmpty())
        return;
    Slot &s = slot(n);
    // Each pick takes a new number for its slot, and the callback compares it to tell whether it
    // is still the latest. If pick 1 ends after pick 2 has begun, 1 no longer equals 2, so its
    // copy is deleted and the slot is left to pick 2.
    const quint64 generation = ++s.generation;
    ++m_compressing;
    edit(s.state, Photo::Loading);
    const QString folder = utilLocalPath();
    const QString extension = QFileInfo(picked).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral(".png")
                                  : QStringLiteral(".jpg");
    compressImageAsync(picked, folder, photoQuality(QFileInfo(picked).size()), this,
                       [this, n, generation, folder, extension](std::optional<QString> copy) {
                           // Counted down for outdated picks too, otherwise a waiting save would
                           // never see zero.
                           --m_compressing;
                           Slot &s = slot(n);
                           const bool current = generation == s.generation;
                           bool ok = false;
                           if (copy && current) {
                               // The fresh unique name makes a new photo differ from the stored
                               // one, which is how deleteReplacedPhotos() recognises a
                               // replacement.
                               const QString target = QDir(folder).filePath(
                                   QUuid::createUuid().toString(QUuid::WithoutBraces) + extension);
                               ok = QFile::rename(*copy, target);
                               if (ok) {
                                   s.path = target;
                                   s.state = Photo::Stored;
                               }
                           }
                           if (copy && !ok)
                               QFile::remove(*copy);
                           if (current && !ok) {
                               s.path.clear();
                               s.state = Photo::Empty;
                               // Recorded only if a save is waiting. It stays set when the other
                               // slot then succeeds, so resumeSave() still stops.
                               m_pendingFailed = m_savePending;
                               emit toast(QStringLiteral("fichier invalide"));
                           }
                           emit stateChanged();
                           // Both slots may be compressing at once; only the last one to end
                           // resumes the save.
                           if (m_compressing == 0 && m_savePending)
                               resumeSave();
                       });
}

void AnimalEditor::removePhoto(int n)
{
    Slot &s = slot(n);
    if (!s.path.isEmpty())
        QFile::remove(s.path);
    // A slot still loading keeps that state, since the compression callback is what settles it.
    if (s.state != Photo::Loading)
        s.state = Photo::Empty;
    edit(s.path, QString());
}

void AnimalEditor::saveAnimal()
{
    // A second click while a save is posting or waiting for photos is ignored.
    if (isSaving() || m_savePending)
        return;
    if (!isChanged()) {
        emit finished(QStringLiteral("cancel"));
        return;
    }
    if (!recordAllowsSave())
        return;
    // The four checks run before any return, so the page can show their errors together.
    m_nomError = requiredError(m_animal.nomAnimal());
    m_tarifError = validateChampNombre(m_animal.tarifExtra(), true);
    m_tempsError = validateChampNombre(m_animal.soinsTempsExtra(), false);
    // Empty text is kept away from raceForText(), which would match it to the first race. Once
    // found, the race's own name replaces the typed one, so the id lookup in updateAnimal()
    // succeeds.
    const std::optional<RaceInfo> race =
        m_animal.nomRace().isEmpty() ? std::nullopt : raceForText(m_races, m_animal.nomRace());
    m_raceError = race ? QString() : raceInexistante;
    if (race)
        m_animal.setNomRace(race->nomRaceFr());
    if (!m_nomError.isEmpty() || !m_tarifError.isEmpty() || !m_tempsError.isEmpty() || !m_raceError.isEmpty()) {
        emit stateChanged();
        return;
    }
    // A toolbar click leaves the focus where it was: the amounts are
    // normalised here rather than only when their fields lose it.
    m_animal.setTarifExtra(getMoneyFormat(m_animal.tarifExtra()));
    m_animal.setSoinsTempsExtra(getIntFormat(m_animal.soinsTempsExtra()));
    calculDuree();
    calculPrix();
    if (m_compressing > 0) {
        // The picked photo is not lost: the save goes on once it is named.
        m_savePending = true;
        m_pendingFailed = false;
        setBusy(true);
        emit stateChanged();
        return;
    }
    updateAnimal();
}

void AnimalEditor::resumeSave()
{
    // Cleared on both paths below, because saveAnimal() returns at once while it is set.
    m_savePending = false;
    if (m_pendingFailed) {
        // The picture could not be used: the user sees why before saving again.
        m_pendingFailed = false;
        setBusy(false);
        emit stateChanged();
        return;
    }
    updateAnimal();
}

void AnimalEditor::updateAnimal()
{
    // From here the save itself keeps the form covered.
    setBusy(false);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The old photos are deleted from this callback rather than right after posting, so they
    // remain until the service has answered the save.
    const auto saved = [this](const QString &) {
        deleteReplacedPhotos();
        emit finished(QStringLiteral("saved"));
    };
    // The race goes as its id, the extra time in hours again, and the photos as bare file names;
    // an empty slot sends an empty name. The posted actif is the inverse of m_inactif.
    postSave(QStringLiteral("updateAnimal_V4.php"),
             form({{QStringLiteral("idAnimal"), m_idAnimal},
                   {QStringLiteral("actif"), m_inactif ? QStringLiteral("0") : QStringLiteral("1")},
                   {QStringLiteral("idClient"), m_idClient},
                   {QStringLiteral("nomAnimal"), m_animal.nomAnimal()},
                   {QStringLiteral("idRace"), getIdRaceInList(m_races, m_animal.nomRace())},
                   {QStringLiteral("tarifExtra"), m_animal.tarifExtra()},
                   {QStringLiteral("soinsTempsExtra"), strMinuteToHour(m_animal.soinsTempsExtra())},
                   {QStringLiteral("noteAnimal"), m_animal.note()},
                   {QStringLiteral("rappelAutorise"), flag(m_rappelAutorise)},
                   {QStringLiteral("rappelAEnvoyer"), flag(m_rappelAEnvoyer)},
                   {QStringLiteral("dateRappel"), m_animal.dateRappel()},
                   {QStringLiteral("codeDegriffe"), QString()},
                   {QStringLiteral("codeDifficulte"), QString()},
                   {QStringLiteral("anniversaireAnimal"), m_animal.anniversaireAnimal()},
                   {QStringLiteral("toiletteurPref"), m_animal.toiletteurPref()},
                   {QStringLiteral("image1"), photoName(1)},
                   {QStringLiteral("image2"), photoName(2)}}),
             saved, QStringLiteral("doublon: un animal de ce client porte déjà ce nom"));
    // Starts without waiting for the reply to the post.
    uploadPhotos();
}

void AnimalEditor::uploadPhotos()
{
    if (!m_storage)
        return;
    for (int n : {1, 2}) {
        const QString path = photoPath(n);
        // Skips an empty slot, and also a stored photo whose local file is absent, for instance
        // one not downloaded yet. A photo present on disk is sent even if it did not change.
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        if (const auto object = photoObjectPath(m_params.idSalon(), baseName(path)))
            firebaseUploadFile(*m_storage, path, *object);
    }
}

void AnimalEditor::deleteReplacedPhotos()
{
    // A new animal has no m_loaded, hence no earlier photos to delete.
    if (!m_storage || !m_loaded)
        return;
    for (int n : {1, 2}) {
        const QString stored = n == 1 ? m_loaded->image1() : m_loaded->image2();
        // An unchanged name is still in use and must stay. If the record had a.jpg and the slot
        // now holds a newly named file or nothing, a.jpg is deleted from storage.
        if (!isStoredPhotoName(stored) || stored == photoName(n))
            continue;
        if (const auto object = photoObjectPath(m_params.idSalon(), stored))
            firebaseDeleteFile(*m_storage, *object);
    }
}

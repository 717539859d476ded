#pragma once

// The animal screen without its widgets: the breeds and the animal it loads,
// the form's texts, the breed choice, the price and time totals, the two
// photo slots and the save. The page shows its texts and forwards the
// user's actions; tests drive it directly against the stand-in.

#include <QDate>
#include <QStringList>
#include <optional>

#include "foundation/records/animalinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/raceinfo.h"
#include "foundation/records/toiletteurs.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"

class CloudStorage;

// The breeds whose folded French name holds the folded query, in list order;
// an empty query matches every breed.
QList<RaceInfo> filterRacesForAnimal(const QList<RaceInfo> &races, const QString &query);
// The breed a typed text stands for: the breed of exactly that name, else
// one of that name once case and accents are folded, else the first whose
// name holds it; nothing when none does.
std::optional<RaceInfo> raceForText(const QList<RaceInfo> &races, const QString &text);
// The two totals: money text of the extra price plus the breed's, and whole
// minutes of the extra minutes plus the breed's decimal hours. Text that is
// no number counts 0.
QString totalPrixText(const QString &tarifExtra, const RaceInfo &race);
QString totalDureeText(const QString &minutes, const RaceInfo &race);
// A stored photo name the screen uses: a plain base name of a JPEG or PNG.
bool isStoredPhotoName(const QString &name);

class AnimalEditor : public EditorModel
{
    Q_OBJECT
public:
    enum class Photo {
        Empty,   // no photo: the camera picture
        Loading, // a picked picture is being compressed
        Stored,  // a file name; shown once the file is in the data folder
    };

    // Opened with the opener's arguments on today; an empty idAnimal is a new animal.
    AnimalEditor(WebService &web, const QString &license, const AnimalPageArgs &args, const QDate &today,
                 CloudStorage *storage, QObject *parent = nullptr);

    // Starts the loads: the breeds and, for an existing animal, the animal.
    void start();

    const QString &title() const { return m_title; }
    const QString &idAnimal() const { return m_idAnimal; }
    const QString &idClient() const { return m_idClient; }
    const std::optional<AnimalInfo> &loaded() const { return m_loaded; }
    const QList<RaceInfo> &listRaceInfo() const { return m_races; }
    // The groomer menu: the opener's names without the last one ("Tous").
    // The groomers a preference can name, without "Tous".
    const Toiletteurs &toiletteurs() const { return m_toiletteurs; }

    // The form's texts.
    bool isInactif() const { return m_inactif; }
    QString nomAnimal() const { return m_animal.nomAnimal(); }
    QString race() const { return m_animal.nomRace(); }
    QString tarifExtra() const { return m_animal.tarifExtra(); }
    QString tempsExtra() const { return m_animal.soinsTempsExtra(); }
    const QString &totalPrix() const { return m_totalPrix; }
    const QString &totalDuree() const { return m_totalDuree; }
    QString anniversaire() const { return m_animal.anniversaireAnimal(); }
    QString toiletteurPref() const { return m_animal.toiletteurPref(); }
    QString note() const { return m_animal.note(); }
    // Sent back unchanged: not on the form.
    QString dateRappel() const { return m_animal.dateRappel(); }
    bool rappelAutorise() const { return m_rappelAutorise; }
    bool rappelAEnvoyer() const { return m_rappelAEnvoyer; }
    // The message under a field the last save refused, else "".
    const QString &nomError() const { return m_nomError; }
    const QString &tarifError() const { return m_tarifError; }
    const QString &tempsError() const { return m_tempsError; }
    const QString &raceError() const { return m_raceError; }

    // The user's edits; each sets the changed flag.
    void setInactif(bool inactif);
    // A text field of the animal: nomAnimal, tarifExtra, soinsTempsExtra
    // (in minutes), toiletteurPref, note.
    void setText(AnimalInfo::Field field, const QString &text);
    void onSelectToiletteur(const QString &name);
    // Leaving the extra price or the duration: the text normalised, then its total.
    void onTarifExtraFocusChanged();
    void onTempsExtraFocusChanged();

    // The breed field: typing, the suggestions asked (which marks the form
    // changed), a suggestion chosen, Enter. submitRace is false when the
    // text names no breed ("Race inexistante").
    void setRaceText(const QString &text);
    QList<RaceInfo> suggestRaces(const QString &query);
    void chooseRace(const RaceInfo &race);
    bool submitRace(const QString &text);

    // The birthday: whether a tap on the field opens the picker (not the
    // first tap after the clear button), the picker's first day, a chosen
    // day, and the clear button.
    bool tapAnniversaire();
    QDate anniversairePickerDate() const;
    void setAnniversaire(const QDate &day);
    void clearAnniversaire();

    // Photo slots 1 and 2.
    Photo photo(int slot) const;
    // The slot's file in the data folder, "" for none; the file may still be
    // on its way from the cloud storage.
    QString photoPath(int slot) const;
    bool isCompressing() const { return m_compressing > 0; }
    // A picked file ("" when the picker was cancelled): compressed on a
    // worker, then named <uuid>.jpg or <uuid>.png in the data folder.
    void pickPhoto(int slot, const QString &picked);
    // The confirmed remove button: the local file goes, the cloud copy stays
    // until a save replaces it.
    void removePhoto(int slot);

    // "enreg.", the save icon and "ENREGISTRER" of the leave question. A
    // press while a save is in flight is ignored; a save waits for a photo
    // still being compressed.
    void saveAnimal();

signals:
    // A loaded animal fills the form: the keyboard focus goes.
    void animalLoaded();

private:
    struct Slot {
        QString path;
        Photo state = Photo::Empty;
        quint64 generation = 0;
    };
    Slot &slot(int n) { return n == 2 ? m_slot2 : m_slot1; }
    const Slot &slot(int n) const { return n == 2 ? m_slot2 : m_slot1; }

    void getDataFillListRace();
    void fillInfoAnimal();
    void loadAnimalImage();
    void calculPrix();
    void calculDuree();
    void resumeSave();
    void updateAnimal();
    void uploadPhotos();
    void deleteReplacedPhotos();
    QString photoName(int n) const;

    CloudStorage *m_storage;
    AnimalPageArgs m_args;
    QDate m_today;
    ParamAppInfo m_params;
    QString m_idAnimal = QStringLiteral("0");
    QString m_idClient;
    QString m_title;
    Toiletteurs m_toiletteurs;
    QList<RaceInfo> m_races;
    std::optional<AnimalInfo> m_loaded;
    bool m_savePending = false;
    bool m_pendingFailed = false;
    bool m_inactif = false;
    bool m_rappelAutorise = false;
    bool m_rappelAEnvoyer = false;
    bool m_skipPicker = false;
    // The form's texts; soinsTempsExtra holds minutes while it is edited.
    AnimalInfo m_animal;
    QString m_totalPrix;
    QString m_totalDuree;
    QString m_nomError;
    QString m_tarifError;
    QString m_tempsError;
    QString m_raceError;
    Slot m_slot1;
    Slot m_slot2;
    int m_compressing = 0;
};

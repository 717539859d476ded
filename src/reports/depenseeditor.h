#pragma once

// The expense editor without its widgets: the expense it loads, the form's
// texts, the fixed-rate taxes, the trip's road distance, the two photo slots
// and the save. The page shows its texts and forwards the user's actions;
// tests drive it directly against the stand-in.

#include <QDate>
#include <optional>

#include "foundation/core/loadstate.h"
#include "foundation/records/depenseinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/service/webservice.h"
#include "foundation/shell/editormodel.h"
#include "foundation/shell/pageargs.h"

class CloudStorage;
class MapsClient;

// The amounts of the form after a tax button, each a money text.
struct DepenseAmounts {
    QString montant;
    QString tps;
    QString tvq;
    QString total;
};

// TPS 5 % and TVQ 9.975 % of the amount, every step brought to cents.
DepenseAmounts taxesFromAmount(const QString &montant);
// The amount the total holds once both taxes are taken out (total / 1.14975),
// then the taxes of that amount; the new total may differ by a cent.
DepenseAmounts taxesFromTotal(const QString &total);
// montant + tps + tvq with two decimals; none when one of them is no number.
std::optional<QString> totalOfAmounts(const QString &montant, const QString &tps, const QString &tvq);
// A photo the screen fetches and opens: a JPEG, PNG or PDF by its extension.
bool isOpenablePhotoName(const QString &name);

class DepenseEditor : public EditorModel
{
    Q_OBJECT
public:
    enum class Photo {
        Empty,   // no photo: the add-photo picture
        Missing, // not in the data folder yet: asked of the storage
        Picture, // the file is there, a picture
        Pdf,     // the file is there, a PDF
    };

    // Opened with the opener's arguments on today; an empty idDepense is a new expense.
    DepenseEditor(WebService &web, const QString &license, const DepensePageArgs &args, const QDate &today,
                  CloudStorage *storage, MapsClient *maps, QObject *parent = nullptr);

    // The category list (read and dropped) and, for an existing expense, the load.
    void start();

    const QString &title() const { return m_title; }
    const QString &idDepense() const { return m_idDepense; }
    // recordLoad(): the stored expense the form edits; until it is there the
    // form stays closed and nothing is saved over it.
    // No input until the expense is there.
    bool acceptsInput() const { return !isLoading() && !isBusy(); }

    QString dateDepense() const { return m_depense.dateDepense(); }
    QString refNum() const { return m_depense.refNum(); }
    QString descDepense() const { return m_depense.descDepense(); }
    QString montant() const { return m_depense.montantDepense(); }
    QString tps() const { return m_depense.montantTps(); }
    QString total() const { return m_depense.montantTotal(); }
    QString tvq() const { return m_depense.montantTvq(); }
    QString adresseDep() const { return m_depense.adresseDep(); }
    QString adresseDest() const { return m_depense.adresseDest(); }
    bool retourDomicile() const { return m_retour; }
    QString km() const { return m_depense.km(); }
    // The messages of the typed numbers, "" while valid.
    const QString &montantError() const { return m_montantError; }
    const QString &totalError() const { return m_totalError; }
    const QString &kmError() const { return m_kmError; }
    double kmAller() const { return m_kmAller; }
    double kmRetour() const { return m_kmRetour; }

    // Typed edits; each sets the changed flag. setText takes a text field
    // of the expense as typed: refNum, descDepense, montantDepense,
    // montantTotal, km, adresseDep, adresseDest.
    void setText(DepenseInfo::Field field, const QString &text);
    void setRetourDomicile(bool on);
    void setDateDepense(const QDate &day);
    // The picker's first day: the field's date, else today.
    QDate datePickerDate() const;

    // An amount field left: all five amounts as money texts.
    void formatAmounts();
    // The buttons; each sets the changed flag when it changes a field.
    void addTaxes();
    void removeTaxes();
    void clearTps();
    void clearTvq();
    // "Calcul Kilométrage": the road distance of the trip, doubled for a
    // round trip. Ignored while a distance or a save is on its way.
    void calculateDistanceKm();

    Photo photo(int slot) const;
    // The slot's file in the data folder, "" for none.
    QString photoPath(int slot) const;
    // The stored name, sent back as it came.
    QString photoName(int slot) const;
    // Opens the slot's file when it is there; false when there is nothing to
    // open (the page then says photos are not added here).
    bool openPhoto(int slot);

    // Both save buttons and "ENREGISTRER" of the leave question.
    void saveDepense();

    // finished(): "cancel" or "saved".
signals:
    // A loaded expense fills the form: the keyboard focus goes.
    void depenseLoaded();

private:
    // A change the page is told of (a picked date).
    void editText(DepenseInfo::Field field, const QString &text);

    struct Slot {
        QString name;
        QString path;
        Photo state = Photo::Empty;
    };
    Slot &slot(int n) { return n == 2 ? m_slot2 : m_slot1; }
    const Slot &slot(int n) const { return n == 2 ? m_slot2 : m_slot1; }

    void fillInfoDepense();
    void loadImage();
    void applyAmounts(const DepenseAmounts &amounts);
    void updateDepense();
    void uploadPhotos();

    CloudStorage *m_storage;
    MapsClient *m_maps;
    DepensePageArgs m_args;
    QDate m_today;
    ParamAppInfo m_params;
    QString m_idDepense = QStringLiteral("0");
    QString m_title;
    // The form's texts, the amounts as typed.
    DepenseInfo m_depense;
    std::optional<DepenseInfo> m_loaded;
    bool m_retour = false;
    QString m_montantError;
    QString m_totalError;
    QString m_kmError;
    double m_kmAller = 0;
    double m_kmRetour = 0;
    Slot m_slot1;
    Slot m_slot2;
};

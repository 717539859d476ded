// The expense editor's scripts and the appointments the mileage export
// follows.

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "devservice/lib/devservice.h"
#include "foundation/records/catdepenseinfo.h"

namespace
{

// The description goes through fromUtf8 because it holds accented letters such as "É"; the id and
// the account are plain ASCII, so Latin-1 is enough for them.
CatDepenseInfo category(const char *id, const char *desc, const char *account)
{
    CatDepenseInfo c;
    c.setIdCatDepense(QLatin1String(id));
    c.setDescCatDepense(QString::fromUtf8(desc));
    c.setCompteComptable(QLatin1String(account));
    return c;
}

// A receipt's picture: a white slip with a heading and a few lines of print.
QByteArray receiptJpeg()
{
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(QColor(0xFFFAFAFA));
    QPainter painter(&image);
    painter.fillRect(QRect(20, 14, 100, 16), QColor(0xFF800080));
    for (int y = 42; y < 104; y += 12)
        painter.fillRect(QRect(20, y, y % 24 ? 70 : 100, 6), QColor(0xFF9E9E9E));
    painter.fillRect(QRect(70, 112, 50, 12), QColor(0xFF424242));
    // The painter must let go of the image before it is encoded, so that all the drawing is
    // finished and nothing still paints on it.
    painter.end();
    return encodedImage(image, "JPEG");
}

// Reads an hour as a number for sorting. Text that isn't a number, empty text included, counts as
// 0.0 and so sorts to the start of its day.
double depenseHours(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// The handlers keep a reference to the store and a pointer to the service, so both must outlive
// every registered script.
void registerDepenseScripts(DevService &service)
{
    DemoStore &store = service.store();
    // A pointer, so that the update handler can capture it by value and save the store through it.
    DevService *svc = &service;

    // The demo expenses' photos, which only the storage holds.
    for (const DepenseInfo &d : std::as_const(store.depenses)) {
        for (const QString &name : {d.image1(), d.image2()}) {
            const QString object = QStringLiteral("brevane/") + store.params.idSalon() + QLatin1Char('/') + name;
            // An expense may have one photo or none, hence the test for an empty name. An object
            // already stored under the path is kept, so a real upload isn't replaced by the drawn
            // slip.
            if (!name.isEmpty() && !store.storageObjects.contains(object))
                store.storageObjects.insert(object, DemoStore::StoredObject{receiptJpeg(), "image/jpeg"});
        }
    }

    service.addScript(QStringLiteral("getCatDepense.php"), [](const DevService::ScriptRequest &) {
        return jsonList(QList<CatDepenseInfo>{category("1", "Fournitures", "5010"),
                                              category("2", "Déplacements", "5020"),
                                              category("3", "Équipement", "5030")});
    });

    // The reply is a list even for one expense; an unknown id gives an empty list, not an error.
    service.addScript(QStringLiteral("getDepenseById_V1.php"), [&store](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idDepense"));
        QList<DepenseInfo> found;
        for (const DepenseInfo &d : store.depenses) {
            if (d.idDepense() == id)
                found.append(d);
        }
        return jsonList(found);
    });

    // "0" creates the expense; the form's names differ from the record's for
    // the taxes, the total and the round trip.
    service.addScript(QStringLiteral("updateDepense_V1.php"), [&store, svc](const DevService::ScriptRequest &r) {
        const QString id = r.value(QStringLiteral("idDepense"));
        DepenseInfo *target = nullptr;
        if (id != QLatin1String("0")) {
            // The loop goes by reference because target must point at the stored record, not at a
            // copy.
            for (DepenseInfo &d : store.depenses) {
                if (d.idDepense() == id)
                    target = &d;
            }
            // Returns before any field is set or saved, so an unknown id leaves the store as it
            // was.
            if (!target)
                return HttpResponse::text(QStringLiteral("erreur: dépense introuvable ") + id);
        } else {
            // Append first, then take the address: growing the list can move its records and would
            // leave an earlier pointer dangling.
            store.depenses.append(DepenseInfo());
            target = &store.depenses.last();
            target->setIdDepense(store.nextId());
        }
        // Creation and update share these setters. All of them run on each call, so the form
        // replaces the whole record and isn't merged into it.
        DepenseInfo &d = *target;
        d.setRetourDomicile(r.value(QStringLiteral("retourDom")));
        d.setDescDepense(r.value(QStringLiteral("descDepense")));
        d.setIdCatDepense(r.value(QStringLiteral("idCatDepense")));
        d.setDateDepense(r.value(QStringLiteral("dateDepense")));
        d.setMontantDepense(r.value(QStringLiteral("montantDepense")));
        d.setMontantTotal(r.value(QStringLiteral("montantTotalDepense")));
        d.setMontantTps(r.value(QStringLiteral("tpsDepense")));
        d.setMontantTvq(r.value(QStringLiteral("tvqDepense")));
        d.setAdresseDep(r.value(QStringLiteral("adresseDep")));
        d.setAdresseDest(r.value(QStringLiteral("adresseDest")));
        d.setRefNum(r.value(QStringLiteral("refNum")));
        d.setKm(r.value(QStringLiteral("km")));
        d.setImage1(r.value(QStringLiteral("image1")));
        d.setImage2(r.value(QStringLiteral("image2")));
        // The reply carries the id because the caller of a creation sent "0" and can't know it
        // otherwise: expense 42 answers "succes~42".
        const QString saved = d.idDepense();
        svc->saveStore();
        return HttpResponse::text(QStringLiteral("succes~") + saved);
    });

    // The appointments of a period in visiting order: by day, then by start.
    service.addScript(
        QStringLiteral("getStatsCaseHoraireRevenus_V1.php"), [&store](const DevService::ScriptRequest &r) {
            const QDate from = QDate::fromString(r.value(QStringLiteral("dateDebut")), Qt::ISODate);
            const QDate to = QDate::fromString(r.value(QStringLiteral("dateFin")), Qt::ISODate);
            // One unreadable date refuses the whole request before the slots are searched.
            if (!from.isValid() || !to.isValid())
                return HttpResponse::text(QStringLiteral("error: dates invalides"), 400);
            QList<CaseHoraire> found;
            for (const CaseHoraire &c : store.casesBetween(r.value(QStringLiteral("idToiletteur")), from, to)) {
                // Keeps slots of type "1" and drops those with status "99".
                if (c.typeCase() == QLatin1String("1") && c.idStatut() != QLatin1String("99"))
                    found.append(c);
            }
            // The stable sort leaves slots with the same day and start in the order casesBetween
            // gave them.
            std::stable_sort(found.begin(), found.end(), [](const CaseHoraire &a, const CaseHoraire &b) {
                // The first ten characters are the day of an ISO date, so text order is date order
                // and a time after it has no effect.
                if (a.dateJour().left(10) != b.dateJour().left(10))
                    return a.dateJour().left(10) < b.dateJour().left(10);
                // Hours compare as numbers: 9.5 comes before 10, while as text "10" would come
                // first.
                return depenseHours(a.hreDebut()) < depenseHours(b.hreDebut());
            });
            return jsonList(found);
        });
}

/*
 * Carries an expense from loading through editing to saving. start() either fills the form for a
 * new expense or asks for the stored one, whose reply fills m_depense and the two photo slots.
 * Edits, tax buttons and the distance reply then rewrite texts in m_depense; saveDepense() formats
 * and checks them before updateDepense() posts them and uploadPhotos() sends the files. Amounts
 * are kept as texts and become numbers just for the sums. The changed flag decides whether a save
 * posts anything at all.
 */
#include "reports/depenseeditor.h"

#include <QFileInfo>
#include <QLocale>

#include "foundation/io/files.h"
#include "foundation/service/replycheck.h"
#include "foundation/text/langue.h"
#include "foundation/text/taxes.h"
#include "foundation/text/utils_numbers.h"
#include "platform/net/cloudstorage.h"
#include "platform/net/mapsclient.h"
#include "reports/roaddistance.h"

namespace
{

// The rates are texts because taxAmount() takes them so. unPlusTaxes is 1 + 0.05 + 0.09975, so a
// changed rate must be changed there as well.
const QString tauxTps = QStringLiteral("0.05");
const QString tauxTvq = QStringLiteral("0.09975");
constexpr double unPlusTaxes = 1.14975;

// The shortest text of a number, as the money format reads it back.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A value brought to cents through its money text.
double cents(double value)
{
    const Result<double> read = strToDouble(getMoneyFormat(numberText(value)));
    return read ? *read : 0.0;
}

// A text that does not read as a number counts as 0 here, where totalOfAmounts() gives no result
// instead.
double centsOf(const QString &text)
{
    const Result<double> read = strToDouble(getMoneyFormat(text));
    return read ? *read : 0.0;
}

// A tax of a money text, rounded as every tax is; a figure too large to be
// money taxes nothing.
double taxOf(const QString &montant, const QString &rate)
{
    const Result<QString> tax = taxAmount(montant, rate);
    return tax ? tax->toDouble() : 0.0;
}

// Both taxes are taken on the amount itself, not one on top of the other, and each is rounded
// before the sum. For 200 the result is 200.00, 10.00, 19.95 and 229.95. The amount must already
// be in cents, or the total would include digits that montant does not show.
DepenseAmounts amountsFrom(double a)
{
    const QString montant = getMoneyFormat(numberText(a));
    const double tps = taxOf(montant, tauxTps);
    const double tvq = taxOf(montant, tauxTvq);
    return {montant, getMoneyFormat(numberText(tps)), getMoneyFormat(numberText(tvq)),
            getMoneyFormat(numberText(a + tps + tvq))};
}

QString lowerSuffix(const QString &name)
{
    return QFileInfo(name).suffix().toLower();
}

} // namespace

DepenseAmounts taxesFromAmount(const QString &montant)
{
    return amountsFrom(centsOf(montant));
}

// The quotient is brought to cents before the taxes are worked out again. A total of 229.95 gives
// 200.00 exactly; 0.50 gives 0.43 with taxes of 0.02 and 0.04, so the new total is 0.49.
DepenseAmounts taxesFromTotal(const QString &total)
{
    return amountsFrom(cents(centsOf(total) / unPlusTaxes));
}

// One unreadable text voids the sum, and the callers then keep the total they had.
std::optional<QString> totalOfAmounts(const QString &montant, const QString &tps, const QString &tvq)
{
    const Result<double> a = strToDouble(montant);
    const Result<double> b = strToDouble(tps);
    const Result<double> c = strToDouble(tvq);
    if (!a || !b || !c)
        return std::nullopt;
    return getMoneyFormat(numberText(*a + *b + *c));
}

bool isOpenablePhotoName(const QString &name)
{
    static const QStringList allowed = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("pdf")};
    return isPlainBaseName(name) && allowed.contains(lowerSuffix(name));
}

// Nothing is requested until start(), which leaves the owner time to connect its signals. storage
// and maps may be null: photos are then neither fetched nor sent, and a distance request writes
// 0.00 without asking anyone.
DepenseEditor::DepenseEditor(WebService &web, const QString &license, const DepensePageArgs &args, const QDate &today,
                             CloudStorage *storage, MapsClient *maps, QObject *parent)
    : EditorModel(web, license, parent), m_storage(storage), m_maps(maps), m_args(args), m_today(today)
{
}

void DepenseEditor::start()
{
    m_idDepense = m_args.idDepense.isEmpty() ? QStringLiteral("0") : m_args.idDepense;
    m_params = m_args.params;
    // Read and dropped: no screen uses the categories yet.
    web().post(QStringLiteral("getCatDepense.php"), form(), this, [](const ServiceReply &) {});
    if (m_idDepense == QLatin1String("0")) {
        m_title = QStringLiteral("Nouvelle dépense   ");
        // The amounts start as the exact text "0.00", which is what saveDepense() and
        // calculateDistanceKm() compare with. They are written straight into m_depense, so filling
        // a new form does not raise the changed flag.
        for (const DepenseInfo::Field amount :
             {DepenseInfo::Field::montantDepense, DepenseInfo::Field::montantTotal, DepenseInfo::Field::montantTps,
              DepenseInfo::Field::montantTvq, DepenseInfo::Field::km})
            m_depense.setText(amount, QStringLiteral("0.00"));
        m_depense.setDateDepense(m_today.toString(Qt::ISODate));
        m_depense.setAdresseDep(m_params.adresseInitiale());
    } else {
        m_title = QStringLiteral("Modif. dépense      ");
        fillInfoDepense();
    }
    emit stateChanged();
}

void DepenseEditor::fillInfoDepense()
{
    loadRecord<DepenseInfo>(QStringLiteral("getDepenseById_V1.php"), {QStringLiteral("idDepense"), m_idDepense},
                            [this](const std::optional<DepenseInfo> &found) {
                                if (!found) {
                                    m_idDepense = QStringLiteral("0");
                                    return;
                                }
                                const DepenseInfo &d = *found;
                                // m_loaded has to be set before loadImage(), which reads the photo
                                // names from it without a test.
                                m_loaded = d;
                                loadImage();
                                // Sent while the form still holds its old texts: the page gives up
                                // the keyboard focus here, and if that sets off formatAmounts(),
                                // the loaded amounts are not in yet to be touched.
                                emit depenseLoaded();
                                m_depense.setDateDepense(d.dateDepense());
                                m_depense.setMontantDepense(getMoneyFormat(d.montantDepense()));
                                m_depense.setMontantTotal(getMoneyFormat(d.montantTotal()));
                                m_depense.setMontantTps(getMoneyFormat(d.montantTps()));
                                m_depense.setMontantTvq(getMoneyFormat(d.montantTvq()));
                                m_depense.setKm(getMoneyFormat(d.km()));
                                m_depense.setDescDepense(d.descDepense());
                                m_depense.setAdresseDep(d.adresseDep());
                                m_depense.setAdresseDest(d.adresseDest());
                                m_depense.setRefNum(d.refNum());
                                m_retour = d.retourDomicile() == QLatin1String("1");
                                setBusy(false);
                                // Cleared after the last field is set, so a freshly loaded expense
                                // counts as unchanged and saving it at once posts nothing.
                                setChanged(false);
                            });
}

void DepenseEditor::loadImage()
{
    const QString folder = utilLocalPath();
    for (int n : {1, 2}) {
        Slot &s = slot(n);
        s = Slot{n == 1 ? m_loaded->image1() : m_loaded->image2(), QString(), Photo::Empty};
        // A name that would leave the data folder, or is no picture or PDF,
        // is kept for the save and nothing more.
        if (!isOpenablePhotoName(s.name))
            continue;
        s.path = folder + QLatin1Char('/') + s.name;
        const Photo there = lowerSuffix(s.name) == QLatin1String("pdf") ? Photo::Pdf : Photo::Picture;
        if (QFileInfo::exists(s.path)) {
            s.state = there;
            continue;
        }
        s.state = Photo::Missing;
        const auto object = photoObjectPath(m_params.idSalon(), s.name);
        if (!m_storage || !object)
            continue;
        const QString path = s.path;
        downloadFileFromStorage(*m_storage, *object, path, this, [this, n, path, there](bool ok) {
            // The slot may have been reloaded with another photo during the download, so the
            // answer counts just when the path is still the one asked for. After a failure the
            // slot stays Missing, which also keeps uploadPhotos() from sending it.
            Slot &now = slot(n);
            if (!ok || now.path != path)
                return;
            now.state = there;
            emit stateChanged();
        });
    }
}

void DepenseEditor::setText(DepenseInfo::Field field, const QString &text)
{
    DepenseInfo edited = m_depense;
    edited.setText(field, text);
    editQuietly(m_depense, std::move(edited));
}

void DepenseEditor::editText(DepenseInfo::Field field, const QString &text)
{
    DepenseInfo edited = m_depense;
    edited.setText(field, text);
    edit(m_depense, std::move(edited));
}

void DepenseEditor::setRetourDomicile(bool on)
{
    edit(m_retour, on);
}

void DepenseEditor::setDateDepense(const QDate &day)
{
    if (!day.isValid())
        return;
    editText(DepenseInfo::Field::dateDepense, day.toString(Qt::ISODate));
}

QDate DepenseEditor::datePickerDate() const
{
    // Ten characters are the length of an ISO date, so a time after it is cut off before reading.
    // An empty or unreadable text gives today.
    const QDate day = QDate::fromString(m_depense.dateDepense().left(10), Qt::ISODate);
    return day.isValid() ? day : m_today;
}

void DepenseEditor::formatAmounts()
{
    // All five are formatted whichever one was left. The changed flag is not touched, as the
    // typing before has raised it.
    for (const DepenseInfo::Field amount :
         {DepenseInfo::Field::montantDepense, DepenseInfo::Field::montantTps, DepenseInfo::Field::montantTotal,
          DepenseInfo::Field::montantTvq, DepenseInfo::Field::km})
        m_depense.setText(amount, typedMoneyFormat(m_depense.text(amount)));
    emit stateChanged();
}

void DepenseEditor::applyAmounts(const DepenseAmounts &a)
{
    // Compared before the fields are overwritten, and as texts: "5" against "5.00" counts as a
    // change.
    if (m_depense.montantDepense() != a.montant || m_depense.montantTps() != a.tps || m_depense.montantTvq() != a.tvq ||
        m_depense.montantTotal() != a.total)
        setChanged(true);
    m_depense.setMontantDepense(a.montant);
    m_depense.setMontantTps(a.tps);
    m_depense.setMontantTvq(a.tvq);
    m_depense.setMontantTotal(a.total);
    emit stateChanged();
}

void DepenseEditor::addTaxes()
{
    // The amount is the source here and the other three fields follow from it; removeTaxes()
    // starts from the total instead and rewrites that too.
    applyAmounts(taxesFromAmount(m_depense.montantDepense()));
}

void DepenseEditor::removeTaxes()
{
    applyAmounts(taxesFromTotal(m_depense.montantTotal()));
}

void DepenseEditor::clearTps()
{
    DepenseAmounts a{m_depense.montantDepense(), QStringLiteral("0.00"), m_depense.montantTvq(),
                     m_depense.montantTotal()};
    // The total follows the tax that remains: 200.00 with a TVQ of 19.95 gives 219.95. If one of
    // the texts is no number, the shown total stays.
    if (const auto total = totalOfAmounts(a.montant, a.tps, a.tvq))
        a.total = *total;
    applyAmounts(a);
}

void DepenseEditor::clearTvq()
{
    DepenseAmounts a{m_depense.montantDepense(), m_depense.montantTps(), QStringLiteral("0.00"),
                     m_depense.montantTotal()};
    if (const auto total = totalOfAmounts(a.montant, a.tps, a.tvq))
        a.total = *total;
    applyAmounts(a);
}

void DepenseEditor::calculateDistanceKm()
{
    if (isBusy())
        return;
    // Both figures are reset before anything is asked, so they stay 0 unless a distance comes
    // back.
    m_kmAller = 0;
    m_kmRetour = 0;
    if (m_depense.adresseDep().isEmpty() || m_depense.adresseDest().isEmpty() || !m_maps) {
        if (m_depense.km() != QLatin1String("0.00"))
            setChanged(true);
        m_depense.setKm(QStringLiteral("0.00"));
        emit stateChanged();
        return;
    }
    setBusy(true);
    emit stateChanged();
    m_maps->distanceMatrix(m_depense.adresseDep(), m_depense.adresseDest(), this, [this](const NetReply &net) {
        setBusy(false);
        const DistanceReply reply = classifyDistanceReply(net);
        const QString before = m_depense.km();
        switch (reply.kind) {
        case DistanceReply::Kind::NotFound:
            // Each missing address has its own toast, so two missing ones show two; the last test
            // covers a reply that names neither.
            if (reply.destinationMissing)
                emit toast(QStringLiteral("Adresse invalide"));
            if (reply.originMissing)
                emit toast(QStringLiteral("Adresse invalide"));
            if (!reply.destinationMissing && !reply.originMissing)
                emit toast(QStringLiteral("Adresse invalide"));
            m_depense.setKm(QStringLiteral("0.00"));
            break;
        case DistanceReply::Kind::InvalidRequest:
            emit toast(QStringLiteral("Adresse invalide"));
            m_depense.setKm(QStringLiteral("0.00"));
            break;
        case DistanceReply::Kind::Distance:
            m_kmAller = reply.kilometres();
            // The round trip is read as it stands when the answer arrives, not when it was asked
            // for. A way of 12.5 km gives "25.00" with it and "12.50" without.
            m_kmRetour = m_retour ? m_kmAller : 0;
            m_depense.setKm(getMoneyFormat(numberText(m_kmAller + m_kmRetour)));
            break;
        case DistanceReply::Kind::NoElement:
        case DistanceReply::Kind::Unreadable:
            // No figure to show: what the field held stays.
            emit toast(QStringLiteral("Distance non disponible (%1)").arg(reply.reason));
            break;
        }
        if (m_depense.km() != before)
            setChanged(true);
        emit stateChanged();
    });
}

DepenseEditor::Photo DepenseEditor::photo(int n) const
{
    return slot(n).state;
}

QString DepenseEditor::photoPath(int n) const
{
    return slot(n).path;
}

QString DepenseEditor::photoName(int n) const
{
    return slot(n).name;
}

bool DepenseEditor::openPhoto(int n)
{
    const Slot &s = slot(n);
    // The path is empty for an empty slot and for a name loadImage() refused. The result says
    // whether the slot has a photo to open, so one whose file is still missing also returns true.
    if (s.path.isEmpty())
        return false;
    // A file still on its way opens nothing.
    if (s.state == Photo::Picture || s.state == Photo::Pdf)
        openImageOrPdf(s.path);
    return true;
}

void DepenseEditor::saveDepense()
{
    if (isSaving() || isLoading())
        return;
    if (!isChanged()) {
        emit finished(QStringLiteral("cancel"));
        return;
    }
    if (!recordAllowsSave())
        return;
    for (const DepenseInfo::Field amount :
         {DepenseInfo::Field::montantDepense, DepenseInfo::Field::montantTps, DepenseInfo::Field::montantTotal,
          DepenseInfo::Field::montantTvq, DepenseInfo::Field::km})
        m_depense.setText(amount, typedMoneyFormat(m_depense.text(amount)));
    // The distance is required; an emptied amount counts 0.
    m_montantError = validateChampNombre(m_depense.montantDepense(), false);
    m_totalError = validateChampNombre(m_depense.montantTotal(), false);
    m_kmError = validateChampNombre(m_depense.km(), true);
    // The three checks have all run by now, so the wrong fields show their messages at the same
    // time.
    if (!m_montantError.isEmpty() || !m_totalError.isEmpty() || !m_kmError.isEmpty()) {
        emit stateChanged();
        return;
    }
    // Brings the four amounts to the same form as "0.00", which the text comparisons below depend
    // on.
    for (const DepenseInfo::Field amount : {DepenseInfo::Field::montantDepense, DepenseInfo::Field::montantTps,
                                            DepenseInfo::Field::montantTotal, DepenseInfo::Field::montantTvq})
        m_depense.setText(amount, getMoneyFormat(m_depense.text(amount)));
    const QString zero = QStringLiteral("0.00");
    // With no taxes, an amount typed in one field is copied to the other: 40.00 beside a total of
    // 0.00 becomes 40.00 in both, and the reverse. Once a tax is set, both fields are posted as
    // they stand.
    if (m_depense.montantTotal() == zero && m_depense.montantTps() == zero && m_depense.montantTvq() == zero)
        m_depense.setMontantTotal(m_depense.montantDepense());
    else if (m_depense.montantDepense() == zero && m_depense.montantTps() == zero && m_depense.montantTvq() == zero)
        m_depense.setMontantDepense(m_depense.montantTotal());
    updateDepense();
}

void DepenseEditor::updateDepense()
{
    // The photo names go out whatever state their slots are in, so a photo that is missing here,
    // or that this screen does not open, keeps its name in the posted expense.
    const Form sent = form({{QStringLiteral("idDepense"), m_idDepense},
                            {QStringLiteral("retourDom"), m_retour ? QStringLiteral("1") : QStringLiteral("0")},
                            {QStringLiteral("descDepense"), m_depense.descDepense()},
                            {QStringLiteral("idCatDepense"), QStringLiteral("0")},
                            {QStringLiteral("dateDepense"), m_depense.dateDepense()},
                            {QStringLiteral("montantDepense"), m_depense.montantDepense()},
                            {QStringLiteral("montantTotalDepense"), m_depense.montantTotal()},
                            {QStringLiteral("tpsDepense"), m_depense.montantTps()},
                            {QStringLiteral("tvqDepense"), m_depense.montantTvq()},
                            {QStringLiteral("adresseDep"), m_depense.adresseDep()},
                            {QStringLiteral("adresseDest"), m_depense.adresseDest()},
                            {QStringLiteral("refNum"), m_depense.refNum()},
                            {QStringLiteral("km"), m_depense.km()},
                            {QStringLiteral("image1"), photoName(1)},
                            {QStringLiteral("image2"), photoName(2)}});
    postSave(QStringLiteral("updateDepense_V1.php"), sent, {}, QStringLiteral("doublon de dépense"));
    // The files are handed over right after the post, without looking at its outcome.
    uploadPhotos();
}

void DepenseEditor::uploadPhotos()
{
    if (!m_storage)
        return;
    for (int n : {1, 2}) {
        const Slot &s = slot(n);
        // Only a whole file: one still being fetched is not sent back half-written.
        if ((s.state != Photo::Picture && s.state != Photo::Pdf) || !QFileInfo::exists(s.path))
            continue;
        // The object path is built as in loadImage(), so a file goes to the place it would be
        // fetched from. A name that gives no path is skipped.
        if (const auto object = photoObjectPath(m_params.idSalon(), s.name))
            firebaseUploadFile(*m_storage, s.path, *object);
    }
}

/*
 * Loads a period's appointments, turns them into legs, asks the maps client for one distance per
 * leg and builds a CSV text. mileageLegs fixes the order of the legs, and each reply is appended
 * at its leg's index, so the number of replies also says which leg comes next. requestLeg calls
 * itself from its reply handler until every leg has an answer. Legs without a distance add lines
 * to one error text, and if that text is not empty the run ends without a CSV. The two free
 * functions at the end wrap a run, one with a busy layer over a widget, the other with callbacks
 * alone.
 */
#include "reports/mileageexport.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "foundation/io/files.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/csv.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/theme.h"
#include "foundation/ui/toast.h"
#include "platform/net/mapsclient.h"
#include "platform/widgets/loadingoverlay.h"

namespace
{

// Takes the groomer and the date from the day's last appointment and leaves the client's last name
// and the animal unset, so the row can pass through the same CSV code as an appointment.
CaseHoraire returnRow(const CaseHoraire &last)
{
    CaseHoraire row;
    row.setPrenomClient(QStringLiteral("Retour"));
    row.setPrenomToiletteur(last.prenomToiletteur());
    row.setNomToiletteur(last.nomToiletteur());
    row.setDateJour(last.dateJour());
    return row;
}

// The name is trimmed because a return row's name ends in a blank. The date keeps the failed
// return legs of two days apart, which addMileageErrorLine would otherwise merge into one line.
// The three texts go into one arg() call, so a "%1" inside a client's name is not replaced in
// turn.
QString legFailedLine(const MileageLeg &leg, const QString &reason)
{
    return QStringLiteral("%1 (%2) : distance non disponible (%3)")
        .arg(mileageClient(leg.row).trimmed(), leg.row.dateJour(), reason);
}

} // namespace

QString mileageClient(const CaseHoraire &row)
{
    return row.prenomClient() + QLatin1Char(' ') + row.nomClient();
}

// Appointments A and B on one day and C on the next give base to A, A to B, B to base, base to C
// and C to base: three records plus two returns make five legs. Only neighbours are compared, so
// the records must come grouped by day. An empty list gives no legs.
QList<MileageLeg> mileageLegs(const QList<CaseHoraire> &caseHoraires, const QString &adresseInitiale)
{
    QList<MileageLeg> legs;
    for (qsizetype i = 0; i < caseHoraires.size(); ++i) {
        const CaseHoraire &c = caseHoraires.at(i);
        // The test on i comes first, since the first record has no neighbour before it to read.
        const bool sameDay = i > 0 && c.dateJour() == caseHoraires.at(i - 1).dateJour();
        if (sameDay) {
            // The origin is the address of the record before, which is also the row of the leg
            // before. addMileageReplyErrors counts on this to name the client behind a missing
            // origin.
            legs.append(MileageLeg{c, caseHoraires.at(i - 1).adresseDep(), c.adresseDep(), false, false});
            continue;
        }
        if (i > 0) {
            // The day that ends goes home with the groomer who drove it.
            const CaseHoraire &last = caseHoraires.at(i - 1);
            legs.append(MileageLeg{returnRow(last), last.adresseDep(), adresseInitiale, true, false});
        }
        legs.append(MileageLeg{c, adresseInitiale, c.adresseDep(), false, true});
    }
    // The loop closes a day only when it meets the next one, so the last day gets its return leg
    // here.
    if (!caseHoraires.isEmpty()) {
        const CaseHoraire &last = caseHoraires.last();
        legs.append(MileageLeg{returnRow(last), last.adresseDep(), adresseInitiale, true, false});
    }
    return legs;
}

// Each line is stored with its line break in front, so the search below can only match at the
// start of a line. Adding A to a text holding A then B leaves B then A.
void addMileageErrorLine(QString &errors, const QString &line)
{
    const QString added = QLatin1Char('\n') + line;
    qsizetype at = 0;
    while ((at = errors.indexOf(added, at)) >= 0) {
        // A line that merely begins with the new one is passed over: "Anne Roy" must not cut the
        // start of "Anne Royer".
        const qsizetype end = at + added.size();
        // Only a whole line counts as the same one.
        if (end == errors.size() || errors.at(end) == QLatin1Char('\n')) {
            // One removal is enough, because each earlier addition already took out its own older
            // copy.
            errors.remove(at, added.size());
            break;
        }
        at = end;
    }
    errors += added;
}

// Each reply without a distance leaves at least one line: the client or the initial address when a
// side is known to be missing, the leg with its reason otherwise. requestLeg relies on this to
// keep a route with a gap out of the CSV.
void addMileageReplyErrors(QString &errors, const QList<MileageLeg> &legs, int k, const DistanceReply &reply)
{
    const MileageLeg &leg = legs.at(k);
    switch (reply.kind) {
    case DistanceReply::Kind::Distance:
        return;
    case DistanceReply::Kind::NotFound:
        if (reply.destinationMissing)
            addMileageErrorLine(errors, mileageClient(leg.row));
        if (reply.originMissing) {
            // The origin is the initial address, or the client the leg leaves.
            addMileageErrorLine(errors,
                                leg.startsDay || k == 0 ? initialAddressLine : mileageClient(legs.at(k - 1).row));
        }
        break;
    case DistanceReply::Kind::InvalidRequest:
        if (reply.destinationMissing || reply.originMissing)
            addMileageErrorLine(errors, mileageClient(leg.row));
        break;
    // These kinds carry no missing side, so they get their line after the switch.
    case DistanceReply::Kind::NoElement:
    case DistanceReply::Kind::Unreadable:
        break;
    }
    // A NOT_FOUND or INVALID_REQUEST reply in which neither empty address list was recognised ends
    // here too.
    if (!reply.destinationMissing && !reply.originMissing)
        addMileageErrorLine(errors, legFailedLine(leg, reply.reason));
}

// There must be a reply for each leg, as at(k) does not check this in a release build. requestLeg
// calls it only once the two lists are equally long and no error was noted.
QString mileageCsv(const QList<MileageLeg> &legs, const QList<DistanceReply> &replies)
{
    QString text = QStringLiteral("TOILETTEUR;DATE;CLIENT;ANIMAL;Départ;Destination;KM\n");
    qint64 totalMetres = 0;
    for (qsizetype k = 0; k < legs.size(); ++k) {
        const CaseHoraire &row = legs.at(k).row;
        const DistanceReply &reply = replies.at(k);
        // The departure and destination columns show the addresses as the maps service returned
        // them, not as they were asked for.
        const QStringList fields = {
            csvTextField(row.prenomToiletteur() + QLatin1Char(' ') + row.nomToiletteur()),
            csvTextField(row.dateJour()),
            csvTextField(mileageClient(row)),
            csvTextField(row.nomAnimal()),
            csvTextField(reply.firstOrigin()),
            csvTextField(reply.firstDestination()),
            csvTextField(kilometresText(reply.metres())),
        };
        text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
        // Legs of 12340 m and 5000 m sum to 17340 m, and the total is formatted from 17.34. The
        // five semicolons before its label put the number in the seventh column, under KM.
        totalMetres += reply.metres();
    }
    // Summed in metres, so the total has no rounding of its own before cents.
    return text + QStringLiteral(";;;;;TOTAL KM:;") + csvMoneyField(fixedDecimals(double(totalMetres) / 1000.0, 2));
}

// Both services are kept by reference, so they must outlive the requests of the run.
MileageExport::MileageExport(WebService &web, MapsClient &maps, const QString &license, const QString &adresseInitiale,
                             QObject *parent)
    : QObject(parent), m_web(web), m_maps(maps), m_license(license), m_adresseInitiale(adresseInitiale)
{
}

// A call during a run is dropped without a signal. The lists and the error text are emptied first,
// so the same object can run again after finished.
void MileageExport::start(const QString &dateDebut, const QString &dateFin, const QString &idToiletteur)
{
    if (m_running)
        return;
    m_running = true;
    m_legs.clear();
    m_replies.clear();
    m_errors.clear();
    m_web.post(QStringLiteral("getStatsCaseHoraireRevenus_V1.php"),
               Session::formFor(m_license, {{QStringLiteral("dateDebut"), dateDebut},
                                            {QStringLiteral("dateFin"), dateFin},
                                            {QStringLiteral("idToiletteur"), idToiletteur}}),
               this, [this](const ServiceReply &reply) {
                   const Result<QList<CaseHoraire>> caseHoraires = strictLoad<CaseHoraire>(reply);
                   if (!caseHoraires)
                       return finish(Outcome{Outcome::Kind::Failed, QString(), caseHoraires.errorText()});
                   m_legs = mileageLegs(*caseHoraires, m_adresseInitiale);
                   // Announces the total before the first distance is asked. With no appointments
                   // the total is 0, and requestLeg goes straight to a CSV with its header and a
                   // zero total.
                   emit progress(0, legsTotal());
                   requestLeg();
               });
}

void MileageExport::requestLeg()
{
    if (m_replies.size() == m_legs.size()) {
        // Errors are looked at only after the last leg, so one run reports all the bad addresses
        // together.
        if (!m_errors.isEmpty())
            return finish(Outcome{Outcome::Kind::AddressErrors, QString(), m_errors});
        if (!m_writesFile)
            return finish(Outcome{Outcome::Kind::Text, QString(), mileageCsv(m_legs, m_replies)});
        return writeFile();
    }
    const MileageLeg &leg = m_legs.at(m_replies.size());
    m_maps.distanceMatrix(leg.origin, leg.destination, this, [this](const NetReply &net) {
        const DistanceReply reply = classifyDistanceReply(net);
        // This has to come before the append: until then the number of replies is still the index
        // of the leg being answered.
        addMileageReplyErrors(m_errors, m_legs, int(m_replies.size()), reply);
        m_replies.append(reply);
        emit progress(legsDone(), legsTotal());
        requestLeg();
    });
}

void MileageExport::writeFile()
{
    const Result<QString> path = writeExportCsv(mileageFileName, mileageCsv(m_legs, m_replies));
    if (!path)
        return finish(Outcome{Outcome::Kind::Failed, QString(), path.errorText()});
    finish(Outcome{Outcome::Kind::Written, *path, QString()});
}

// The running flag is cleared before the signal, so a slot connected to finished may start the
// next run at once.
void MileageExport::finish(const Outcome &outcome)
{
    m_running = false;
    emit finished(outcome);
}

void runMileageExport(QWidget *context, WebService &web, const QUrl &mapsBaseUrl, const QString &mapsKey,
                      const QString &license, const QString &adresseInitiale, const QString &dateDebut,
                      const QString &dateFin, const QString &idToiletteur, std::function<void(const QString &)> done)
{
    // The named overlay is the sign of a run in progress. It still exists while done is being
    // called, because it is deleted later, so a new call from inside done is ignored as well. An
    // ignored call never calls its own done.
    if (!context || context->findChild<LoadingOverlay *>(QStringLiteral("mileageOverlay")))
        return;
    auto *overlay = new LoadingOverlay(context);
    overlay->setObjectName(QStringLiteral("mileageOverlay"));
    auto *layout = new QVBoxLayout(overlay);
    layout->addStretch(3);
    auto *count = new QLabel(overlay);
    count->setObjectName(QStringLiteral("mileageProgress"));
    count->setTextFormat(Qt::PlainText);
    count->setAlignment(Qt::AlignCenter);
    layout->addWidget(count);
    layout->addStretch(2);
    overlay->setBusy(true);

    // The maps client and the run are children of the overlay and go away with it.
    auto *maps = new MapsClient(mapsBaseUrl, mapsKey, overlay);
    auto *run = new MileageExport(web, *maps, license, adresseInitiale, overlay);
    QObject::connect(run, &MileageExport::progress, count, [count](int legsDone, int total) {
        count->setText(QStringLiteral("Distances: %1 / %2").arg(legsDone).arg(total));
    });
    QPointer<QWidget> guard(context);
    QObject::connect(run, &MileageExport::finished, overlay, [guard, overlay, done](const MileageExport::Outcome &o) {
        overlay->setBusy(false);
        // Deleted later rather than at once, since the run that is emitting this signal is a child
        // of the overlay.
        overlay->deleteLater();
        if (guard && o.kind == MileageExport::Outcome::Kind::AddressErrors)
            showSimpleAlert(guard, QStringLiteral("Adresse invalide pour:"), o.text, QStringLiteral("fermer"),
                            Theme::color(Theme::Role::Alert));
        else if (guard && o.kind == MileageExport::Outcome::Kind::Failed)
            textToastBottom(guard, o.text);
        if (done)
            done(o.kind == MileageExport::Outcome::Kind::Written ? o.path : QString());
    });
    // Shown while the appointments load, until the first progress signal replaces it with the
    // count.
    count->setText(QStringLiteral("Chargement des rendez-vous"));
    run->start(dateDebut, dateFin, idToiletteur);
}

// The maps client belongs to context and the run to the maps client, so deleting the client ends
// both. If context is destroyed during the run, done is not called.
void mileageExportText(WebService &web, const QUrl &mapsBaseUrl, const QString &mapsKey, const QString &license,
                       const QString &adresseInitiale, const QString &dateDebut, const QString &dateFin,
                       const QString &idToiletteur, QObject *context, std::function<void(int, int)> progress,
                       std::function<void(const MileageExport::Outcome &)> done)
{
    auto *maps = new MapsClient(mapsBaseUrl, mapsKey, context);
    auto *run = new MileageExport(web, *maps, license, adresseInitiale, maps);
    run->setWritesFile(false);
    // An empty std::function throws when called, so it is connected only if one was given.
    if (progress)
        QObject::connect(run, &MileageExport::progress, maps, progress);
    QObject::connect(run, &MileageExport::finished, maps, [maps, done](const MileageExport::Outcome &o) {
        maps->deleteLater();
        if (done)
            done(o);
    });
    run->start(dateDebut, dateFin, idToiletteur);
}

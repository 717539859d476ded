#include "editors/lists/daytotal.h"

#include "foundation/io/files.h"
#include "foundation/records/casehoraire.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/accents.h"
#include "foundation/text/csv.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/ui/toast.h"
#include "platform/widgets/loadingoverlay.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>

namespace
{

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString money(double value)
{
    return getMoneyFormat(shortest(value));
}

// To the cent, as the totals add them.
double cents(double value)
{
    return getMoneyFormat(shortest(value)).toDouble();
}

ServiceError badAmount(const CaseHoraire &record, const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Format,
                              QStringLiteral("Montant illisible (RDV %1): %2").arg(record.idCaseHoraire, text));
}

Result<double> amount(const CaseHoraire &record, const QString &text, bool emptyIsZero)
{
    if (emptyIsZero && text.trimmed().isEmpty())
        return 0.0;
    const Result<double> value = strToDouble(text);
    if (!value)
        return badAmount(record, text);
    return *value;
}

struct Sums {
    double prix = 0, tvq = 0, tps = 0, montant = 0, tip = 0;
};

QString emptyFields(int n)
{
    return QString(n, QLatin1Char(';'));
}

} // namespace

Result<QString> dayTotalCsv(const QList<CaseHoraire> &records)
{
    QString text = QStringLiteral("# Reçu;TOILETTEUR;DATE;CLIENT;ANIMAL;SERVICE;Payé par;PRIX;TVQ;TPS;MONTANT;Tip\n");
    Sums total;
    const QStringList types = {QStringLiteral("argent"), QStringLiteral("virement"), QStringLiteral("débit"),
                               QStringLiteral("crédit")};
    QList<Sums> byType(types.size());
    for (const CaseHoraire &c : records) {
        const Result<double> tauxTps = amount(c, c.tauxTPS, false);
        const Result<double> tauxTvq = amount(c, c.tauxTVQ, false);
        const Result<double> prixFinal = amount(c, c.prixFinal, true);
        const Result<double> prixAvTx = amount(c, c.prixAvTx, true);
        const Result<double> tip = amount(c, c.tip, true);
        for (const Result<double> *r : {&tauxTps, &tauxTvq, &prixFinal, &prixAvTx, &tip}) {
            if (!*r)
                return r->error();
        }
        // A negative TPS rate: the prices include the taxes.
        const bool taxesAjoutees = *tauxTps >= 0;
        const double prix = taxesAjoutees ? *prixFinal : *prixAvTx;
        const double montant = taxesAjoutees ? *prixAvTx : *prixFinal;
        const double sign = taxesAjoutees ? 1 : -1;
        const double tvq = cents(sign * *tauxTvq * prix);
        const double tps = cents(sign * *tauxTps * prix);

        const QStringList fields = {
            csvTextField(c.idRecu),
            csvTextField(c.prenomToiletteur + QLatin1Char(' ') + c.nomToiletteur),
            csvTextField(c.dateJour),
            csvTextField(c.prenomClient + QLatin1Char(' ') + c.nomClient),
            csvTextField(c.nomAnimal),
            csvTextField(c.descSoins),
            csvTextField(c.typePaiement),
            // Amounts are numbers: quoted as the file has them, never guarded.
            QLatin1Char('"') + money(prix) + QLatin1Char('"'),
            QLatin1Char('"') + money(tvq) + QLatin1Char('"'),
            QLatin1Char('"') + money(tps) + QLatin1Char('"'),
            QLatin1Char('"') + money(montant) + QLatin1Char('"'),
            QLatin1Char('"') + money(*tip) + QLatin1Char('"'),
        };
        text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');

        total.prix += prix;
        total.tvq += tvq;
        total.tps += tps;
        total.montant += montant;
        total.tip += *tip;
        const qsizetype type = types.indexOf(c.typePaiement);
        if (type >= 0) {
            byType[type].montant += montant;
            byType[type].tip += *tip;
        }
    }
    text +=
        emptyFields(6) + QStringLiteral("TOTAL:;") +
        QStringList{money(total.prix), money(total.tvq), money(total.tps), money(total.montant), money(total.tip)}.join(
            QLatin1Char(';')) +
        QLatin1Char('\n');
    const QStringList labels = {QStringLiteral("ARGENT:"), QStringLiteral("VIREMENT:"), QStringLiteral("DEBIT:"),
                                QStringLiteral("CREDIT:")};
    for (qsizetype i = 0; i < labels.size(); ++i) {
        text += emptyFields(6) + labels.at(i) + emptyFields(4) + money(byType.at(i).montant) + QLatin1Char(';') +
                money(byType.at(i).tip);
        if (i + 1 < labels.size())
            text += QLatin1Char('\n');
    }
    return removeAccent(text);
}

void getStatsMessage(QWidget *context, WebService *webService, Session *session, const QString &dateDebut,
                     const QString &dateFin, const QString &idToiletteur, std::function<void(const QString &)> done)
{
    if (!context || !webService || !session)
        return;
    QPointer<LoadingOverlay> overlay = new LoadingOverlay(context);
    overlay->setObjectName(QStringLiteral("dayTotalOverlay"));
    overlay->setBusy(true);
    QPointer<QWidget> guard(context);
    auto finish = [overlay, done](const QString &path) {
        if (overlay)
            overlay->deleteLater();
        if (done)
            done(path);
    };
    webService->post(QStringLiteral("getStatsCaseHoraireV2.php"),
                     session->form({{QStringLiteral("dateDebut"), dateDebut},
                                    {QStringLiteral("dateFin"), dateFin},
                                    {QStringLiteral("idToiletteur"), idToiletteur}}),
                     context, [guard, finish](const ServiceReply &reply) {
                         const Result<QList<CaseHoraire>> records = strictLoad<CaseHoraire>(reply);
                         Result<QString> text = records ? dayTotalCsv(*records) : Result<QString>(records.error());
                         if (!text) {
                             if (guard)
                                 textToastBottom(guard, text.errorText());
                             finish(QString());
                             return;
                         }
                         const std::optional<QString> path = localDataFile(dayTotalFileName);
                         const Result<bool> written =
                             path ? writeCsv(*path, *text)
                                  : Result<bool>(ServiceError::make(ServiceError::Kind::Format,
                                                                    QStringLiteral("Dossier de données introuvable")));
                         if (!written) {
                             if (guard)
                                 textToastBottom(guard, written.errorText());
                             finish(QString());
                             return;
                         }
                         openFileCsv(*path);
                         finish(*path);
                     });
}

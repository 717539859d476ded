#include "foundation/io/revenuecsv.h"

#include "foundation/text/csv.h"
#include "foundation/text/taxes.h"
#include "foundation/text/utils_numbers.h"

#include <QLocale>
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

QString quotedMoney(double value)
{
    return csvMoneyField(shortest(value));
}

Result<double> amount(const CaseHoraire &record, const QString &text, bool emptyIsZero, UnreadableAmount unreadable)
{
    if (emptyIsZero && text.trimmed().isEmpty())
        return 0.0;
    const Result<double> value = strToDouble(text);
    if (value)
        return *value;
    if (unreadable == UnreadableAmount::CountsZero)
        return 0.0;
    return ServiceError::make(ServiceError::Kind::Format,
                              QStringLiteral("Montant illisible (RDV %1): %2").arg(record.idCaseHoraire(), text));
}

// One tax of a line, rounded as the receipt rounds it. An amount or a rate
// that counted as 0 (empty, or unreadable where that is allowed) taxes
// nothing; sign turns the tax of a price that includes it.
Result<double> lineTax(const QString &price, const QString &rate, double sign)
{
    if (!strToDouble(price) || !strToDouble(rate))
        return 0.0;
    const Result<QString> tax = taxAmount(price, rate);
    if (!tax)
        return tax.error();
    return sign * tax->toDouble();
}

struct Sums {
    double prix = 0, tvq = 0, tps = 0, montant = 0, tip = 0;
};

QString emptyFields(int n)
{
    return QString(n, QLatin1Char(';'));
}

} // namespace

Result<QString> revenueCsv(const QList<CaseHoraire> &records, const RevenueCsvStyle &style)
{
    const UnreadableAmount unreadable = style.unreadable;
    const auto sum = [&style](double value) { return style.quotedSums ? quotedMoney(value) : money(value); };
    QString text = QStringLiteral("# Reçu;TOILETTEUR;DATE;CLIENT;ANIMAL;SERVICE;Payé par;PRIX;TVQ;TPS;MONTANT;Tip\n");
    Sums total;
    const QStringList types = {QStringLiteral("argent"), QStringLiteral("virement"), QStringLiteral("débit"),
                               QStringLiteral("crédit")};
    QList<Sums> byType(types.size());
    for (const CaseHoraire &c : records) {
        const Result<double> tauxTps = amount(c, c.tauxTPS(), false, unreadable);
        const Result<double> tauxTvq = amount(c, c.tauxTVQ(), false, unreadable);
        const Result<double> prixFinal = amount(c, c.prixFinal(), true, unreadable);
        const Result<double> prixAvTx = amount(c, c.prixAvTx(), true, unreadable);
        const Result<double> tip = amount(c, c.tip(), true, unreadable);
        for (const Result<double> *r : {&tauxTps, &tauxTvq, &prixFinal, &prixAvTx, &tip}) {
            if (!*r)
                return r->error();
        }
        // A negative TPS rate: the prices include the taxes.
        const bool taxesAjoutees = *tauxTps >= 0;
        const double prix = taxesAjoutees ? *prixFinal : *prixAvTx;
        const double montant = taxesAjoutees ? *prixAvTx : *prixFinal;
        const double sign = taxesAjoutees ? 1 : -1;
        const QString &prixText = taxesAjoutees ? c.prixFinal() : c.prixAvTx();
        const Result<double> tvqAmount = lineTax(prixText, c.tauxTVQ(), sign);
        const Result<double> tpsAmount = lineTax(prixText, c.tauxTPS(), sign);
        if (!tvqAmount || !tpsAmount)
            return tvqAmount ? tpsAmount.error() : tvqAmount.error();
        const double tvq = *tvqAmount;
        const double tps = *tpsAmount;

        const QStringList fields = {
            csvTextField(c.idRecu()),
            csvTextField(c.prenomToiletteur() + QLatin1Char(' ') + c.nomToiletteur()),
            csvTextField(c.dateJour()),
            csvTextField(c.prenomClient() + QLatin1Char(' ') + c.nomClient()),
            csvTextField(c.nomAnimal()),
            csvTextField(c.descSoins()),
            csvTextField(c.typePaiement()),
            // Amounts are numbers: quoted as the file has them, never guarded.
            quotedMoney(prix),
            quotedMoney(tvq),
            quotedMoney(tps),
            quotedMoney(montant),
            quotedMoney(*tip),
        };
        text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');

        total.prix += prix;
        total.tvq += tvq;
        total.tps += tps;
        total.montant += montant;
        total.tip += *tip;
        const qsizetype type = types.indexOf(c.typePaiement());
        if (type >= 0) {
            byType[type].montant += montant;
            byType[type].tip += *tip;
        }
    }
    text += emptyFields(6) + QStringLiteral("TOTAL:;") +
            QStringList{sum(total.prix), sum(total.tvq), sum(total.tps), sum(total.montant), sum(total.tip)}.join(
                QLatin1Char(';')) +
            QLatin1Char('\n');
    const QStringList labels = {QStringLiteral("ARGENT:"), QStringLiteral("VIREMENT:"), QStringLiteral("DEBIT:"),
                                QStringLiteral("CREDIT:")};
    for (qsizetype i = 0; i < labels.size(); ++i) {
        text += emptyFields(6) + labels.at(i) + emptyFields(4) + sum(byType.at(i).montant) + QLatin1Char(';') +
                sum(byType.at(i).tip);
        if (i + 1 < labels.size())
            text += QLatin1Char('\n');
    }
    return text;
}

/*
 * Builds the revenue report as one CSV text: a header, a line per record, a total line and four
 * lines by payment type. Each record's texts are read through counted or amount, which apply the
 * rules for empty and unreadable values, then taxLines splits the price into cents. Those cents
 * feed both the line and the running sums, so the report is made in a single pass. The first value
 * that cannot be accepted ends the work with its error, and no partial text is returned.
 */
#include "foundation/io/revenuecsv.h"

#include <QLocale>
#include <QStringList>

#include "foundation/text/csv.h"
#include "foundation/text/taxes.h"
#include "foundation/text/utils_numbers.h"

namespace
{

QString shortest(double value)
{
    // Gives the fewest digits that read back as the same double: 0.1 stays "0.1" instead of
    // showing its binary tail.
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

// Empty text is settled first when emptyIsZero is set, whatever the unreadable rule says.
// Otherwise the text must parse, or count as zero under CountsZero; failing both, the error names
// the appointment so that the record can be found.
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

// A price or rate as the line reads it: "0" where it counts 0 (empty, or
// unreadable where that is allowed).
Result<QString> counted(const CaseHoraire &record, const QString &text, bool emptyIsZero, UnreadableAmount unreadable)
{
    const Result<double> value = amount(record, text, emptyIsZero, unreadable);
    if (!value)
        return value.error();
    // The original text is passed on, not the parsed double, so taxLines reads what the record
    // holds. A second failed parse here means amount accepted the text as zero.
    return strToDouble(text) ? text : QStringLiteral("0");
}

// The amounts of the file in cents, so that each sum adds up as its lines do.
struct Sums {
    qint64 prix = 0, tvq = 0, tps = 0, montant = 0;
    // Tips stay in double because they do not go through taxLines, which is what yields cents.
    double tip = 0;
};

QString emptyFields(int n)
{
    // n separators stand for n empty fields, each already closed, so the next text starts in
    // column n + 1.
    return QString(n, QLatin1Char(';'));
}

} // namespace

Result<QString> revenueCsv(const QList<CaseHoraire> &records, const RevenueCsvStyle &style)
{
    const UnreadableAmount unreadable = style.unreadable;
    // The style decides quoting for the sums only; amounts on the record lines are always quoted.
    const auto sum = [&style](double value) { return style.quotedSums ? quotedMoney(value) : money(value); };
    const auto sumCents = [&style](qint64 cents) {
        return style.quotedSums ? csvMoneyField(centsText(cents)) : centsText(cents);
    };
    QString text = QStringLiteral("# Reçu;TOILETTEUR;DATE;CLIENT;ANIMAL;SERVICE;Payé par;PRIX;TVQ;TPS;MONTANT;Tip\n");
    Sums total;
    // The order must match labels below: byType is filled by position in this list and printed by
    // position in that one.
    const QStringList types = {QStringLiteral("argent"), QStringLiteral("virement"), QStringLiteral("débit"),
                               QStringLiteral("crédit")};
    QList<Sums> byType(types.size());
    for (const CaseHoraire &c : records) {
        // The rates are read with emptyIsZero false, so an empty rate is left to strToDouble,
        // while an empty price or tip simply counts 0.
        const Result<QString> tauxTps = counted(c, c.tauxTPS(), false, unreadable);
        const Result<QString> tauxTvq = counted(c, c.tauxTVQ(), false, unreadable);
        const Result<QString> prixFinal = counted(c, c.prixFinal(), true, unreadable);
        const Result<double> tip = amount(c, c.tip(), true, unreadable);
        for (const Result<QString> *r : {&tauxTps, &tauxTvq, &prixFinal}) {
            if (!*r)
                return r->error();
        }
        if (!tip)
            return tip.error();
        // The line is the receipt's: the amount before taxes under PRIX, the
        // total under MONTANT, whether or not the prices include the taxes.
        const Result<TaxLines> lines = taxLines(*prixFinal, *tauxTps, *tauxTvq);
        if (!lines)
            return lines.error();
        const qint64 prix = lines->beforeTaxes;
        // The TPS rate is passed to taxLines first, so tax1 is the TPS and tax2 the TVQ. The
        // file's columns run the other way, TVQ before TPS.
        const qint64 tps = lines->tax1;
        const qint64 tvq = lines->tax2;
        const qint64 montant = lines->total;

        // The order follows the header's twelve columns; a field added or moved here needs the
        // same change there and in the offsets of the sum lines.
        const QStringList fields = {
            csvTextField(c.idRecu()),
            csvTextField(c.prenomToiletteur() + QLatin1Char(' ') + c.nomToiletteur()),
            csvTextField(c.dateJour()),
            csvTextField(c.prenomClient() + QLatin1Char(' ') + c.nomClient()),
            csvTextField(c.nomAnimal()),
            csvTextField(c.descSoins()),
            csvTextField(c.typePaiement()),
            // Amounts are numbers: quoted as the file has them, never guarded.
            csvMoneyField(centsText(prix)),
            csvMoneyField(centsText(tvq)),
            csvMoneyField(centsText(tps)),
            csvMoneyField(centsText(montant)),
            quotedMoney(*tip),
        };
        text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');

        total.prix += prix;
        total.tvq += tvq;
        total.tps += tps;
        total.montant += montant;
        total.tip += *tip;
        // The match is exact, case and accent included. A record with another payment type still
        // counts in the total but in no type line, so the four type lines can add up to less than
        // TOTAL.
        const qsizetype type = types.indexOf(c.typePaiement());
        if (type >= 0) {
            byType[type].montant += montant;
            byType[type].tip += *tip;
        }
    }
    // Six empty fields put "TOTAL:" in column 7, under "Payé par", and the five sums in columns 8
    // to 12, under PRIX to Tip.
    text += emptyFields(6) + QStringLiteral("TOTAL:;") +
            QStringList{sumCents(total.prix), sumCents(total.tvq), sumCents(total.tps), sumCents(total.montant),
                        sum(total.tip)}
                .join(QLatin1Char(';')) +
            QLatin1Char('\n');
    const QStringList labels = {QStringLiteral("ARGENT:"), QStringLiteral("VIREMENT:"), QStringLiteral("DEBIT:"),
                                QStringLiteral("CREDIT:")};
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // From the label in column 7, four separators lead to column 11, so the amount falls under
        // MONTANT and the tip under Tip; price and taxes stay blank.
        text += emptyFields(6) + labels.at(i) + emptyFields(4) + sumCents(byType.at(i).montant) + QLatin1Char(';') +
                sum(byType.at(i).tip);
        // The last line gets no line break, so the text ends with the CREDIT tip.
        if (i + 1 < labels.size())
            text += QLatin1Char('\n');
    }
    return text;
}

/*
 * Builds the messages, receipts, mail subjects and calendar invitation for one appointment from
 * the salon's settings and the appointment's record. Most functions follow one path: read the date
 * if the text needs it, shape the values for the calling screen, then fill the words of a settings
 * template through replacePlaceholders. An unreadable date comes back as an error Result before
 * any text is built. The SMS builders end in an SmsRequest for the caller to send, and the others
 * return plain text or HTML. The receipt takes two steps: receiptExtraRows gives the rows and
 * their total, which the caller hands to getHtmlRecu. Nothing is kept between calls, as the shared
 * values at the top are constants.
 */
#include "editors/actions/actiontexts.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "foundation/text/calendartext.h"
#include "foundation/text/phone.h"
#include "foundation/text/taxes.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"

namespace
{

// A fixed locale, so day and month names come out in French whatever language the computer runs
// in.
const QLocale frCa(QLocale::French, QLocale::Canada);

ServiceError badDate(const CaseHoraire &record)
{
    // The message carries the whole stored text, not just the ten characters that dateOf tries to
    // read.
    return ServiceError::make(ServiceError::Kind::Format,
                              QStringLiteral("Date du RDV invalide: %1").arg(record.dateJour()));
}

Result<QDate> dateOf(const CaseHoraire &record)
{
    // Only the first ten characters count, so a time after the date is ignored: "2024-06-03
    // 00:00:00" reads as 3 June 2024. An empty text gives an invalid date and so the error.
    const QDate date = QDate::fromString(record.dateJour().left(10), Qt::ISODate);
    if (!date.isValid())
        return badDate(record);
    return date;
}

// The day and clock time of decimal hours past the start of the date: 49.5
// is 01:30 two days later. Composed on the calendar, never through a zone.
struct DayAndTime {
    QDate day;
    QTime time;
};

Result<DayAndTime> dayAndTime(const QDate &date, const QString &hours)
{
    const Result<int> minutes = strHeureToMinute(hours);
    if (!minutes)
        return minutes.error();
    const int m = *minutes;
    // Rounds down to a whole day on both sides of zero, since plain integer division would round
    // negatives toward zero. For -30 minutes, days is -(1469 / 1440) = -1 and rest is -30 + 1440 =
    // 1410, which is 23:30 the day before. This keeps rest between 0 and 1439, the range QTime
    // needs.
    const int days = m >= 0 ? m / 1440 : -((-m + 1439) / 1440);
    const int rest = m - days * 1440;
    return DayAndTime{date.addDays(days), QTime(rest / 60, rest % 60)};
}

QString dayMonth(const QDate &date)
{
    return frCa.toString(date, QStringLiteral("dddd d MMMM"));
}

SmsRequest request(const QString &script, const QString &id, const QString &tel, const QString &message,
                   const QString &type)
{
    // All five members are strings, so the compiler would not notice two of them swapped: this
    // order must match the declaration of SmsRequest.
    return SmsRequest{script, id, tel, message, type};
}

const QString vNomSalon = QStringLiteral("vNomSalon");
const QString vNomAnimal = QStringLiteral("vNomAnimal");
const QString vRDV = QStringLiteral("vRDV");
const QString vosAnimaux = QStringLiteral("vos animaux");
const QString insertSendSms = QStringLiteral("insertSendSms.php");
// Used for confirmations sent from the main screen only; the other requests built here name
// insertSendSms.
const QString insertSendSmsV1 = QStringLiteral("insertSendSms_v1.php");

// A rate of the appointment without its sign.
QString unsignedRateText(QString rate)
{
    return rate.remove(QLatin1Char('-'));
}

Result<double> unsignedRate(const QString &rate)
{
    return strToDouble(unsignedRateText(rate));
}

// Money text of a computed amount, read back as the shortest decimal so a
// binary tail (37.650000000000006) cannot tip the rounding.
QString money(double value)
{
    return getMoneyFormat(QString::number(value, 'g', 15));
}

QString noteHtml(const QString &note)
{
    // Escape first, then add the breaks: in the other order the <br> tags would themselves be
    // escaped and show up as text.
    return htmlText(note).replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace

QString replacePlaceholders(QString text, const Replacements &replacements)
{
    // Each pass searches the result of the one before, so the order of the list matters. A longer
    // phrase must come before a word it contains, and a value already put in is searched for the
    // words still to come. A word missing from the list stays in the text as written.
    for (const auto &[word, value] : replacements)
        text.replace(word, value);
    return text;
}

bool isPension(const CaseHoraire &record)
{
    // An exact, case-sensitive match on the groomer's name: "Pension" would count as an ordinary
    // appointment.
    return record.nomToiletteur() == QLatin1String("pension");
}

Result<QString> twoLineDate(const CaseHoraire &record)
{
    const Result<QDate> date = dateOf(record);
    if (!date)
        return date.error();
    // Only the date can fail here. The text ends with a line break, so whatever follows "vRDV" in
    // a template starts on a new line.
    return dayMonth(*date) + QLatin1Char('\n') + floatToTimeFormat(record.hreDebut()) + QLatin1Char('\n');
}

Result<QString> oneLineDate(const CaseHoraire &record)
{
    const Result<QDate> date = dateOf(record);
    if (!date)
        return date.error();
    // The day shown is the one the start hour falls on: a start of 25.5 hours shows the next day
    // at 01:30. An hour that does not parse ends in the same error as a bad date.
    const Result<DayAndTime> start = dayAndTime(*date, record.hreDebut());
    if (!start)
        return badDate(record);
    return frCa.toString(start->day, QStringLiteral("dddd, d MMMM")) + QLatin1Char(' ') +
           start->time.toString(QStringLiteral("HH:mm"));
}

QList<QPair<QString, QString>> SmsRequest::fields() const
{
    // The script is not among these pairs, so the sender has to read it from the request itself.
    // The message id goes out empty.
    return {{QStringLiteral("idCaseHoraire"), idCaseHoraire},
            {QStringLiteral("telCell"), telCell},
            {QStringLiteral("message"), message},
            {QStringLiteral("messageId"), QString()},
            {QStringLiteral("type"), type},
            {QStringLiteral("sentStatus"), QStringLiteral("1")}};
}

Result<SmsRequest> confirmationRequest(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record)
{
    // This branch reads no date, so a stay confirmed from the main screen cannot fail on one.
    // "pour vNomAnimal" has to be listed before "vNomAnimal", otherwise the name would be removed
    // first and a lone "pour" would stay in the sentence.
    if (screen == ActionScreen::MainScreen && isPension(record)) {
        // The stay's dates are the web service's to write: "vRDV" is left for it.
        const QString text = replacePlaceholders(
            params.msgConfirmation(),
            {{vNomSalon, params.nomSalon()}, {QStringLiteral("pour vNomAnimal"), QString()}, {vNomAnimal, QString()}});
        return request(insertSendSmsV1, record.idCaseHoraire(), record.telCell(), text, QStringLiteral("1"));
    }
    const Result<QString> date = twoLineDate(record);
    if (!date)
        return date.error();
    const bool main = screen == ActionScreen::MainScreen;
    // Off the main screen the date becomes "Le lundi 3 juin", then the time on its own line.
    // Boarding stays from those screens come through here too and get the stored date.
    const QString rdv = main ? *date : QStringLiteral("Le ") + *date;
    const QString text = replacePlaceholders(
        params.msgConfirmation(), {{vNomSalon, params.nomSalon()}, {vNomAnimal, record.nomAnimal()}, {vRDV, rdv}});
    return request(main ? insertSendSmsV1 : insertSendSms, record.idCaseHoraire(), record.telCell(), text,
                   QStringLiteral("1"));
}

Result<QString> confirmationCellText(const ParamAppInfo &params, const CaseHoraire &record, const QString &stayText)
{
    QString rdv = stayText;
    // The date is read only for an ordinary appointment, so a stay with an unreadable date still
    // gets its text.
    if (!isPension(record)) {
        const Result<QString> date = twoLineDate(record);
        if (!date)
            return date.error();
        rdv = *date;
    }
    QString text = replacePlaceholders(params.msgConfirmation(),
                                       {{vNomSalon, params.nomSalon()}, {vNomAnimal, record.nomAnimal()}, {vRDV, rdv}});
    // Done after the words are filled in, so a semicolon inside the salon's name, the animal's
    // name or the stay text turns into a line break as well.
    return text.replace(QLatin1Char(';'), QLatin1Char('\n'));
}

Result<SmsRequest> confirmationGroupRequest(const ParamAppInfo &params, const CaseHoraire &first,
                                            const QString &idCaseHoraire, const QString &telCell)
{
    // The first record gives nothing but the date and time; the id and the phone number are the
    // caller's choice.
    const Result<QString> date = twoLineDate(first);
    if (!date)
        return date.error();
    const QString text = replacePlaceholders(params.msgConfirmation(),
                                             {{vNomSalon, params.nomSalon()}, {vNomAnimal, vosAnimaux}, {vRDV, *date}});
    return request(insertSendSms, idCaseHoraire, telCell, text, QStringLiteral("1"));
}

SmsRequest soinsTerminesRequest(const ParamAppInfo &params, const CaseHoraire &record)
{
    // Only the animal's name is filled in. No date is read, so this cannot fail and returns a
    // plain request.
    return request(insertSendSms, record.idCaseHoraire(), record.telCell(),
                   replacePlaceholders(params.msgTermine(), {{vNomAnimal, record.nomAnimal()}}), QStringLiteral("7"));
}

SmsRequest soinsTerminesGroupRequest(const ParamAppInfo &params, const QString &idCaseHoraire, const QString &telCell)
{
    return request(insertSendSms, idCaseHoraire, telCell, handSoinsTerminesText(params, vosAnimaux),
                   QStringLiteral("7"));
}

QString phoneSoinsTermineText(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record)
{
    Replacements r = {{vNomAnimal, record.nomAnimal()}};
    // The client's name is filled in for the main screen only; on the other two, a template
    // holding these words keeps them as written.
    if (screen == ActionScreen::MainScreen)
        r += {{QStringLiteral("vPrenomClient"), record.prenomClient()},
              {QStringLiteral("vNomClient"), record.nomClient()}};
    r.append({vNomSalon, params.nomSalon()});
    return replacePlaceholders(params.msgTermine(), r);
}

Result<QString> phoneMessageText(const QString &templateText, const ParamAppInfo &params, const CaseHoraire &record)
{
    const Result<QString> date = oneLineDate(record);
    if (!date)
        return date.error();
    return replacePlaceholders(templateText,
                               {{vNomAnimal, record.nomAnimal()}, {vRDV, *date}, {vNomSalon, params.nomSalon()}});
}

QString rappelText(const ParamAppInfo &params, const CaseHoraire &record)
{
    // Also the message body of rappelRequest, so a change here alters both the copied reminder and
    // the sent one.
    return replacePlaceholders(params.msgRappel(), {{vNomAnimal, record.nomAnimal()},
                                                    {vNomSalon, params.nomSalon()},
                                                    {QStringLiteral("vNomClient"), record.nomClient()},
                                                    {QStringLiteral("vPrenomClient"), record.prenomClient()},
                                                    {QStringLiteral("vSoins"), record.descSoins()}});
}

SmsRequest rappelRequest(const ParamAppInfo &params, const CaseHoraire &record)
{
    // A reminder belongs to the animal, not to one appointment.
    return request(insertSendSms, QStringLiteral("0"), record.telCell(), rappelText(params, record),
                   QStringLiteral("6"));
}

Result<QString> handConfirmationText(const ParamAppInfo &params, const CaseHoraire &record)
{
    const Result<QString> date = oneLineDate(record);
    if (!date)
        return date.error();
    // Uses the one-line date and leaves semicolons alone, unlike confirmationCellText.
    return replacePlaceholders(params.msgConfirmation(), {{vNomAnimal, record.nomAnimal()}, {vRDV, *date}});
}

QString handSoinsTerminesText(const ParamAppInfo &params, const QString &nomAnimal)
{
    return replacePlaceholders(params.msgTermine(), {{vNomAnimal, nomAnimal}});
}

QString htmlText(const QString &value)
{
    // The apostrophe comes last because its replacement holds an "&", which toHtmlEscaped would
    // turn into "&amp;" if it ran afterwards.
    return value.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

RecuExtras receiptExtraRows(ActionScreen screen, const QList<SoinsExtraInfo> &extras)
{
    static const QString row = QStringLiteral(
        "<tr><td width='80%' class='purchase_item'><span class='f-fallback'>vSoins</span></td>"
        "<td class='align-right' width='20%' class='purchase_item'><span class='f-fallback'>vMontant</span></td></tr>");
    RecuExtras out;
    for (const SoinsExtraInfo &extra : extras) {
        const QString amount = getMoneyFormat(extra.montantSoinsExtra());
        out.total += amount.toDouble();
        // On the main screen a zero amount prints as "-". The total was updated from the amount
        // before this, so the dash does not affect it.
        const QString shown =
            screen == ActionScreen::MainScreen && amount == QLatin1String("0.00") ? QStringLiteral("-") : amount;
        out.rows +=
            QLatin1Char('\n') + replacePlaceholders(row, {{QStringLiteral("vSoins"), htmlText(extra.descSoinsExtra())},
                                                          {QStringLiteral("vMontant"), shown}});
    }
    return out;
}

Result<QString> getHtmlRecu(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record,
                            const QString &rows, double extrasTotal)
{
    // The signed rates are parsed only to reject bad text; the unsigned ones give the printed
    // percentages. A rate of "-0.05" passes both and prints as 5%, while taxLines still receives
    // the signed text.
    const Result<double> tps = strToDouble(record.tauxTPS());
    const Result<double> tvq = strToDouble(record.tauxTVQ());
    const Result<double> tpsRate = unsignedRate(record.tauxTPS());
    const Result<double> tvqRate = unsignedRate(record.tauxTVQ());
    if (!tps || !tvq || !tpsRate || !tvqRate)
        return ServiceError::make(
            ServiceError::Kind::Format,
            QStringLiteral("Taux de taxes invalides: %1 %2").arg(record.tauxTPS(), record.tauxTVQ()));
    // Every amount from the price and the rates, so the lines add up to the
    // total whatever the stored second amount says.
    const Result<TaxLines> lines = taxLines(getMoneyFormat(record.prixFinal()), record.tauxTPS(), record.tauxTVQ());
    if (!lines)
        return lines.error();
    const QString sousTotal = centsText(lines->beforeTaxes);
    const QString grandTotal = centsText(lines->total);
    // Read back from the rounded text, so the subtraction for "vMontantTotal" starts from the
    // subtotal the client sees. With a subtotal of 47.65 and extras of 10.00, the service line
    // shows 37.65.
    const double sub = sousTotal.toDouble();
    // A tax whose registration number is empty has both its label and its amount left blank. The
    // subtotal and grand total still come from taxLines unchanged.
    const bool withTps = !params.noTPS().isEmpty();
    const bool withTvq = !params.noTVQ().isEmpty();
    const QString montantTps = withTps ? centsText(lines->tax1) : QString();
    const QString montantTvq = withTvq ? centsText(lines->tax2) : QString();

    Replacements r = {
        {QStringLiteral("vNomSalon"), htmlText(params.nomSalon())},
        {QStringLiteral("vNomClient"), htmlText(record.nomClient())},
        {QStringLiteral("vPrenomClient"), htmlText(record.prenomClient())},
        {QStringLiteral("vDateJour"), htmlText(record.dateJour())},
        {QStringLiteral("vNomAnimal"), htmlText(record.nomAnimal())},
    };
    if (screen == ActionScreen::MainScreen)
        r += {{QStringLiteral("vPrenomToiletteur"), htmlText(record.prenomToiletteur())},
              {QStringLiteral("vNomToiletteur"), htmlText(record.nomToiletteur())}};
    // The rows go in unescaped because they are already HTML, so their descriptions must be
    // escaped beforehand, as receiptExtraRows does. The federal rate prints without decimals and
    // the other with three, so 0.09975 shows as 9.975%.
    r += {
        {QStringLiteral("vUrlLogo"), htmlText(params.urlLogo())},
        {QStringLiteral("vNoFacture"), htmlText(record.idRecu())},
        {QStringLiteral("vSoins"), htmlText(record.descSoins())},
        {QStringLiteral("vNoteRdv"), noteHtml(record.noteRDV())},
        {QStringLiteral("vExtra"), rows},
        {QStringLiteral("vMontantTotal"), money(sub - extrasTotal)},
        {QStringLiteral("vSousTotal"), sousTotal},
        {QStringLiteral("vGrandTotal"), grandTotal},
        {QStringLiteral("vNoTps"),
         withTps ? QStringLiteral("TPS: %1 (%2%)").arg(htmlText(params.noTPS()), fixedDecimals(*tpsRate * 100, 0))
                 : QString()},
        {QStringLiteral("vNoTvq"),
         withTvq ? QStringLiteral("TVQ: %1 (%2%)").arg(htmlText(params.noTVQ()), fixedDecimals(*tvqRate * 100, 3))
                 : QString()},
        {QStringLiteral("vMontantTps"), montantTps},
        {QStringLiteral("vMontantTvq"), montantTvq},
    };
    return replacePlaceholders(params.htmlRecu(), r);
}

QString rdvExtraRows(const QList<SoinsExtraInfo> &extras)
{
    static const QString row =
        QStringLiteral("<tr><td width='100%' class='purchase_item'><span class='f-fallback'>vSoins</span></td></tr>");
    QString rows;
    // Works on a copy of the row, since replace changes the string in place and the shared
    // template must keep its "vSoins".
    for (const SoinsExtraInfo &extra : extras)
        rows += QLatin1Char('\n') + QString(row).replace(QStringLiteral("vSoins"), htmlText(extra.descSoinsExtra()));
    return rows;
}

Result<QString> getHtmlRDV(ActionScreen screen, const ParamAppInfo &params, const CaseHoraire &record,
                           const QString &rows, const QString &stayText)
{
    QString rdv = stayText;
    // For a stay the date is never read, so an unreadable one does not fail, and stayText goes
    // into the page as it came.
    if (!isPension(record)) {
        const Result<QDate> date = dateOf(record);
        if (!date)
            return date.error();
        // The main screen adds the year; the other two show only the day and month.
        const QString pattern =
            screen == ActionScreen::MainScreen ? QStringLiteral("dddd d MMMM yyyy") : QStringLiteral("dddd d MMMM");
        rdv = frCa.toString(*date, pattern) + QLatin1Char('\n') + floatToTimeFormat(record.hreDebut());
    }
    // The record's own texts are escaped, but the rows, the date text, rdvCondition and noteRedir
    // go in as they are and so must already be valid HTML. "vLieu" is always blanked.
    return replacePlaceholders(
        params.htmlRDV(),
        {
            {QStringLiteral("vNomSalon"), htmlText(params.nomSalon())},
            {QStringLiteral("vNomClient"), htmlText(record.nomClient())},
            {QStringLiteral("vPrenomClient"), htmlText(record.prenomClient())},
            {QStringLiteral("vDateJour"), htmlText(record.dateJour())},
            {QStringLiteral("vNomAnimal"), htmlText(record.nomAnimal())},
            {QStringLiteral("vUrlLogo"), htmlText(params.urlLogo())},
            {QStringLiteral("vNoFacture"), htmlText(record.idRecu())},
            {QStringLiteral("vSoins"), htmlText(record.descSoins())},
            {QStringLiteral("vNoteRdv"), noteHtml(record.noteRDV())},
            {QStringLiteral("vExtra"), rows},
            {QStringLiteral("vRDV"), rdv},
            {QStringLiteral("vToiletteur"), htmlText(record.prenomToiletteur())},
            {QStringLiteral("vLieu"), QString()},
            {QStringLiteral("vCondition"), params.rdvCondition()},
            {QStringLiteral("vTelSalon"), htmlText(phoneFormat(params.telSalon(), QStringLiteral("-")))},
            {QStringLiteral("vNoteRedir"), params.noteRedir()},
        });
}

Result<QString> invitationText(const ParamAppInfo &params, const CaseHoraire &record)
{
    const Result<QDate> date = dateOf(record);
    if (!date)
        return date.error();
    // Start and end are both counted from the appointment's date and carried over separately. An
    // end of 25.5 hours is 1530 minutes, so it lands on the next day at 01:30, and the end day is
    // passed to getIcsText as its own argument.
    const Result<DayAndTime> start = dayAndTime(*date, record.hreDebut());
    const Result<DayAndTime> end = dayAndTime(*date, record.hreFin());
    if (!start || !end)
        return badDate(record);
    const QString title = QStringLiteral("RDV ") + record.nomAnimal();
    const QString desc = title + QLatin1Char(' ') + record.descSoins();
    return getIcsText(title, start->day.toString(QStringLiteral("yyyyMMdd")),
                      start->time.toString(QStringLiteral("HHmm")), end->time.toString(QStringLiteral("HHmm")), desc,
                      record.idCaseHoraire(), params.idSalon(), end->day.toString(QStringLiteral("yyyyMMdd")));
}

QString receiptMailSubject(const ParamAppInfo &params, const CaseHoraire &record)
{
    // The receipt's own number, as its body and the day total give it: the
    // appointment's id would name another number to the client.
    return QStringLiteral("Reçu no ") + record.idRecu() + QStringLiteral(" - ") + params.nomSalon();
}

Result<QString> rdvMailSubject(const ParamAppInfo &params, const CaseHoraire &record)
{
    // Built from dayMonth rather than twoLineDate, whose line breaks have no place in a subject.
    const Result<QDate> date = dateOf(record);
    if (!date)
        return date.error();
    // A header never carries a line break: the time follows the date on the same line.
    return params.nomSalon() + QStringLiteral(" - RDV ") + dayMonth(*date) + QLatin1Char(' ') +
           floatToTimeFormat(record.hreDebut());
}

QString sendButtonText(const QString &courriel)
{
    // An empty address still gives a full label, with "Courriel non défini" in its place.
    return QStringLiteral("envoyer à ") + (courriel.isEmpty() ? QStringLiteral("Courriel non défini") : courriel);
}

bool isMailAddress(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Covers a missing "@" (-1), one in first place (0), a second one, and one at the very end. An
    // empty address stops here as well.
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        // Refuses characters that could end a mail header line or split one address into several,
        // such as a line break or a comma.
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral(",;<>\"()[]\\").contains(c))
            return false;
    }
    const QString domain = address.mid(at + 1);
    return domain.contains(QLatin1Char('.')) && !domain.startsWith(QLatin1Char('.')) &&
           !domain.endsWith(QLatin1Char('.')) && !domain.contains(QLatin1String(".."));
}

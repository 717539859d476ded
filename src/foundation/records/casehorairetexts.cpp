// The slot's colour and calendar texts.

#include <QLocale>

#include "foundation/records/casehoraire.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_colors.h"
#include "foundation/text/utils_numbers.h"
#include "foundation/text/utils_time.h"

namespace
{

// Keeps the instants beside their time texts because the timeline prints dates too, while the
// other views need only the times.
struct Span {
    QDateTime start;
    QDateTime end;
    QString from; // time(start)
    QString to;   // time(end)
};

// Both ends are read against the same dateJour. The start is tried first, so when neither can be
// read the caller gets the start's error.
Result<Span> spanOf(const CaseHoraire &c)
{
    const Result<QDateTime> start = getDateTimeFromStrings(c.dateJour(), c.hreDebut());
    if (!start)
        return start.error();
    const Result<QDateTime> end = getDateTimeFromStrings(c.dateJour(), c.hreFin());
    if (!end)
        return end.error();
    return Span{*start, *end, getTimePart(*start), getTimePart(*end)};
}

QString dayTime(const QDateTime &t)
{
    // A fixed locale keeps month names in French whatever the system language. The pattern pads
    // hours but not days: 9:30 on the 5th starts with "5" and ends with "09:30".
    static const QLocale frCa(QLocale::French, QLocale::Canada);
    return frCa.toString(t, u"d MMM HH:mm");
}

QString money(const QString &x)
{
    return getMoneyFormat(x);
}

// "" for a blank note, else separator, label, ": " and the trimmed note.
QString noteLine(const QString &separator, const QString &label, const QString &x)
{
    const QString t = x.trimmed();
    if (t.isEmpty())
        return QString();
    return separator + label + QLatin1String(": ") + t;
}

// word, time and note on three lines: the opening and closing slots.
QString stacked(const QString &word, const QString &time, const QString &noteRDV)
{
    return word + QLatin1Char('\n') + time + QLatin1Char('\n') + noteRDV;
}

// Compares text, not numbers: "01" is not "1", and such a code falls through to the general form
// at the end of each method.
bool is(const CaseHoraire &c, const char *code)
{
    return c.typeCase() == QLatin1String(code);
}

const QString nl = QStringLiteral("\n");

} // namespace

Result<CaseHoraire::Fill> CaseHoraire::getFill() const
{
    // The colour itself is dropped; the call only checks that couleur can be read, and it does so
    // before the type is looked at, so amounts and day notes need a readable couleur as well.
    if (const Result<QColor> colour = HexColor(couleur()); !colour)
        return colour.error();
    if (is(*this, "0")) {
        const Result<double> price = parseDecimal(prixFinal());
        if (!price)
            return price.error();
        // A price of -12.5 is a credit; exactly 0 is a charge.
        return *price < 0 ? Fill::Credit : Fill::Charge;
    }
    if (is(*this, "-99"))
        return Fill::DayNote;
    return Fill::Own;
}

// The span is worked out before the type is tested, so even a day note, which prints no time,
// fails when its times cannot be read. The type codes are then tried one by one, and a type
// without a branch gets times, descFr and note.
Result<QString> CaseHoraire::toStringShort() const
{
    const Result<Span> span = spanOf(*this);
    if (!span)
        return span.error();
    const QString &start = span->from;
    const QString &end = span->to;
    if (is(*this, "1")) {
        return start + nl + end + nl + prenomClient() + QLatin1Char(' ') + nomClient() + nl + nomAnimal() + nl +
               QLatin1Char('[') + codeSoins() + QLatin1Char(']') + nl + nomFr() + nl + money(prixFinal()) +
               QLatin1String("$ ");
    }
    if (is(*this, "0"))
        return money(prixFinal()) + QLatin1Char('$');
    // An opening slot shows its end and a closing slot its start; the other views keep the same
    // choice.
    if (is(*this, "-1"))
        return stacked(QStringLiteral("Ouvert"), end, noteRDV());
    if (is(*this, "-2"))
        return stacked(QStringLiteral("Fermé"), start, noteRDV());
    // Only this view has a form for "-98"; the other three give it their general form.
    if (is(*this, "-98"))
        return QStringLiteral("Rappel") + nl + start;
    if (is(*this, "-99"))
        return noteRDV();
    return start + nl + end + nl + descFr() + nl + noteRDV();
}

Result<QString> CaseHoraire::toStringLong() const
{
    const Result<Span> span = spanOf(*this);
    if (!span)
        return span.error();
    const QString &start = span->from;
    const QString &end = span->to;
    if (is(*this, "1")) {
        // C means that tel is the same text as telCell, and M stands for everything else. The raw
        // fields are compared, before phoneFormat, so the same number typed differently gives M,
        // and two empty fields give C.
        const QString mark = tel() == telCell() ? QStringLiteral("C") : QStringLiteral("M");
        // remove() edits in place, so it works on a copy: "A;B;" becomes "AB" and the record keeps
        // its separators.
        const QString extras = QString(codeSoinsExtras()).remove(QLatin1Char(';'));
        const QString paragraph = QStringLiteral("\n\n");
        // noteLine adds the separator itself, so a blank note leaves no empty paragraph behind.
        return start + QLatin1String(" - ") + end + nl + mark + phoneFormat(tel(), QStringLiteral("-")) +
               QLatin1Char(' ') + prenomClient() + QLatin1Char(' ') + nomClient() + nl + nomAnimal() + nl +
               QLatin1Char('[') + codeSoins() + QLatin1Char(']') + extras + nl + nomFr() + nl + money(prixFinal()) +
               QLatin1String("$  (") + money(prixAvTx()) + QLatin1String("$)") +
               noteLine(paragraph, QStringLiteral("Note RDV"), noteRDV()) +
               noteLine(paragraph, QStringLiteral("note client"), noteClient()) +
               noteLine(paragraph, QStringLiteral("Note animal"), noteAnimal());
    }
    if (is(*this, "0"))
        return money(prixFinal()) + QLatin1Char('$');
    if (is(*this, "-1"))
        return stacked(QStringLiteral("Ouvert"), end, noteRDV());
    if (is(*this, "-2"))
        return stacked(QStringLiteral("Fermé"), start, noteRDV());
    if (is(*this, "-99"))
        return noteRDV();
    return start + QLatin1String(" - ") + end + nl + descFr() + nl + noteRDV();
}

// Appointments, amounts and day notes stay on one line as long as their fields do, but the opening
// and closing texts end with a line break.
Result<QString> CaseHoraire::toStringSingleLine() const
{
    const Result<Span> span = spanOf(*this);
    if (!span)
        return span.error();
    const QString &start = span->from;
    const QString &end = span->to;
    if (is(*this, "1")) {
        const QString mark = tel() == telCell() ? QStringLiteral(" C") : QStringLiteral(" M");
        // Two spaces separate the end time from the bracket, one from each literal. The mark
        // carries its own leading space and touches the phone number.
        return start + QLatin1Char('-') + end + QLatin1Char(' ') + QLatin1String(" [") + codeSoins() +
               QLatin1String("] ") + nomFr() + QLatin1Char(' ') + nomAnimal() + mark +
               phoneFormat(tel(), QStringLiteral("-"));
    }
    if (is(*this, "0"))
        return money(prixFinal()) + QLatin1Char('$');
    if (is(*this, "-1"))
        return QStringLiteral("Ouvert ") + end + QLatin1Char(' ') + noteRDV() + nl;
    if (is(*this, "-2"))
        return QStringLiteral("Fermé ") + start + QLatin1Char(' ') + noteRDV() + nl;
    if (is(*this, "-99"))
        return noteRDV();
    return descFr() + QLatin1Char(' ') + noteRDV();
}

// Has no branch for amounts: a "0" slot takes the general form at the end, with its times, descFr
// and note instead of a price.
Result<QString> CaseHoraire::toStringTimeline() const
{
    const Result<Span> span = spanOf(*this);
    if (!span)
        return span.error();
    const QString &start = span->from;
    const QString &end = span->to;
    if (is(*this, "1")) {
        // Both ends carry their date here, unlike in the other views. The extras keep their ";"
        // separators, the dollar sign comes before the price, and the animal's note comes before
        // the client's, the reverse of toStringLong.
        return dayTime(span->start) + QLatin1String(" - ") + dayTime(span->end) + nl + prenomClient() +
               QLatin1Char(' ') + nomClient() + QLatin1String(" - ") + nomAnimal() + QLatin1String(" (") + nomFr() +
               QLatin1String(") ") + phoneFormat(tel(), QStringLiteral("-")) + nl + QLatin1Char('[') + codeSoins() +
               QLatin1Char(']') + codeSoinsExtras() + QLatin1String("   $") + money(prixFinal()) + QLatin1String(" (") +
               money(prixAvTx()) + QLatin1Char(')') + noteLine(nl, QStringLiteral("Note RDV"), noteRDV()) +
               noteLine(nl, QStringLiteral("Note animal"), noteAnimal()) +
               noteLine(nl, QStringLiteral("note client"), noteClient());
    }
    if (is(*this, "-1"))
        return QStringLiteral("Ouvert - ") + end + nl + noteRDV();
    if (is(*this, "-2"))
        return QStringLiteral("Fermé - ") + start + nl + noteRDV();
    if (is(*this, "-99"))
        return noteRDV();
    // Prints times without dates, although appointments in this view show both.
    return start + QLatin1String(" - ") + end + nl + descFr() + nl + noteRDV();
}

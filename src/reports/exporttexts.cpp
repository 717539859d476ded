/*
 * Turns the choice made on the form, and the records behind it, into finished text. A menu entry
 * is first resolved to a fixed extraction or a stored query, which decides the fields to show. For
 * a stored query, fillStoredQuery puts the form's values into the SQL, and storedQueryCsv joins
 * the query's titles with a reply's rows; the client and expense files are built straight from
 * record lists. Nothing is kept between calls except constant patterns and characters, so a result
 * depends on the arguments alone.
 */
#include "reports/exporttexts.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "foundation/io/files.h"
#include "foundation/text/csv.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_numbers.h"
#include "platform/net/cloudstorage.h"

namespace
{

// Gives the fewest digits that read back as the same double: 0.1 + 0.2 comes out as
// 0.30000000000000004, so any rounding is left to the caller.
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The rows of a text in the file's own form: ";" between fields, a field
// between double quotes holding ";", line breaks and doubled quotes; an
// empty line is a row of no field. Read leniently: a quote inside a bare
// field, or after a closing one, is kept as a character.
QList<QStringList> csvRows(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // True once the current field has a character or an opening quote. It tells an empty quoted
    // field from no field at all: a line holding just "" is a row of one empty cell.
    bool fieldStarted = false;
    const auto endField = [&] {
        row.append(field);
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&] {
        // A field is still pending when it has started or when a separator came before it, so "a;"
        // gives two cells, the second one empty.
        if (fieldStarted || !row.isEmpty())
            endField();
        rows.append(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Between quotes, separators and line breaks are plain text. A doubled quote gives one
        // character and skips its twin; a single one ends the quoting but not the field, so "a"b
        // reads as ab.
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == QLatin1Char(';')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair is one line end; taken separately, the LF would add an empty row after
            // each line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Closes a last row that has no line end, or whose quote was left open. After a line end both
    // tests fail, so no extra row appears.
    if (fieldStarted || !row.isEmpty())
        endRow();
    return rows;
}

// The rows written back with cell, one line each; a line end after the last
// one when the text had one.
QString csvRowsWith(const QString &text, QString (*cell)(const QString &))
{
    QStringList lines;
    for (const QStringList &row : csvRows(text)) {
        QStringList cells;
        for (const QString &value : row)
            cells.append(cell(value));
        lines.append(cells.join(QLatin1Char(';')));
    }
    // Rows that were separated by CR or CR LF come out separated by LF; breaks inside a cell reach
    // the cell function unchanged.
    QString out = lines.join(QLatin1Char('\n'));
    if (!out.isEmpty() && (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))))
        out += QLatin1Char('\n');
    return out;
}

// The Unicode line and paragraph separators have categories of their own, so the category test
// alone would let them through.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

ServiceError refused(const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Format, text);
}

} // namespace

std::optional<RequeteInfo> storedQueryFor(const QString &entry, const QList<RequeteInfo> &queries)
{
    if (Extraction::fixed().contains(entry))
        return std::nullopt;
    for (const RequeteInfo &q : queries) {
        if (q.titreRequete() == entry)
            return q;
    }
    return std::nullopt;
}

ExportFields exportFieldsFor(const QString &entry, const QList<RequeteInfo> &queries)
{
    // Starts with the groomer and both dates shown and no parameter; the branches below take away
    // what an entry does not use. An unknown title keeps this default.
    ExportFields f;
    if (entry == Extraction::revenu() || entry == Extraction::kilometrage())
        return f;
    if (entry == Extraction::depenses()) {
        f.toiletteur = false;
        return f;
    }
    if (entry == Extraction::clients()) {
        f.toiletteur = f.dateDebut = f.dateFin = false;
        return f;
    }
    const std::optional<RequeteInfo> q = storedQueryFor(entry, queries);
    if (!q)
        return f;
    // The first three parameters have fixed roles and count only when they hold these words, in
    // any case; the last three are free labels. With "Toiletteur", "", "DATEFIN" and "Race", the
    // form shows the groomer, the end date and one typed field.
    f.toiletteur = q->param1().compare(QLatin1String("toiletteur"), Qt::CaseInsensitive) == 0;
    f.dateDebut = q->param2().compare(QLatin1String("datedebut"), Qt::CaseInsensitive) == 0;
    f.dateFin = q->param3().compare(QLatin1String("datefin"), Qt::CaseInsensitive) == 0;
    f.paramLabels = {q->param4(), q->param5(), q->param6()};
    return f;
}

QString exportFileName(const QString &title)
{
    static const QString reserved = QStringLiteral("'<>:\"/\\|?*");
    QString name;
    for (const QChar c : title) {
        // Tabs and line breaks are spaces and controls at once; testing for controls here drops
        // them instead of turning them into "-".
        if (c.isSpace() && !isControl(c))
            name += QLatin1Char('-');
        else if (!reserved.contains(c) && !isControl(c))
            name += c;
    }
    // Must follow the filtering, which can bring a dot to the front: "?..a" becomes "..a", then
    // "a".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("export");
    return name + QStringLiteral(".csv");
}

QString clientListCsv(const QList<ClientInfo> &clients)
{
    QString text = QStringLiteral("NOM;PRÉNOM;actif;ANIMAUX;FIXE;CELLULAIRE;COURRIEL;ADRESSE;ANNIVERSAIRE;NOTE CLIENT;"
                                  "NOTE CLIENT 2;NOTE CLIENT 3;NOTE CLIENT 4;\n");
    const QString dash = QStringLiteral("-");
    for (const ClientInfo &c : clients) {
        // These thirteen values must stay in the order of the header's titles, since nothing else
        // ties a value to its column.
        for (const QString &value : {c.nomClient(), c.prenomClient(), c.actif(), c.animaux(),
                                     phoneFormat(c.telMaison(), dash), phoneFormat(c.telCell(), dash), c.courriel(),
                                     c.adresseDep(), c.anniversaire(), c.note(), c.note2(), c.note3(), c.note4()})
            text += csvTextField(value) + QLatin1Char(';');
        text += QLatin1Char('\n');
    }
    return text;
}

QString depenseCsv(const QList<DepenseInfo> &depenses, const std::function<QString(const QString &)> &imageLink)
{
    QString text = QStringLiteral("No Réf.;DATE;Description de la dépense;Départ;Destination;Aller-retour;KM;PRIX;"
                                  "TVQ;TPS;MONTANT;Url Image 1;Url Image 2\n");
    double km = 0, prix = 0, tvq = 0, tps = 0, total = 0;
    // Calling an empty std::function throws, so a missing imageLink is treated like a missing name
    // and leaves the cell blank.
    const auto link = [&imageLink](const QString &name) {
        return name.isEmpty() || !imageLink ? QString() : imageLink(name);
    };
    for (const DepenseInfo &d : depenses) {
        // Through the money format, so a text that is no number counts 0.
        km += getMoneyFormat(d.km()).toDouble();
        prix += getMoneyFormat(d.montantDepense()).toDouble();
        tvq += getMoneyFormat(d.montantTvq()).toDouble();
        tps += getMoneyFormat(d.montantTps()).toDouble();
        total += getMoneyFormat(d.montantTotal()).toDouble();
        const QStringList fields = {
            // The reference stands bare, as the file always had it.
            csvBareField(d.refNum()),
            csvTextField(d.dateDepense()),
            csvTextField(d.descDepense()),
            csvTextField(d.adresseDep()),
            csvTextField(d.adresseDest()),
            csvTextField(d.retourDomicile() == QLatin1String("1") ? QStringLiteral("Oui") : QStringLiteral("Non")),
            csvTextField(d.km()),
            csvMoneyField(d.montantDepense()),
            csvMoneyField(d.montantTvq()),
            csvMoneyField(d.montantTps()),
            csvMoneyField(d.montantTotal()),
            csvTextField(link(d.image1())),
            csvTextField(link(d.image2())),
        };
        text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    // Five empty fields put the word under "Aller-retour", the sixth column, so the sums fall
    // under KM to MONTANT. The two image columns get nothing.
    text += QStringLiteral(";;;;;TOTAL:;") + QStringList{csvMoneyField(shortest(km)), csvMoneyField(shortest(prix)),
                                                         csvMoneyField(shortest(tvq)), csvMoneyField(shortest(tps)),
                                                         csvMoneyField(shortest(total))}
                                                 .join(QLatin1Char(';'));
    return text;
}

QString depenseImageLink(const QUrl &storageBaseUrl, const QString &bucket, const QString &idSalon, const QString &name)
{
    if (storageBaseUrl.isEmpty() || name.isEmpty())
        return QString();
    const std::optional<QString> object = photoObjectPath(idSalon, name);
    if (!object)
        return QString();
    const CloudStorage storage(storageBaseUrl, bucket);
    // Fully encoded, so spaces and accents in the image's name stay percent-encoded in the file.
    return storage.downloadUrl(*object).toString(QUrl::FullyEncoded);
}

// Adds no surrounding quotes: those must already stand in the query's text. For example, L'eau
// becomes L''eau.
QString sqlLiteralContent(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

Result<QString> fillStoredQuery(const QString &sql, const QueryValues &values)
{
    static const QRegularExpression placeholder(QStringLiteral("@param([1-6])"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression isoDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    // Both tests are needed: the pattern fixes the form and QDate checks the calendar, so
    // 2023-02-30 passes the first and fails the second.
    const auto date = [](const QString &text) -> std::optional<QString> {
        if (!isoDate.match(text).hasMatch() || !QDate::fromString(text, Qt::ISODate).isValid())
            return std::nullopt;
        return text;
    };

    QString out;
    // Marks where the SQL not yet copied begins. For "id = @param1;" and groomer 1001, the loop
    // copies "id = ", adds 1001 and moves past the placeholder; the ";" is copied after the loop.
    // A refusal returns at once and drops what was built.
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += sql.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const int n = m.captured(1).toInt();
        if (n == 1) {
            if (!digits.match(values.idToiletteur).hasMatch())
                return refused(QStringLiteral("Toiletteur invalide: ") + values.idToiletteur);
            out += values.idToiletteur;
        } else if (n == 2 || n == 3) {
            const QString &text = n == 2 ? values.dateDebut : values.dateFin;
            const std::optional<QString> day = date(text);
            if (!day)
                return refused(QStringLiteral("Date invalide: ") + text);
            out += *day;
        } else {
            // Placeholders 4 to 6 use the typed values 0 to 2, the same order as the labels in
            // ExportFields. Without a label the message counts from one, so a refused "@param5" is
            // named "paramètre 2".
            const int i = n - 4;
            if (hasControl(values.libres[i])) {
                const QString label =
                    values.labels[i].isEmpty() ? QStringLiteral("paramètre %1").arg(i + 1) : values.labels[i];
                return refused(QStringLiteral("Caractère de contrôle refusé dans « %1 »").arg(label));
            }
            out += sqlLiteralContent(values.libres[i]);
        }
    }
    out += sql.mid(from);
    return out;
}

QString storedQueryCsv(const RequeteInfo &query, const QString &rows)
{
    // The service's rows are read into cells and written again like every
    // export's: a cell it sends as a formula reaches the file guarded.
    QString header = csvRowsWith(query.colEntetes(), csvBareField);
    // csvRowsWith keeps a line end the titles had; with the one added below, it would put an empty
    // line before the rows.
    if (header.endsWith(QLatin1Char('\n')))
        header.chop(1);
    return header + QLatin1Char('\n') + csvRowsWith(rows, csvTextField);
}

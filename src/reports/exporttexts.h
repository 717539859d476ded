#pragma once

// The exports screen without its widgets or requests: which fields an
// extraction asks for, the file names, the texts of the client and expense
// files, and the filling of a stored query's placeholders.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>

#include "foundation/core/result.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/depenseinfo.h"
#include "foundation/records/requeteinfo.h"

namespace Extraction
{
inline QString revenu()
{
    return QStringLiteral("Revenu-Service");
}
inline QString clients()
{
    return QStringLiteral("Liste clients");
}
inline QString kilometrage()
{
    return QStringLiteral("Calcul Kilométrage");
}
inline QString depenses()
{
    return QStringLiteral("Calcul dépenses");
}
// The fixed extractions, in the menu's order; stored queries follow them.
inline QStringList fixed()
{
    return {revenu(), clients(), kilometrage(), depenses()};
}
} // namespace Extraction

// The fields of the form an extraction shows. A parameter is shown when its
// label is not empty.
struct ExportFields {
    bool toiletteur = true;
    bool dateDebut = true;
    bool dateFin = true;
    std::array<QString, 3> paramLabels;

    bool operator==(const ExportFields &) const = default;
};

// The stored query an entry runs: the first of that title, none for a fixed
// extraction's name (the fixed one wins) or an unknown title.
std::optional<RequeteInfo> storedQueryFor(const QString &entry, const QList<RequeteInfo> &queries);
ExportFields exportFieldsFor(const QString &entry, const QList<RequeteInfo> &queries);

// The file an extraction writes: blanks become "-", then apostrophes, path
// separators, control and reserved characters go, and leading dots; ".csv"
// follows. A title left with nothing gives "export.csv".
QString exportFileName(const QString &title);

// "Liste-clients.csv": every line, the header too, ends with ";" and a line
// end; phones of ten characters in 3-3-4 groups.
QString clientListCsv(const QList<ClientInfo> &clients);

// "Calcul-dépenses.csv": one line per expense, then the totals line with no
// line end. imageLink gives the download address of a stored image name
// ("" when it cannot be linked). Amounts that do not read count 0.
QString depenseCsv(const QList<DepenseInfo> &depenses, const std::function<QString(const QString &name)> &imageLink);

// The public download address of an expense image in the cloud storage:
// "<base>/v0/b/<bucket>/o/brevane%2F<idSalon>%2F<name>?alt=media"; "" when
// there is no storage or the name cannot be an object's.
QString depenseImageLink(const QUrl &storageBaseUrl, const QString &bucket, const QString &idSalon,
                         const QString &name);

// What the screen puts into a stored query's placeholders "@param1".."@param6".
struct QueryValues {
    QString idToiletteur;
    QString dateDebut;
    QString dateFin;
    std::array<QString, 3> libres;
    std::array<QString, 3> labels; // named in the messages
};

// A typed value as an SQL text literal's content: apostrophes and
// backslashes doubled.
QString sqlLiteralContent(const QString &value);

// The query text with each placeholder replaced in one pass, so a value is
// never read again for placeholders. Refused, with the message: a groomer id
// that is not digits, a date that is not an ISO calendar date, a typed value
// holding a control character. Only the placeholders the text uses are
// looked at.
Result<QString> fillStoredQuery(const QString &sql, const QueryValues &values);

// A stored query's file: its column titles, a line end, then the reply's
// rows. Both are read as ";" separated cells and written again: the titles
// bare (quoted only where they must be), the rows' cells quoted, each guarded.
QString storedQueryCsv(const RequeteInfo &query, const QString &rows);

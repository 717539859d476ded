/*
 * Sorts a reply of the maps service into a kind, a reason and, when there is one, a distance. The
 * checks run from the outside in: transport, HTTP status, text encoding, the two error words, then
 * the JSON. The first that applies decides, so a later check may assume the earlier ones passed.
 */
#include "reports/roaddistance.h"

#include <QLocale>
#include <QRegularExpression>

#include "foundation/service/replytext.h"

namespace
{

// The service's replies are pretty-printed: a blank on each side of the
// colon, blanks inside the brackets around an empty text.
const QByteArray destinationNotFound = R"("destination_addresses" : [ "" ])";
const QByteArray originNotFound = R"("origin_addresses" : [ "" ])";
// These texts are compared byte for byte, blanks included. With other spacing the flag stays
// false, and the mileage export then reports the leg instead of an address.
const QByteArray destinationEmpty = R"("destination_addresses" : [])";
const QByteArray originEmpty = R"("origin_addresses" : [])";

// The top-level status word, when the reply names one in capitals.
QString statusWord(const QByteArray &body)
{
    // Only commas, closing braces and blanks may follow the word up to the end, so the status of
    // an element inside a list does not match. A reply ending in "status" : "REQUEST_DENIED" }
    // gives REQUEST_DENIED.
    static const QRegularExpression status(QString::fromLatin1(R"re("status"\s*:\s*"([A-Z_]{1,40})"\s*[,}\s]*$)re"));
    const QRegularExpressionMatch match = status.match(QString::fromLatin1(body.trimmed()));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

qint64 DistanceReply::metres() const
{
    if (kind != Kind::Distance || info.elements.isEmpty())
        return 0;
    return info.elements.first().distance.value;
}

DistanceReply classifyDistanceReply(const NetReply &reply)
{
    // Starts as Unreadable, so the early returns below only have to set a reason.
    DistanceReply out;
    if (reply.failed()) {
        // The transport's own text names the address asked for, key included.
        out.reason = QStringLiteral("pas de réponse du service de cartes");
        return out;
    }
    if (!reply.isOk()) {
        out.reason = QStringLiteral("HTTP %1").arg(reply.status);
        return out;
    }
    const Result<QByteArray> utf8 = replyBodyAsUtf8(reply.body, reply.contentType);
    if (!utf8) {
        out.reason = QStringLiteral("réponse illisible");
        return out;
    }
    const QByteArray &body = *utf8;
    // Searched for before parsing, because such a reply is still JSON and could otherwise pass for
    // a distance.
    if (body.contains("NOT_FOUND")) {
        out.kind = DistanceReply::Kind::NotFound;
        out.destinationMissing = body.contains(destinationNotFound);
        out.originMissing = body.contains(originNotFound);
        out.reason = QStringLiteral("NOT_FOUND");
        return out;
    }
    if (body.contains("INVALID_REQUEST")) {
        out.kind = DistanceReply::Kind::InvalidRequest;
        out.destinationMissing = body.contains(destinationEmpty);
        out.originMissing = body.contains(originEmpty);
        out.reason = QStringLiteral("INVALID_REQUEST");
        return out;
    }
    const Result<DistanceMatrixInfo> info = DistanceMatrixInfo::fromJsonText(body);
    if (!info) {
        out.reason = QStringLiteral("réponse illisible");
        return out;
    }
    if (info->elements.isEmpty()) {
        out.kind = DistanceReply::Kind::NoElement;
        out.reason = statusWord(body);
        if (out.reason.isEmpty())
            out.reason = QStringLiteral("aucune distance");
        return out;
    }
    out.kind = DistanceReply::Kind::Distance;
    out.info = *info;
    return out;
}

QString kilometresText(qint64 metres)
{
    // Gives the fewest digits that read back as the same number, without an exponent.
    // QString::number ignores the user's locale, so the test for a point below holds everywhere.
    QString text = QString::number(double(metres) / 1000.0, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

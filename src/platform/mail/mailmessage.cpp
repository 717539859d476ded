/*
 * Checks an outgoing mail and turns it into the bytes that go on the wire. mailMessageProblem must
 * come first: composeMime does not repeat its checks and writes addresses and types straight into
 * headers. Header text, display names and file names take a plain form when their characters allow
 * it and an encoded one otherwise, while bodies are always base64. Nothing here keeps state or
 * reads files, the clock or a random source; the caller passes the date, boundary, message id and
 * attachment bytes.
 */
#include "platform/mail/mailmessage.h"

namespace
{

bool isPlainHeaderText(const QString &text)
{
    if (text.contains(QLatin1String("=?")))
        return false; // would read as an encoded word
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    // Plain header text is written on one line, so the cap leaves room for the field name under
    // the 998-character line limit; longer text goes through encoded words, which fold.
    return text.size() <= 900;
}

bool plainAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QByteArray base64Lines(const QByteArray &data)
{
    // 76 characters is MIME's limit for an encoded line. 100 bytes become 136 characters, cut into
    // lines of 76 and 60; the CRLF after the last one lets a boundary follow directly.
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// A MIME parameter: quoted when plain ASCII, RFC 2231 UTF-8 otherwise.
QByteArray mimeParameter(const char *name, const QString &value)
{
    // A quote or backslash also forces the encoded form, so the quoted one needs no escaping. For
    // example, "été.pdf" is written as UTF-8''%C3%A9t%C3%A9.pdf.
    bool plain = true;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            plain = false;
    }
    if (plain)
        return QByteArray(name) + "=\"" + value.toLatin1() + '"';
    return QByteArray(name) + "*=UTF-8''" + value.toUtf8().toPercentEncoding();
}

QByteArray domainOf(const QString &address)
{
    // Cuts at the last "@"; an address with no domain part falls back to "localhost".
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString domain = at < 0 ? QString() : address.mid(at + 1);
    return domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8();
}

} // namespace

QString mailMessageProblem(const MailMessage &message)
{
    if (!plainAddress(message.fromAddress))
        return QStringLiteral("adresse d'expéditeur invalide");
    if (!plainAddress(message.to))
        return QStringLiteral("adresse du destinataire invalide");
    if (hasLineBreak(message.subject) || hasLineBreak(message.fromName))
        return QStringLiteral("en-tête de courriel invalide");
    for (const MailAttachment &a : message.attachments) {
        if (hasLineBreak(a.fileName) || hasLineBreak(a.mimeType) || a.fileName.isEmpty())
            return QStringLiteral("nom de pièce jointe invalide");
    }
    return QString();
}

QByteArray encodeHeaderText(const QString &text)
{
    if (isPlainHeaderText(text))
        return text.toLatin1();
    // Each word stays within 75 characters: 12 of framing, 60 of base64 for
    // 45 bytes, never cutting a UTF-8 sequence.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype i = 0;
    while (i < utf8.size()) {
        qsizetype end = qMin(i + 45, utf8.size());
        // If byte 45 continues a character begun at byte 44, end steps back to 44 and the whole
        // character opens the next word.
        while (end < utf8.size() && end > i && (quint8(utf8.at(end)) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(i, end - i).toBase64() + "?=";
        i = end;
    }
    return out;
}

QByteArray encodeDisplayName(const QString &name)
{
    if (!isPlainHeaderText(name))
        return encodeHeaderText(name);
    QByteArray quoted = name.toLatin1();
    // Backslashes go first; in the other order, those added before quotes would be doubled.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray composeMime(const MailMessage &message, const QList<QByteArray> &attachmentData, const QDateTime &date,
                       const QByteArray &boundary, const QByteArray &messageId)
{
    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: ";
    if (!message.fromName.isEmpty())
        out += encodeDisplayName(message.fromName) + ' ';
    out += '<' + message.fromAddress.toUtf8() + ">\r\n";
    out += "To: " + message.to.toUtf8() + "\r\n";
    out += "Subject: " + encodeHeaderText(message.subject) + "\r\n";
    out += "Message-ID: <" + messageId + '@' + domainOf(message.fromAddress) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    const QByteArray htmlPart = "Content-Type: text/html; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: base64\r\n\r\n" +
                                base64Lines(message.html.toUtf8());
    // Without attachments the HTML part's own headers continue the message header, and its blank
    // line ends it.
    if (message.attachments.isEmpty())
        return out + htmlPart;

    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + htmlPart;
    for (qsizetype i = 0; i < message.attachments.size(); ++i) {
        const MailAttachment &a = message.attachments.at(i);
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + a.mimeType.toLatin1() + "; " + mimeParameter("name", a.fileName) + "\r\n";
        out += "Content-Disposition: attachment; " + mimeParameter("filename", a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(attachmentData.value(i));
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

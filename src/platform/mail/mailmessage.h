#pragma once

// One outgoing mail and its MIME text. The composition is pure so that what
// goes on the wire can be checked without a server.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct MailAttachment {
    QString path;                   // read when the mail is sent, unless data is set
    std::optional<QByteArray> data; // the bytes themselves, sent as they are
    QString fileName;               // the name the recipient sees
    QString mimeType;
};

struct MailMessage {
    QString fromAddress;
    QString fromName;
    QString to; // one recipient, address only
    QString subject;
    QString html;
    QList<MailAttachment> attachments;
};

// Why the message may not be sent as it is, or "" when it may: an address
// that is empty or holds a blank, a control character, "<" or ">", or a
// header value (subject, display name, file name) holding CR or LF.
QString mailMessageProblem(const MailMessage &message);

// A header value as RFC 2047 encoded words (UTF-8, base64), folded between
// words; plain printable ASCII is kept as it is.
QByteArray encodeHeaderText(const QString &text);
// A display name: quoted when plain ASCII, encoded words otherwise.
QByteArray encodeDisplayName(const QString &name);

// The whole RFC 5322 message with CRLF line ends: headers, the HTML part in
// base64 and, when there are attachments, one base64 part each.
// attachmentData holds the bytes of each attachment, in order.
QByteArray composeMime(const MailMessage &message, const QList<QByteArray> &attachmentData, const QDateTime &date,
                       const QByteArray &boundary, const QByteArray &messageId);

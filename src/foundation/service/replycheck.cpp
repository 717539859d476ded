#include "foundation/service/replycheck.h"

ServiceError statusError()
{
    return ServiceError::make(ServiceError::Kind::Status, QStringLiteral("Failed to load internet"));
}

Result<QString> textReply(const ServiceReply &reply)
{
    return reply.text();
}

Result<QString> strictTrimmedText(const ServiceReply &reply)
{
    if (reply.failed())
        return *reply.failure;
    if (reply.status != 200)
        return statusError();
    auto text = reply.text();
    if (!text)
        return text.error();
    return text->trimmed();
}

Result<qint64> strictInteger(const ServiceReply &reply)
{
    auto text = strictTrimmedText(reply);
    if (!text)
        return text.error();
    // toLongLong stops reading at a NUL, so "1\0junk" would pass as 1.
    bool ok = !text->contains(QChar(u'\0'));
    const qint64 value = ok ? text->toLongLong(&ok, 10) : 0;
    if (!ok)
        return ServiceError::make(ServiceError::Kind::Json, QStringLiteral("« %1 » n'est pas un nombre entier").arg(text->left(40)));
    return value;
}

QStringList splitTilde(const QString &text)
{
    return text.split(QLatin1Char('~'), Qt::KeepEmptyParts);
}

std::optional<QString> tildeField(const QStringList &fields, int i)
{
    if (i < 0 || i >= fields.size())
        return std::nullopt;
    return fields[i];
}

// The cloud file storage's object routes: public download, upload, delete.
// Objects live in the store, by object path; every bucket is the same one.

#include "devservice/lib/devservice.h"
#include "foundation/core/json.h"

namespace
{

// Serves stored files over three routes that share this path prefix and one map in the store. An
// upload names its object in the "name" query value and posts to the bucket's root, while a
// download or a delete carries the object path in the URL after "/o/". The bucket's name is
// skipped and not compared, so the same object answers under any bucket. What POST puts in the
// map, GET reads back and DELETE takes out.
const QString bucketsPrefix = QStringLiteral("/v0/b/");

// "/v0/b/<bucket>/o/<object path>" (the path arrives decoded): the object path,
// or "" when the route names none.
QString objectPathOf(const HttpRequest &request)
{
    // The search starts after the prefix and stops at the first "/o/", so an object path may hold
    // "/o/" itself. In "/v0/b/demo/o/logos/a.png" it is found at 10, and the text from 13 on is
    // "logos/a.png".
    const qsizetype objects = request.path.indexOf(QStringLiteral("/o/"), bucketsPrefix.size());
    return objects < 0 ? QString() : request.path.mid(objects + 3);
}

bool isBucketRoot(const HttpRequest &request)
{
    // "/v0/b/demo/o" has exactly four slashes; the count keeps out an object path that merely ends
    // in "/o".
    return request.path.endsWith(QStringLiteral("/o")) && request.path.count(QLatin1Char('/')) == 4;
}

QByteArray metadata(const QString &objectPath, const QByteArray &contentType, qsizetype size)
{
    // The size is written between quotes, as a JSON string and not a number; jsonQuoted() deals
    // with the name and the type.
    return "{\"name\":" + jsonQuoted(objectPath) + ",\"contentType\":" + jsonQuoted(QString::fromLatin1(contentType)) +
           ",\"size\":\"" + QByteArray::number(size) + "\"}";
}

HttpResponse notFound()
{
    return HttpResponse::json(R"({"error":{"code":404,"message":"Not Found."}})", 404);
}

} // namespace

void registerStorageRoutes(DevService &service)
{
    DemoStore &store = service.store();

    service.addRoute("GET", bucketsPrefix, [&store](const HttpRequest &request) {
        const QString path = objectPathOf(request);
        const auto object = store.storageObjects.constFind(path);
        // The iterator may be the end one, so it is not dereferenced before this test.
        if (path.isEmpty() || object == store.storageObjects.constEnd())
            return notFound();
        // Without alt=media the caller gets the description of the object, not its bytes.
        if (request.queryValue(QStringLiteral("alt")) != QLatin1String("media"))
            return HttpResponse::json(metadata(path, object->contentType, object->bytes.size()));
        return HttpResponse::bytes(object->bytes, object->contentType);
    });

    service.addRoute("POST", bucketsPrefix, [&store](const HttpRequest &request) {
        const QString path = request.queryValue(QStringLiteral("name"));
        if (!isBucketRoot(request) || path.isEmpty())
            return HttpResponse::json(R"({"error":{"code":400,"message":"Invalid request."}})", 400);
        QByteArray contentType = request.headers.value("content-type");
        // The fallback is stored with the object, so later downloads announce it too.
        if (contentType.isEmpty())
            contentType = "application/octet-stream";
        store.storageObjects.insert(path, DemoStore::StoredObject{request.body, contentType});
        return HttpResponse::json(metadata(path, contentType, request.body.size()));
    });

    service.addRoute("DELETE", bucketsPrefix, [&store](const HttpRequest &request) {
        if (!store.storageObjects.remove(objectPathOf(request)))
            return notFound();
        HttpResponse done;
        done.status = 204;
        // A 204 answer has no body, so it announces no content type.
        done.contentType.clear();
        return done;
    });
}

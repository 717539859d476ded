#pragma once

// What a typed request needs: the web service, the account key it carries
// and, for a list of records, the rule its reply is read by.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"

// The service and the key of one caller: a screen's Session, or the copy of
// the key a widget-free model holds.
struct ServiceAccess {
    ServiceAccess(WebService &web, const QString &license) : web(web), license(license) {}
    ServiceAccess(WebService &web, const Session &session) : web(web), license(session.license()) {}

    // The fields of one request, "license" first.
    Form form(std::initializer_list<QPair<QString, QString>> fields = {}) const
    {
        return Session::formFor(license, fields);
    }

    WebService &web;
    QString license;
};

// A request's script and form, for a caller that posts it its own way (a
// list tab reads its reply as it comes).
struct ServiceRequest {
    QString script;
    Form form;
};

// A request's script and its fields after the key, for a caller that adds
// the key when it posts.
struct ScriptFields {
    QString script;
    QList<QPair<QString, QString>> fields;
};

// The request of fields, "license" first.
inline ServiceRequest withLicense(const QString &license, const ScriptFields &fields)
{
    Form form = Session::formFor(license);
    for (const auto &field : fields.fields)
        form.add(field.first, field.second);
    return {fields.script, form};
}

template <class R> using RecordsDone = std::function<void(const Result<QList<R>> &records)>;
// How a list's reply is read (strictLoad, lenientLoad, uncheckedLoad).
template <class R> using ReplyRule = Result<QList<R>> (*)(const ServiceReply &);

// Posts request; done gets its records as rule reads them, unless context is gone.
template <class R>
void postRecords(const ServiceAccess &access, const ServiceRequest &request, QObject *context, RecordsDone<R> done,
                 ReplyRule<R> rule = &strictLoad<R>)
{
    access.web.post(request.script, request.form, context,
                    [done = std::move(done), rule](const ServiceReply &reply) { done(rule(reply)); });
}

// postRecords for a list of tens of thousands (every client of the account),
// read as strictLoad reads it: the reply is decoded as it comes, on the
// service's network thread, and done gets the records on the UI thread, so
// the screen is never held and the body is never kept whole.
template <class R>
void postRecordsOffThread(const ServiceAccess &access, const ServiceRequest &request, QObject *context,
                          RecordsDone<R> done)
{
    auto load = std::make_shared<StreamedStrictLoad<R>>();
    access.web.postOffThread(
        request.script, request.form, context,
        [done = std::move(done), load](ServiceReply &&reply) mutable -> WebService::Continuation {
            auto records = std::make_shared<const Result<QList<R>>>(load->finish(reply));
            // done goes with the continuation, so nothing of the screen's is let go here.
            return [done = std::move(done), records] { done(*records); };
        },
        std::nullopt, {}, load);
}

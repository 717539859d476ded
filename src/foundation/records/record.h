#pragma once

// What every record header needs: the field list macros and the list type.
// Records are plain classes of text fields named after their JSON keys; the
// field list macro of a record gives the keys in declaration, decoding and
// toJson order. Every record is declared relocatable (Q_DECLARE_TYPEINFO
// after its class): it holds only QStrings, and a list of them then grows
// by realloc instead of moving each field of each record.

#include "foundation/core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class JsonObject;
using JsonFields = QList<QPair<QString, QString>>;

// A list of records read as its reply comes, a piece at a time, so that the
// reply is never held whole beside its records (JsonObjectStream): feed
// takes the reply's UTF-8 bytes in order, finish gives what listFromJson
// gives for the whole.
template <class R> class RecordListStream
{
public:
    virtual ~RecordListStream() = default;
    virtual void feed(QByteArrayView utf8) = 0;
    virtual Result<QList<R>> finish() = 0;
};

#define BREVANE_DECLARE_FIELD(name) QString name;

// Declares the shared members of a record class R. fromJson reads one
// object of a reply; a lenient record fails only on malformed JSON, a strict
// one also on any value that is not a text.
#define BREVANE_RECORD_LENIENT(R)                                                                                      \
    static constexpr bool strictDecoding = false;                                                                      \
    static Result<R> fromJson(JsonObject &json);                                                                       \
    static Result<QList<R>> listFromJson(const QByteArray &utf8);                                                      \
    /* total: the reply's length, -1 when unknown */                                                                   \
    static std::unique_ptr<RecordListStream<R>> listStream(qint64 total);                                              \
    JsonFields toJson() const;                                                                                         \
    QByteArray toJsonText() const;                                                                                     \
    static QStringList jsonKeys();                                                                                     \
    const QString &firstField() const;                                                                                 \
    const QString &secondField() const;                                                                                \
    bool operator==(const R &) const = default;

#define BREVANE_RECORD_STRICT(R)                                                                                       \
    static constexpr bool strictDecoding = true;                                                                       \
    static Result<R> fromJson(JsonObject &json);                                                                       \
    static Result<QList<R>> listFromJson(const QByteArray &utf8);                                                      \
    /* total: the reply's length, -1 when unknown */                                                                   \
    static std::unique_ptr<RecordListStream<R>> listStream(qint64 total);                                              \
    JsonFields toJson() const;                                                                                         \
    QByteArray toJsonText() const;                                                                                     \
    static QStringList jsonKeys();                                                                                     \
    const QString &firstField() const;                                                                                 \
    const QString &secondField() const;                                                                                \
    bool operator==(const R &) const = default;

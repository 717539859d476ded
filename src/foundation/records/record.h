#pragma once

// What every record header needs: the record declaration macro and the
// list reader type.
// Records are plain value classes of text fields named after their JSON
// keys; the field list macro of a record gives the keys in declaration,
// decoding and toJson order, each with the capitalised form its setter
// takes (X(nomClient, NomClient): nomClient() and setNomClient()).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <initializer_list>
#include <memory>

#include "foundation/core/result.h"
#include "foundation/records/packedtexts.h"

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

enum class RecordDecoding {
    Lenient, // any value becomes its text: missing or null is ""
    Strict,  // every key of the record must be there and hold a text
};

#define BREVANE_FIELD_INDEX(name, Name) name,
#define BREVANE_FIELD_COUNT(name, Name) +1
#define BREVANE_FIELD_ACCESSORS(name, Name)                                                                            \
    QString name() const                                                                                               \
    {                                                                                                                  \
        return m_texts.text(int(Field::name));                                                                         \
    }                                                                                                                  \
    void set##Name(const QString &text)                                                                                \
    {                                                                                                                  \
        m_texts.setText(fieldCount, int(Field::name), text);                                                           \
    }

// Declares a record class R's fields (from its field list macro) and its
// shared members, and ends the class's public part. fromJson reads one
// object of a reply; a lenient record fails only on malformed JSON, a strict
// one also on any value that is not a text.
#define BREVANE_RECORD(R, FIELDS, DECODING)                                                                            \
public:                                                                                                                \
    enum class Field : int { FIELDS(BREVANE_FIELD_INDEX) };                                                            \
    static constexpr int fieldCount = 0 FIELDS(BREVANE_FIELD_COUNT);                                                   \
    R() = default;                                                                                                     \
    /* the first fields' texts, in order; the others "" */                                                             \
    R(std::initializer_list<QString> texts) : m_texts(PackedTexts::of(fieldCount, texts))                              \
    {                                                                                                                  \
    }                                                                                                                  \
    FIELDS(BREVANE_FIELD_ACCESSORS)                                                                                    \
    QString text(Field field) const                                                                                    \
    {                                                                                                                  \
        return m_texts.text(int(field));                                                                               \
    }                                                                                                                  \
    QStringView view(Field field) const                                                                                \
    {                                                                                                                  \
        return m_texts.view(int(field));                                                                               \
    }                                                                                                                  \
    void setText(Field field, const QString &text)                                                                     \
    {                                                                                                                  \
        m_texts.setText(fieldCount, int(field), text);                                                                 \
    }                                                                                                                  \
    /* the bytes the record takes beyond its own size */                                                               \
    qsizetype textBytes() const                                                                                        \
    {                                                                                                                  \
        return m_texts.bytes();                                                                                        \
    }                                                                                                                  \
    static constexpr RecordDecoding decoding = RecordDecoding::DECODING;                                               \
    static Result<R> fromJson(JsonObject &json);                                                                       \
    static Result<QList<R>> listFromJson(const QByteArray &utf8);                                                      \
    /* total: the reply's length, -1 when unknown */                                                                   \
    static std::unique_ptr<RecordListStream<R>> listStream(qint64 total);                                              \
    JsonFields toJson() const;                                                                                         \
    QByteArray toJsonText() const;                                                                                     \
    static QStringList jsonKeys();                                                                                     \
    QString firstField() const                                                                                         \
    {                                                                                                                  \
        return m_texts.text(0);                                                                                        \
    }                                                                                                                  \
    QString secondField() const                                                                                        \
    {                                                                                                                  \
        return m_texts.text(1);                                                                                        \
    }                                                                                                                  \
    bool operator==(const R &other) const                                                                              \
    {                                                                                                                  \
        return m_texts.sameTexts(other.m_texts, fieldCount);                                                           \
    }                                                                                                                  \
    /* for the decoder, which writes the block whole */                                                                \
    void setTexts(PackedTexts texts)                                                                                   \
    {                                                                                                                  \
        m_texts = std::move(texts);                                                                                    \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    PackedTexts m_texts;

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <utility>

// The texts of one record: one immutable block, shared by every copy of the
// record, holding a table of where each field starts and then the texts
// themselves, each ended by '\0' as a QString's data is. Copying a record
// copies one pointer; a field read is a QString over its part of the block
// (no copy); the first change of a shared record builds it a block of its
// own. An empty field takes no room. The table is 16 bits an entry, or 32
// when the texts hold more than 65,535 units.
class PackedTexts
{
public:
    using Data = QTypedArrayData<char16_t>;

    PackedTexts() noexcept = default;
    PackedTexts(const PackedTexts &other) noexcept : m_d(other.m_d)
    {
        if (m_d)
            m_d->ref();
    }
    PackedTexts(PackedTexts &&other) noexcept : m_d(std::exchange(other.m_d, nullptr)) {}
    PackedTexts &operator=(const PackedTexts &other) noexcept
    {
        PackedTexts copy(other);
        swap(copy);
        return *this;
    }
    PackedTexts &operator=(PackedTexts &&other) noexcept
    {
        PackedTexts moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~PackedTexts()
    {
        if (m_d && !m_d->deref())
            Data::deallocate(m_d);
    }
    void swap(PackedTexts &other) noexcept { std::swap(m_d, other.m_d); }

    // fields: how many the record has (the table's size less one).
    QStringView view(int fields, int field) const noexcept
    {
        if (!m_d)
            return {};
        const Span s = span(fields, field);
        return s.size > 0 ? QStringView(texts(fields) + s.start, s.size - 1) : QStringView();
    }
    QString text(int fields, int field) const noexcept
    {
        if (!m_d)
            return QString();
        const Span s = span(fields, field);
        if (s.size == 0)
            return QString();
        m_d->ref();
        return QString(QString::DataPointer(m_d, texts(fields) + s.start, s.size - 1));
    }
    void setText(int fields, int field, QStringView text);
    // The first fields' texts, in order.
    static PackedTexts of(int fields, std::initializer_list<QString> texts);

    bool sameTexts(const PackedTexts &other, int fields) const noexcept;
    // The bytes the block takes, for the memory figures.
    qsizetype bytes() const noexcept { return m_d ? qsizetype(sizeof(Data)) + m_d->alloc * 2 : 0; }

    // Writes a new block field by field, in order: begin with the units of
    // all the texts (their '\0' included: size + 1 for each text that is not
    // empty), then for each field in order either add its text or skip it.
    class Writer
    {
    public:
        // slack: room past the last text, for a writer that writes whole
        // blocks of units at a time (the UTF-8 widening of the decoder).
        Writer(int fields, qsizetype textUnits, qsizetype slack = 0);
        Writer(const Writer &) = delete;
        Writer &operator=(const Writer &) = delete;
        ~Writer();
        // Room for the field's text of size units; write them there and
        // call done(end), end being past the last unit written.
        char16_t *begin(int field) noexcept
        {
            mark(field);
            return m_at;
        }
        void done(char16_t *end) noexcept
        {
            *end = u'\0';
            m_at = end + 1;
        }
        void add(int field, QStringView text) noexcept;
        PackedTexts finish() noexcept;

    private:
        void mark(int field) noexcept;

        Data *m_d = nullptr;
        char16_t *m_table = nullptr;
        char16_t *m_texts = nullptr;
        char16_t *m_at = nullptr;
        int m_fields = 0;
        int m_next = 0; // fields up to here have their start in the table
        bool m_wide = false;
    };

private:
    struct Span {
        qsizetype start;
        qsizetype size; // with its '\0'; 0 for an empty field
    };

    static bool isWide(int fields, qsizetype alloc) noexcept { return alloc > qsizetype(fields) + 1 + 0xFFFF; }
    static qsizetype tableUnits(int fields, bool wide) noexcept { return (qsizetype(fields) + 1) * (wide ? 2 : 1); }

    char16_t *data() const noexcept { return Data::dataStart(m_d, alignof(Data::AlignmentDummy)); }
    char16_t *texts(int fields) const noexcept { return data() + tableUnits(fields, isWide(fields, m_d->alloc)); }
    static qsizetype entry(const char16_t *table, bool wide, int i) noexcept
    {
        if (!wide)
            return table[i];
        return qsizetype(uint32_t(table[2 * i]) | (uint32_t(table[2 * i + 1]) << 16));
    }
    Span span(int fields, int field) const noexcept
    {
        const char16_t *table = data();
        const bool wide = isWide(fields, m_d->alloc);
        const qsizetype start = entry(table, wide, field);
        return {start, entry(table, wide, field + 1) - start};
    }

    Data *m_d = nullptr;
};

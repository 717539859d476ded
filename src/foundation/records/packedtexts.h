#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <utility>

// The texts of one record: one immutable block, shared by every copy of the
// record, holding the texts, each ended by '\0' as a QString's data is, and
// after them a table of where each field starts. Copying a record copies a
// pointer and counts one more holder of the block; a field read is a
// QString over its part of the block (no copy); the first change of a
// shared record builds it a block of its own. An empty field takes no room.
// The table is 16 bits an entry, or 32 when the texts hold more than 65,535
// units. Each record has a block of its own, its texts first: a text made
// by adding to a field's (nomClient() + " ...") gets room for what stands
// before that field in the block, and that is kept small.
class PackedTexts
{
public:
    using Data = QTypedArrayData<char16_t>;

    PackedTexts() noexcept = default;
    PackedTexts(const PackedTexts &other) noexcept : m_d(other.m_d), m_table(other.m_table)
    {
        if (m_d)
            m_d->ref();
    }
    PackedTexts(PackedTexts &&other) noexcept
        : m_d(std::exchange(other.m_d, nullptr)), m_table(std::exchange(other.m_table, 0))
    {
    }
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
    ~PackedTexts() { release(m_d); }
    void swap(PackedTexts &other) noexcept
    {
        std::swap(m_d, other.m_d);
        std::swap(m_table, other.m_table);
    }

    QStringView view(int field) const noexcept
    {
        if (!m_d)
            return {};
        const Span s = span(field);
        return s.size > 0 ? QStringView(texts() + s.start, s.size - 1) : QStringView();
    }
    QString text(int field) const noexcept
    {
        if (!m_d)
            return QString();
        const Span s = span(field);
        if (s.size == 0)
            return QString();
        m_d->ref();
        return QString(QString::DataPointer(m_d, texts() + s.start, s.size - 1));
    }
    // fields: how many the record has (the table's size less one).
    void setText(int fields, int field, QStringView text);
    // The first fields' texts, in order.
    static PackedTexts of(int fields, std::initializer_list<QString> texts);

    bool sameTexts(const PackedTexts &other, int fields) const noexcept;
    // The bytes the record's block takes, for the memory figures.
    qsizetype bytes() const noexcept { return m_d ? qsizetype(sizeof(Data)) + m_d->alloc * 2 : 0; }

    // Writes a new record's texts field by field, in order: begin with the
    // units of all the texts (their '\0' included: size + 1 for each text
    // that is not empty), then for each field in order either add its text
    // or skip it.
    class Writer
    {
    public:
        // slack: room past the last text, for a writer that writes whole
        // blocks of units at a time (the UTF-8 widening of the decoder).
        Writer(int fields, qsizetype textUnits, qsizetype slack = 0);
        Writer(const Writer &) = delete;
        Writer &operator=(const Writer &) = delete;
        ~Writer() { release(m_d); }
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
        // Fields skipped up to this one are empty: they start where it does.
        void mark(int field) noexcept
        {
            const qsizetype at = m_at - m_texts;
            if (!m_wide) {
                for (int i = m_next; i <= field; ++i)
                    m_table[i] = char16_t(at);
            } else {
                for (int i = m_next; i <= field; ++i) {
                    m_table[2 * i] = char16_t(uint32_t(at) & 0xFFFF);
                    m_table[2 * i + 1] = char16_t(uint32_t(at) >> 16);
                }
            }
            m_next = field + 1;
        }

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

    static void release(Data *d) noexcept
    {
        if (d && !d->deref())
            Data::deallocate(d);
    }
    static bool wideFor(qsizetype textUnits) noexcept { return textUnits > 0xFFFF; }
    static qsizetype tableUnits(int fields, bool wide) noexcept { return (qsizetype(fields) + 1) * (wide ? 2 : 1); }

    // The table's address, its lowest bit telling a wide one: it could be
    // found from the block's size, but this spares the reads.
    bool wide() const noexcept { return m_table & 1; }
    const char16_t *table() const noexcept { return reinterpret_cast<const char16_t *>(m_table & ~quintptr(1)); }
    char16_t *texts() const noexcept { return Data::dataStart(m_d, alignof(Data::AlignmentDummy)); }
    static qsizetype entry(const char16_t *table, bool wide, int i) noexcept
    {
        if (!wide)
            return table[i];
        return qsizetype(uint32_t(table[2 * i]) | (uint32_t(table[2 * i + 1]) << 16));
    }
    Span span(int field) const noexcept
    {
        const char16_t *t = table();
        const bool w = wide();
        const qsizetype start = entry(t, w, field);
        return {start, entry(t, w, field + 1) - start};
    }

    Data *m_d = nullptr;
    quintptr m_table = 0;
};

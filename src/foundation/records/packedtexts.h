#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

// The texts of one record: one immutable block, shared by every copy of the
// record, holding the texts, each ended by '\0' as a QString's data is, and
// after them a table of where each field starts. Copying a record copies a
// pointer and counts one more holder of the block; a field read is a
// QString over its part of the block (no copy); the first change of a
// shared record builds it a block of its own. An empty field takes no room.
// The table's entries are 8 bits when the texts hold at most 255 units (most
// slots and clients), 16 up to 65,535 and 32 past that. Each record has a
// block of its own, its texts first: a text made by adding to a field's
// (nomClient() + " ...") gets room for what stands before that field in the
// block, and that is kept small.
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

    // A new record's texts as its block holds them: units of texts, each
    // that is not empty ended by '\0', in the order of the fields, and
    // starts, where each field's text starts in them (fields + 1 entries, the
    // last being units; an empty field starts where the next one does).
    static PackedTexts ofLaidOut(int fields, const char16_t *texts, qsizetype units, const uint32_t *starts);

    // Writes a new record's texts field by field, in order: begin with the
    // units of all the texts (their '\0' included: size + 1 for each text
    // that is not empty), then for each field in order either add its text
    // or skip it.
    class Writer
    {
    public:
        Writer(int fields, qsizetype textUnits);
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
            std::fill(m_starts.begin() + m_next, m_starts.begin() + field + 1, uint32_t(m_at - m_texts));
            m_next = field + 1;
        }

        Data *m_d = nullptr;
        char16_t *m_texts = nullptr;
        char16_t *m_at = nullptr;
        quintptr m_table = 0;                   // as PackedTexts keeps it
        int m_next = 0;                         // fields up to here have their start in m_starts
        QVarLengthArray<uint32_t, 72> m_starts; // by field, and the end of the texts last
    };

private:
    struct Span {
        qsizetype start;
        qsizetype size; // with its '\0'; 0 for an empty field
    };

    // A block for units of texts and the table of fields + 1 entries; the
    // texts' address, the table's (with its shift) in table.
    static Data *allocate(int fields, qsizetype units, char16_t *&texts, quintptr &table);
    static void writeTable(quintptr table, const uint32_t *starts, int entries) noexcept;

    static void release(Data *d) noexcept
    {
        if (d && !d->deref())
            Data::deallocate(d);
    }
    // An entry of the table is 1 << shift bytes: the least that holds the
    // end of the texts.
    static int shiftFor(qsizetype textUnits) noexcept { return textUnits <= 0xFF ? 0 : textUnits <= 0xFFFF ? 1 : 2; }
    // The table's room in units of the block: fields + 1 entries.
    static qsizetype tableUnits(int fields, int shift) noexcept { return (((qsizetype(fields) + 1) << shift) + 1) / 2; }

    // The table's address, its two lowest bits its entries' shift: it could
    // be found from the block's size, but this spares the reads.
    int shift() const noexcept { return int(m_table & 3); }
    const void *table() const noexcept { return reinterpret_cast<const void *>(m_table & ~quintptr(3)); }
    char16_t *texts() const noexcept { return Data::dataStart(m_d, alignof(Data::AlignmentDummy)); }
    static qsizetype entry(const void *table, int shift, int i) noexcept
    {
        switch (shift) {
        case 0:
            return static_cast<const uint8_t *>(table)[i];
        case 1:
            return static_cast<const uint16_t *>(table)[i];
        default:
            return static_cast<const uint32_t *>(table)[i];
        }
    }
    Span span(int field) const noexcept
    {
        const void *t = table();
        const int k = shift();
        const qsizetype start = entry(t, k, field);
        return {start, entry(t, k, field + 1) - start};
    }

    Data *m_d = nullptr;
    quintptr m_table = 0;
};

/*
 * Builds and changes the blocks that hold a record's texts. ofLaidOut copies texts already laid
 * out, while of and setText first count the units and then pass the fields in ascending order
 * through a Writer, whose finish writes the table. The entry width is chosen at allocation from
 * the announced units, so that count must match what is written. When there are no units, no block
 * is made and every field reads as empty.
 */
#include "foundation/records/packedtexts.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace
{
// Unaligned load: starts is only promised the alignment of a uint32_t.
__m128i load4(const uint32_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
} // namespace
#endif

PackedTexts::Data *PackedTexts::allocate(int fields, qsizetype units, char16_t *&texts, quintptr &table)
{
    const int shift = shiftFor(units);
    // The table starts at an even unit (the block's data is aligned for
    // more), so that its entries are aligned.
    const qsizetype tableAt = (units + 1) & ~qsizetype(1);
    // For 3 fields and 301 units, shift is 1, the table starts at unit 302 and its 4 entries take
    // 4 units, so 306 are allocated. The block comes with one reference, which the caller owns.
    const auto block = Data::allocate(tableAt + tableUnits(fields, shift));
    Q_CHECK_PTR(block.first);
    texts = block.second;
    // The table's address is a multiple of 4, which leaves its two lowest bits free for the shift.
    table = reinterpret_cast<quintptr>(block.second + tableAt) | quintptr(shift);
    return block.first;
}

void PackedTexts::writeTable(quintptr table, const uint32_t *starts, int entries) noexcept
{
    void *at = reinterpret_cast<void *>(table & ~quintptr(3));
    int i = 0;
    switch (table & 3) {
    case 0: {
        auto *to = static_cast<uint8_t *>(at);
#if defined(__SSE2__)
        // Eight entries at once; none is past 255, so the saturating packs
        // keep each whole.
        for (; i + 8 <= entries; i += 8) {
            const __m128i units = _mm_packs_epi32(load4(starts + i), load4(starts + i + 4));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(to + i), _mm_packus_epi16(units, units));
        }
#endif
        // Copies what the groups of eight leave: of 22 entries, the last 6.
        std::copy_n(starts + i, entries - i, to + i);
        break;
    }
    case 1: {
        auto *to = static_cast<uint16_t *>(at);
#if defined(__SSE2__)
        // Eight entries at once, moved down by 32,768 into the signed pack's
        // range and back.
        const __m128i half32 = _mm_set1_epi32(0x8000), half16 = _mm_set1_epi16(short(0x8000));
        for (; i + 8 <= entries; i += 8) {
            // SSE2 has no unsigned 32-to-16-bit pack. 40,000 goes through as 7,232, and flipping
            // the top bit makes it 40,000 again.
            const __m128i units =
                _mm_packs_epi32(_mm_sub_epi32(load4(starts + i), half32), _mm_sub_epi32(load4(starts + i + 4), half32));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_xor_si128(units, half16));
        }
#endif
        std::copy_n(starts + i, entries - i, to + i);
        break;
    }
    default:
        std::copy_n(starts, entries, static_cast<uint32_t *>(at));
    }
}

PackedTexts PackedTexts::ofLaidOut(int fields, const char16_t *texts, qsizetype units, const uint32_t *starts)
{
    PackedTexts out;
    // With only empty texts the record stays without a block.
    if (units == 0)
        return out;
    char16_t *to = nullptr;
    out.m_d = allocate(fields, units, to, out.m_table);
    std::copy_n(texts, units, to);
    writeTable(out.m_table, starts, fields + 1);
    return out;
}

PackedTexts::Writer::Writer(int fields, qsizetype textUnits) : m_starts(fields + 1)
{
    // Without units the text pointers both stay null, so mark computes an offset of 0.
    if (textUnits > 0)
        m_d = allocate(fields, textUnits, m_texts, m_table);
    m_at = m_texts;
}

void PackedTexts::Writer::add(int field, QStringView text) noexcept
{
    // An empty field is not marked here; the next begin, or finish, fills in its start. For "ab",
    // "" and "c" the starts are 0, 3, 3, 5, so the middle field has size 0.
    if (text.isEmpty())
        return;
    char16_t *at = begin(field);
    done(std::copy_n(text.utf16(), text.size(), at));
}

PackedTexts PackedTexts::Writer::finish() noexcept
{
    PackedTexts out;
    if (!m_d)
        return out;
    // Gives trailing empty fields their start and records the end of the texts in the last entry.
    mark(int(m_starts.size()) - 1);
    writeTable(m_table, m_starts.data(), int(m_starts.size()));
    // Hands over the Writer's reference; its destructor then finds null and releases nothing.
    out.m_d = std::exchange(m_d, nullptr);
    out.m_table = m_table;
    return out;
}

void PackedTexts::setText(int fields, int field, QStringView text)
{
    const QStringView old = view(field);
    if (old == text)
        return;
    // A block no other record or text holds, and a text as long as the old:
    // written over where it lies.
    if (m_d && !m_d->isShared() && !old.isEmpty() && old.size() == text.size()) {
        // The length is unchanged, so the table and the closing '\0' stay valid.
        std::copy_n(text.utf16(), text.size(), const_cast<char16_t *>(old.utf16()));
        return;
    }
    qsizetype units = 0;
    for (int i = 0; i < fields; ++i) {
        const qsizetype size = i == field ? text.size() : view(i).size();
        units += size > 0 ? size + 1 : 0;
    }
    // The old block is held until the new one is complete, so text may itself be a view into this
    // record.
    Writer writer(fields, units);
    for (int i = 0; i < fields; ++i)
        writer.add(i, i == field ? text : view(i));
    *this = writer.finish();
}

PackedTexts PackedTexts::of(int fields, std::initializer_list<QString> texts)
{
    Q_ASSERT(qsizetype(texts.size()) <= fields);
    // {"ab", "", "c"} counts 3 + 0 + 2 = 5 units. Fields past the list stay empty.
    qsizetype units = 0;
    for (const QString &text : texts)
        units += text.isEmpty() ? 0 : text.size() + 1;
    Writer writer(fields, units);
    int field = 0;
    for (const QString &text : texts)
        writer.add(field++, text);
    return writer.finish();
}

bool PackedTexts::sameTexts(const PackedTexts &other, int fields) const noexcept
{
    // Copies share a block and need no comparison; separate blocks may still hold equal texts, so
    // those are compared field by field.
    if (m_d == other.m_d && m_table == other.m_table)
        return true;
    for (int i = 0; i < fields; ++i) {
        if (view(i) != other.view(i))
            return false;
    }
    return true;
}

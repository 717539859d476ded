#include "foundation/records/packedtexts.h"

#include <algorithm>

PackedTexts::Writer::Writer(int fields, qsizetype textUnits, qsizetype slack) : m_starts(fields + 1)
{
    if (textUnits == 0)
        return;
    m_shift = shiftFor(textUnits);
    // The table starts at an even unit (the block's data is aligned for
    // more), so that its entries are aligned.
    const qsizetype tableAt = (textUnits + 1) & ~qsizetype(1);
    const qsizetype table = tableUnits(fields, m_shift);
    const auto block = Data::allocate(tableAt + std::max(table, slack));
    Q_CHECK_PTR(block.first);
    m_d = block.first;
    m_texts = m_at = block.second;
    m_table = block.second + tableAt;
}

void PackedTexts::Writer::add(int field, QStringView text) noexcept
{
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
    mark(int(m_starts.size()) - 1);
    switch (m_shift) {
    case 0:
        std::copy(m_starts.begin(), m_starts.end(), static_cast<uint8_t *>(m_table));
        break;
    case 1:
        std::copy(m_starts.begin(), m_starts.end(), static_cast<uint16_t *>(m_table));
        break;
    default:
        std::copy(m_starts.begin(), m_starts.end(), static_cast<uint32_t *>(m_table));
    }
    out.m_d = std::exchange(m_d, nullptr);
    out.m_table = reinterpret_cast<quintptr>(m_table) | quintptr(m_shift);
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
        std::copy_n(text.utf16(), text.size(), const_cast<char16_t *>(old.utf16()));
        return;
    }
    qsizetype units = 0;
    for (int i = 0; i < fields; ++i) {
        const qsizetype size = i == field ? text.size() : view(i).size();
        units += size > 0 ? size + 1 : 0;
    }
    Writer writer(fields, units);
    for (int i = 0; i < fields; ++i)
        writer.add(i, i == field ? text : view(i));
    *this = writer.finish();
}

PackedTexts PackedTexts::of(int fields, std::initializer_list<QString> texts)
{
    Q_ASSERT(qsizetype(texts.size()) <= fields);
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
    if (m_d == other.m_d && m_table == other.m_table)
        return true;
    for (int i = 0; i < fields; ++i) {
        if (view(i) != other.view(i))
            return false;
    }
    return true;
}

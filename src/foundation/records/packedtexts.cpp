#include "foundation/records/packedtexts.h"

#include <algorithm>

namespace
{

// A block of a decoded list's records: large enough that its allocation
// is shared by dozens of slots, small enough to stay off the system's
// page-mapped allocations.
constexpr qsizetype chunkUnits = 30000;

} // namespace

char16_t *PackedTexts::Chunks::take(qsizetype units, qsizetype slack, Data *&block)
{
    if (!m_d || m_end - m_at < units) {
        release(m_d);
        const qsizetype size = std::max(chunkUnits, units) + slack;
        const auto fresh = Data::allocate(size);
        Q_CHECK_PTR(fresh.first);
        m_d = fresh.first;
        m_at = fresh.second;
        m_end = fresh.second + size - slack;
    }
    m_d->ref();
    block = m_d;
    char16_t *at = m_at;
    m_at += units;
    return at;
}

PackedTexts::Writer::Writer(int fields, qsizetype textUnits, qsizetype slack, Chunks *chunks) : m_fields(fields)
{
    if (textUnits == 0)
        return;
    m_wide = wideFor(textUnits);
    const qsizetype table = tableUnits(fields, m_wide);
    if (chunks) {
        m_table = chunks->take(table + textUnits, slack, m_d);
    } else {
        const auto block = Data::allocate(table + textUnits + slack);
        Q_CHECK_PTR(block.first);
        m_d = block.first;
        m_table = block.second;
    }
    m_texts = m_at = m_table + table;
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
    mark(m_fields);
    out.m_d = std::exchange(m_d, nullptr);
    out.m_table = reinterpret_cast<quintptr>(m_table) | (m_wide ? 1 : 0);
    return out;
}

void PackedTexts::setText(int fields, int field, QStringView text)
{
    const QStringView old = view(fields, field);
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
        const qsizetype size = i == field ? text.size() : view(fields, i).size();
        units += size > 0 ? size + 1 : 0;
    }
    Writer writer(fields, units);
    for (int i = 0; i < fields; ++i)
        writer.add(i, i == field ? text : view(fields, i));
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
        if (view(fields, i) != other.view(fields, i))
            return false;
    }
    return true;
}

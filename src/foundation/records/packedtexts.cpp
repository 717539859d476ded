#include "foundation/records/packedtexts.h"

#include <algorithm>

PackedTexts::Writer::Writer(int fields, qsizetype textUnits, qsizetype slack) : m_fields(fields)
{
    if (textUnits == 0)
        return;
    // The width is read back from the block's size, the slack included.
    m_wide = textUnits + slack > 0xFFFF;
    const qsizetype table = tableUnits(fields, m_wide);
    const auto block = Data::allocate(table + textUnits + slack);
    Q_CHECK_PTR(block.first);
    m_d = block.first;
    Q_ASSERT(isWide(fields, m_d->alloc) == m_wide);
    m_table = block.second;
    m_texts = m_at = block.second + table;
}

PackedTexts::Writer::~Writer()
{
    if (m_d)
        Data::deallocate(m_d);
}

void PackedTexts::Writer::mark(int field) noexcept
{
    // Fields skipped up to this one are empty: they start where it does.
    const qsizetype at = m_at - m_texts;
    for (; m_next <= field; ++m_next) {
        if (m_wide) {
            m_table[2 * m_next] = char16_t(uint32_t(at) & 0xFFFF);
            m_table[2 * m_next + 1] = char16_t(uint32_t(at) >> 16);
        } else {
            m_table[m_next] = char16_t(at);
        }
    }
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
    // The slack is the block's own from here on.
    Q_ASSERT(m_at <= m_texts + (m_d->alloc - tableUnits(m_fields, m_wide)));
    out.m_d = std::exchange(m_d, nullptr);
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

bool PackedTexts::sameTexts(const PackedTexts &other, int fields) const noexcept
{
    if (m_d == other.m_d)
        return true;
    for (int i = 0; i < fields; ++i) {
        if (view(fields, i) != other.view(fields, i))
            return false;
    }
    return true;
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

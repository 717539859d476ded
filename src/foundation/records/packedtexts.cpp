#include "foundation/records/packedtexts.h"

#include <algorithm>

PackedTexts::Writer::Writer(int fields, qsizetype textUnits, qsizetype slack) : m_fields(fields)
{
    if (textUnits == 0)
        return;
    m_wide = wideFor(textUnits);
    const auto block = Data::allocate(textUnits + slack + tableUnits(fields, m_wide));
    Q_CHECK_PTR(block.first);
    m_d = block.first;
    m_texts = m_at = block.second;
    m_table = block.second + textUnits + slack;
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

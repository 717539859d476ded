#include "foundation/text/textblock.h"

#include <algorithm>

TextBlock::TextBlock(qsizetype units, qsizetype texts)
{
    // Each text ends with its own '\0', as any QString.
    const qsizetype size = units + texts;
    if (size <= 0)
        return;
    const auto block = QTypedArrayData<char16_t>::allocate(size);
    Q_CHECK_PTR(block.first);
    m_header = block.first;
    m_at = m_textStart = block.second;
    m_end = block.second + size;
}

TextBlock::~TextBlock()
{
    if (m_header && !m_used)
        QTypedArrayData<char16_t>::deallocate(m_header);
}

TextBlock &TextBlock::append(QStringView piece)
{
    Q_ASSERT(m_end - m_at > piece.size());
    m_at = std::copy(piece.utf16(), piece.utf16() + piece.size(), m_at);
    return *this;
}

void TextBlock::endText()
{
    Q_ASSERT(m_at < m_end);
    *m_at = u'\0';
    // The block's count starts at one: the first text takes that one.
    if (m_used)
        m_header->ref();
    m_used = true;
    m_texts.append(QString(QString::DataPointer(m_header, m_textStart, qsizetype(m_at - m_textStart))));
    m_textStart = ++m_at;
}

QStringList TextBlock::take()
{
    return std::exchange(m_texts, QStringList());
}

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Many short texts made in one allocation: each is a QString over its own
// part of a shared block, as decoded records hold their fields, so a list of
// tens of thousands costs one allocation, not one per text. A text changed
// later detaches as any shared QString does.
class TextBlock
{
public:
    // Room for texts texts of units characters in all.
    TextBlock(qsizetype units, qsizetype texts);
    TextBlock(const TextBlock &) = delete;
    TextBlock &operator=(const TextBlock &) = delete;
    ~TextBlock();

    // To the text being made.
    TextBlock &append(QStringView piece);
    // The text being made is done; the next one starts.
    void endText();
    // The texts made so far.
    QStringList take();

private:
    QTypedArrayData<char16_t> *m_header = nullptr;
    char16_t *m_at = nullptr;
    char16_t *m_end = nullptr;
    char16_t *m_textStart = nullptr;
    bool m_used = false; // a text holds the block
    QStringList m_texts;
};

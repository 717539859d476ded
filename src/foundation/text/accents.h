#pragma once

// Folding of accented and related Latin letters to plain ASCII letters, for
// searches, the contact card and texts that must go out without accents.

#include <QString>
#include <QStringView>
#include <initializer_list>

struct DiacriticsRow {
    const char16_t *base;    // one or two ASCII letters
    const char16_t *letters; // the characters that fold to base
};

// The 86 rows of the fold table, in order; each character is in one row only.
extern const DiacriticsRow defaultDiacriticsRemovalap[86];

// The text with every listed character outside U+0000..U+007E replaced by its
// base; other characters, U+007F included, are left as they are.
QString removeAccent(const QString &text);

// The text lower-cased, then folded: the form every search compares.
QString foldForSearch(const QString &text);
// True when the folded needle is not empty and found in the folded text.
bool foldedContains(const QString &text, const QString &needle);

// foldedContains for one needle over many texts, as a type-ahead searches a
// list of tens of thousands at every key stroke: the needle is folded once,
// and each text is folded as it is read into a buffer kept from one text to
// the next (the letters of the Latin blocks through a table, anything else
// as foldForSearch does).
class FoldedSearch
{
public:
    explicit FoldedSearch(const QString &needle);

    // Whether the folded parts, joined, hold the folded needle (never for an
    // empty needle).
    bool foundIn(std::initializer_list<QStringView> parts) const;
    bool foundIn(QStringView text) const { return foundIn({text}); }

private:
    QString m_needle;
    qsizetype m_anchor; // where the needle is looked for first
    mutable QString m_buffer;
};

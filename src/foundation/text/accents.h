#pragma once

// Folding of accented and related Latin letters to plain ASCII letters, for
// searches, the contact card and texts that must go out without accents.

#include <QString>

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

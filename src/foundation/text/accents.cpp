/*
 * Folds text to unaccented letters and searches in the folded form. The row table feeds a hash
 * used by removeAccent(), and foldForSearch() lower-cases before calling it. For repeated
 * searches, FoldedSearch prepares its needle once, then folds each text into a reused buffer
 * through an ASCII fast path and a table computed from foldForSearch() itself. A character outside
 * that table sends the whole text back through foldForSearch(), so both routes follow the same
 * folding rules.
 */
#include "foundation/text/accents.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QHash>

// Capitals and small letters have separate rows, so removeAccent() keeps the case: U+00C9 gives
// "E" and U+00E9 gives "e". Each listed character must be a single UTF-16 unit, because the map
// built from these rows is keyed by char16_t.
const DiacriticsRow defaultDiacriticsRemovalap[86] = {
    {u"A", u"\u0041\u24B6\uFF21\u00C0\u00C1\u00C2\u1EA6\u1EA4\u1EAA\u1EA8\u00C3\u0100\u0102\u1EB0\u1EAE\u1EB4\u1EB2"
           u"\u0226\u01E0\u00C4\u01DE\u1EA2\u00C5\u01FA\u01CD\u0200\u0202\u1EA0\u1EAC\u1EB6\u1E00\u0104\u023A\u2C6F"},
    {u"AA", u"\uA732"},
    {u"AE", u"\u00C6\u01FC\u01E2"},
    {u"AO", u"\uA734"},
    {u"AU", u"\uA736"},
    {u"AV", u"\uA738\uA73A"},
    {u"AY", u"\uA73C"},
    {u"B", u"\u0042\u24B7\uFF22\u1E02\u1E04\u1E06\u0243\u0182\u0181"},
    {u"C", u"\u0043\u24B8\uFF23\u0106\u0108\u010A\u010C\u00C7\u1E08\u0187\u023B\uA73E"},
    {u"D", u"\u0044\u24B9\uFF24\u1E0A\u010E\u1E0C\u1E10\u1E12\u1E0E\u0110\u018B\u018A\u0189\uA779"},
    {u"DZ", u"\u01F1\u01C4"},
    {u"Dz", u"\u01F2\u01C5"},
    {u"E", u"\u0045\u24BA\uFF25\u00C8\u00C9\u00CA\u1EC0\u1EBE\u1EC4\u1EC2\u1EBC\u0112\u1E14\u1E16\u0114\u0116\u00CB"
           u"\u1EBA\u011A\u0204\u0206\u1EB8\u1EC6\u0228\u1E1C\u0118\u1E18\u1E1A\u0190\u018E"},
    {u"F", u"\u0046\u24BB\uFF26\u1E1E\u0191\uA77B"},
    {u"G", u"\u0047\u24BC\uFF27\u01F4\u011C\u1E20\u011E\u0120\u01E6\u0122\u01E4\u0193\uA7A0\uA77D\uA77E"},
    {u"H", u"\u0048\u24BD\uFF28\u0124\u1E22\u1E26\u021E\u1E24\u1E28\u1E2A\u0126\u2C67\u2C75\uA78D"},
    {u"I", u"\u0049\u24BE\uFF29\u00CC\u00CD\u00CE\u0128\u012A\u012C\u0130\u00CF\u1E2E\u1EC8\u01CF\u0208\u020A\u1ECA"
           u"\u012E\u1E2C\u0197"},
    {u"J", u"\u004A\u24BF\uFF2A\u0134\u0248"},
    {u"K", u"\u004B\u24C0\uFF2B\u1E30\u01E8\u1E32\u0136\u1E34\u0198\u2C69\uA740\uA742\uA744\uA7A2"},
    {u"L",
     u"\u004C\u24C1\uFF2C\u013F\u0139\u013D\u1E36\u1E38\u013B\u1E3C\u1E3A\u0141\u023D\u2C62\u2C60\uA748\uA746\uA780"},
    {u"LJ", u"\u01C7"},
    {u"Lj", u"\u01C8"},
    {u"M", u"\u004D\u24C2\uFF2D\u1E3E\u1E40\u1E42\u2C6E\u019C"},
    {u"N", u"\u004E\u24C3\uFF2E\u01F8\u0143\u00D1\u1E44\u0147\u1E46\u0145\u1E4A\u1E48\u0220\u019D\uA790\uA7A4"},
    {u"NJ", u"\u01CA"},
    {u"Nj", u"\u01CB"},
    {u"O", u"\u004F\u24C4\uFF2F\u00D2\u00D3\u00D4\u1ED2\u1ED0\u1ED6\u1ED4\u00D5\u1E4C\u022C\u1E4E\u014C\u1E50\u1E52"
           u"\u014E\u022E\u0230\u00D6\u022A\u1ECE\u0150\u01D1\u020C\u020E\u01A0\u1EDC\u1EDA\u1EE0\u1EDE\u1EE2\u1ECC"
           u"\u1ED8\u01EA\u01EC\u00D8\u01FE\u0186\u019F\uA74A\uA74C"},
    {u"OI", u"\u01A2"},
    {u"OO", u"\uA74E"},
    {u"OU", u"\u0222"},
    {u"OE", u"\u008C\u0152"},
    {u"oe", u"\u009C\u0153"},
    {u"P", u"\u0050\u24C5\uFF30\u1E54\u1E56\u01A4\u2C63\uA750\uA752\uA754"},
    {u"Q", u"\u0051\u24C6\uFF31\uA756\uA758\u024A"},
    {u"R", u"\u0052\u24C7\uFF32\u0154\u1E58\u0158\u0210\u0212\u1E5A\u1E5C\u0156\u1E5E\u024C\u2C64\uA75A\uA7A6\uA782"},
    {u"S", u"\u0053\u24C8\uFF33\u1E9E\u015A\u1E64\u015C\u1E60\u0160\u1E66\u1E62\u1E68\u0218\u015E\u2C7E\uA7A8\uA784"},
    {u"T", u"\u0054\u24C9\uFF34\u1E6A\u0164\u1E6C\u021A\u0162\u1E70\u1E6E\u0166\u01AC\u01AE\u023E\uA786"},
    {u"TZ", u"\uA728"},
    {u"U", u"\u0055\u24CA\uFF35\u00D9\u00DA\u00DB\u0168\u1E78\u016A\u1E7A\u016C\u00DC\u01DB\u01D7\u01D5\u01D9\u1EE6"
           u"\u016E\u0170\u01D3\u0214\u0216\u01AF\u1EEA\u1EE8\u1EEE\u1EEC\u1EF0\u1EE4\u1E72\u0172\u1E76\u1E74\u0244"},
    {u"V", u"\u0056\u24CB\uFF36\u1E7C\u1E7E\u01B2\uA75E\u0245"},
    {u"VY", u"\uA760"},
    {u"W", u"\u0057\u24CC\uFF37\u1E80\u1E82\u0174\u1E86\u1E84\u1E88\u2C72"},
    {u"X", u"\u0058\u24CD\uFF38\u1E8A\u1E8C"},
    {u"Y", u"\u0059\u24CE\uFF39\u1EF2\u00DD\u0176\u1EF8\u0232\u1E8E\u0178\u1EF6\u1EF4\u01B3\u024E\u1EFE"},
    {u"Z", u"\u005A\u24CF\uFF3A\u0179\u1E90\u017B\u017D\u1E92\u1E94\u01B5\u0224\u2C7F\u2C6B\uA762"},
    {u"a",
     u"\u0061\u24D0\uFF41\u1E9A\u00E0\u00E1\u00E2\u1EA7\u1EA5\u1EAB\u1EA9\u00E3\u0101\u0103\u1EB1\u1EAF\u1EB5\u1EB3"
     u"\u0227\u01E1\u00E4\u01DF\u1EA3\u00E5\u01FB\u01CE\u0201\u0203\u1EA1\u1EAD\u1EB7\u1E01\u0105\u2C65\u0250"},
    {u"aa", u"\uA733"},
    {u"ae", u"\u00E6\u01FD\u01E3"},
    {u"ao", u"\uA735"},
    {u"au", u"\uA737"},
    {u"av", u"\uA739\uA73B"},
    {u"ay", u"\uA73D"},
    {u"b", u"\u0062\u24D1\uFF42\u1E03\u1E05\u1E07\u0180\u0183\u0253"},
    {u"c", u"\u0063\u24D2\uFF43\u0107\u0109\u010B\u010D\u00E7\u1E09\u0188\u023C\uA73F\u2184"},
    {u"d", u"\u0064\u24D3\uFF44\u1E0B\u010F\u1E0D\u1E11\u1E13\u1E0F\u0111\u018C\u0256\u0257\uA77A"},
    {u"dz", u"\u01F3\u01C6"},
    {u"e", u"\u0065\u24D4\uFF45\u00E8\u00E9\u00EA\u1EC1\u1EBF\u1EC5\u1EC3\u1EBD\u0113\u1E15\u1E17\u0115\u0117\u00EB"
           u"\u1EBB\u011B\u0205\u0207\u1EB9\u1EC7\u0229\u1E1D\u0119\u1E19\u1E1B\u0247\u025B\u01DD"},
    {u"f", u"\u0066\u24D5\uFF46\u1E1F\u0192\uA77C"},
    {u"g", u"\u0067\u24D6\uFF47\u01F5\u011D\u1E21\u011F\u0121\u01E7\u0123\u01E5\u0260\uA7A1\u1D79\uA77F"},
    {u"h", u"\u0068\u24D7\uFF48\u0125\u1E23\u1E27\u021F\u1E25\u1E29\u1E2B\u1E96\u0127\u2C68\u2C76\u0265"},
    {u"hv", u"\u0195"},
    {u"i", u"\u0069\u24D8\uFF49\u00EC\u00ED\u00EE\u0129\u012B\u012D\u00EF\u1E2F\u1EC9\u01D0\u0209\u020B\u1ECB\u012F"
           u"\u1E2D\u0268\u0131"},
    {u"j", u"\u006A\u24D9\uFF4A\u0135\u01F0\u0249"},
    {u"k", u"\u006B\u24DA\uFF4B\u1E31\u01E9\u1E33\u0137\u1E35\u0199\u2C6A\uA741\uA743\uA745\uA7A3"},
    {u"l", u"\u006C\u24DB\uFF4C\u0140\u013A\u013E\u1E37\u1E39\u013C\u1E3D\u1E3B\u017F\u0142\u019A\u026B\u2C61\uA749"
           u"\uA781\uA747"},
    {u"lj", u"\u01C9"},
    {u"m", u"\u006D\u24DC\uFF4D\u1E3F\u1E41\u1E43\u0271\u026F"},
    {u"n", u"\u006E\u24DD\uFF4E\u01F9\u0144\u00F1\u1E45\u0148\u1E47\u0146\u1E4B\u1E49\u019E\u0272\u0149\uA791\uA7A5"},
    {u"nj", u"\u01CC"},
    {u"o", u"\u006F\u24DE\uFF4F\u00F2\u00F3\u00F4\u1ED3\u1ED1\u1ED7\u1ED5\u00F5\u1E4D\u022D\u1E4F\u014D\u1E51\u1E53"
           u"\u014F\u022F\u0231\u00F6\u022B\u1ECF\u0151\u01D2\u020D\u020F\u01A1\u1EDD\u1EDB\u1EE1\u1EDF\u1EE3\u1ECD"
           u"\u1ED9\u01EB\u01ED\u00F8\u01FF\u0254\uA74B\uA74D\u0275"},
    {u"oi", u"\u01A3"},
    {u"ou", u"\u0223"},
    {u"oo", u"\uA74F"},
    {u"p", u"\u0070\u24DF\uFF50\u1E55\u1E57\u01A5\u1D7D\uA751\uA753\uA755"},
    {u"q", u"\u0071\u24E0\uFF51\u024B\uA757\uA759"},
    {u"r", u"\u0072\u24E1\uFF52\u0155\u1E59\u0159\u0211\u0213\u1E5B\u1E5D\u0157\u1E5F\u024D\u027D\uA75B\uA7A7\uA783"},
    {u"s",
     u"\u0073\u24E2\uFF53\u00DF\u015B\u1E65\u015D\u1E61\u0161\u1E67\u1E63\u1E69\u0219\u015F\u023F\uA7A9\uA785\u1E9B"},
    {u"t", u"\u0074\u24E3\uFF54\u1E6B\u1E97\u0165\u1E6D\u021B\u0163\u1E71\u1E6F\u0167\u01AD\u0288\u2C66\uA787"},
    {u"tz", u"\uA729"},
    {u"u", u"\u0075\u24E4\uFF55\u00F9\u00FA\u00FB\u0169\u1E79\u016B\u1E7B\u016D\u00FC\u01DC\u01D8\u01D6\u01DA\u1EE7"
           u"\u016F\u0171\u01D4\u0215\u0217\u01B0\u1EEB\u1EE9\u1EEF\u1EED\u1EF1\u1EE5\u1E73\u0173\u1E77\u1E75\u0289"},
    {u"v", u"\u0076\u24E5\uFF56\u1E7D\u1E7F\u028B\uA75F\u028C"},
    {u"vy", u"\uA761"},
    {u"w", u"\u0077\u24E6\uFF57\u1E81\u1E83\u0175\u1E87\u1E85\u1E98\u1E89\u2C73"},
    {u"x", u"\u0078\u24E7\uFF58\u1E8B\u1E8D"},
    {u"y", u"\u0079\u24E8\uFF59\u1EF3\u00FD\u0177\u1EF9\u0233\u1E8F\u00FF\u1EF7\u1E99\u1EF5\u01B4\u024F\u1EFF"},
    {u"z", u"\u007A\u24E9\uFF5A\u017A\u1E91\u017C\u017E\u1E93\u1E95\u01B6\u0225\u0240\u2C6C\uA763"},
};

namespace
{

// Built once, on first use, for the life of the program.
const QHash<char16_t, QString> &diacriticsMap()
{
    static const QHash<char16_t, QString> map = [] {
        QHash<char16_t, QString> m;
        for (const DiacriticsRow &row : defaultDiacriticsRemovalap) {
            const QString base = QString::fromUtf16(row.base);
            // The letters end at a zero unit, so U+0000 cannot be an entry. A character listed
            // twice would take the base of the later row, since insert() replaces the earlier
            // value.
            for (const char16_t *c = row.letters; *c; ++c)
                m.insert(*c, base);
        }
        return m;
    }();
    return map;
}

} // namespace

// Works one UTF-16 unit at a time. The result can be longer than the input, as U+0152 becomes
// "OE", so the reserved size is only a starting point.
QString removeAccent(const QString &text)
{
    const QHash<char16_t, QString> &map = diacriticsMap();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Plain ASCII skips the hash lookup. The rows also list the ASCII letters, but those map
        // to themselves, so the result is the same.
        if (c.unicode() <= 0x7E) {
            out.append(c);
            continue;
        }
        const auto it = map.constFind(c.unicode());
        if (it == map.constEnd())
            out.append(c);
        else
            out.append(*it);
    }
    return out;
}

QString foldForSearch(const QString &text)
{
    // Lower-casing comes first, so a capital reaches the row of its small letter: U+0152 becomes
    // U+0153, then "oe".
    return removeAccent(text.toLower());
}

bool foldedContains(const QString &text, const QString &needle)
{
    const QString wanted = foldForSearch(needle);
    // An empty needle is refused explicitly, because contains() would find it in every text.
    return !wanted.isEmpty() && foldForSearch(text).contains(wanted);
}

namespace
{

// What foldForSearch makes of each character of the Latin, Greek and
// Cyrillic blocks and of the punctuation of texts ("’" included), one at a
// time: lower-casing and the fold table map each character on its own.
constexpr char16_t foldLettersEnd = 0x0530;
// Both end constants are exclusive: the punctuation range covers U+2000 to U+206F.
constexpr char16_t foldPunctuation = 0x2000, foldPunctuationEnd = 0x2070;
// The two markers share the value space of folded characters, so they must stay values that no
// character in the table folds to.
constexpr char16_t foldsToSeveral = 0xFFFF;
constexpr char16_t notInFoldTable = 0xFFFE;

// Holds the fold of each covered character in a flat array, letters first and punctuation right
// behind, 0x530 + 0x70 = 1440 slots. Characters that fold to more than one unit have a marker in
// the array and their text in the hash.
struct FoldTable {
    char16_t single[foldLettersEnd + (foldPunctuationEnd - foldPunctuation)];
    QHash<char16_t, QString> several;
    // The most units one covered character folds to. FoldedSearch sizes its buffer with it, so it
    // must count every entry.
    qsizetype widest = 1;

    FoldTable()
    {
        // Asks foldForSearch() for each entry instead of repeating its rules, so a change to the
        // rows or to the folding reaches the table by itself.
        auto add = [this](char16_t c, char16_t &slot) {
            const QString folded = foldForSearch(QString(QChar(c)));
            slot = folded.size() == 1 ? folded.at(0).unicode() : foldsToSeveral;
            if (folded.size() != 1)
                several.insert(c, folded);
            widest = std::max(widest, folded.size());
        };
        for (char16_t c = 0; c < foldLettersEnd; ++c)
            add(c, single[c]);
        // Punctuation is shifted down to follow the letters: U+2019 goes to slot 0x530 + 0x19 =
        // 0x549. fold() must use the same shift.
        for (char16_t c = foldPunctuation; c < foldPunctuationEnd; ++c)
            add(c, single[foldLettersEnd + (c - foldPunctuation)]);
    }

    // Returns the folded unit or one of the two markers; the caller has to test for both before
    // writing the result out.
    char16_t fold(char16_t c) const
    {
        if (c < foldLettersEnd)
            return single[c];
        if (c >= foldPunctuation && c < foldPunctuationEnd)
            return single[foldLettersEnd + (c - foldPunctuation)];
        return notInFoldTable;
    }
};

const FoldTable &foldTable()
{
    // Filled on first use and then only read, so later searches pay nothing for the setup.
    static const FoldTable table;
    return table;
}

} // namespace

namespace
{

// ASCII folds to its lower case: eight characters at a time while they are
// ASCII. Gives how many were folded.
qsizetype foldAscii(const char16_t *in, qsizetype size, char16_t *out)
{
    // Stays 0 without SSE2, which leaves all the work to the caller's table loop. Otherwise the
    // count is a multiple of eight, and a shorter tail is left to the caller as well.
    qsizetype i = 0;
#if defined(__SSE2__)
    // The comparison is "greater than", so U+007F still passes as ASCII and is copied unchanged,
    // as removeAccent() does.
    const __m128i high = _mm_set1_epi16(0x7F);
    const __m128i beforeA = _mm_set1_epi16('A' - 1), afterZ = _mm_set1_epi16('Z' + 1);
    const __m128i toLower = _mm_set1_epi16(0x20);
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        // Units above 0x7F, as signed words: above 0x7FFF they are negative.
        const __m128i wide = _mm_or_si128(_mm_cmpgt_epi16(units, high), _mm_cmplt_epi16(units, _mm_setzero_si128()));
        // One wide unit rejects the whole block before anything is stored, so the returned count
        // covers only finished blocks.
        if (_mm_movemask_epi8(wide))
            break;
        // The mask is all ones where the unit is 'A' to 'Z', so 0x20 is added there and zero
        // elsewhere: 'Q' 0x51 becomes 'q' 0x71, while '5' stays.
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(units, beforeA), _mm_cmplt_epi16(units, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_add_epi16(units, _mm_and_si128(upper, toLower)));
    }
#else
    Q_UNUSED(in);
    Q_UNUSED(out);
    Q_UNUSED(size);
#endif
    return i;
}

// Where to look first in a folded needle: its rarest letter in French
// text (any character but a letter is rarer still), so that a long text is
// scanned fast and stopped at seldom.
qsizetype anchorOf(QStringView needle)
{
    // Ordered from most to least frequent, so the index serves as the rarity rank: 'e' is 0 and
    // 'k' is 25. In "chien" the ranks are 11, 19, 3, 0 and 5, so the anchor is 1, the 'h'.
    static constexpr char byFrequency[] = "esaitnrulodcpmvqfbghjxyzwk";
    qsizetype best = 0;
    int bestRank = -1;
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const char16_t c = needle[i].unicode();
        // The range test comes before the narrowing to char, which would otherwise turn some wide
        // characters into ASCII letters.
        const char *found = c < 0x80 ? std::strchr(byFrequency, char(c)) : nullptr;
        // strchr() also finds the terminating zero, so a zero unit is excluded by testing c.
        // Anything that is not a listed letter gets 27, the array size with its terminator, above
        // every letter.
        const int rank = found && c ? int(found - byFrequency) : int(sizeof byFrequency);
        // Strictly greater, so the first of equally rare characters wins. An empty needle leaves
        // the anchor at 0.
        if (rank > bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

// Whether needle stands in text, both folded; anchor is anchorOf(needle).
bool holdsFolded(QStringView text, QStringView needle, qsizetype anchor)
{
    // Needs a needle that is not empty; foundIn() returns before this for an empty one.
    const QChar key = needle[anchor];
    // The last place the anchor can stand with the whole needle still fitting. For "chien" in "le
    // chien" it is 8 - 5 + 1 = 4, where the 'h' is found and the slice from 3 matches. A text
    // shorter than the needle puts this below the anchor, so the loop never slices.
    const qsizetype last = text.size() - needle.size() + anchor;
    for (qsizetype at = text.indexOf(key, anchor); at >= 0 && at <= last; at = text.indexOf(key, at + 1)) {
        if (text.sliced(at - anchor, needle.size()) == needle)
            return true;
    }
    return false;
}

} // namespace

// The anchor is computed from the folded needle, which works because m_needle is declared before
// m_anchor and so is initialised first.
FoldedSearch::FoldedSearch(const QString &needle) : m_needle(foldForSearch(needle)), m_anchor(anchorOf(m_needle))
{
}

// The parts are folded one after another with no separator, so a match may run across a border:
// "arie" is found in "Ma" and "rie". The method is const but writes to m_buffer, so one object
// must not be searched from two threads at once.
bool FoldedSearch::foundIn(std::initializer_list<QStringView> parts) const
{
    if (m_needle.isEmpty())
        return false;
    const FoldTable &table = foldTable();
    qsizetype length = 0;
    for (QStringView part : parts)
        length += part.size();
    // Even if each unit grew to the widest fold, the text would still be shorter than the needle.
    if (length * table.widest < m_needle.size())
        return false;
    // The buffer only grows, so after the longest text no more allocation is needed here. Each
    // unit read writes at most widest units, which keeps the writes below, whole blocks of eight
    // included, inside this size.
    if (m_buffer.size() < length * table.widest)
        m_buffer.resize(length * table.widest);
    char16_t *const begin = reinterpret_cast<char16_t *>(m_buffer.data());
    char16_t *out = begin;
    for (QStringView part : parts) {
        const char16_t *in = part.utf16();
        const qsizetype size = part.size();
        for (qsizetype i = 0; i < size;) {
            // Tries the fast path again after each group of up to eight table lookups. In "École
            // Val" the accent rejects the first block, the table folds eight characters, and the
            // last one follows in the next round.
            const qsizetype ascii = foldAscii(in + i, size - i, out);
            i += ascii;
            out += ascii;
            // The next eight (or what is left) one at a time.
            for (const qsizetype end = std::min(size, i + 8); i < end; ++i) {
                const char16_t folded = table.fold(in[i]);
                // The buffer filled so far is dropped and the parts are joined and folded anew.
                // Working on the joined text also lets toLower() see both halves of a surrogate
                // pair.
                if (folded == notInFoldTable) {
                    QString joined;
                    for (QStringView p : parts)
                        joined += p;
                    return foldForSearch(joined).contains(m_needle);
                }
                if (folded != foldsToSeveral) {
                    *out++ = folded;
                } else {
                    const QString more = table.several.value(in[i]);
                    out = std::copy(more.utf16(), more.utf16() + more.size(), out);
                }
            }
        }
    }
    // Only the part written this time is searched; the buffer may still hold the end of a longer,
    // earlier text.
    return holdsFolded(QStringView(begin, out - begin), m_needle, m_anchor);
}

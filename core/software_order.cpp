/*
 * Orders program names and trims program lists by that order. Names are compared one code point at
 * a time under a key: first the base letter, then the case-folded letter to settle ties. The same
 * comparison sorts, removes duplicates and finds the greatest name of a full list, so the three
 * steps cannot disagree about which names are equal or which comes later.
 */
#include "core/software_order.hpp"

#include <algorithm>

#include "core/text.hpp"

namespace vuko {

namespace {

// Letter case folded, accents and dots kept.
char32_t caseFolded(char32_t r) {
    if (r >= 'A' && r <= 'Z') return r + 32;
    if (r < 0x80) return r;
    // 0xD7 is the multiplication sign, which sits among the capitals and has no lower case. Ç,
    // 0xC7, becomes 0xE7.
    if (r >= 0xC0 && r <= 0xDE && r != 0xD7) return r + 32;
    if (r >= 0x100 && r <= 0x17F) {
        // İ and ı are letters of their own; the other pairs are
        // even-upper/odd-lower, except two runs that start odd.
        if (r == 0x130 || r == 0x131 || r == 0x138 || r == 0x149 || r == 0x17F) return r;
        // In these two runs the capital has the odd code: 0x139 folds to 0x13A, while elsewhere Ş,
        // 0x15E, folds to 0x15F.
        const bool oddUpper = (r >= 0x139 && r <= 0x148) || (r >= 0x179 && r <= 0x17E);
        if (oddUpper) return (r % 2 == 1) ? r + 1 : r;
        return (r % 2 == 0) ? r + 1 : r;
    }
    if (r >= 0x391 && r <= 0x3A9 && r != 0x3A2) return r + 32;
    if (r >= 0x410 && r <= 0x42F) return r + 32;
    // This Cyrillic block lies 80 below its small letters: 0x401 becomes 0x451.
    if (r >= 0x400 && r <= 0x40F) return r + 80;
    return r;
}

// Both ends are inclusive.
struct BaseRange {
    char32_t first, last;
    char base;
};

// Latin letters with accents or dots, folded, by the letter they sort with.
constexpr BaseRange kBases[] = {
    {0xE0, 0xE5, 'a'},   {0xE7, 0xE7, 'c'},   {0xE8, 0xEB, 'e'},   {0xEC, 0xEF, 'i'},   {0xF1, 0xF1, 'n'},
    {0xF2, 0xF6, 'o'},   {0xF8, 0xF8, 'o'},   {0xF9, 0xFC, 'u'},   {0xFD, 0xFD, 'y'},   {0xFF, 0xFF, 'y'},
    {0x101, 0x105, 'a'}, {0x107, 0x10D, 'c'}, {0x10F, 0x111, 'd'}, {0x113, 0x11B, 'e'}, {0x11D, 0x123, 'g'},
    {0x125, 0x127, 'h'}, {0x129, 0x131, 'i'}, {0x135, 0x135, 'j'}, {0x137, 0x138, 'k'}, {0x13A, 0x142, 'l'},
    {0x144, 0x149, 'n'}, {0x14D, 0x151, 'o'}, {0x155, 0x159, 'r'}, {0x15B, 0x161, 's'}, {0x163, 0x167, 't'},
    {0x169, 0x173, 'u'}, {0x175, 0x175, 'w'}, {0x177, 0x177, 'y'}, {0x17A, 0x17E, 'z'},
};

char32_t baseLetter(char32_t r) {
    // Folding has to come first, because the table lists small letters: Ç becomes ç, 0xE7, and
    // only then matches 'c'.
    r = caseFolded(r);
    for (const BaseRange& b : kBases)
        if (r >= b.first && r <= b.last) return char32_t(b.base);
    return r;
}

// Each side keeps its own position, since equal keys may differ in byte length: ı takes two bytes
// and i one. When one name runs out first it sorts first, so "Vim" comes before "Vim 9".
template <class Key>
int compareBy(std::string_view a, std::string_view b, Key key) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const DecodedRune ra = decodeRune(a, i), rb = decodeRune(b, j);
        const char32_t ka = key(ra.rune), kb = key(rb.rune);
        if (ka != kb) return ka < kb ? -1 : 1;
        i += ra.size;
        j += rb.size;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

int compareProgramNames(std::string_view a, std::string_view b) {
    // An accent or dot counts only when all base letters agree. "Dısk" and "DISK" tie here, then
    // the second pass puts "DISK" first, as i (0x69) is below ı (0x131).
    if (const int byBase = compareBy(a, b, baseLetter); byBase != 0) return byBase;
    return compareBy(a, b, caseFolded);
}

std::vector<Software> keptPrograms(std::vector<Software> entries) {
    std::erase_if(entries, [](const Software& s) { return s.Name.empty(); });
    // The sort must be stable so that, of equal names, the one read first stays in front and
    // survives unique, which compares neighbours only.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Software& a, const Software& b) { return compareProgramNames(a.Name, b.Name) < 0; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Software& a, const Software& b) {
                                  return compareProgramNames(a.Name, b.Name) == 0;
                              }),
                  entries.end());
    // Cutting comes last, so empty and repeated names do not use up places.
    if (entries.size() > kProgramsKept) entries.resize(kProgramsKept);
    return entries;
}

std::optional<std::string> cutAfter(const List<Software>& programs) {
    // Past this check the list is not empty, so max_element below returns a real element.
    if (!programs || programs->size() < kProgramsKept) return std::nullopt;
    // Older records were ordered by PowerShell's culture, not quite this
    // order: the greatest name, not the last one.
    const auto last = std::max_element(programs->begin(), programs->end(), [](const Software& a, const Software& b) {
        return compareProgramNames(a.Name, b.Name) < 0;
    });
    return last->Name;
}

}  // namespace vuko

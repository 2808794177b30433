/*
 * Decodes, writes, checks, trims and converts UTF-8 text. The loops over UTF-8 share one strict
 * decoder, which always consumes at least one byte, so they move forward even through malformed
 * input. Writing a code point goes through one encoder, which replaces values that UTF-8 cannot
 * carry. The functions that return a view point into the caller's bytes, which must outlive the
 * result.
 */
#include "core/text.hpp"

namespace vuko {

// pos must be less than s.size(), because the first byte is read without a check. A malformed
// sequence gives the replacement character with size 1, so decoding resumes at the very next byte.
DecodedRune decodeRune(std::string_view s, size_t pos) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const size_t left = s.size() - pos;
    const unsigned char c0 = b(pos);
    if (c0 < 0x80) return {c0, 1, true};
    const DecodedRune bad{kReplacementChar, 1, false};
    size_t need;
    char32_t r;
    // Range of the second byte, narrowed for some lead bytes below. After 0xF0 a byte under 0x90
    // would be an overlong form, and after 0xF4 one over 0x8F would pass 0x10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        need = 2;
        r = c0 & 0x1F;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        need = 3;
        r = c0 & 0x0F;
        if (c0 == 0xE0) lo = 0xA0;  // overlong
        if (c0 == 0xED) hi = 0x9F;  // surrogates
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        need = 4;
        r = c0 & 0x07;
        if (c0 == 0xF0) lo = 0x90;
        if (c0 == 0xF4) hi = 0x8F;
    } else {
        return bad;
    }
    if (left < need) return bad;
    for (size_t i = 1; i < need; ++i) {
        const unsigned char c = b(pos + i);
        const unsigned char l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
        if (c < l || c > h) return bad;
        // Each continuation byte adds six bits. For ç, C3 A7, r starts as 3 and becomes (3 << 6) |
        // 0x27 = 0xE7.
        r = (r << 6) | (c & 0x3F);
    }
    return {r, need, true};
}

void appendUtf8(std::string& out, char32_t r) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so the replacement character
    // is written instead.
    if (r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) r = kReplacementChar;
    if (r < 0x80) {
        out += static_cast<char>(r);
    } else if (r < 0x800) {
        out += static_cast<char>(0xC0 | (r >> 6));
        out += static_cast<char>(0x80 | (r & 0x3F));
    } else if (r < 0x10000) {
        out += static_cast<char>(0xE0 | (r >> 12));
        out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (r & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (r >> 18));
        out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (r & 0x3F));
    }
}

// Each undecodable byte gets its own replacement character, so the result can be longer than the
// input and than the reserved size.
std::string sanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const DecodedRune d = decodeRune(s, i);
        if (d.valid)
            out.append(s.substr(i, d.size));
        else
            appendUtf8(out, kReplacementChar);
        i += d.size;
    }
    return out;
}

bool isUnicodeSpace(char32_t r) {
    switch (r) {
        case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            // 0x2000 to 0x200A are the spaces of fixed width; the zero-width space 0x200B is not
            // counted.
            return r >= 0x2000 && r <= 0x200A;
    }
}

std::string_view trimSpace(std::string_view s) {
    size_t start = 0;
    while (start < s.size()) {
        const DecodedRune d = decodeRune(s, start);
        // A malformed byte ends the trimming and is kept.
        if (!d.valid || !isUnicodeSpace(d.rune)) break;
        start += d.size;
    }
    size_t end = s.size();
    while (end > start) {
        // Step back to the start of the last code point.
        size_t p = end - 1;
        while (p > start && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80 && end - p < 4) --p;
        // Going backwards, the code point found must end exactly at end; otherwise the last bytes
        // are malformed and stay.
        const DecodedRune d = decodeRune(s, p);
        if (!d.valid || p + d.size != end || !isUnicodeSpace(d.rune)) break;
        end = p;
    }
    return s.substr(start, end - start);
}

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const DecodedRune d = decodeRune(s, i);
        i += d.size;
        const char32_t r = d.rune;
        if (r >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves. For 0x1F600 the rest is 0xF600,
            // which gives 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((r - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((r - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(r);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t r = s[i];
        // Only a high surrogate directly followed by a low one is joined. A lone surrogate goes on
        // to appendUtf8, which replaces it.
        if (r >= 0xD800 && r <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            r = 0x10000 + ((r - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, r);
    }
    return out;
}

std::string cutWithEllipsis(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return std::string(s);
    std::string out(s.substr(0, maxBytes));
    out += "\xE2\x80\xA6";
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    // substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view skipByteOrderMark(std::string_view s) {
    return startsWith(s, "\xEF\xBB\xBF") ? s.substr(3) : s;
}

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        // ASCII bytes are valid by themselves and skip the decoder.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const DecodedRune d = decodeRune(s, i);
        if (!d.valid) return false;
        i += d.size;
    }
    return true;
}

namespace {

// Turkish upper case of the letters a sentence of ours may start with; 0
// for anything else.
char32_t turkishUpper(char32_t r) {
    // Must come before the a to z range, which would turn i into a dotless I.
    if (r == U'i') return U'İ';
    if (r >= U'a' && r <= U'z') return r - U'a' + U'A';
    switch (r) {
        case U'ı': return U'I';
        case U'ç': return U'Ç';
        case U'ğ': return U'Ğ';
        case U'ö': return U'Ö';
        case U'ş': return U'Ş';
        case U'ü': return U'Ü';
        default: return 0;
    }
}

}  // namespace

// Raises the first letter of the text and of each later sentence: "a. iki" becomes "A. İki". Just
// one space may follow the mark; after a second space the letter stays as it is. Malformed bytes
// are copied unchanged.
std::string sentenceStarts(std::string_view text) {
    std::string out;
    // A capital can need more room than its small letter: i is one byte, İ two.
    out.reserve(text.size() + 2);
    bool atStart = true;
    for (size_t i = 0; i < text.size();) {
        const DecodedRune d = decodeRune(text, i);
        const char32_t upper = atStart && d.valid ? turkishUpper(d.rune) : 0;
        if (upper)
            appendUtf8(out, upper);
        else
            out.append(text.substr(i, d.size));
        i += d.size;
        // The next sentence starts after ". ", "! " or "? ".
        atStart = (d.rune == U' ' && !out.empty() && out.size() >= 2 &&
                   (out[out.size() - 2] == '.' || out[out.size() - 2] == '!' || out[out.size() - 2] == '?'));
    }
    return out;
}

}  // namespace vuko

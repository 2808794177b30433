// UTF-8 and UTF-16 helpers shared by every subsystem.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vuko {

constexpr char32_t kReplacementChar = 0xFFFD;

struct DecodedRune {
    char32_t rune;  // kReplacementChar when invalid
    size_t size;    // bytes consumed, at least 1 unless at the end
    bool valid;
};

// Decodes one code point at pos; an invalid or truncated sequence consumes
// one byte and yields U+FFFD, so every bad byte becomes one replacement.
DecodedRune decodeRune(std::string_view s, size_t pos);
void appendUtf8(std::string& out, char32_t rune);
// Every invalid byte replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view s);

bool isUnicodeSpace(char32_t r);
// Leading and trailing Unicode white space removed.
std::string_view trimSpace(std::string_view s);

// UTF-16 for Win32; invalid UTF-8 becomes U+FFFD, lone surrogates likewise.
std::u16string toUtf16(std::string_view s);
std::string fromUtf16(std::u16string_view s);

// Cuts s to at most maxBytes bytes (bytes, not characters) and appends "…"
// when it was longer.
std::string cutWithEllipsis(std::string_view s, size_t maxBytes);

bool startsWith(std::string_view s, std::string_view prefix);

// The first letter of each sentence in upper case, as Turkish writes it
// (i -> İ, ı -> I): at the start and after ". ", "! " or "? ". A sentence
// that starts with anything but a lower-case letter stays as it is.
std::string sentenceStarts(std::string_view text);

// Notepad and Windows PowerShell 5.1 put EF BB BF before UTF-8 text.
std::string_view skipByteOrderMark(std::string_view s);
// True when every byte belongs to a whole, valid UTF-8 sequence.
bool isValidUtf8(std::string_view s);

}  // namespace vuko

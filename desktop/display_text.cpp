#include "desktop/display_text.hpp"

#include <cstdint>

namespace vuko {

namespace {

constexpr size_t kTabStop = 8;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the control character starting at i, or 0 when there is none.
size_t controlAt(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return 1;
    // U+0080–U+009F are C2 80 … C2 9F in UTF-8.
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F &&
        isContinuation(static_cast<unsigned char>(s[i + 1])))
        return 2;
    return 0;
}

}  // namespace

bool hasControlCharacter(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (controlAt(s, i)) return true;
    return false;
}

std::string displayLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    size_t column = 0;  // characters, not bytes
    for (size_t i = 0; i < line.size();) {
        if (const size_t n = controlAt(line, i)) {
            if (line[i] == '\t') {
                const size_t spaces = kTabStop - column % kTabStop;
                out.append(spaces, ' ');
                column += spaces;
            }
            i += n;
            continue;
        }
        if (!isContinuation(static_cast<unsigned char>(line[i]))) ++column;
        out += line[i++];
    }
    return out;
}

}  // namespace vuko

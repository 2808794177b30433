/*
 * Turns a child's raw output into UTF-8 text and words the messages for the size and time limits.
 */
#include "collect/runner_output.hpp"

#include "core/text.hpp"

namespace vuko {

std::string outputLimitText() { return "çıktı 4 MiB sınırını aştı"; }

std::string runLimitText(std::chrono::milliseconds limit) {
    // Rounded up, so a limit of 1500 ms reads as 2 seconds and one under a second never as 0.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
    return std::to_string(seconds) + " saniyelik süre sınırı aşıldı";
}

namespace {

// The length without an incomplete UTF-8 sequence at the very end.
size_t withoutSplitCharacter(std::string_view s) {
    // Steps back over continuation bytes to the lead byte: for a final E2 82, back is 2 and need
    // is 3, so both bytes go.
    for (size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto c = static_cast<unsigned char>(s[s.size() - back]);
        if (c < 0x80) break;
        if (c >= 0xC0) {
            const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return need > back ? s.size() - back : s.size();
        }
    }
    return s.size();
}

}  // namespace

std::string consoleText(std::string_view bytes, bool cutAtLimit, const OemDecoder& fromOem) {
    bytes = skipByteOrderMark(bytes);
    if (cutAtLimit) bytes = bytes.substr(0, withoutSplitCharacter(bytes));
    if (isValidUtf8(bytes)) return std::string(bytes);
    return fromOem(bytes);
}

}  // namespace vuko

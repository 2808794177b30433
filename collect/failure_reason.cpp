/*
 * Turns an Error into one short line for the user: the error's kind picks a fixed cause, the first
 * line of its detail follows when there is one, and a kind without a fixed cause falls back to the
 * error's own text.
 */
#include "collect/failure_reason.hpp"

#include "core/text.hpp"

namespace vuko {

namespace {

std::string_view causeOf(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NotFound: return "PowerShell bulunamadı";
        case ErrorKind::NotStarted: return "PowerShell başlatılamadı";
        // PowerShell started and refused: a policy, an antivirus, a
        // language mode that stops the script.
        case ErrorKind::ExitCode: return "PowerShell betik çalıştırmayı engelledi";
        case ErrorKind::TimeLimit: return "süre sınırı aşıldı";
        case ErrorKind::Unreadable: return "çıktı okunamadı";
        case ErrorKind::Other: break;
    }
    // Empty is the signal for failureReason to use error.text instead.
    return {};
}

}  // namespace

std::string firstLineCut(std::string_view text, size_t maxCharacters) {
    std::string_view line;
    // Skips blank lines; text that is blank throughout leaves line empty, so the result is empty
    // with no ellipsis.
    while (!text.empty() && line.empty()) {
        const size_t end = text.find('\n');
        line = trimSpace(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    size_t characters = 0, pos = 0;
    while (pos < line.size() && characters < maxCharacters) {
        // Advances by whole decoded characters, so the cut cannot split a UTF-8 sequence: with a
        // limit of 3, "ağaç" stops at byte 4 of 6 and gives "ağa…".
        pos += decodeRune(line, pos).size;
        ++characters;
    }
    std::string out(line.substr(0, pos));
    if (pos < line.size()) out += "…";
    return out;
}

std::string failureReason(const Error& error) {
    const std::string_view cause = causeOf(error.kind);
    if (cause.empty()) return firstLineCut(error.text, kReasonDetailLimit);
    std::string reason(cause);
    const std::string detail = firstLineCut(error.detail, kReasonDetailLimit);
    if (!detail.empty()) reason += ": " + detail;
    return reason;
}

}  // namespace vuko

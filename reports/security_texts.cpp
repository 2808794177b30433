/*
 * Rewrites stored firewall and Defender texts for display. Both functions cut the text at fixed
 * separators and pass the words through small tables, and turkishTime reorders the signature date.
 * Whatever is not recognised falls through as it was stored, so no input is an error.
 */
#include "reports/security_texts.hpp"

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

namespace vuko {

namespace {

using WordPair = std::pair<std::string_view, std::string_view>;

// The match is exact, including case. An unknown word comes back as a view of the caller's own
// text, so the result must be copied before that text goes away.
std::string_view translated(std::string_view word, const WordPair* begin, const WordPair* end) {
    for (const WordPair* w = begin; w != end; ++w)
        if (w->first == word) return w->second;
    return word;
}

constexpr std::array<WordPair, 3> kStates = {{{"True", "Açık"}, {"False", "Kapalı"}, {"NotConfigured", "Yapılandırılmamış"}}};
constexpr std::array<WordPair, 3> kProfiles = {{{"Domain", "Etki alanı"}, {"Private", "Özel"}, {"Public", "Ortak"}}};

std::string_view state(std::string_view word) { return translated(word, kStates.begin(), kStates.end()); }

// n digits at text[at...], or none.
std::optional<int> digits(std::string_view text, size_t at, size_t n) {
    // At most four digits are asked for here, so the int cannot overflow.
    if (at + n > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "MM/dd/yyyy HH:mm:ss" -> "dd.MM.yyyy HH:mm".
std::optional<std::string> turkishTime(std::string_view t) {
    // The length is tested first, which keeps every fixed index below in range.
    if (t.size() != 19 || t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    const auto month = digits(t, 0, 2), day = digits(t, 3, 2), year = digits(t, 6, 4);
    const auto hour = digits(t, 11, 2), minute = digits(t, 14, 2), second = digits(t, 17, 2);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    // The month comes first, so 13/09/2026 is rejected here and defenderText shows it as stored.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    char text[32];
    // The seconds had to be valid but are not shown.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", *day, *month, *year, *hour, *minute);
    return std::string(text);
}

}  // namespace

std::string firewallText(std::string_view stored) {
    std::string out;
    // With <= an empty last part still gets its turn, so a trailing separator is kept. An empty
    // text makes one pass and gives an empty result.
    for (size_t start = 0; start <= stored.size();) {
        size_t end = stored.find(", ", start);
        if (end == std::string_view::npos) end = stored.size();
        const std::string_view part = stored.substr(start, end - start);
        if (start > 0) out += ", ";
        const size_t colon = part.find(": ");
        if (colon == std::string_view::npos) {
            out += part;
        } else {
            out += translated(part.substr(0, colon), kProfiles.begin(), kProfiles.end());
            out += ": ";
            out += state(part.substr(colon + 2));
        }
        start = end + 2;
    }
    return out;
}

std::string defenderText(std::string_view stored) {
    constexpr std::string_view kPrefix = "Microsoft Defender: ";
    constexpr std::string_view kSignature = " / İmza zamanı: ";
    if (!stored.starts_with(kPrefix)) return std::string(stored);
    const std::string_view rest = stored.substr(kPrefix.size());
    const size_t at = rest.find(kSignature);
    // Without a signature part, at is npos and substr takes the whole rest: "Microsoft Defender:
    // False" gives "Kapalı".
    std::string out(state(rest.substr(0, at)));
    if (at == std::string_view::npos) return out;
    const std::string_view time = rest.substr(at + kSignature.size());
    out += " · İmza: ";
    const std::optional<std::string> shown = turkishTime(time);
    out += shown ? *shown : std::string(time);
    return out;
}

}  // namespace vuko

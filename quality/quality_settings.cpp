#include "quality/quality_settings.hpp"

#include <algorithm>

#include "core/text.hpp"

namespace vuko::quality {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Four decimal numbers 0–255 without leading zeros, which some readers
// take as octal.
bool isIPv4(std::string_view text) {
    int parts = 0;
    size_t i = 0;
    while (parts < 4) {
        const size_t start = i;
        int value = 0;
        while (i < text.size() && isDigit(text[i]) && i - start < 3) value = value * 10 + (text[i++] - '0');
        const size_t length = i - start;
        if (length == 0 || value > 255 || (length > 1 && text[start] == '0')) return false;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
    }
    return i == text.size();
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A host name of letters, digits and hyphens in dot-separated labels, whose
// last label holds a letter: text of digits alone is an address or nothing,
// or a lookup would read it the old octal and short ways ("0177.0.0.1" as
// 127.0.0.1, "1.1" as 1.0.0.1).
bool isHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    size_t label = 0;
    bool letterInLabel = false;
    char previous = '.';
    for (char c : text) {
        if (c == '.') {
            if (label == 0 || previous == '-') return false;
            label = 0;
            letterInLabel = false;
        } else if (isDigit(c) || isLetter(c) || (c == '-' && label > 0)) {
            if (++label > 63) return false;
            letterInLabel = letterInLabel || isLetter(c);
        } else {
            return false;
        }
        previous = c;
    }
    return label > 0 && previous != '-' && letterInLabel;
}

}  // namespace

bool correctQualitySettings(Config& cfg) {
    // The corrected values are compared with this copy at the end, so trimmed white space alone
    // also counts as a change.
    const Config before = cfg;
    cfg.QualityIntervalSeconds = std::clamp(cfg.QualityIntervalSeconds, kMinIntervalSeconds, kMaxIntervalSeconds);
    cfg.QualityHost = std::string(trimSpace(cfg.QualityHost));
    if (!isIPv4(cfg.QualityHost) && !isHostName(cfg.QualityHost)) cfg.QualityHost = kDefaultHost;
    cfg.QualityGateway = std::string(trimSpace(cfg.QualityGateway));
    if (!isIPv4(cfg.QualityGateway)) cfg.QualityGateway.clear();
    return cfg.QualityIntervalSeconds != before.QualityIntervalSeconds || cfg.QualityHost != before.QualityHost ||
           cfg.QualityGateway != before.QualityGateway;
}

QualitySettings qualitySettings(Config cfg) {
    correctQualitySettings(cfg);
    return QualitySettings{cfg.QualityEnabled, std::chrono::seconds(cfg.QualityIntervalSeconds), cfg.QualityHost,
                           cfg.QualityGateway, outageNoticeAfter(cfg), saveInterval(cfg)};
}

}  // namespace vuko::quality

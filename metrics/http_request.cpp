#include "metrics/http_request.hpp"

#include <algorithm>

namespace vuko {

namespace {

bool isTokenChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Visible ASCII: what a request target may hold.
bool isTargetChar(char c) { return c > ' ' && c < 0x7F; }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

constexpr std::string_view kAbsoluteScheme = "http://";

// The path of a target so far: origin form ("/metrics") or absolute form
// ("http://host:port/metrics", which a server must accept too); empty
// while an absolute target has not reached its path. False when the text
// can be neither.
bool targetPath(std::string_view target, bool complete, std::string_view& path) {
    path = {};
    if (!target.empty() && target[0] == '/') {
        path = target;
        return true;
    }
    const size_t scheme = std::min(target.size(), kAbsoluteScheme.size());
    if (!sameLetters(target.substr(0, scheme), kAbsoluteScheme.substr(0, scheme))) return false;
    if (target.size() <= kAbsoluteScheme.size()) return !complete;
    const std::string_view rest = target.substr(kAbsoluteScheme.size());
    const size_t slash = rest.find('/');
    if (slash == 0) return false;  // no host
    path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    return true;
}

// Whether text can still begin a request line "METHOD SP TARGET SP HTTP/x.y"
// (whole: complete is true).
bool requestLineFits(std::string_view line, bool complete, HttpRequest& out) {
    size_t i = 0;
    while (i < line.size() && isTokenChar(line[i])) ++i;
    if (i == line.size()) return !complete;  // still the method
    if (i == 0 || line[i] != ' ') return false;
    const std::string_view method = line.substr(0, i);
    const size_t targetStart = ++i;
    while (i < line.size() && isTargetChar(line[i])) ++i;
    const bool targetEnded = i < line.size();
    std::string_view path;
    if (!targetPath(line.substr(targetStart, i - targetStart), complete || targetEnded, path)) return false;
    if (!targetEnded) return !complete;
    if (i == targetStart || line[i] != ' ') return false;
    const std::string_view target = path;
    const std::string_view version = line.substr(i + 1);
    constexpr std::string_view kVersion = "HTTP/d.d";
    if (version.size() > kVersion.size() || (complete && version.size() != kVersion.size())) return false;
    for (size_t k = 0; k < version.size(); ++k) {
        const bool digit = version[k] >= '0' && version[k] <= '9';
        if (kVersion[k] == 'd' ? !digit : version[k] != kVersion[k]) return false;
    }
    if (complete) {
        out.method = std::string(method);
        out.path = std::string(target.substr(0, target.find('?')));
    }
    return true;
}

}  // namespace

RequestRead readRequest(std::string_view received) {
    RequestRead read;
    const std::string_view window = received.substr(0, kRequestLimit);
    size_t lineEnd = window.find('\n');
    std::string_view line = window.substr(0, lineEnd);
    const bool lineComplete = lineEnd != std::string_view::npos;
    // Also on a line still coming: its CR may be the first half of CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!requestLineFits(line, lineComplete, read.request)) {
        read.state = RequestState::Malformed;
        return read;
    }
    if (lineComplete) {
        // The headers end at an empty line, "\r\n" or a bare "\n".
        for (size_t at = lineEnd; at != std::string_view::npos; at = window.find('\n', at + 1)) {
            const size_t next = at + 1;
            if (next < window.size() && window[next] == '\n') return {RequestState::Complete, read.request};
            if (next + 1 < window.size() && window[next] == '\r' && window[next + 1] == '\n')
                return {RequestState::Complete, read.request};
        }
    }
    read.request = {};
    read.state = received.size() >= kRequestLimit ? RequestState::TooLarge : RequestState::Incomplete;
    return read;
}

}  // namespace vuko

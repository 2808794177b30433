/*
 * Runs one network diagnostic and packs the outcome into a DiagResult. diagRun puts the target
 * through checkTarget, then sends ping and trace to the program runner, DNS to the resolver and a
 * port test to the TCP connector, each under a deadline counted from the moment that call is made.
 * portFromText stands apart and turns typed text into a port number. Nothing here keeps state
 * between calls.
 */
#include "diagnostics/diag.hpp"

#include <limits>

#include "core/programs.hpp"
#include "core/text.hpp"

namespace vuko {

namespace {

constexpr size_t kMaxTargetBytes = 253;

bool allowedTargetChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ':';
}

DiagResult fromRunner(Result<std::string> r) {
    if (!r) return {{}, r.error()};
    return {std::move(*r), std::nullopt};
}

DiagResult dnsTest(std::string_view target, const DiagnosticTools& tools) {
    Result<std::vector<std::string>> found = tools.dns->lookup(target, deadlineIn(kDnsLimit));
    if (!found) return {{}, found.error()};
    std::string joined;
    for (const std::string& address : *found) {
        if (!joined.empty()) joined += '\n';
        joined += address;
    }
    return {std::move(joined), std::nullopt};
}

DiagResult portTest(std::string_view target, int64_t port, const DiagnosticTools& tools) {
    // Checked while the port is still 64 bits wide, so the cast to int below cannot lose digits;
    // the limits that portFromText returns on overflow also end here.
    if (port < 1 || port > 65535) return {{}, Error{"port 1-65535 arası olmalı"}};
    const std::string portText = std::to_string(port);
    std::string address;
    if (target.find(':') != std::string_view::npos) {
        address += '[';
        address += target;
        address += ']';
    } else {
        address += target;
    }
    address += ':';
    address += portText;
    const Status connected =
        tools.tcp->connect(target, static_cast<int>(port), deadlineIn(kConnectLimit));
    // A failed connection is an answer of the test, so it travels as result text without an error;
    // in this function only a bad port fills the error.
    if (!connected)
        return {"TCP bağlantısı kurulamadı: " + address + ": " + connected.error().text, std::nullopt};
    return {"TCP bağlantısı başarılı: " + std::string(target) + ":" + portText, std::nullopt};
}

}  // namespace

std::optional<Error> checkTarget(std::string_view target) {
    if (target.empty() || target.size() > kMaxTargetBytes) return Error{"geçerli bir hedef yazın"};
    if (target.front() == '-') return Error{"geçerli bir hedef yazın"};
    for (char c : target)
        if (!allowedTargetChar(c)) return Error{"hedefte geçersiz karakter var"};
    return std::nullopt;
}

DiagResult diagRun(NetworkTestKind kind, std::string_view target, int64_t port,
                   const DiagnosticTools& tools) {
    if (std::optional<Error> refused = checkTarget(target)) return {{}, std::move(*refused)};
    const std::string host(target);
    switch (kind) {
        case NetworkTestKind::ping:
            return fromRunner(
                tools.run(deadlineIn(kPingLimit), programs::kPing, programs::pingArguments(host)));
        case NetworkTestKind::trace:
            return fromRunner(
                tools.run(deadlineIn(kTraceLimit), programs::kTracert, programs::tracertArguments(host)));
        case NetworkTestKind::dns: return dnsTest(target, tools);
        // Leaves the switch for the final return, so that every path out of the function returns a
        // value.
        case NetworkTestKind::port: break;
    }
    return portTest(target, port, tools);
}

int64_t portFromText(std::string_view text) {
    constexpr int64_t kDefault = 443;
    const std::string_view t = trimSpace(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const size_t firstDigit = i;
    int64_t value = 0;
    bool overflow = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        const int digit = t[i] - '0';
        // Tested before multiplying, because signed overflow is undefined. After
        // 922337203685477580, a 7 still fits and gives exactly the maximum, while an 8 sets the
        // flag; later digits are consumed but no longer change value.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) overflow = true;
        if (!overflow) value = value * 10 + digit;
    }
    // No digit was read, as for an empty text, "abc" or a lone "-". A typed "0" does advance i and
    // returns 0, which portTest refuses.
    if (i == firstDigit) return kDefault;
    if (overflow) return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return negative ? -value : value;
}

}  // namespace vuko

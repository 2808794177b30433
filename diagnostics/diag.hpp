// The four network tests: ping, DNS lookup, traceroute, TCP port.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "diagnostics/test_kind.hpp"
#include "diagnostics/tools.hpp"

namespace vuko {

inline constexpr std::chrono::seconds kPingLimit{15};
inline constexpr std::chrono::seconds kDnsLimit{7};
inline constexpr std::chrono::seconds kTraceLimit{32};
inline constexpr std::chrono::seconds kConnectLimit{4};

// A test's result text and its error; either may be empty.
struct DiagResult {
    std::string result;
    std::optional<Error> error;
};

// Why the target is refused, or nothing when it may be handed to a program
// or a connection: a length of 1 to 253 bytes, no leading hyphen (it would
// be read as an option), only ASCII letters, digits, ".", "-" and ":".
std::optional<Error> checkTarget(std::string_view target);

// Checks the target, then runs the test of that kind. Blocks until the test
// ends or its time limit passes. Nothing starts for a refused target or port.
DiagResult diagRun(NetworkTestKind kind, std::string_view target, int64_t port,
                   const DiagnosticTools& tools);

// The port box's number: the decimal integer (optional sign, digits) the
// text begins with, after leading white space, anything after it ignored;
// 443 when the box does not begin with a number. Numbers too large for the
// type keep their sign at its limit, so the range check refuses them.
int64_t portFromText(std::string_view text);

}  // namespace vuko

// tracert.exe's command line and the text it prints, apart from the probing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace vuko::tracert {

struct TraceOptions {
    bool resolveNames = true;  // cleared by -d
    int maxHops = 30;          // -h, 1..255
    unsigned timeoutMs = 4000; // -w
    std::string target;
};

// "-d", "-h N", "-w N" in any order (also with "/"), then the target as the
// last argument. The error text is what tracert prints before its usage.
Result<TraceOptions> parseTraceArguments(const std::vector<std::string>& arguments);

std::string usageText();

// The lines before the first hop. A target typed as an address is printed
// alone; a name is followed by its address in brackets.
std::string headerText(std::string_view target, std::string_view address, bool targetIsAddress, int maxHops);

struct Probe {
    bool answered = false;
    unsigned roundTripMs = 0;
};

// "  1    <1 ms    <1 ms    <1 ms  127.0.0.1\r\n"; with no answer at all the
// host is "Request timed out.".
std::string hopLine(int hop, const std::vector<Probe>& probes, std::string_view host);

// A router's refusal: "  3  192.0.2.1  reports: Destination host unreachable.\r\n".
std::string unreachableLine(int hop, std::string_view address, std::string_view reason);

inline constexpr std::string_view kTraceComplete = "\r\nTrace complete.\r\n";

}  // namespace vuko::tracert

/*
 * Turns the command line into trace options and formats the lines the trace prints. Nothing here
 * sends a probe or writes output: the parser returns options or an error text, and the other
 * functions return finished strings. An empty error text means that only the usage should be
 * shown.
 */
#include "tools/tracert_standin/trace_text.hpp"

#include <charconv>
#include <cstdio>

namespace vuko::tracert {

namespace {

// The letter must be given in lower case; letter - 'a' + 'A' is its capital, so 'd' accepts -d,
// -D, /d and /D.
bool isOption(std::string_view a, char letter) {
    return a.size() == 2 && (a[0] == '-' || a[0] == '/') && (a[1] == letter || a[1] == letter - 'a' + 'A');
}

// The whole text must be a number: "12x" stops short of the end, and an empty or overflowing text
// sets r.ec. A minus sign is accepted here and left to the callers' range checks.
bool parseNumber(std::string_view text, long long& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

Result<TraceOptions> parseTraceArguments(const std::vector<std::string>& arguments) {
    TraceOptions options;
    bool haveTarget = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (isOption(a, 'd')) {
            options.resolveNames = false;
        } else if (isOption(a, 'h') || isOption(a, 'w')) {
            long long value = 0;
            // The next argument is taken as the value even when it looks like an option, so "-h -d
            // host" fails here with the message for -h.
            if (i + 1 == arguments.size() || !parseNumber(arguments[i + 1], value))
                return Error{"A value must be supplied for option " + a + "."};
            // Steps over the value, which the loop would otherwise read as the target.
            ++i;
            if (isOption(a, 'h')) {
                if (value < 1 || value > 255) return Error{"Bad value for option " + a + ", valid range is from 1 to 255."};
                options.maxHops = static_cast<int>(value);
            } else {
                // The upper limit is the largest 32-bit unsigned value, so the cast below loses
                // nothing.
                if (value < 1 || value > 4294967295LL) return Error{"Bad value for option " + a + "."};
                options.timeoutMs = static_cast<unsigned>(value);
            }
        } else if (!a.empty() && (a[0] == '-' || a[0] == '/')) {
            return Error{"Bad option " + a + "."};
        } else if (!haveTarget && i + 1 == arguments.size() && !a.empty()) {
            // Reached only for the last argument. In "host -d" the name comes too early and ends
            // in the empty error below.
            options.target = a;
            haveTarget = true;
        } else {
            return Error{""};
        }
    }
    // An empty command line, or one with options alone, ends here.
    if (!haveTarget) return Error{""};
    return options;
}

std::string usageText() {
    return "\r\nUsage: tracert [-d] [-h maximum_hops] [-w timeout] target_name\r\n"
           "\r\n"
           "Options:\r\n"
           "    -d                 Do not resolve addresses to hostnames.\r\n"
           "    -h maximum_hops    Maximum number of hops to search for target.\r\n"
           "    -w timeout         Wait timeout milliseconds for each reply.\r\n"
           "\r\n"
           "(Development stand-in for tracert.exe: IPv4 only.)\r\n";
}

std::string headerText(std::string_view target, std::string_view address, bool targetIsAddress, int maxHops) {
    const std::string hops = std::to_string(maxHops);
    if (targetIsAddress)
        return "\r\nTracing route to " + std::string(address) + " over a maximum of " + hops + " hops\r\n\r\n";
    return "\r\nTracing route to " + std::string(target) + " [" + std::string(address) + "]\r\nover a maximum of " +
           hops + " hops:\r\n\r\n";
}

std::string hopLine(int hop, const std::vector<Probe>& probes, std::string_view host) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3d", hop);
    std::string line = buf;
    bool anyAnswer = false;
    for (const Probe& p : probes) {
        if (!p.answered) {
            // Each of the three cell forms is nine characters wide, which keeps the columns
            // aligned: "  %4u ms" is 2 + 4 + 3, enough for 9999 ms.
            line += "     *   ";
        } else if (p.roundTripMs == 0) {
            line += "    <1 ms";
            anyAnswer = true;
        } else {
            std::snprintf(buf, sizeof buf, "  %4u ms", p.roundTripMs);
            line += buf;
            anyAnswer = true;
        }
    }
    line += "  ";
    line += anyAnswer ? std::string(host) : std::string("Request timed out.");
    line += "\r\n";
    return line;
}

std::string unreachableLine(int hop, std::string_view address, std::string_view reason) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d  ", hop);
    return std::string(buf) + std::string(address) + "  reports: " + std::string(reason) + "\r\n";
}

}  // namespace vuko::tracert

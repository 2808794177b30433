// tracert.exe for development under Wine, which has none. It traces IPv4
// routes with ICMP echo requests of rising TTL and prints tracert's usual
// lines. Exit 0 when the destination answered, 1 otherwise. Never shipped
// with the product.

#include "core/win32_windows.hpp"

#include <iphlpapi.h>
#include <icmpapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tools/tracert_standin/trace_text.hpp"

namespace vuko::tracert {

namespace {

constexpr int kProbesPerHop = 3;

// The bytes go out as they are, with no code page conversion; without a usable output handle the
// text is dropped.
void print(std::string_view text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (out && out != INVALID_HANDLE_VALUE) WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// An IPAddr keeps its bytes in network order, so reading them in memory order gives the octets
// from left to right: C0 00 02 01 becomes 192.0.2.1.
std::string dotted(IPAddr address) {
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

struct Resolved {
    IPAddr address = 0;
    bool typedAsAddress = false;
};

// Tries the text as a dotted IPv4 address first, which needs no look-up, and otherwise takes the
// first IPv4 address that getaddrinfo lists. typedAsAddress later selects the form of the header.
Result<Resolved> resolve(const std::string& target) {
    Resolved r;
    IN_ADDR literal{};
    if (inet_pton(AF_INET, target.c_str(), &literal) == 1) {
        r.address = literal.S_un.S_addr;
        r.typedAsAddress = true;
        return r;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(target.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return Error{"Unable to resolve target system name " + target + "."};
    // The address is copied out before freeaddrinfo releases the list it lies in.
    r.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.S_un.S_addr;
    freeaddrinfo(found);
    return r;
}

// "name [address]" when a reverse look-up finds a name, else the address.
std::string hostText(IPAddr address, bool resolveNames) {
    const std::string text = dotted(address);
    if (!resolveNames) return text;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.S_un.S_addr = address;
    char name[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&sa), sizeof sa, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
        return text;
    return std::string(name) + " [" + text + "]";
}

// Null means the status is not a refusal; trace relies on that both to stop probing and to choose
// which line to print.
const char* unreachableReason(ULONG status) {
    switch (status) {
        case IP_DEST_NET_UNREACHABLE: return "Destination net unreachable.";
        case IP_DEST_HOST_UNREACHABLE: return "Destination host unreachable.";
        case IP_DEST_PROT_UNREACHABLE: return "Destination protocol unreachable.";
        case IP_DEST_PORT_UNREACHABLE: return "Destination port unreachable.";
        default: return nullptr;
    }
}

// A handle from IcmpCreateFile is closed by IcmpCloseHandle, not by CloseHandle.
struct IcmpHandleClose {
    void operator()(HANDLE h) const { IcmpCloseHandle(h); }
};

// Sends three probes for each TTL from 1 upwards and prints one line per hop. It ends at the first
// hop where a probe reached the destination, at a refusal, or after maxHops; the result is the
// program's exit code.
int trace(const TraceOptions& options) {
    auto target = resolve(options.target);
    if (!target) {
        print(target.error().text + "\r\n");
        return 1;
    }
    std::unique_ptr<void, IcmpHandleClose> icmp(IcmpCreateFile());
    if (icmp.get() == INVALID_HANDLE_VALUE) {
        // INVALID_HANDLE_VALUE is not null, so the unique_ptr would hand it to IcmpCloseHandle on
        // return; release() prevents that.
        icmp.release();
        print("Unable to contact IP driver. General failure.\r\n");
        return 1;
    }
    print(headerText(options.target, dotted(target->address), target->typedAsAddress, options.maxHops));

    char payload[32];
    // The letters run from a to w and start again: i = 22 gives 'w', i = 23 gives 'a'.
    for (size_t i = 0; i < sizeof payload; ++i) payload[i] = static_cast<char>('a' + i % 23);
    // Room for one reply record and the echoed payload, with 64 bytes to spare because the call
    // needs some space beyond those two.
    std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + sizeof payload + 64);

    for (int hop = 1; hop <= options.maxHops; ++hop) {
        IP_OPTION_INFORMATION ip{};
        // The router at which the TTL runs out answers, so hop N shows the Nth router on the way.
        // The parser limits maxHops to 255, which fits a UCHAR.
        ip.Ttl = static_cast<UCHAR>(hop);
        std::vector<Probe> probes;
        IPAddr answeredBy = 0;
        ULONG status = IP_REQ_TIMED_OUT;
        bool reached = false;
        for (int n = 0; n < kProbesPerHop; ++n) {
            // A timed-out call may leave the buffer as it was: no stale answer.
            std::fill(reply.begin(), reply.end(), 0);
            // Zero is also the value of IP_SUCCESS, so the cleared record is marked as timed out
            // and cannot look like a success.
            reinterpret_cast<ICMP_ECHO_REPLY*>(reply.data())->Status = IP_REQ_TIMED_OUT;
            const DWORD count = IcmpSendEcho(icmp.get(), target->address, payload, sizeof payload, &ip, reply.data(),
                                             static_cast<DWORD>(reply.size()), options.timeoutMs);
            const auto* answer = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
            // A zero count is still an answer when the record says that the TTL expired in
            // transit. Any other zero count is a lost probe, and status and answeredBy keep what
            // an earlier probe of this hop set.
            if (count == 0 && answer->Status != IP_TTL_EXPIRED_TRANSIT) {
                probes.push_back({});
                continue;
            }
            status = answer->Status;
            if (unreachableReason(status)) {
                answeredBy = answer->Address;
                // One refusal settles the hop: the remaining probes are not sent, and the refusal
                // line below takes the place of the hop line.
                break;
            }
            probes.push_back({true, answer->RoundTripTime});
            answeredBy = answer->Address;
            // One success among the three probes is enough; a later timeout does not undo it.
            reached = reached || status == IP_SUCCESS;
        }
        if (const char* reason = unreachableReason(status)) {
            print(unreachableLine(hop, dotted(answeredBy), reason));
            print(kTraceComplete);
            return 1;
        }
        // When no probe was answered answeredBy is still 0, and hopLine prints its timeout text
        // instead of this host.
        print(hopLine(hop, probes, hostText(answeredBy, options.resolveNames)));
        if (reached) {
            print(kTraceComplete);
            return 0;
        }
    }
    print(kTraceComplete);
    return 1;
}

}  // namespace

}  // namespace vuko::tracert

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(vuko::fromWide(argv[i]));
    auto options = vuko::tracert::parseTraceArguments(arguments);
    if (!options) {
        // An empty error text asks for the usage alone, as for a missing or misplaced target.
        if (!options.error().text.empty()) vuko::tracert::print(options.error().text + "\r\n");
        vuko::tracert::print(vuko::tracert::usageText());
        return 1;
    }
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
        vuko::tracert::print("Unable to start Windows Sockets.\r\n");
        return 1;
    }
    // Runs between WSAStartup and WSACleanup because the name look-ups in both directions need
    // Windows Sockets.
    const int code = vuko::tracert::trace(*options);
    WSACleanup();
    return code;
}

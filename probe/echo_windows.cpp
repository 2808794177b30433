#include "probe/echo_windows.hpp"

#include "collect/ip_helper_windows.hpp"

#include <winternl.h>

#include <array>
#include <vector>

namespace vuko {

namespace {

// No payload: the smallest request (28 bytes on the wire with its IP
// header), which both Windows and Wine accept.
constexpr WORD kPayloadSize = 0;
// As IcmpSendEcho2 asks: one reply with the payload, 8 bytes for an ICMP
// error and the status block of an asynchronous call.
constexpr DWORD kReplySize = sizeof(ICMP_ECHO_REPLY) + kPayloadSize + 8 + sizeof(IO_STATUS_BLOCK);
// The system ends each request at its timeout; this is only how long past
// it a reply that never comes is waited for.
constexpr DWORD kCompletionGraceMs = 2000;

// One request under way: its event and the buffer the system writes the
// reply into.
struct Request {
    Ipv4Address address;
    UniqueHandle event;
    std::vector<unsigned char> reply = std::vector<unsigned char>(kReplySize);
    bool pending = false;
    quality::Echo result;
};

IPAddr networkOrder(Ipv4Address a) { return htonl(a.value); }

void readReply(Request& r) {
    const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(r.reply.data());
    if (reply->Status == IP_SUCCESS && reply->Address == networkOrder(r.address))
        r.result.rttMs = static_cast<double>(reply->RoundTripTime);
}

void send(HANDLE icmp, Request& r, DWORD timeoutMs) {
    const IpHelper& ip = ipHelper();
    r.event.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!r.event) return;
    r.result.sent = true;
    std::array<unsigned char, 1> payload{};
    const DWORD answer = ip.icmpSendEcho2(icmp, r.event.get(), nullptr, nullptr, networkOrder(r.address),
                                          payload.data(), kPayloadSize, nullptr, r.reply.data(), kReplySize,
                                          timeoutMs);
    // Asynchronous: ERROR_IO_PENDING until the event is set; a count is a
    // reply already in the buffer. Any other failure (the sender's own
    // stack refused it) is a lost probe.
    if (answer != 0) {
        readReply(r);
    } else if (GetLastError() == ERROR_IO_PENDING) {
        r.pending = true;
    }
}

void collect(Request& r) {
    if (ipHelper().icmpParseReplies(r.reply.data(), kReplySize) > 0) readReply(r);
}

}  // namespace

IcmpEchoer::IcmpEchoer() {
    const IpHelper& ip = ipHelper();
    if (!ip.icmpCreateFile || !ip.icmpSendEcho2 || !ip.icmpParseReplies || !ip.icmpCloseHandle) {
        unusable_ = ip.missing.empty() ? "iphlpapi.dll içinde ICMP işlevleri yok" : ip.missing;
        return;
    }
    handle_ = ip.icmpCreateFile();
    if (handle_ == INVALID_HANDLE_VALUE) unusable_ = "ICMP açılamadı: " + win32ErrorText(GetLastError());
}

IcmpEchoer::~IcmpEchoer() {
    if (unusable_.empty()) ipHelper().icmpCloseHandle(handle_);
}

ProbeEchoes IcmpEchoer::echo(const ProbeTargets& targets, std::chrono::milliseconds timeout) {
    if (!unusable_.empty()) return {};
    const DWORD timeoutMs = static_cast<DWORD>(timeout.count());
    // Kept on the heap: a request the system never completes goes on
    // owning its buffer (see below).
    auto gateway = std::make_unique<Request>();
    auto internet = std::make_unique<Request>();
    internet->address = targets.internet;
    send(handle_, *internet, timeoutMs);
    if (targets.gateway) {
        gateway->address = *targets.gateway;
        send(handle_, *gateway, timeoutMs);
    }
    for (std::unique_ptr<Request>* r : {&gateway, &internet}) {
        Request& request = **r;
        if (!request.pending) continue;
        if (WaitForSingleObject(request.event.get(), timeoutMs + kCompletionGraceMs) == WAIT_OBJECT_0) {
            collect(request);
            continue;
        }
        // Never completed: the system may still write into the buffer, so
        // it is left to it (a few dozen bytes) rather than freed.
        quality::Echo result = request.result;
        (void)r->release();
        *r = std::make_unique<Request>();
        (*r)->result = result;
    }
    return ProbeEchoes{gateway->result, internet->result};
}

}  // namespace vuko

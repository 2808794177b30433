// The network tests' tools on Windows: ping.exe and tracert.exe through the
// hidden runner, the host-name lookup and the TCP connect through Winsock.
#include <cstring>
#include <mutex>

#include "core/win32_windows.hpp"
#include "diagnostics/deadline_call.hpp"
#include "diagnostics/socket_common.hpp"
#include "diagnostics/socket_tools.hpp"
#include "diagnostics/tools.hpp"

namespace vuko {

namespace {

// Winsock is started once for the whole process and never shut down: a
// lookup that ran past its limit may still be inside getaddrinfo.
std::optional<Error> startWinsock() {
    static std::once_flag once;
    static int startError = 0;
    // Concurrent first callers wait here until startup has finished. WSAStartup returns its error
    // code directly, and the code is kept, so after a failed start every later lookup reports the
    // same reason.
    std::call_once(once, [] {
        WSADATA data;
        startError = WSAStartup(MAKEWORD(2, 2), &data);
    });
    if (startError != 0) return Error{win32ErrorText(static_cast<DWORD>(startError))};
    return std::nullopt;
}

// Holds an address by value, so it outlives the list that FreeAddrInfoW releases. The size is an
// int because Winsock's connect takes one.
struct Endpoint {
    sockaddr_storage address{};
    int size = 0;
    int family = 0;
};

Result<std::vector<Endpoint>> resolve(const std::string& host, const std::string& service) {
    const U16 whost = u16(host);
    const U16 wservice = u16(service);
    // A host or service without a usable wide form is reported as having no address, and no lookup
    // is started.
    if (!whost || !wservice) return sockets::lookupFailed(sockets::kNoAddress);
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    // Asking for stream sockets only keeps one address from being listed once for each socket
    // type.
    hints.ai_socktype = SOCK_STREAM;
    if (!service.empty()) hints.ai_flags = AI_NUMERICSERV;
    ADDRINFOW* raw = nullptr;
    // An empty service goes in as null, which is the DNS test's case; the port test passes its
    // number as text, and AI_NUMERICSERV prevents a service-name lookup.
    const int rc = GetAddrInfoW(whost.get(), service.empty() ? nullptr : wservice.get(), &hints, &raw);
    if (rc != 0) return sockets::lookupFailed(win32ErrorText(static_cast<DWORD>(rc)));
    std::vector<Endpoint> out;
    for (const ADDRINFOW* a = raw; a; a = a->ai_next) {
        // Keeps the memcpy below within sockaddr_storage; an oversized entry is skipped without
        // failing the lookup.
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        Endpoint e;
        std::memcpy(&e.address, a->ai_addr, a->ai_addrlen);
        e.size = static_cast<int>(a->ai_addrlen);
        e.family = a->ai_family;
        out.push_back(e);
    }
    // Everything needed has been copied into out, so the list can go before either return below.
    FreeAddrInfoW(raw);
    if (out.empty()) return sockets::lookupFailed(sockets::kNoAddress);
    return out;
}

// Starts Winsock before the lookup thread exists. connectOne relies on this too: it has no startup
// of its own, and its endpoints come from find. The lambda copies the strings because the lookup
// may run on after the caller has timed out.
Result<std::vector<Endpoint>> resolveBefore(std::string_view host, std::string service,
                                            Deadline deadline) {
    if (std::optional<Error> failed = startWinsock()) return sockets::lookupFailed(failed->text);
    return callWithDeadline<std::vector<Endpoint>>(
        [host = std::string(host), service = std::move(service)] { return resolve(host, service); },
        deadline, Error{std::string(sockets::kLookupTimedOut)});
}

// Sole owner of a socket handle, closed on every way out of connectOne. SOCKET is unsigned, so
// validity is tested against INVALID_SOCKET and not with a sign check.
class Socket {
public:
    explicit Socket(SOCKET s) : s_(s) {}
    ~Socket() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET get() const { return s_; }

private:
    SOCKET s_;
};

Error socketError(int code) { return Error{win32ErrorText(static_cast<DWORD>(code))}; }

// select rather than WSAPoll: WSAPoll does not report a refused connect on
// older Windows 10 releases.
Status connectOne(const Endpoint& e, Deadline deadline) {
    // The handle is not inheritable, so a child process started meanwhile, such as a ping running
    // beside this test, cannot hold the connection open.
    Socket s(WSASocketW(e.family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT));
    if (s.get() == INVALID_SOCKET) return socketError(WSAGetLastError());
    // Non-blocking mode makes connect return at once, leaving the waiting to select and its time
    // limit.
    u_long nonBlocking = 1;
    if (ioctlsocket(s.get(), FIONBIO, &nonBlocking) != 0) return socketError(WSAGetLastError());
    if (::connect(s.get(), reinterpret_cast<const sockaddr*>(&e.address), e.size) == 0)
        return Status::success();
    // WSAEWOULDBLOCK means the connect is under way; other codes end the attempt immediately.
    if (const int code = WSAGetLastError(); code != WSAEWOULDBLOCK) return socketError(code);

    // Winsock signals a successful connect in the write set and a failed one in the except set.
    // With the write set alone, a refused connect would look like silence until the time ran out.
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s.get(), &writable);
    FD_SET(s.get(), &failed);
    const int ms = sockets::millisecondsUntil(deadline);
    // timeval takes seconds and microseconds: 3500 ms becomes 3 s and 500000 µs.
    timeval wait{ms / 1000, (ms % 1000) * 1000};
    // Winsock ignores the first argument. select rewrites both sets to hold only the sockets that
    // are ready, which the FD_ISSET test below depends on.
    const int ready = select(0, nullptr, &writable, &failed, &wait);
    if (ready == SOCKET_ERROR) return socketError(WSAGetLastError());
    if (ready == 0) return Error{std::string(sockets::kConnectTimedOut)};
    // Reads the connect's own outcome, so a refused connection gives its real reason.
    int err = 0;
    int len = sizeof err;
    if (getsockopt(s.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0)
        return socketError(WSAGetLastError());
    if (err != 0) return socketError(err);
    // Covers a socket reported only in the except set with no error code: it is not writable, so
    // it does not count as connected.
    if (!FD_ISSET(s.get(), &writable)) return Error{std::string(sockets::kConnectTimedOut)};
    return Status::success();
}

// NI_NUMERICHOST returns the address as digits without a reverse lookup. On failure the text is
// empty, and EndpointResolver skips it.
std::string numericHost(const Endpoint& e) {
    wchar_t host[NI_MAXHOST];
    if (GetNameInfoW(reinterpret_cast<const sockaddr*>(&e.address), e.size, host, NI_MAXHOST, nullptr,
                     0, NI_NUMERICHOST) != 0)
        return {};
    return fromWide(host);
}

// The platform's half of the socket tools.
struct WinsockNet {
    using Endpoint = vuko::Endpoint;
    static Result<std::vector<Endpoint>> find(std::string_view host, std::string service,
                                              Deadline deadline) {
        return resolveBefore(host, std::move(service), deadline);
    }
    static std::string numeric(const Endpoint& e) { return numericHost(e); }
    static Status connect(const Endpoint& e, Deadline deadline) { return connectOne(e, deadline); }
};

}  // namespace

std::shared_ptr<const DiagnosticTools> systemDiagnosticTools() {
    // Created once, on the first call, with initialization that is thread-safe by the language's
    // rules. Later calls share the same object, which is const and whose resolver and connector
    // keep no state between tests.
    static const auto tools = std::make_shared<const DiagnosticTools>(DiagnosticTools{
        hiddenOutput, std::make_shared<sockets::EndpointResolver<WinsockNet>>(),
        std::make_shared<sockets::EndpointConnector<WinsockNet>>()});
    return tools;
}

}  // namespace vuko

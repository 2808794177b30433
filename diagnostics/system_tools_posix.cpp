// The network tests' tools on POSIX systems, so the socket side is also
// exercised by the native tests. Programs (ping.exe, tracert.exe) are
// Windows-only and are not run here.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "diagnostics/deadline_call.hpp"
#include "diagnostics/socket_common.hpp"
#include "diagnostics/socket_tools.hpp"
#include "diagnostics/tools.hpp"

namespace vuko {

namespace {

// Holds an address by value, so it stays valid after the getaddrinfo list is freed.
// sockaddr_storage has room for IPv4 and IPv6 alike.
struct Endpoint {
    sockaddr_storage address{};
    socklen_t size = 0;
    int family = 0;
};

struct AddrInfoFree {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

// For EAI_SYSTEM the reason is in errno, so this must be called right after getaddrinfo, on the
// same thread, before another call can change errno.
std::string gaiText(int code) {
    if (code == EAI_SYSTEM) return std::strerror(errno);
    return gai_strerror(code);
}

// Blocks for as long as getaddrinfo takes; resolveBefore puts the limit on it. An empty service is
// passed as null, which a lookup without a port needs.
Result<std::vector<Endpoint>> resolve(const std::string& host, const std::string& service) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    // The service is a port number in decimal, so no service name needs to be looked up.
    if (!service.empty()) hints.ai_flags = AI_NUMERICSERV;
    addrinfo* raw = nullptr;
    const int rc = getaddrinfo(host.c_str(), service.empty() ? nullptr : service.c_str(), &hints, &raw);
    if (rc != 0) return sockets::lookupFailed(gaiText(rc));
    std::unique_ptr<addrinfo, AddrInfoFree> list(raw);
    std::vector<Endpoint> out;
    for (const addrinfo* a = raw; a; a = a->ai_next) {
        // Guards the memcpy below: an address larger than the storage is skipped, and the others
        // are still used.
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        Endpoint e;
        std::memcpy(&e.address, a->ai_addr, a->ai_addrlen);
        e.size = static_cast<socklen_t>(a->ai_addrlen);
        e.family = a->ai_family;
        out.push_back(e);
    }
    if (out.empty()) return sockets::lookupFailed(sockets::kNoAddress);
    return out;
}

// The lambda owns copies of both strings, because after a timeout the lookup goes on in its
// detached thread while the caller's host view may be gone. The deadline ends the wait, not the
// lookup itself.
Result<std::vector<Endpoint>> resolveBefore(std::string_view host, std::string service,
                                            Deadline deadline) {
    return callWithDeadline<std::vector<Endpoint>>(
        [host = std::string(host), service = std::move(service)] { return resolve(host, service); },
        deadline, Error{std::string(sockets::kLookupTimedOut)});
}

// Owns one descriptor and closes it on every return path of connectOne. Copying is deleted because
// two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The socket is non-blocking so that connect returns at once and poll can keep to the deadline; a
// blocking connect would wait as long as the system chooses. The connection is closed on return,
// as only reachability is wanted.
Status connectOne(const Endpoint& e, Deadline deadline) {
    Socket s(::socket(e.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.fd() < 0) return Error{std::strerror(errno)};
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&e.address), e.size) == 0)
        return Status::success();
    // EINPROGRESS means the connect has started and goes on in the background; any other code is
    // final.
    if (errno != EINPROGRESS) return Error{std::strerror(errno)};
    for (;;) {
        pollfd p{s.fd(), POLLOUT, 0};
        // The wait is worked out again on each pass, so a signal that interrupts poll does not
        // extend the deadline.
        const int ready = ::poll(&p, 1, sockets::millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Error{std::strerror(errno)};
        if (ready == 0) return Error{std::string(sockets::kConnectTimedOut)};
        break;
    }
    // poll also reports a socket whose connect failed, so readiness alone proves nothing. SO_ERROR
    // holds the outcome: 0 for connected, otherwise an error code that arrives in err and not in
    // errno.
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &err, &len) != 0) return Error{std::strerror(errno)};
    if (err != 0) return Error{std::strerror(err)};
    return Status::success();
}

// NI_NUMERICHOST gives the address itself and avoids a reverse lookup, which could block. An empty
// text on failure is left out by EndpointResolver.
std::string numericHost(const Endpoint& e) {
    char host[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&e.address), e.size, host, sizeof host, nullptr,
                    0, NI_NUMERICHOST) != 0)
        return {};
    return host;
}

// The platform's half of the socket tools.
struct PosixNet {
    using Endpoint = vuko::Endpoint;
    static Result<std::vector<Endpoint>> find(std::string_view host, std::string service,
                                              Deadline deadline) {
        return resolveBefore(host, std::move(service), deadline);
    }
    static std::string numeric(const Endpoint& e) { return numericHost(e); }
    static Status connect(const Endpoint& e, Deadline deadline) { return connectOne(e, deadline); }
};

// Stands in the runner's place, so ping and trace end with this error while dns and port work
// normally.
Result<std::string> noPrograms(Deadline, std::string_view program, const std::vector<std::string>&) {
    return Error{std::string(program) + ": bu sistemde çalıştırılamaz"};
}

}  // namespace

std::shared_ptr<const DiagnosticTools> systemDiagnosticTools() {
    // Built on the first call, which the language makes thread-safe, and then shared. The resolver
    // and connector hold no state, so tests running at the same time can use them together.
    static const auto tools = std::make_shared<const DiagnosticTools>(DiagnosticTools{
        noPrograms, std::make_shared<sockets::EndpointResolver<PosixNet>>(),
        std::make_shared<sockets::EndpointConnector<PosixNet>>()});
    return tools;
}

}  // namespace vuko

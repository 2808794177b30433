/*
 * Serves HTTP on one detached thread around select. startMetricsServer opens the listener on the
 * caller's thread, so its errors come back as a Status, then hands socket and setup to the server
 * object that the thread keeps alive. Each pass of the loop reads or writes ready connections,
 * drops closed and overdue ones, then accepts new ones. A connection goes one way, from receiving
 * to answering to closed, and serves one request. Only the server's thread touches the
 * connections, so they need no lock.
 */
#include "metrics/server_windows.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "core/win32_windows.hpp"
#include "metrics/http_answer.hpp"
#include "metrics/http_request.hpp"

namespace vuko {

namespace {

using Clock = std::chrono::steady_clock;

// Sole owner of a socket: moving leaves INVALID_SOCKET behind, so a handle is closed once.
// Assigning UniqueSocket() to a connection's socket closes it at once, which is also how the
// connection is marked for removal.
class UniqueSocket {
public:
    UniqueSocket() = default;
    explicit UniqueSocket(SOCKET s) : s_(s) {}
    UniqueSocket(UniqueSocket&& o) noexcept : s_(std::exchange(o.s_, INVALID_SOCKET)) {}
    UniqueSocket& operator=(UniqueSocket&& o) noexcept {
        if (this != &o) {
            reset();
            s_ = std::exchange(o.s_, INVALID_SOCKET);
        }
        return *this;
    }
    ~UniqueSocket() { reset(); }
    SOCKET get() const { return s_; }
    explicit operator bool() const { return s_ != INVALID_SOCKET; }

private:
    void reset() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
        s_ = INVALID_SOCKET;
    }
    SOCKET s_ = INVALID_SOCKET;
};

Error openFailed(int code) { return Error{"Ölçüm ucu açılamadı: " + win32ErrorText(static_cast<DWORD>(code))}; }

struct Connection {
    UniqueSocket socket;
    std::string received;  // at most kRequestLimit bytes
    std::string answer;    // while answering
    size_t sent = 0;
    bool answering = false;
    // Set on accept and again when the answer is ready; bytes arriving or leaving do not extend
    // it, so a slow peer cannot hold its place for long.
    Clock::time_point deadline;
};

class MetricsServer {
public:
    MetricsServer(UniqueSocket listener, MetricsServerSetup setup)
        : listener_(std::move(listener)), setup_(std::move(setup)) {}

    void run() {
        for (;;) serveOnce();
    }

private:
    void serveOnce() {
        fd_set readable, writable;
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_SET(listener_.get(), &readable);
        std::optional<Clock::time_point> nearest;
        for (const Connection& c : connections_) {
            // A connection is watched in one direction at a time, so bytes arriving while it is
            // answered are not read.
            FD_SET(c.socket.get(), c.answering ? &writable : &readable);
            if (!nearest || c.deadline < *nearest) nearest = c.deadline;
        }
        timeval wait{};
        // With no connection open there is no deadline, and a null limit lets select sleep until a
        // peer arrives.
        timeval* limit = nullptr;
        if (nearest) {
            const auto left = std::max(Clock::duration::zero(), *nearest - Clock::now());
            // Rounded up: 0.3 ms left waits 1 ms, where 0 would make select return at once, over
            // and over, until the deadline. 2500 ms becomes 2 s and 500000 µs.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            wait.tv_sec = static_cast<long>(ms / 1000);
            wait.tv_usec = static_cast<long>(ms % 1000 * 1000);
            limit = &wait;
        }
        if (select(0, &readable, &writable, nullptr, limit) == SOCKET_ERROR) {
            // Nothing here can be mended by trying at once again.
            Sleep(100);
            return;
        }
        for (Connection& c : connections_) {
            if (FD_ISSET(c.socket.get(), &readable)) receive(c);
            else if (FD_ISSET(c.socket.get(), &writable)) send(c);
        }
        const Clock::time_point now = Clock::now();
        // Closed sockets must go before the next pass, which would otherwise hand INVALID_SOCKET
        // to FD_SET. Doing it before acceptAll also frees their places for waiting peers.
        std::erase_if(connections_, [now](const Connection& c) { return !c.socket || now >= c.deadline; });
        if (FD_ISSET(listener_.get(), &readable)) acceptAll();
    }

    void acceptAll() {
        for (;;) {
            sockaddr_in peer{};
            int size = sizeof peer;
            UniqueSocket s(accept(listener_.get(), reinterpret_cast<sockaddr*>(&peer), &size));
            // The listener does not block, so accept fails once no peer is waiting, which ends the
            // loop.
            if (!s) return;
            // A peer not allowed, or one connection too many, is closed
            // without an answer (s goes out of scope).
            if (peer.sin_family != AF_INET || connections_.size() >= kMaxMetricsConnections) continue;
            if (!peerAllowed(Ipv4Address{ntohl(peer.sin_addr.s_addr)}, setup_.allowed)) continue;
            u_long nonBlocking = 1;
            if (ioctlsocket(s.get(), FIONBIO, &nonBlocking) != 0) continue;
            Connection& c = connections_.emplace_back();
            c.socket = std::move(s);
            c.deadline = Clock::now() + kMetricsReceiveLimit;
        }
    }

    void receive(Connection& c) {
        char buffer[2048];
        // Not 0 while receiving: at kRequestLimit bytes readRequest no longer answers Incomplete.
        // With no room recv would return 0, which is taken below for the peer closing.
        const size_t room = std::min(sizeof buffer, kRequestLimit - c.received.size());
        const int n = recv(c.socket.get(), buffer, static_cast<int>(room), 0);
        if (n <= 0) {
            if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) c.socket = UniqueSocket();
            return;
        }
        c.received.append(buffer, static_cast<size_t>(n));
        const RequestRead read = readRequest(c.received);
        if (read.state == RequestState::Incomplete) return;
        c.answer = read.state == RequestState::Complete ? httpAnswer(read.request, setup_.metrics)
                                                        : httpRefusal(read.state);
        c.received = std::string();
        c.answering = true;
        c.deadline = Clock::now() + kMetricsSendLimit;
        // Tried without waiting for select; what the socket does not take stays for later passes,
        // from c.sent on.
        send(c);
    }

    void send(Connection& c) {
        const size_t left = c.answer.size() - c.sent;
        const int n = ::send(c.socket.get(), c.answer.data() + c.sent, static_cast<int>(std::min<size_t>(left, 65536)), 0);
        if (n < 0) {
            if (WSAGetLastError() != WSAEWOULDBLOCK) c.socket = UniqueSocket();
            return;
        }
        c.sent += static_cast<size_t>(n);
        if (c.sent == c.answer.size()) {
            shutdown(c.socket.get(), SD_SEND);
            c.socket = UniqueSocket();
        }
    }

    UniqueSocket listener_;
    MetricsServerSetup setup_;
    std::vector<Connection> connections_;
};

}  // namespace

Status startMetricsServer(MetricsServerSetup setup) {
    // WSAStartup runs once per process; a failure is kept and returned to later calls too.
    static std::once_flag once;
    static int startError = 0;
    std::call_once(once, [] {
        WSADATA data;
        startError = WSAStartup(MAKEWORD(2, 2), &data);
    });
    if (startError != 0) return openFailed(startError);

    UniqueSocket listener(WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT));
    if (!listener) return openFailed(WSAGetLastError());
    // No other program may bind the same port beside it and take its peers.
    BOOL exclusive = TRUE;
    (void)setsockopt(listener.get(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                     sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(setup.listen.port);
    address.sin_addr.s_addr = htonl(setup.listen.address.value);
    if (bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int code = WSAGetLastError();
        // Another program's exclusive use of the port reads as access denied.
        if (code == WSAEADDRINUSE || code == WSAEACCES) return Error{portInUseText(setup.listen.port)};
        return openFailed(code);
    }
    u_long nonBlocking = 1;
    if (listen(listener.get(), SOMAXCONN) != 0 || ioctlsocket(listener.get(), FIONBIO, &nonBlocking) != 0)
        return openFailed(WSAGetLastError());
    // The thread's copy of the pointer keeps the server alive after this returns. If the thread
    // cannot start, the last pointer goes here and the listener closes.
    auto server = std::make_shared<MetricsServer>(std::move(listener), std::move(setup));
    try {
        std::thread([server] { server->run(); }).detach();
    } catch (const std::system_error& e) {
        return Error{"Ölçüm ucu açılamadı: " + std::string(e.what())};
    }
    return Status::success();
}

}  // namespace vuko

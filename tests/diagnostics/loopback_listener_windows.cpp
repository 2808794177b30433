#include "core/win32_windows.hpp"
#include "loopback_listener.hpp"

namespace vuko::testing {

namespace {

SOCKET bindLoopback(int& port) {
    // The static runs WSAStartup once, on the first call, and keeps the outcome, so after a
    // failure later calls fail too.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return INVALID_SOCKET;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    port = ntohs(a.sin_port);
    return s;
}

}  // namespace

struct LoopbackListener::Impl {
    // SOCKET is unsigned, so failure is tested against INVALID_SOCKET and not as a negative value.
    SOCKET s = INVALID_SOCKET;
    int port = 0;
};

LoopbackListener::LoopbackListener() : impl_(std::make_unique<Impl>()) {
    impl_->s = bindLoopback(impl_->port);
    if (impl_->s != INVALID_SOCKET && listen(impl_->s, 8) != 0) {
        closesocket(impl_->s);
        impl_->s = INVALID_SOCKET;
    }
}

LoopbackListener::~LoopbackListener() {
    if (impl_->s != INVALID_SOCKET) closesocket(impl_->s);
}

bool LoopbackListener::ok() const { return impl_->s != INVALID_SOCKET; }
int LoopbackListener::port() const { return impl_->port; }

int closedLoopbackPort() {
    int port = 0;
    const SOCKET s = bindLoopback(port);
    if (s == INVALID_SOCKET) return 0;
    closesocket(s);
    return port;
}

}  // namespace vuko::testing

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "loopback_listener.hpp"

namespace vuko::testing {

namespace {

// Binds 127.0.0.1:0; returns the socket and its port, or -1.
int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Port 0 asks the system for a free port; getsockname then writes the chosen one into a.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

struct LoopbackListener::Impl {
    int fd = -1;
    int port = 0;
};

LoopbackListener::LoopbackListener() : impl_(std::make_unique<Impl>()) {
    impl_->fd = bindLoopback(impl_->port);
    if (impl_->fd >= 0 && ::listen(impl_->fd, 8) != 0) {
        ::close(impl_->fd);
        impl_->fd = -1;
    }
}

LoopbackListener::~LoopbackListener() {
    if (impl_->fd >= 0) ::close(impl_->fd);
}

bool LoopbackListener::ok() const { return impl_->fd >= 0; }
int LoopbackListener::port() const { return impl_->port; }

int closedLoopbackPort() {
    int port = 0;
    const int fd = bindLoopback(port);
    // 0 means that no port could be bound.
    if (fd < 0) return 0;
    ::close(fd);
    return port;
}

}  // namespace vuko::testing

// The owner tables read on Windows (and Wine): sockets this process made
// and used are found under its own id, with its own program path.
#include "collect/connections_windows.hpp"

#include <gtest/gtest.h>

#include "core/win32_windows.hpp"
#include "tests/tools/loopback_socket_windows.hpp"

#include <vector>

namespace vuko {
namespace {

// Owns one socket handle and closes it at the end of its life. Locals of a test body are destroyed
// before TearDown runs, so the sockets are closed while Winsock is still started.
struct Socket {
    SOCKET s = INVALID_SOCKET;
    explicit Socket(SOCKET v) : s(v) {}
    // The source is left with INVALID_SOCKET, so a handle is closed once. The vectors below need
    // this move when they grow.
    Socket(Socket&& o) noexcept : s(std::exchange(o.s, INVALID_SOCKET)) {}
    Socket(const Socket&) = delete;
    ~Socket() {
        if (s != INVALID_SOCKET) closesocket(s);
    }
};

using vuko::testing::localPortOf;
using vuko::testing::loopbackAddress;

class OwnerTables : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override { WSACleanup(); }
};

TEST_F(OwnerTables, ConnectionsAndUdpSocketThisProcessUsedAreItsOwn) {
    Socket listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    // Port 0 lets the system pick a free port, which is read back after bind. The same address
    // serves the UDP socket later.
    sockaddr_in any = loopbackAddress(0);
    ASSERT_EQ(bind(listener.s, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    ASSERT_EQ(listen(listener.s, 8), 0);
    const uint16_t listenPort = localPortOf(listener.s);

    // Wine names the owner of a socket only once its process has used it:
    // a byte each way on every connection.
    std::vector<Socket> clients, accepted;
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        sockaddr_in to = loopbackAddress(listenPort);
        ASSERT_EQ(connect(clients.back().s, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        accepted.emplace_back(accept(listener.s, nullptr, nullptr));
        ASSERT_NE(accepted.back().s, INVALID_SOCKET);
        char byte = 'x';
        ASSERT_EQ(send(clients.back().s, &byte, 1, 0), 1);
        ASSERT_EQ(recv(accepted.back().s, &byte, 1, 0), 1);
        ASSERT_EQ(send(accepted.back().s, &byte, 1, 0), 1);
        ASSERT_EQ(recv(clients.back().s, &byte, 1, 0), 1);
    }
    Socket udp(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    ASSERT_EQ(bind(udp.s, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    const uint16_t udpPort = localPortOf(udp.s);
    // The datagram goes to the socket's own port, so one socket is enough to count as used.
    sockaddr_in self = loopbackAddress(udpPort);
    ASSERT_EQ(sendto(udp.s, "u", 1, 0, reinterpret_cast<sockaddr*>(&self), sizeof self), 1);

    // The sockets must still be open here, or their rows would be gone or in another state.
    const Result<ConnectionTables> tables = readConnectionTables();
    ASSERT_TRUE(tables) << tables.error().text;
    const uint32_t own = GetCurrentProcessId();
    int toListener = 0, ownUdp = 0;
    for (const OwnedEndpoint& e : tables->endpoints) {
        if (e.pid != own) continue;
        // Both ends of each connection belong to this process. Matching the remote port picks the
        // client ends, because the accepted ends have the listening port as their local port; this
        // gives 3 and not 6.
        if (!e.udp && e.remotePort == listenPort && e.state == TcpState::Established) {
            EXPECT_EQ(e.remoteAddress, "127.0.0.1");
            EXPECT_EQ(e.localAddress, "127.0.0.1");
            ++toListener;
        }
        if (e.udp && e.localPort == udpPort) ++ownUdp;
    }
    EXPECT_EQ(toListener, 3);
    EXPECT_EQ(ownUdp, 1);

    const auto programs = programConnections(*tables);
    const ProgramConnections* mine = nullptr;
    for (const ProgramConnections& p : programs)
        if (p.pid == own) mine = &p;
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->path, ownProgramPath());
    // This is the file name of the test program itself, so renaming its build target means
    // changing this line.
    EXPECT_EQ(mine->name, "connections_windows_tests.exe");
    // The accepted ends count for this process too, so only a lower bound is checked.
    EXPECT_GE(mine->established, 3);
    ASSERT_FALSE(mine->remotes.empty());
    EXPECT_EQ(mine->remotes.front(), "127.0.0.1");
}

}  // namespace
}  // namespace vuko

// The endpoint's listener under Wine, on loopback: answers, the port in use,
// the ninth connection.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "core/win32_windows.hpp"
#include "metrics/server_windows.hpp"
#include "tests/tools/loopback_socket_windows.hpp"

namespace vuko {
namespace {

using vuko::testing::localPortOf;
using vuko::testing::loopbackAddress;

// Starts real metrics servers on loopback ports and talks to them over blocking sockets. Started
// brings up Winsock, picks a port and counts how often the metrics text is asked for; request()
// connects, sends one text and reads until the server closes. Winsock must be running before the
// first socket is opened, which is why it is the first member of Started.
struct Winsock {
    Winsock() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};

// Closes its socket at the end of the scope, so a connection lasts as long as its Sock. Pass it by
// reference: a copy would close the same handle twice.
struct Sock {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ~Sock() { closesocket(s); }
};

// A loopback port that was free a moment ago.
uint16_t freePort() {
    Sock probe;
    // Port 0 lets the system choose. The choice is read back while the probe is bound, and the
    // probe closes on return, leaving the port to the server.
    sockaddr_in a = loopbackAddress(0);
    bind(probe.s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return localPortOf(probe.s);
}

bool connectTo(Sock& c, uint16_t port) {
    sockaddr_in a = loopbackAddress(port);
    // Longer than the server's 5-second limit, so a wait for that limit ends with the server's
    // close and not with this time-out.
    DWORD ms = 8000;
    setsockopt(c.s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
    return connect(c.s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

// Everything until the server closes; empty on a time-out.
std::string readAll(Sock& c) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const int n = recv(c.s, buffer, sizeof buffer, 0);
        // 0 is an orderly close and a negative value an error or time-out; whatever came before is
        // returned.
        if (n <= 0) return out;
        out.append(buffer, size_t(n));
    }
}

std::string request(uint16_t port, const std::string& text) {
    Sock c;
    // Matches no expected status line, so a failed connection fails the calling test's checks.
    if (!connectTo(c, port)) return "no connection";
    send(c.s, text.data(), int(text.size()), 0);
    return readAll(c);
}

// Members are initialised in this order, and freePort() needs Winsock. The counter is atomic
// because the server raises it on another thread while the test waits for its answer.
struct Started {
    Winsock winsock;
    uint16_t port = freePort();
    std::atomic<int> asked{0};

    Status start() {
        return startMetricsServer(MetricsServerSetup{MetricsListen{Ipv4Address{0x7F000001}, port}, {}, [this] {
                                                          ++asked;
                                                          return std::string("vuko_build_info 1\n");
                                                      }});
    }
};

TEST(MetricsServer, AnswersOnLoopback) {
    Started server;
    ASSERT_TRUE(server.start());
    const std::string metrics = request(server.port, "GET /metrics?x=1 HTTP/1.1\r\nHost: a\r\n\r\n");
    EXPECT_EQ(metrics.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << metrics;
    EXPECT_NE(metrics.find("\r\nContent-Type: text/plain; version=0.0.4\r\n"), std::string::npos);
    EXPECT_EQ(metrics.substr(metrics.find("\r\n\r\n") + 4), "vuko_build_info 1\n");
    EXPECT_EQ(request(server.port, "HEAD /metrics HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 405 ", 0), 0u);
    EXPECT_EQ(request(server.port, "GET /nope HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 404 ", 0), 0u);
    EXPECT_EQ(request(server.port, std::string("\x16\x03\x01\xff", 4)).rfind("HTTP/1.1 400 ", 0), 0u);
    // The three refused requests must not have asked for the metrics text.
    EXPECT_EQ(server.asked.load(), 1);
}

TEST(MetricsServer, PortInUse) {
    Started first;
    ASSERT_TRUE(first.start());
    Started second;
    // Replaces the free port that the second instance picked for itself, before it starts.
    second.port = first.port;
    const Status s = second.start();
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().text, "Ölçüm ucu açılamadı: " + std::to_string(first.port) + " kullanımda");
}

TEST(MetricsServer, TheNinthConnectionIsClosedAtOnce) {
    Started server;
    ASSERT_TRUE(server.start());
    Sock eight[8];
    for (Sock& c : eight) ASSERT_TRUE(connectTo(c, server.port));
    // A connect can succeed before the server has accepted it; the pause lets the eight take their
    // places first.
    Sleep(300);
    Sock ninth;
    // Connecting still works for the ninth; the refusal shows as a close right after it.
    ASSERT_TRUE(connectTo(ninth, server.port));
    const auto start = std::chrono::steady_clock::now();
    char byte;
    EXPECT_LE(recv(ninth.s, &byte, 1, 0), 0);
    // Well below both the 5-second limit and the 8-second time-out, so the close can be neither of
    // them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The eight that sent nothing are closed at the 5-second limit, and
    // then a request is answered again.
    for (Sock& c : eight) EXPECT_LE(recv(c.s, &byte, 1, 0), 0);
    // The eight connected before start was taken, so somewhat less than 5 seconds can remain; 3
    // allows for that and still rules out an early close.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(request(server.port, "GET / HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

}  // namespace
}  // namespace vuko

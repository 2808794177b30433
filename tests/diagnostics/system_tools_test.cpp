// The computer's own lookup and connect, against loopback only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "diagnostics/diag.hpp"
#include "diagnostics/socket_common.hpp"
#include "loopback_listener.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;

TEST(SystemTools, DnsOfLocalhostFindsLoopback) {
    const DiagResult r = diagRun(NetworkTestKind::dns, "localhost", 443, *systemDiagnosticTools());
    ASSERT_FALSE(r.error.has_value()) << r.error->text;
    // Either family will do: localhost may resolve to IPv4, IPv6 or both, depending on the
    // computer.
    EXPECT_TRUE(r.result.find("127.0.0.1") != std::string::npos ||
                r.result.find("::1") != std::string::npos)
        << r.result;
    EXPECT_FALSE(r.result.ends_with("\n"));
}

TEST(SystemTools, DnsOfALiteralAddressIsTheAddress) {
    const DiagResult r = diagRun(NetworkTestKind::dns, "127.0.0.1", 443, *systemDiagnosticTools());
    ASSERT_FALSE(r.error.has_value()) << r.error->text;
    EXPECT_EQ(r.result, "127.0.0.1");
}

TEST(SystemTools, PortTestAgainstAListener) {
    // Lives to the end of the test, so the port is still open when diagRun connects.
    testing::LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    const std::string port = std::to_string(listener.port());
    const DiagResult r = diagRun(NetworkTestKind::port, "127.0.0.1", listener.port(), *systemDiagnosticTools());
    EXPECT_EQ(r.result, "TCP bağlantısı başarılı: 127.0.0.1:" + port);
    EXPECT_FALSE(r.error.has_value());
}

TEST(SystemTools, PortTestAgainstAClosedPortFailsWithoutError) {
    const int port = testing::closedLoopbackPort();
    // 0 means that no port was found; going on would test the wrong thing.
    ASSERT_NE(port, 0);
    const auto started = std::chrono::steady_clock::now();
    const DiagResult r = diagRun(NetworkTestKind::port, "127.0.0.1", port, *systemDiagnosticTools());
    const std::string prefix = "TCP bağlantısı kurulamadı: 127.0.0.1:" + std::to_string(port) + ": ";
    // The reason after the prefix is the system's own text, so it is only required to be there. A
    // refused connection is a result of the port test, which is why r.error stays empty.
    EXPECT_TRUE(r.result.starts_with(prefix)) << r.result;
    EXPECT_GT(r.result.size(), prefix.size()) << "the reason is missing";
    EXPECT_FALSE(r.error.has_value());
    // Refused, not timed out: well inside the 4-second limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST(SocketCommon, AddressesKeepTheirOrderWithoutRepeats) {
    std::vector<std::string> a;
    for (const char* s : {"::1", "127.0.0.1", "::1", "127.0.0.1", "10.0.0.1"}) sockets::addUnique(a, s);
    EXPECT_EQ(a, (std::vector<std::string>{"::1", "127.0.0.1", "10.0.0.1"}));
}

// The time left is divided by the second argument, raised to at least 2 s, then cut at the overall
// deadline. 4 s over 2 gives 2 s; 4 s over 4 would give 1 s and is raised to 2 s; with 1 s left,
// the minimum gives way to the end. If now is already past the end, the answer is the end itself.
TEST(SocketCommon, ConnectTimeIsShared) {
    const Deadline now = std::chrono::steady_clock::now();
    const Deadline overall = now + 4s;
    EXPECT_EQ(sockets::addressDeadline(overall, 1, now), overall);
    EXPECT_EQ(sockets::addressDeadline(overall, 2, now), now + 2s);
    EXPECT_EQ(sockets::addressDeadline(overall, 4, now), now + 2s);  // at least 2 s
    EXPECT_EQ(sockets::addressDeadline(now + 1s, 3, now), now + 1s);  // never past the end
    EXPECT_EQ(sockets::addressDeadline(overall, 3, overall + 1s), overall);
}

TEST(SocketCommon, ConnectInTurnStopsAtTheFirstSuccessAndKeepsTheFirstReason) {
    std::vector<size_t> tried;
    // Index 0 fails and index 1 succeeds, so index 2 must not be tried and the earlier failure no
    // longer counts.
    Status s = sockets::connectInTurn(3, deadlineIn(4s), [&](size_t i, Deadline) {
        tried.push_back(i);
        return i == 1 ? Status::success() : Status(Error{"reason " + std::to_string(i)});
    });
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(tried, (std::vector<size_t>{0, 1}));
    // When every attempt fails, the reason of index 0 is reported, not that of the last one.
    s = sockets::connectInTurn(2, deadlineIn(4s), [&](size_t i, Deadline) {
        return Status(Error{"reason " + std::to_string(i)});
    });
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "reason 0");
    // The deadline has already passed, so the outcome is a timeout although the callback would
    // report success.
    s = sockets::connectInTurn(2, deadlineIn(-1s), [&](size_t, Deadline) { return Status::success(); });
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, sockets::kConnectTimedOut);
}

}  // namespace
}  // namespace vuko

/*
 * Checks how a network test is validated, run and reported, without touching the network. diagRun
 * gets a kind, a target, a port and a set of tools; here the tools are fakes that write each call
 * into a shared CallLog and give back prepared answers. A test then compares the result and error
 * texts, and reads the log to see which tool ran, with which arguments and time limit, or that
 * none ran. portFromText is covered at the end, as it supplies the port number that diagRun then
 * checks against its range.
 */
#include "diagnostics/diag.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "fakes.hpp"

namespace vuko {
namespace {

using std::chrono::seconds;
using testing::CallLog;
using testing::FakeAnswers;
using testing::fakeTools;

// The two refusals are told apart by their exact text: the first is for a target that is unusable
// as a whole, the second for a single character in it.
const std::string kBadTarget = "geçerli bir hedef yazın";
const std::string kBadChar = "hedefte geçersiz karakter var";

// The limit a fake saw is the test's limit, give or take scheduling.
void expectLimit(std::chrono::steady_clock::duration seen, seconds limit) {
    // The limit may shrink by the time that passes before the fake looks at it, but it must never
    // grow. For 4 seconds, anything above 2 and up to 4 passes.
    EXPECT_LE(seen, limit);
    EXPECT_GT(seen, limit - seconds(2));
}

struct RefusedCase {
    // A std::string and not a char pointer, because one of the cases holds a NUL byte that a
    // pointer would end at.
    std::string target;
    std::string error;
};

class RefusedTarget : public ::testing::TestWithParam<RefusedCase> {};

// Runs one refused target through the four kinds. Port 443 is valid, so a refusal can come from
// the target alone, and it must read the same for each kind.
TEST_P(RefusedTarget, NothingStartsForAnyKind) {
    auto log = std::make_shared<CallLog>();
    auto tools = fakeTools(log);
    for (NetworkTestKind kind :
         {NetworkTestKind::ping, NetworkTestKind::dns, NetworkTestKind::trace, NetworkTestKind::port}) {
        const DiagResult r = diagRun(kind, GetParam().target, 443, *tools);
        EXPECT_EQ(r.result, "") << networkTestName(kind);
        ASSERT_TRUE(r.error.has_value()) << networkTestName(kind);
        EXPECT_EQ(r.error->text, GetParam().error) << networkTestName(kind);
    }
    // Checked after the loop: the target is judged before any tool is called, so nothing reaches a
    // program, the resolver or a socket.
    EXPECT_TRUE(log->calls().empty());
}

// The cases fix the order of the checks: length, then a leading hyphen, then the characters. A
// leading hyphen matters because the target is passed as a program argument, where it could be
// read as an option. Letters outside ASCII are refused along with spaces, quotes and shell signs,
// and so is the zone suffix of an IPv6 address.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RefusedTarget,
    ::testing::Values(
        RefusedCase{"", kBadTarget}, RefusedCase{std::string(254, 'a'), kBadTarget},
        RefusedCase{std::string(300, '!'), kBadTarget},   // length is looked at first
        RefusedCase{"-n", kBadTarget}, RefusedCase{"-", kBadTarget},
        RefusedCase{"--help", kBadTarget}, RefusedCase{"-t!", kBadTarget},  // hyphen before characters
        RefusedCase{"example host", kBadChar}, RefusedCase{" example.com", kBadChar},
        RefusedCase{"my_host", kBadChar}, RefusedCase{"a/b", kBadChar}, RefusedCase{"a\\b", kBadChar},
        RefusedCase{"işlem.com", kBadChar}, RefusedCase{"ex\xC3\xA4mple", kBadChar},
        RefusedCase{"a&calc", kBadChar}, RefusedCase{"a|b", kBadChar}, RefusedCase{"a;b", kBadChar},
        RefusedCase{"\"a\"", kBadChar}, RefusedCase{"'a'", kBadChar}, RefusedCase{"a`b", kBadChar},
        RefusedCase{"$(x)", kBadChar}, RefusedCase{"a>b", kBadChar}, RefusedCase{"a%PATH%", kBadChar},
        RefusedCase{"a\nb", kBadChar}, RefusedCase{std::string("a\0b", 3), kBadChar},
        RefusedCase{"127.0.0.1/24", kBadChar}, RefusedCase{"fe80::1%eth0", kBadChar}));

// Together with the refused 254 bytes this pins the limit at 253. The target must also arrive
// uncut, as the last argument.
TEST(DiagRun, TargetOf253BytesIsAccepted) {
    auto log = std::make_shared<CallLog>();
    const std::string target(253, 'a');
    const DiagResult r = diagRun(NetworkTestKind::ping, target, 443, *fakeTools(log));
    EXPECT_FALSE(r.error.has_value());
    ASSERT_EQ(log->calls().size(), 1u);
    EXPECT_EQ(log->calls()[0].arguments.back(), target);
}

TEST(DiagRun, InnerHyphensAndColonsAreFine) {
    for (const char* target : {"my-host.example", "::1", "fe80::1", "A-1.b-2", "10.0.0.1"}) {
        auto log = std::make_shared<CallLog>();
        // The fake tools are a temporary that is gone after this statement; the log outlives them
        // because it is shared. Port 0 does no harm here, as a name lookup does not use it.
        EXPECT_FALSE(diagRun(NetworkTestKind::dns, target, 0, *fakeTools(log)).error.has_value()) << target;
        EXPECT_EQ(log->calls().size(), 1u) << target;
    }
}

TEST(DiagRun, PingRunsPingExeWithItsArguments) {
    auto log = std::make_shared<CallLog>();
    const DiagResult r = diagRun(NetworkTestKind::ping, "10.0.0.1", 443, *fakeTools(log));
    EXPECT_EQ(r.result, "program output");
    EXPECT_FALSE(r.error.has_value());
    ASSERT_EQ(log->calls().size(), 1u);
    const testing::ToolCall call = log->calls()[0];
    EXPECT_EQ(call.what, "ping.exe");
    // On Windows these mean four requests with 1200 ms to wait for each reply, about 4.8 seconds
    // of waiting at worst, well inside the 15-second limit.
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"-n", "4", "-w", "1200", "10.0.0.1"}));
    expectLimit(call.limit, seconds(15));
}

TEST(DiagRun, TraceRunsTracertExeWithItsArguments) {
    auto log = std::make_shared<CallLog>();
    const DiagResult r = diagRun(NetworkTestKind::trace, "example.com", 443, *fakeTools(log));
    EXPECT_EQ(r.result, "program output");
    ASSERT_EQ(log->calls().size(), 1u);
    const testing::ToolCall call = log->calls()[0];
    EXPECT_EQ(call.what, "tracert.exe");
    EXPECT_EQ(call.arguments,
              (std::vector<std::string>{"-d", "-h", "12", "-w", "700", "example.com"}));
    expectLimit(call.limit, seconds(32));
}

TEST(DiagRun, RunnerErrorIsTheErrorWithEmptyResult) {
    auto log = std::make_shared<CallLog>();
    FakeAnswers answers;
    answers.program = Error{"ping.exe: exit status 1: Request timed out."};
    // Ping and trace share one way of reporting: the runner's text is passed on unchanged, and the
    // result stays empty so that a caller cannot show both.
    for (NetworkTestKind kind : {NetworkTestKind::ping, NetworkTestKind::trace}) {
        const DiagResult r = diagRun(kind, "10.0.0.1", 443, *fakeTools(log, answers));
        EXPECT_EQ(r.result, "");
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->text, "ping.exe: exit status 1: Request timed out.");
    }
}

TEST(DiagRun, DnsJoinsAddressesWithLineFeeds) {
    auto log = std::make_shared<CallLog>();
    FakeAnswers answers;
    answers.dns = std::vector<std::string>{"93.184.216.34", "2606:2800:220:1:248:1893:25c8:1946"};
    const DiagResult r = diagRun(NetworkTestKind::dns, "example.com", 443, *fakeTools(log, answers));
    // The addresses keep the order of the answer, with no line feed after the last one.
    EXPECT_EQ(r.result, "93.184.216.34\n2606:2800:220:1:248:1893:25c8:1946");
    EXPECT_FALSE(r.error.has_value());
    ASSERT_EQ(log->calls().size(), 1u);
    EXPECT_EQ(log->calls()[0].what, "dns");
    EXPECT_EQ(log->calls()[0].arguments[0], "example.com");
    expectLimit(log->calls()[0].limit, seconds(7));
}

TEST(DiagRun, DnsFailureIsAnError) {
    auto log = std::make_shared<CallLog>();
    FakeAnswers answers;
    answers.dns = Error{"ad çözümlenemedi: No such host is known."};
    const DiagResult r = diagRun(NetworkTestKind::dns, "nohost.invalid", 443, *fakeTools(log, answers));
    // A failed lookup fills the error and leaves the result empty, unlike a failed connection
    // further down.
    EXPECT_EQ(r.result, "");
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->text, "ad çözümlenemedi: No such host is known.");
}

TEST(DiagRun, PortOutsideTheRangeStartsNothing) {
    auto log = std::make_shared<CallLog>();
    auto tools = fakeTools(log);
    // 4294967297 is 2^32 + 1 and would become port 1 if cut to 32 bits; 65536 would become 0 in 16
    // bits. The range therefore has to be checked on the 64-bit value, before any narrowing.
    for (int64_t port : {int64_t{0}, int64_t{-1}, int64_t{65536}, int64_t{4294967297},
                         std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        const DiagResult r = diagRun(NetworkTestKind::port, "localhost", port, *tools);
        EXPECT_EQ(r.result, "");
        ASSERT_TRUE(r.error.has_value()) << port;
        EXPECT_EQ(r.error->text, "port 1-65535 arası olmalı");
    }
    // Has to come before the ping below, which does leave a call in the log.
    EXPECT_TRUE(log->calls().empty());
    // Other kinds do not look at the port.
    EXPECT_FALSE(diagRun(NetworkTestKind::ping, "localhost", 0, *tools).error.has_value());
}

// 1 and 65535 are the outermost accepted ports; with 0 and 65536 refused above, both ends of the
// range are pinned.
TEST(DiagRun, PortEdgesAttemptAConnection) {
    auto log = std::make_shared<CallLog>();
    auto tools = fakeTools(log);
    EXPECT_EQ(diagRun(NetworkTestKind::port, "localhost", 1, *tools).result, "TCP bağlantısı başarılı: localhost:1");
    EXPECT_EQ(diagRun(NetworkTestKind::port, "localhost", 65535, *tools).result,
              "TCP bağlantısı başarılı: localhost:65535");
    const auto calls = log->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "tcp");
    EXPECT_EQ(calls[0].port, 1);
    EXPECT_EQ(calls[1].port, 65535);
    expectLimit(calls[0].limit, seconds(4));
}

TEST(DiagRun, Ipv6TargetIsWrittenAsTyped) {
    auto log = std::make_shared<CallLog>();
    const DiagResult r = diagRun(NetworkTestKind::port, "::1", 443, *fakeTools(log));
    // The success text joins target and port with a plain colon, even for IPv6, whereas the
    // failure text tested next puts brackets around such an address.
    EXPECT_EQ(r.result, "TCP bağlantısı başarılı: ::1:443");
    EXPECT_FALSE(r.error.has_value());
    EXPECT_EQ(log->calls()[0].arguments[0], "::1");
}

// That a port cannot be reached is itself the answer to this test, so it is reported in result and
// error stays unset. Code that looks at error alone would take it for a success.
TEST(DiagRun, ConnectFailureIsAResultNotAnError) {
    auto log = std::make_shared<CallLog>();
    FakeAnswers answers;
    answers.tcp = Error{"bağlantı reddedildi"};
    DiagResult r = diagRun(NetworkTestKind::port, "::1", 443, *fakeTools(log, answers));
    EXPECT_EQ(r.result, "TCP bağlantısı kurulamadı: [::1]:443: bağlantı reddedildi");
    EXPECT_FALSE(r.error.has_value());
    r = diagRun(NetworkTestKind::port, "example.com", 8080, *fakeTools(log, answers));
    // A host name gets no brackets; they are for addresses that contain colons themselves.
    EXPECT_EQ(r.result, "TCP bağlantısı kurulamadı: example.com:8080: bağlantı reddedildi");
}

struct PortTextCase {
    // A plain pointer is enough here, as none of the texts contains a NUL byte.
    const char* text;
    int64_t port;
};

class PortFromText : public ::testing::TestWithParam<PortTextCase> {};

TEST_P(PortFromText, Reads) { EXPECT_EQ(portFromText(GetParam().text), GetParam().port); }

// Reading skips leading spaces, takes an optional sign and then digits up to the first other
// character: "8 0" gives 8 and "1.5" gives 1. Without a digit at that place the answer is 443, so
// "- 5" falls back while "-1" does not. A written 0 stays 0, and numbers too long for 64 bits stop
// at the nearest limit. Values outside the port range are returned as they are, for diagRun to
// refuse.
INSTANTIATE_TEST_SUITE_P(
    Box, PortFromText,
    ::testing::Values(PortTextCase{"80", 80}, PortTextCase{" 8080 ", 8080}, PortTextCase{"", 443},
                      PortTextCase{"   ", 443}, PortTextCase{"http", 443}, PortTextCase{"a80", 443},
                      PortTextCase{"80a", 80}, PortTextCase{"8 0", 8}, PortTextCase{"1.5", 1},
                      PortTextCase{"+", 443}, PortTextCase{"-", 443}, PortTextCase{"- 5", 443},
                      PortTextCase{"０", 443},  // full-width digit
                      PortTextCase{"0", 0}, PortTextCase{"65536", 65536}, PortTextCase{"-1", -1},
                      PortTextCase{"+22", 22}, PortTextCase{"00022", 22},
                      PortTextCase{"99999999999999999999", std::numeric_limits<int64_t>::max()},
                      PortTextCase{"-99999999999999999999", std::numeric_limits<int64_t>::min()}));

// Follows both functions in a row. Text without a number leads to a real connection attempt on
// 443, while an overlong number stops at the 64-bit maximum and so fails the range check.
TEST(PortFromText, NonNumbersFallBackTo443AndConnect) {
    auto log = std::make_shared<CallLog>();
    const DiagResult r = diagRun(NetworkTestKind::port, "localhost", portFromText("abc"), *fakeTools(log));
    EXPECT_EQ(r.result, "TCP bağlantısı başarılı: localhost:443");
    // A number too large is refused by the range check, not quietly 443.
    EXPECT_EQ(diagRun(NetworkTestKind::port, "localhost", portFromText("70000000000000000000"), *fakeTools(log))
                  .error->text,
              "port 1-65535 arası olmalı");
}

}  // namespace
}  // namespace vuko

/*
 * These tests pin down how the PowerShell adapter report becomes records and how the reader around
 * it behaves. Most of them feed JSON text straight to the decoder and check the fields, the
 * optional connection count, the clamping of counters and the single error prefix for bad output.
 * The reader is run with a fake runner in place of a process, which shows the program, arguments
 * and deadline handed over and that a runner's error comes back unchanged. The last test looks
 * only at the script's text, because the keys it prints must be those the decoder reads.
 */
#include "collect/adapters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "collect/scripts.hpp"
#include "core/programs.hpp"

namespace vuko {
namespace {

// Decoding failures of any kind start with this text; the reason after it is left open, so the
// tests compare only the beginning.
const char* const kPrefix = "Ağ verisi çözümlenemedi: ";

// The first inBytes value does not fit in 32 bits, and outBytes has a fraction that is cut off,
// not rounded: 1234.9 gives 1234.
TEST(AdapterReport, DecodesEveryKeyInOrder) {
    const std::string report =
        R"({"adapters":[{"name":"Ethernet","description":"Intel(R) Ethernet","status":"Up",)"
        R"("ipv4":"192.168.1.20, 10.0.0.2","mac":"00-11-22-33-44-55","linkSpeed":"1 Gbps",)"
        R"("inBytes":123456789012,"outBytes":1234.9,"hasPackets":true,"inPackets":1000,)"
        R"("outPackets":500},{"name":"","status":"Up"},)"
        R"({"name":"Wi-Fi","status":"Disconnected","ipv4":"","inBytes":-5,"outBytes":0,)"
        R"("hasPackets":false,"inPackets":0,"outPackets":0},)"
        R"({"name":"Wi-Fi","status":"Up","inBytes":1,"outBytes":2}],"tcpCount":12})";
    Result<AdapterReading> r = decodeAdapterReport(report);
    ASSERT_TRUE(r.ok()) << r.error().text;
    ASSERT_EQ(r->adapters.size(), 3u);  // the nameless one is dropped
    const Adapter& e = r->adapters[0];
    EXPECT_EQ(e.Name, "Ethernet");
    EXPECT_EQ(e.Description, "Intel(R) Ethernet");
    EXPECT_EQ(e.Status, "Up");
    EXPECT_EQ(e.IPv4, "192.168.1.20, 10.0.0.2");
    EXPECT_EQ(e.MAC, "00-11-22-33-44-55");
    EXPECT_EQ(e.LinkSpeed, "1 Gbps");
    EXPECT_EQ(e.InBytes, 123456789012u);
    EXPECT_EQ(e.OutBytes, 1234u);
    EXPECT_TRUE(e.HasPackets);
    EXPECT_EQ(e.InPackets, 1000u);
    EXPECT_EQ(e.OutPackets, 500u);
    // The report has no keys for rates, so the decoder leaves them at zero.
    EXPECT_EQ(e.DownMbps, 0);
    EXPECT_EQ(e.UpPps, 0);
    EXPECT_EQ(r->adapters[1].Name, "Wi-Fi");
    EXPECT_EQ(r->adapters[1].InBytes, 0u);  // negative becomes 0
    EXPECT_FALSE(r->adapters[1].HasPackets);
    EXPECT_EQ(r->adapters[2].Name, "Wi-Fi");  // same name: both kept, in order
    EXPECT_EQ(r->adapters[2].OutBytes, 2u);
    EXPECT_EQ(r->tcpCount, 12);
}

// The script's output is pure ASCII; it decodes into the same records as
// the raw UTF-8 report, a character beyond U+FFFF (a surrogate pair) too.
TEST(AdapterReport, AsciiEscapesDecodeAsRawUtf8) {
    // The last character of the description is U+1F4F6, four bytes in UTF-8. In the escaped text
    // it is the pair D83D DCF6: 0x10000 + (0x3D << 10) + 0xF6 = 0x1F4F6. Decoding the halves one
    // by one would give two invalid characters.
    const std::string raw = "{\"adapters\":[{\"name\":\"Yerel Ağ Bağlantısı\",\"description\":\"Ağ kartı \xF0\x9F\x93\xB6\","
                            "\"status\":\"Up\",\"inBytes\":5,\"hasPackets\":true}],\"tcpCount\":0}";
    const std::string escaped =
        R"({"adapters":[{"name":"Yerel A\u011f Ba\u011flant\u0131s\u0131","description":"A\u011f kart\u0131 \uD83D\uDCF6",)"
        R"("status":"Up","inBytes":5,"hasPackets":true}],"tcpCount":0})";
    Result<AdapterReading> a = decodeAdapterReport(raw);
    Result<AdapterReading> b = decodeAdapterReport(escaped);
    ASSERT_TRUE(a.ok()) << a.error().text;
    ASSERT_TRUE(b.ok()) << b.error().text;
    ASSERT_EQ(b->adapters.size(), 1u);
    EXPECT_EQ(b->adapters[0].Name, "Yerel Ağ Bağlantısı");
    EXPECT_EQ(b->adapters[0].Description, "Ağ kartı \xF0\x9F\x93\xB6");
    EXPECT_EQ(a->adapters[0].Name, b->adapters[0].Name);
    EXPECT_EQ(a->adapters[0].Description, b->adapters[0].Description);
    EXPECT_EQ(b->adapters[0].InBytes, 5u);
    EXPECT_EQ(b->tcpCount, 0);
}

TEST(AdapterReport, TcpCountAbsentNullOrPresent) {
    // A count of 0 is a real answer and must stay apart from no answer: null and a missing key
    // both give an empty optional, never 0.
    const struct {
        const char* report;
        std::optional<int64_t> want;
    } cases[] = {
        {R"({"adapters":[],"tcpCount":12})", 12},
        {R"({"adapters":[],"tcpCount":0})", 0},
        {R"({"adapters":[],"tcpCount":null})", std::nullopt},
        {R"({"adapters":[]})", std::nullopt},
        {R"({"ADAPTERS":[{"NAME":"x"}],"TcpCount":3})", 3},  // keys without regard to case
    };
    for (const auto& c : cases) {
        Result<AdapterReading> r = decodeAdapterReport(c.report);
        ASSERT_TRUE(r.ok()) << c.report << ": " << r.error().text;
        EXPECT_EQ(r->tcpCount, c.want) << c.report;
    }
    EXPECT_EQ(decodeAdapterReport(R"({"adapters":[{"NAME":"x"}]})")->adapters.at(0).Name, "x");
}

TEST(AdapterReport, BadOutputIsReportedNeverCrashes) {
    const std::string huge(10 * 1024 * 1024, 'a');
    std::string hugeString = R"({"adapters":[{"name":")" + huge + R"("}]})";
    // Nesting this deep would exhaust the stack of a parser that recurses without a limit; here it
    // has to end as an ordinary error.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Besides broken JSON, the list holds valid JSON of the wrong shape: another root type, an
    // object for the list, strings for numbers. A fractional tcpCount is refused although byte
    // counters may have a fraction. 1e400 is beyond the range of a double, so it fails the
    // decoding, while 1e30 is merely clamped.
    const std::string inputs[] = {
        "",
        "WARNING: something\n{\"adapters\":[]}",
        "not json",
        "{\"adapters\":[",
        "[]",
        "42",
        R"({"adapters":{}})",
        R"({"adapters":[{"name":"x","inBytes":"12"}]})",
        R"({"adapters":[{"name":"x","hasPackets":"yes"}]})",
        R"({"adapters":[],"tcpCount":1.5})",
        R"({"adapters":[],"tcpCount":"3"})",
        R"({"adapters":[{"name":"x","inBytes":1e400}]})",
        huge,
        deep,
    };
    for (const std::string& in : inputs) {
        Result<AdapterReading> r = decodeAdapterReport(in);
        // Only the first 80 bytes go into the failure message, since some inputs are megabytes
        // long.
        ASSERT_FALSE(r.ok()) << in.substr(0, 80);
        // With a start position of 0, rfind can match only at the beginning, so this is a test for
        // the prefix.
        EXPECT_EQ(r.error().text.rfind(kPrefix, 0), 0u) << r.error().text;
    }
    // A long but well-formed report is read.
    Result<AdapterReading> r = decodeAdapterReport(hugeString);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->adapters.at(0).Name.size(), huge.size());
}

// Converting a double that does not fit into uint64_t is undefined behaviour in C++, so the limits
// must be checked before the cast. The first value too large is 2^64 = 18446744073709551616;
// UINT64_MAX itself has no exact double and rounds up to it. 9007199254740993 is 2^53 + 1, which
// the literal already rounds to 2^53. NaN compares false with everything and needs its own answer,
// 0.
TEST(AdapterReport, CountersAreClampedNotUndefined) {
    const struct {
        double in;
        uint64_t want;
    } cases[] = {
        {-5, 0},
        {-0.0, 0},
        {1234.9, 1234},
        {0.999, 0},
        {1e30, UINT64_MAX},
        {18446744073709551616.0, UINT64_MAX},
        {9007199254740993.0, 9007199254740992u},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), UINT64_MAX},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(counterFromDouble(c.in), c.want) << c.in;

    // The same limits hold for numbers that come through the JSON parser; 1.8446744073709552e19
    // reads as exactly 2^64.
    Result<AdapterReading> r = decodeAdapterReport(
        R"({"adapters":[{"name":"x","inBytes":1e30,"outBytes":-1e30,"inPackets":1.8446744073709552e19}]})");
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(r->adapters[0].InBytes, UINT64_MAX);
    EXPECT_EQ(r->adapters[0].OutBytes, 0u);
    EXPECT_EQ(r->adapters[0].InPackets, UINT64_MAX);
}

TEST(AdapterReader, RunsPowerShellWithTheScriptAndPassesRunnerErrors) {
    std::string program;
    std::vector<std::string> args;
    Deadline seen{};
    const Deadline deadline = deadlineIn(std::chrono::seconds(8));
    // The fake copies what it is given, so the checks can run after the call has returned.
    OutputRunner fake = [&](Deadline d, std::string_view p, const std::vector<std::string>& a) {
        seen = d;
        program = p;
        args = a;
        return Result<std::string>(std::string(R"({"adapters":[{"name":"lo"}],"tcpCount":null})"));
    };
    Result<AdapterReading> r = readNetAdapters(deadline, fake);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->adapters.size(), 1u);
    EXPECT_EQ(program, "powershell.exe");
    EXPECT_EQ(args, programs::powerShellScript(adapterScript()));
    EXPECT_EQ(seen, deadline);

    OutputRunner failing = [](Deadline, std::string_view, const std::vector<std::string>&) {
        return Result<std::string>(Error{"powershell.exe: exit status 1: Get-NetAdapter failed"});
    };
    // The runner's text must arrive without the decoder's prefix, because nothing was decoded.
    r = readNetAdapters(deadline, failing);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "powershell.exe: exit status 1: Get-NetAdapter failed");
}

TEST(AdapterScript, UsesTheCmdletsAndKeysOfTheReport) {
    const std::string& s = adapterScript();
    for (const char* needle :
         {"$ErrorActionPreference = 'Stop'", "[Console]::OutputEncoding = [System.Text.Encoding]::UTF8",
          "Get-NetAdapter -ErrorAction Stop", "Get-NetAdapterStatistics -Name $n -ErrorAction Stop",
          "Get-NetIPAddress -InterfaceIndex $a.ifIndex -AddressFamily IPv4",
          "Get-NetTCPConnection -State Established -ErrorAction Stop",
          "ConvertTo-Json -Depth 5 -Compress", "ReceivedBroadcastPackets", "SentMulticastPackets",
          "name =", "description =", "status =", "ipv4 =", "mac =", "linkSpeed =", "inBytes =",
          "outBytes =", "hasPackets =", "inPackets =", "outPackets =", "tcpCount ="})
        EXPECT_NE(s.find(needle), std::string::npos) << needle;
    // The script must keep bare line feeds, even if the sources are checked out with Windows line
    // endings.
    EXPECT_EQ(s.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace vuko

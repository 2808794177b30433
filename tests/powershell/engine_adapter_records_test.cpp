// The adapter script as the PowerShell engine ran it on the machines of
// machines.ps1, decoded by the product's own reader, in every culture and
// language mode.
#include <gtest/gtest.h>

#include <optional>

#include "collect/adapters.hpp"
#include "collect/scripts.hpp"
#include "tests/powershell/engine_output.hpp"

namespace vuko {
namespace {

using testing::engineOutput;
using testing::engineRuns;

// Replays recorded output of the adapter script through readNetAdapters() and compares the decoded
// records with the tables here, so no PowerShell runs during the test. An AdapterCase gives the
// records and connection count expected under one case name, whichever culture and language mode
// the recording came from. readAsTheProductDoes() fetches a recording and decodes it; expectSame()
// compares two adapters. Other tests make sure that the recordings are complete and belong to the
// present script text, without which the comparison would prove little.
struct AdapterCase {
    const char* name;
    std::vector<Adapter> adapters;
    std::optional<int64_t> tcpCount;
};

// Built on the first call and shared from then on, so references to its entries stay valid for the
// whole run.
const std::vector<AdapterCase>& adapterCases() {
    // Adapters are compared by position, so their order here must be the order of the script's
    // output. A tcpCount of 0 means that the query worked and found none, std::nullopt that it
    // gave no count.
    static const std::vector<AdapterCase> cases = {
        {"turkish_names_and_wildcards",
         {
             Adapter{.Name = "Ethernet", .Description = "Intel(R) Ethernet Connection (7) I219-V", .Status = "Up",
                     .IPv4 = "192.0.2.10, 198.51.100.7", .MAC = "00-1A-2B-3C-4D-5E", .LinkSpeed = "1 Gbps",
                     .InBytes = 1234567890123, .OutBytes = 2199023255553,
                     .HasPackets = true, .InPackets = 1002030, .OutPackets = 900105},
             // 2^60 + 1 travels as a double and arrives as 2^60.
             Adapter{.Name = "LAN [USB]", .Description = "ASIX AX88179 USB 3.0 to Gigabit Ethernet Adapter",
                     .Status = "Disconnected", .IPv4 = "", .MAC = "02-00-00-00-00-01", .LinkSpeed = "0 bps",
                     .InBytes = 1152921504606846976u, .OutBytes = 0,
                     .HasPackets = true, .InPackets = 5, .OutPackets = 0},
             // No unicast counters: no packet flag, the others still add up.
             Adapter{.Name = "LAN S", .Description = "Realtek PCIe GbE Family Controller", .Status = "Up",
                     .IPv4 = "", .MAC = "02-00-00-00-00-02", .LinkSpeed = "100 Mbps",
                     .InBytes = 111, .OutBytes = 222,
                     .HasPackets = false, .InPackets = 7, .OutPackets = 3},
             Adapter{.Name = "Wi-Fi *", .Description = "Intel(R) Wi-Fi 6 AX201 160MHz", .Status = "Up",
                     .IPv4 = "192.0.2.33", .MAC = "02-00-00-00-00-03", .LinkSpeed = "866.7 Mbps",
                     .InBytes = 5497558138880, .OutBytes = 4398046511104,
                     .HasPackets = true, .InPackets = 7000011, .OutPackets = 6000022},
             Adapter{.Name = "Wi-Fi 2", .Description = "Microsoft Wi-Fi Direct Virtual Adapter #2",
                     .Status = "Disconnected", .IPv4 = "", .MAC = "02-00-00-00-00-04", .LinkSpeed = "0 bps",
                     .InBytes = 10, .OutBytes = 20,
                     .HasPackets = true, .InPackets = 1, .OutPackets = 2},
             Adapter{.Name = "Ağ Bağlantısı? 'İç' \"Dış\" \U0001F600 ıiIİ",
                     .Description = "Sanal Ağ Bağdaştırıcısı \u201Cİnce\u201D", .Status = "Up",
                     .IPv4 = "203.0.113.5", .MAC = "", .LinkSpeed = "10 Gbps",
                     .InBytes = 1099511627777, .OutBytes = 1099511627778,
                     .HasPackets = true, .InPackets = 11, .OutPackets = 12},
             // The virtual switch without a received-bytes counter and the
             // Bluetooth adapter without statistics are left out.
         },
         3},
        {"no_established_connection",
         {Adapter{.Name = "Ethernet", .Description = "Intel(R) I211 Gigabit Network Connection", .Status = "Up",
                  .IPv4 = "192.0.2.44", .MAC = "00-1A-2B-3C-4D-5F", .LinkSpeed = "1 Gbps",
                  .InBytes = 4096, .OutBytes = 2048,
                  .HasPackets = true, .InPackets = 40, .OutPackets = 20}},
         0},
        {"no_adapters_tcp_query_fails", {}, std::nullopt},
    };
    return cases;
}

// Checks go on after a difference, so one run shows all the fields that are wrong. A field not
// listed here is not compared, so a new field of Adapter needs its own line.
void expectSame(const Adapter& got, const Adapter& want) {
    // Adds the expected adapter's name to failure messages, which would otherwise not tell which
    // record differed.
    SCOPED_TRACE(want.Name);
    EXPECT_EQ(got.Name, want.Name);
    EXPECT_EQ(got.Description, want.Description);
    EXPECT_EQ(got.Status, want.Status);
    EXPECT_EQ(got.IPv4, want.IPv4);
    EXPECT_EQ(got.MAC, want.MAC);
    EXPECT_EQ(got.LinkSpeed, want.LinkSpeed);
    EXPECT_EQ(got.InBytes, want.InBytes);
    EXPECT_EQ(got.OutBytes, want.OutBytes);
    EXPECT_EQ(got.HasPackets, want.HasPackets);
    EXPECT_EQ(got.InPackets, want.InPackets);
    EXPECT_EQ(got.OutPackets, want.OutPackets);
}

Result<AdapterReading> readAsTheProductDoes(const char* caseName, const testing::EngineRun& run) {
    // Holds what the script printed, or the error if the recorded run failed; that error is passed
    // on and nothing is decoded.
    Result<std::string> printed = engineOutput("adapter", caseName, run);
    if (!printed) return printed.error();
    // The runner hands back the recorded text in place of starting a process, so the reader's own
    // decoding is what gets tested.
    return readNetAdapters(deadlineIn(std::chrono::seconds(8)), testing::replayingRunner(*printed, adapterScript()));
}

// Each case of machines.ps1 ran four ways, and each has its records here.
TEST(EngineAdapterScript, EveryCaseRanInEveryCultureAndLanguage) {
    // Added by hand because a case that yields no records has no entry in adapterCases().
    std::vector<std::string> cases = {"adapter_list_fails"};
    for (const AdapterCase& c : adapterCases()) cases.push_back(c.name);
    // Compares the complete sets, so a missing recording fails and so does a stray one, for
    // instance after a case was renamed.
    EXPECT_EQ(testing::engineOutputFiles("adapter"), testing::expectedOutputFiles("adapter", cases, {"adapter_list_fails"}));
}

// Ties the recordings to the code: once adapterScript() changes, this fails until the engine has
// run the new text and its output is recorded again.
TEST(EngineAdapterScript, TheEngineRanTheBuiltText) { EXPECT_EQ(testing::engineText("adapter.ps1"), adapterScript()); }

TEST(EngineAdapterScript, EveryCaseDecodesToTheFixturesRecords) {
    // The case name and the run together select one recording. An ASSERT inside the lambda leaves
    // that call alone, not the test.
    testing::forEveryRun(adapterCases(), [](const AdapterCase& c, const testing::EngineRun& run) {
        Result<AdapterReading> reading = readAsTheProductDoes(c.name, run);
        // A failed connection query does not make the reading fail: no_adapters_tcp_query_fails
        // must still arrive here as a success, with an empty list.
        ASSERT_TRUE(reading) << reading.error().text;
        // Must stop on a difference, since the loop below indexes both lists with the same i.
        ASSERT_EQ(reading->adapters.size(), c.adapters.size());
        for (size_t i = 0; i < c.adapters.size(); ++i) expectSame(reading->adapters[i], c.adapters[i]);
        // Compares optionals, so a count of 0 and an absent count are different results.
        EXPECT_EQ(reading->tcpCount, c.tcpCount);
    });
}

// Get-NetAdapter itself failing ends the whole report with an error.
TEST(EngineAdapterScript, AFailedAdapterListEndsTheScript) {
    for (const testing::EngineRun& run : engineRuns()) {
        // Names the culture and language mode in a failure message, as the loop body is the same
        // for all runs.
        SCOPED_TRACE(describe(run));
        // Asks for the recording directly, since the error already shows at this step and there is
        // nothing to decode.
        Result<std::string> printed = engineOutput("adapter", "adapter_list_fails", run);
        ASSERT_FALSE(printed);
        // Searches for part of the message, so text around it may differ between runs.
        EXPECT_NE(printed.error().text.find("Access denied"), std::string::npos) << printed.error().text;
    }
}

}  // namespace
}  // namespace vuko

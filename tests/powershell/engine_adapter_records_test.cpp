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

struct AdapterCase {
    const char* name;
    std::vector<Adapter> adapters;
    std::optional<int64_t> tcpCount;
};

Adapter adapter(std::string name, std::string description, std::string status, std::string ipv4, std::string mac,
                std::string speed, uint64_t in, uint64_t out, bool hasPackets, uint64_t inPackets,
                uint64_t outPackets) {
    Adapter a;
    a.Name = std::move(name);
    a.Description = std::move(description);
    a.Status = std::move(status);
    a.IPv4 = std::move(ipv4);
    a.MAC = std::move(mac);
    a.LinkSpeed = std::move(speed);
    a.InBytes = in;
    a.OutBytes = out;
    a.HasPackets = hasPackets;
    a.InPackets = inPackets;
    a.OutPackets = outPackets;
    return a;
}

const std::vector<AdapterCase>& adapterCases() {
    static const std::vector<AdapterCase> cases = {
        {"turkish_names_and_wildcards",
         {
             adapter("Ethernet", "Intel(R) Ethernet Connection (7) I219-V", "Up", "192.0.2.10, 198.51.100.7",
                     "00-1A-2B-3C-4D-5E", "1 Gbps", 1234567890123, 2199023255553, true, 1002030, 900105),
             // 2^60 + 1 travels as a double and arrives as 2^60.
             adapter("LAN [USB]", "ASIX AX88179 USB 3.0 to Gigabit Ethernet Adapter", "Disconnected", "",
                     "02-00-00-00-00-01", "0 bps", 1152921504606846976u, 0, true, 5, 0),
             // No unicast counters: no packet flag, the others still add up.
             adapter("LAN S", "Realtek PCIe GbE Family Controller", "Up", "", "02-00-00-00-00-02", "100 Mbps", 111,
                     222, false, 7, 3),
             adapter("Wi-Fi *", "Intel(R) Wi-Fi 6 AX201 160MHz", "Up", "192.0.2.33", "02-00-00-00-00-03",
                     "866.7 Mbps", 5497558138880, 4398046511104, true, 7000011, 6000022),
             adapter("Wi-Fi 2", "Microsoft Wi-Fi Direct Virtual Adapter #2", "Disconnected", "",
                     "02-00-00-00-00-04", "0 bps", 10, 20, true, 1, 2),
             adapter("Ağ Bağlantısı? 'İç' \"Dış\" \U0001F600 ıiIİ", "Sanal Ağ Bağdaştırıcısı \u201Cİnce\u201D", "Up",
                     "203.0.113.5", "", "10 Gbps", 1099511627777, 1099511627778, true, 11, 12),
             // The virtual switch without a received-bytes counter and the
             // Bluetooth adapter without statistics are left out.
         },
         3},
        {"no_established_connection",
         {adapter("Ethernet", "Intel(R) I211 Gigabit Network Connection", "Up", "192.0.2.44", "00-1A-2B-3C-4D-5F",
                  "1 Gbps", 4096, 2048, true, 40, 20)},
         0},
        {"no_adapters_tcp_query_fails", {}, std::nullopt},
    };
    return cases;
}

void expectSame(const Adapter& got, const Adapter& want) {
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
    Result<std::string> printed = engineOutput("adapter", caseName, run);
    if (!printed) return printed.error();
    return readNetAdapters(deadlineIn(std::chrono::seconds(8)), testing::replayingRunner(*printed, adapterScript()));
}

// Each case of machines.ps1 ran four ways, and each has its records here.
TEST(EngineAdapterScript, EveryCaseRanInEveryCultureAndLanguage) {
    std::vector<std::string> cases = {"adapter_list_fails"};
    for (const AdapterCase& c : adapterCases()) cases.push_back(c.name);
    EXPECT_EQ(testing::engineOutputFiles("adapter"), testing::expectedOutputFiles("adapter", cases, {"adapter_list_fails"}));
}

TEST(EngineAdapterScript, TheEngineRanTheBuiltText) { EXPECT_EQ(testing::engineText("adapter.ps1"), adapterScript()); }

TEST(EngineAdapterScript, EveryCaseDecodesToTheFixturesRecords) {
    for (const AdapterCase& c : adapterCases()) {
        for (const testing::EngineRun& run : engineRuns()) {
            SCOPED_TRACE(std::string(c.name) + " in " + describe(run));
            Result<AdapterReading> reading = readAsTheProductDoes(c.name, run);
            ASSERT_TRUE(reading) << reading.error().text;
            ASSERT_EQ(reading->adapters.size(), c.adapters.size());
            for (size_t i = 0; i < c.adapters.size(); ++i) expectSame(reading->adapters[i], c.adapters[i]);
            EXPECT_EQ(reading->tcpCount, c.tcpCount);
        }
    }
}

// Get-NetAdapter itself failing ends the whole report with an error.
TEST(EngineAdapterScript, AFailedAdapterListEndsTheScript) {
    for (const testing::EngineRun& run : engineRuns()) {
        SCOPED_TRACE(describe(run));
        Result<std::string> printed = engineOutput("adapter", "adapter_list_fails", run);
        ASSERT_FALSE(printed);
        EXPECT_NE(printed.error().text.find("Access denied"), std::string::npos) << printed.error().text;
    }
}

}  // namespace
}  // namespace vuko

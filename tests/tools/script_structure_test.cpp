// The product's PowerShell scripts hold every cmdlet, class, property, key
// and filter the reports rely on, in the layout the program expects, and the
// powershell.exe stand-in recognises each of them.
#include <gtest/gtest.h>

#include "collect/scripts.hpp"
#include "tests/tools/json_shape.hpp"
#include "tools/powershell_standin/command_text.hpp"

namespace vuko {
namespace {

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
        out.emplace_back(text.substr(start, nl - start));
    out.emplace_back(text.substr(start));
    return out;
}

void expectAll(const std::string& script, std::initializer_list<const char*> parts) {
    for (const char* p : parts) EXPECT_NE(script.find(p), std::string::npos) << "missing: " << p;
}

// The keys of an [ordered]@{ … } line appear as "key =" in the given order.
void expectKeysInOrder(const std::string& text, const std::vector<std::string>& keys) {
    size_t at = 0;
    for (const std::string& k : keys) {
        const size_t found = text.find(k + " =", at);
        ASSERT_NE(found, std::string::npos) << "key missing or out of order: " << k;
        at = found + k.size();
    }
}

TEST(AdapterScript, LineFeedsOnlyAndTheStandInKnowsIt) {
    const std::string& s = adapterScript();
    EXPECT_EQ(s.find('\r'), std::string::npos);
    EXPECT_EQ(standin::commandKind(s), standin::CommandKind::AdapterReport);
}

TEST(AdapterScript, UsesTheCmdletsPropertiesAndKeysTheReportNeeds) {
    const std::string& s = adapterScript();
    expectAll(s, {"$ErrorActionPreference", "'Stop'", "[Console]::OutputEncoding", "[System.Text.Encoding]::UTF8",
                  "Get-NetAdapter -ErrorAction Stop", "Get-NetAdapterStatistics",
                  "[System.Management.Automation.WildcardPattern]::Escape($n)", "Get-NetAdapterStatistics -Name $n",
                  "'ObjectNotFound') { $tcp = 0 }",
                  "ReceivedBytes", "SentBytes", "Get-NetIPAddress", "ifIndex", "-AddressFamily IPv4", "IPAddress",
                  "-join ', '", "ReceivedUnicastPackets", "ReceivedMulticastPackets", "ReceivedBroadcastPackets",
                  "SentUnicastPackets", "SentMulticastPackets", "SentBroadcastPackets", "[double]",
                  "InterfaceDescription", "MacAddress", "LinkSpeed", "Status", "Get-NetTCPConnection",
                  "-State Established", "ConvertTo-Json -Depth 5 -Compress", "@("});
    expectKeysInOrder(s, vuko::testing::kAdapterKeys);
    expectKeysInOrder(s, vuko::testing::kAdapterReportKeys);
}

TEST(AuditScript, StartsAndEndsWithALineFeedAroundTwentyStatementLines) {
    const std::string& s = auditScript();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), '\n');
    EXPECT_EQ(s.back(), '\n');
    EXPECT_EQ(s.find('\r'), std::string::npos);
    const auto all = lines(std::string_view(s).substr(1, s.size() - 2));
    EXPECT_EQ(all.size(), 20u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_FALSE(all[i].empty()) << "line " << i + 1;
    EXPECT_EQ(standin::commandKind(s), standin::CommandKind::Audit);
}

TEST(AuditScript, StatementsInTheirOrder) {
    const std::string& s = auditScript();
    const auto all = lines(std::string_view(s).substr(1, s.size() - 2));
    ASSERT_EQ(all.size(), 20u);
    const char* expected[20] = {
        "SilentlyContinue",      "[Console]::OutputEncoding", "Win32_OperatingSystem", "Win32_ComputerSystem",
        "Win32_Processor",       "Win32_BaseBoard",           "Win32_VideoController", "Win32_BIOS",
        "TotalPhysicalMemory",   "LastBootUpTime",            "Win32_LogicalDisk",     "Uninstall",
        "Get-Process",           "Win32_Service",             "Get-NetFirewallProfile", "Get-MpComputerStatus",
        "Get-NetIPConfiguration", "Get-DnsClientServerAddress", "computer",            "ConvertTo-Json",
    };
    for (size_t i = 0; i < 20; ++i) EXPECT_NE(all[i].find(expected[i]), std::string::npos) << "line " << i + 1;
}

TEST(AuditScript, UsesTheClassesFiltersAndTextsTheReportNeeds) {
    const std::string& s = auditScript();
    expectAll(s, {"$ErrorActionPreference", "'SilentlyContinue'", "[System.Text.Encoding]::UTF8", "Get-CimInstance",
                  "Select-Object -First 1", "[long]($cs.TotalPhysicalMemory / 1GB * 10) / 10", "' GB'",
                  "(Get-Date)", "$span.Days", ".Hours", "{0} gün {1} saat", "DriveType=3", ".Size -gt 0",
                  "[long]($_.Size / 1GB * 10) / 10", "[long]($_.FreeSpace / 1GB * 10) / 10", "DeviceID",
                  "'Yerel disk bölümü'",
                  "'HKLM:\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall'",
                  "'HKLM:\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall'",
                  "'HKCU:\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall'",
                  "Get-ChildItem -LiteralPath $root", "Get-ItemPropertyValue -LiteralPath $key.PSPath -Name DisplayName",
                  "-Name DisplayVersion", "DisplayName", "DisplayVersion",
                  "-First 5000", "WorkingSet64", "-Descending", "-First 12", "[long]($_.WorkingSet64 / 1MB)",
                  "ProcessName",
                  "' MB RAM'", "StartMode", "'Auto'", "State", "'Running'", "-First 20", "Enabled",
                  "AntivirusEnabled", "AntivirusSignatureLastUpdated", "'Microsoft Defender: '",
                  "' / İmza zamanı: '", "IPv4DefaultGateway", "NextHop", "Sort-Object -Unique",
                  "-AddressFamily IPv4", "ServerAddresses", "Select-Object -Unique", "$env:COMPUTERNAME", "Caption",
                  "BuildNumber", "Manufacturer", "Product", ".Trim()", "Model", "SMBIOSBIOSVersion",
                  "ConvertTo-Json -Depth 7 -Compress"});
    const auto all = lines(s);
    std::string report;
    for (const std::string& l : all)
        if (l.find("[ordered]@{ computer") != std::string::npos) report = l;
    ASSERT_FALSE(report.empty());
    expectKeysInOrder(report, vuko::testing::kAuditKeys);
    expectKeysInOrder(s, vuko::testing::kDiskKeys);
    expectKeysInOrder(s, vuko::testing::kSoftwareKeys);
    expectKeysInOrder(s, vuko::testing::kKeyValueKeys);
}

// Whatever the console's code page, the reports arrive intact: every
// non-ASCII character of the final JSON is written as a \uXXXX escape, and
// setting the output encoding can fail (ConstrainedLanguage) without ending
// the script.
TEST(BothScripts, PrintPureAsciiAndSurviveTheEncodingLine) {
    for (const std::string* s : {&adapterScript(), &auditScript()}) {
        expectAll(*s, {"try { [Console]::OutputEncoding = [System.Text.Encoding]::UTF8 } catch { }",
                       "-join @(foreach ($c in $json.ToCharArray()) { if ([int]$c -lt 128) { $c } else { "
                       "'\\u{0:x4}' -f [int]$c } })"});
        // The escaping is the last statement: nothing prints after it.
        const auto all = lines(*s);
        std::string last;
        for (const std::string& l : all)
            if (!l.empty()) last = l;
        EXPECT_NE(last.find("-join @(foreach ($c in $json.ToCharArray())"), std::string::npos) << last;
    }
}

// Installed programs key by key: no wildcard read of every value of every
// key, whose one malformed value loses them all. Each value is read in its
// own try, and the name is reset for every key, so a missing value neither
// loses a program nor lends a name to the next key.
TEST(AuditScript, ReadsInstalledProgramsKeyByKey) {
    const std::string& s = auditScript();
    EXPECT_EQ(s.find("Uninstall\\*"), std::string::npos);
    EXPECT_EQ(s.find("Get-ItemProperty "), std::string::npos);
    expectAll(s, {"$name = ''; try { $name = [string](Get-ItemPropertyValue -LiteralPath $key.PSPath -Name DisplayName) } catch { }",
                  "if ($name) { $version = ''; try { $version = [string](Get-ItemPropertyValue",
                  "[ordered]@{ name = $name; version = $version } } } }) | Select-Object -First 5000)"});
    // Ordered, made unique and cut by the program, with the order it
    // compares two audits by.
    EXPECT_EQ(s.find("Sort-Object { $_.name }"), std::string::npos);
}

// A locked-down session (ConstrainedLanguage) refuses [math] and the
// [pscustomobject] cast; either would leave lists and texts empty there.
TEST(BothScripts, UseNothingALockedDownSessionRefuses) {
    for (const std::string* s : {&adapterScript(), &auditScript()}) {
        EXPECT_EQ(s->find("[math]"), std::string::npos);
        EXPECT_EQ(s->find("[pscustomobject]"), std::string::npos);
    }
}

}  // namespace
}  // namespace vuko

/*
 * These tests follow a system audit from the script's JSON to the stored history. The decoder
 * turns the report into a snapshot, scanPlatform obtains that report through a runner with a time
 * limit, runAuditTask stamps and stores the result or records the failure, and scan starts such a
 * task in the background unless one is already running. Tests of the task call it directly with
 * the scanning flag set by hand and read the state afterwards. Tests of scan wait for the tracked
 * audit to end and take the shared lock before they read fields the background work writes.
 */
#include "collect/audit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <stdexcept>

#include "collect/command_line.hpp"
#include "collect/native_net_list.hpp"
#include "collect/scripts.hpp"
#include "core/files.hpp"
#include "core/programs.hpp"
#include "test_support.hpp"

namespace vuko {
namespace {

using testing_support::scanning;
using testing_support::TempApp;
using testing_support::tracked;
using testing_support::TrackedAudit;

// The UTF-8 bytes of U+2026, which the decoder puts after quoted output that it has cut.
const std::string kEllipsis = "\xE2\x80\xA6";

// The good report shared by the tests below. It names both the computer and the system; a report
// with neither is refused as empty.
const char* const kReport =
    R"({"computer":"MASA-PC","os":"Microsoft Windows 11 Pro","osBuild":"22631",)"
    R"("uptime":"2 gün 20 saat","cpu":"Intel(R) Core(TM) i7","gpu":"Intel(R) UHD","totalRam":"15.9 GB",)"
    R"("mainboard":"ASUSTeK PRIME","manufacturer":"ASUS","model":"X1","bios":"1.2",)"
    R"("firewall":"Domain: True, Private: True, Public: True",)"
    R"("antivirus":"Microsoft Defender: True / İmza zamanı: 03/05/2025 10:20:30",)"
    R"("gateway":"192.168.1.1","dns":"1.1.1.1, 8.8.8.8",)"
    R"("disks":[{"name":"C:","type":"Yerel disk bölümü","sizeGB":476.3,"freeGB":120.5}],)"
    R"("software":[{"name":"7-Zip","version":"23.01"}],)"
    R"("processes":[{"key":"chrome","value":"512 MB RAM"}],)"
    R"("services":[{"key":"Windows Update","value":"Stopped"}]})";

TEST(AuditReport, DecodesEveryField) {
    Result<Snapshot> r = decodeAuditReport(kReport);
    ASSERT_TRUE(r.ok()) << r.error().text;
    const Snapshot& s = *r;
    EXPECT_EQ(s.Computer, "MASA-PC");
    EXPECT_EQ(s.OS, "Microsoft Windows 11 Pro");
    EXPECT_EQ(s.Uptime, "2 gün 20 saat");
    EXPECT_EQ(s.TotalRAM, "15.9 GB");
    EXPECT_EQ(s.DNS, "1.1.1.1, 8.8.8.8");
    ASSERT_EQ(items(s.Disks).size(), 1u);
    EXPECT_EQ(items(s.Disks)[0].SizeGB, 476.3);
    EXPECT_EQ(items(s.Software)[0].Version, "23.01");
    EXPECT_EQ(items(s.Processes)[0].Value, "512 MB RAM");
    EXPECT_EQ(items(s.Services)[0].Key, "Windows Update");
    // The report carries no identity, time, adapters or notes. The decoder leaves them unset, and
    // the audit task later fills in the first three.
    EXPECT_TRUE(s.ID.empty());
    EXPECT_TRUE(s.At.isZero());
    EXPECT_FALSE(s.Adapters.has_value());
    EXPECT_FALSE(s.Notes.has_value());
}

// The script prints pure ASCII: every non-ASCII character as a \u escape,
// those beyond U+FFFF as a surrogate pair. It decodes as the raw text does.
// The script emits every named program (at most 5,000) as the registry
// lists them; the program sorts them by name, keeps each name once (letter
// case ignored, the first read) and keeps the first 120.
TEST(AuditReport, ProgramsAreSortedMadeUniqueAndCutByTheProgram) {
    std::string software;
    // The entries run from 130 down to 1, so the right order can come only from sorting. The
    // three-digit padding makes the order of the names that of the numbers, and the alternating
    // letter case shows that case does not affect it.
    for (int i = 130; i >= 1; --i) {
        char entry[96];
        std::snprintf(entry, sizeof entry, R"({"name":"%s %03d","version":"%d"},)", i % 2 ? "Uygulama" : "UYGULAMA", i, i);
        software += entry;
    }
    // The loop leaves a comma at the end, so these entries continue the list. "uygulama 001"
    // repeats a name in other letters and comes later, so its version must lose. In plain byte
    // order "Çay Saati" would follow "Zoom", as its first byte is 0xC3; here it must come before
    // the names with U.
    software += R"({"name":"uygulama 001","version":"kopya"},{"name":"Çay Saati","version":""},)"
                R"({"name":"Zoom","version":"6.0"},{"name":"7-Zip","version":"23.01"})";
    const Result<Snapshot> r = decodeAuditReport(R"({"computer":"PC","software":[)" + software + "]}");
    ASSERT_TRUE(r.ok()) << r.error().text;
    ASSERT_TRUE(r->Software.has_value());
    const std::vector<Software>& got = *r->Software;
    // The 130 generated entries and 4 extra ones make 134; one is a duplicate, which leaves 133,
    // and the cut keeps 120. "Zoom" sorts last and falls away.
    ASSERT_EQ(got.size(), 120u);
    EXPECT_EQ(got[0].Name, "7-Zip");
    EXPECT_EQ(got[1].Name, "Çay Saati");
    EXPECT_EQ(got[2].Name, "Uygulama 001");
    EXPECT_EQ(got[2].Version, "1") << "the first read of equal names";
    EXPECT_EQ(got[3].Name, "UYGULAMA 002");
    // Two names stand before the numbered ones, so index 119 holds number 119 - 1 = 118, an even
    // one and therefore in capitals.
    EXPECT_EQ(got[119].Name, "UYGULAMA 118");  // 7-Zip and Çay Saati come first
}

TEST(AuditReport, AsciiEscapesDecodeAsRawUtf8) {
    const std::string raw =
        R"({"computer":"MASA-PC","os":"Windows 11 Pro","uptime":"2 gün 20 saat",)"
        "\"antivirus\":\"İmza zamanı \xF0\x9F\x9B\xA1\",\"disks\":[{\"name\":\"C:\",\"type\":\"Yerel disk bölümü\"}],"
        R"("software":[{"name":"Ağ Sürücüsü","version":"1.0"}],"processes":[],"services":[]})";
    // The pair d83d dee1 stands for U+1F6E1: 0x10000 + (0x3D << 10) + 0x2E1. The raw text has the
    // same character as the four bytes F0 9F 9B A1.
    const std::string escaped =
        R"({"computer":"MASA-PC","os":"Windows 11 Pro","uptime":"2 g\u00fcn 20 saat",)"
        R"("antivirus":"\u0130mza zaman\u0131 \ud83d\udee1","disks":[{"name":"C:","type":"Yerel disk b\u00f6l\u00fcm\u00fc"}],)"
        R"("software":[{"name":"A\u011f S\u00fcr\u00fcc\u00fcs\u00fc","version":"1.0"}],"processes":[],"services":[]})";
    // This guards the test itself: a raw letter left in the escaped text would make the comparison
    // prove less. The cast matters where char is signed, since bytes from 128 up would be negative
    // there and pass as less than 128.
    ASSERT_TRUE(std::all_of(escaped.begin(), escaped.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }));
    Result<Snapshot> a = decodeAuditReport(raw);
    Result<Snapshot> b = decodeAuditReport(escaped);
    ASSERT_TRUE(a.ok()) << a.error().text;
    ASSERT_TRUE(b.ok()) << b.error().text;
    EXPECT_EQ(b->Uptime, "2 gün 20 saat");
    EXPECT_EQ(b->Antivirus, "İmza zamanı \xF0\x9F\x9B\xA1");
    EXPECT_EQ(a->Antivirus, b->Antivirus);
    ASSERT_TRUE(a->Disks.has_value() && b->Disks.has_value());
    ASSERT_EQ(b->Disks->size(), 1u);
    EXPECT_EQ((*b->Disks)[0].Type, "Yerel disk bölümü");
    EXPECT_EQ((*a->Disks)[0].Type, (*b->Disks)[0].Type);
    ASSERT_TRUE(a->Software.has_value() && b->Software.has_value());
    EXPECT_EQ((*b->Software)[0].Name, "Ağ Sürücüsü");
    EXPECT_EQ((*a->Software)[0].Name, (*b->Software)[0].Name);
}

TEST(AuditReport, ErrorsOfThePlatformAudit) {
    // Valid JSON without a computer and a system name counts as no result, and that message has no
    // decoding prefix. One of the two names is enough for the report to be accepted.
    EXPECT_EQ(decodeAuditReport("{}").error().text, "Windows sistem sorgusu sonuç döndürmedi");
    EXPECT_EQ(decodeAuditReport(R"({"computer":"","os":""})").error().text,
              "Windows sistem sorgusu sonuç döndürmedi");
    EXPECT_TRUE(decodeAuditReport(R"({"os":"Windows"})").ok());
    EXPECT_TRUE(decodeAuditReport(R"({"computer":"PC"})").ok());

    // 500 bytes of text that is not JSON: the first 180 of them and "…".
    std::string junk;
    while (junk.size() < 500) junk += "Get-CimInstance : Erişim engellendi. ";
    // The cut counts bytes, not characters. The repeated sentence is 38 bytes long, so byte 180
    // falls 28 bytes into the fifth copy, behind the two-byte "ş", and the expected quotation ends
    // on a whole character.
    junk.resize(500);
    const std::string text = decodeAuditReport(junk).error().text;
    const std::string prefix = "Rurozi raporu işlenemedi: ";
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    const std::string tail = " (" + junk.substr(0, 180) + kEllipsis + ")";
    // The text must be longer than prefix and quotation together, which shows that a reason stands
    // between them. It also keeps the subtraction in the next check from wrapping below zero.
    ASSERT_GT(text.size(), prefix.size() + tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // Short bad output is quoted whole; wrong types fail the decoding too.
    EXPECT_EQ(decodeAuditReport("").error().text.rfind(prefix, 0), 0u);
    const std::string typed = decodeAuditReport(R"({"computer":5,"os":"W"})").error().text;
    EXPECT_EQ(typed.rfind(prefix, 0), 0u);
    // This output is shorter than 180 bytes, so it appears in full and without the ellipsis.
    const std::string quoted = R"( ({"computer":5,"os":"W"}))";
    EXPECT_EQ(typed.substr(typed.size() - quoted.size()), quoted);
    EXPECT_EQ(decodeAuditReport(R"({"os":"W","disks":{}})").error().text.rfind(prefix, 0), 0u);
    // An object key has to be a string, so the second brace is already an error; the size shows
    // that large bad output ends in the same kind of message.
    EXPECT_EQ(decodeAuditReport(std::string(10 * 1024 * 1024, '{')).error().text.rfind(prefix, 0), 0u);
}

TEST(ScanPlatform, RunsTheAuditScriptWithFiftySecondLimit) {
    std::string program;
    std::vector<std::string> args;
    Deadline deadline{};
    // The limit is checked without a tolerance. scanPlatform sets its deadline at some moment t
    // after this one, so the deadline less this time is at least 50 seconds, and less any time
    // after the call at most 50 seconds. A slow machine cannot make either check fail.
    const auto before = std::chrono::steady_clock::now();
    OutputRunner fake = [&](Deadline d, std::string_view p, const std::vector<std::string>& a) {
        deadline = d;
        program = p;
        args = a;
        return Result<std::string>(std::string(kReport));
    };
    Result<Snapshot> r = scanPlatform(fake);
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(program, "powershell.exe");
    EXPECT_EQ(args, programs::powerShellScript(auditScript()));
    EXPECT_GE(deadline - before, std::chrono::seconds(50));
    EXPECT_LE(deadline - std::chrono::steady_clock::now(), std::chrono::seconds(50));

    OutputRunner failing = [](Deadline, std::string_view, const std::vector<std::string>&) {
        return Result<std::string>(Error{"powershell.exe: exit status 1: boom"});
    };
    // A runner's failure is passed on as it is, without the decoder's prefix or a quotation.
    EXPECT_EQ(scanPlatform(failing).error().text, "powershell.exe: exit status 1: boom");
}

TEST(AuditScript, HasTheShapeAndQueriesOfTheReport) {
    const std::string& s = auditScript();
    ASSERT_FALSE(s.empty());
    // The text begins with a line feed and ends with one, which is why 20 lines give a count of
    // 21. Any added or removed line in the script has to be matched in that number.
    EXPECT_EQ(s.front(), '\n');
    EXPECT_EQ(s.back(), '\n');
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 21);  // a line feed, then 20 lines
    EXPECT_EQ(s.find('\r'), std::string::npos);
    EXPECT_EQ(s.find("\n\n"), std::string::npos);
    // The blank at the end of "-First 12 " and "-First 20 " is part of the check: without it a
    // larger limit such as 120 or 200 would match as well. The registry limit is 5000 because the
    // cut to 120 programs happens after decoding.
    for (const char* needle :
         {"$ErrorActionPreference = 'SilentlyContinue'", "[Console]::OutputEncoding = [System.Text.Encoding]::UTF8",
          "Win32_OperatingSystem", "Win32_ComputerSystem", "Win32_Processor", "Win32_BaseBoard",
          "Win32_VideoController", "Win32_BIOS", "Win32_LogicalDisk -Filter 'DriveType=3'", "Win32_Service",
          "'HKLM:\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall'",
          "'HKLM:\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall'",
          "'HKCU:\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall'",
          "Select-Object -First 5000", "Sort-Object WorkingSet64 -Descending",
          "Select-Object -First 12 ", "Select-Object -First 20 ", "'{0} gün {1} saat'", "'Yerel disk bölümü'",
          "Get-NetFirewallProfile", "Get-MpComputerStatus", "' / İmza zamanı: '", "Get-NetIPConfiguration",
          "Get-DnsClientServerAddress -AddressFamily IPv4", "Select-Object -Unique", "ConvertTo-Json -Depth 7 -Compress",
          "$env:COMPUTERNAME", "SMBIOSBIOSVersion", "' MB RAM'", "1MB", "1GB"})
        EXPECT_NE(s.find(needle), std::string::npos) << needle;

    // The nineteen keys, in the report's order.
    size_t at = s.find("$report = [ordered]@{");
    ASSERT_NE(at, std::string::npos);
    for (const char* key : {"computer", "os", "osBuild", "uptime", "cpu", "gpu", "totalRam", "mainboard",
                            "manufacturer", "model", "bios", "firewall", "antivirus", "gateway", "dns",
                            "disks", "software", "processes", "services"}) {
        // Each search starts where the previous key was found, so the keys must stand in this
        // order. The blank before the key and the " = " after it keep "os" from matching inside
        // "osBuild".
        const size_t next = s.find(std::string(" ") + key + " = ", at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
}

// A live record with a byte count of 42, a value the tests can recognise in the stored copy.
Adapter liveAdapter(const char* name) {
    Adapter a;
    a.Name = name;
    a.InBytes = 42;
    return a;
}

// An audit that skips the runner and only decodes the given text. The closure keeps the bare
// pointer, so the text must outlive the audit; string literals do.
PlatformAudit reporting(const char* report) {
    return [report] { return decodeAuditReport(report); };
}

TEST(AuditTask, StoresStampedRecordWithLiveAdapters) {
    TempApp app;
    app->live.Adapters = {liveAdapter("Ethernet"), liveAdapter("Wi-Fi")};
    // The flag and an old error are set first, so the test sees the task clear the flag.
    app->scanning = true;
    app->scanError = "old";
    const ZonedTime before = nowLocal();
    runAuditTask(*app, reporting(kReport));
    const ZonedTime after = nowLocal();

    EXPECT_FALSE(app->scanning);
    ASSERT_EQ(app->history.size(), 1u);
    const Snapshot& s = app->latest;
    EXPECT_EQ(s.Computer, "MASA-PC");
    // The stamp must lie between the two clock readings around the call, which pins it without
    // knowing the exact time.
    EXPECT_GE(s.At.unixNanos(), before.unixNanos());
    EXPECT_LE(s.At.unixNanos(), after.unixNanos());
    EXPECT_EQ(s.At.offsetSeconds, before.offsetSeconds);
    // The identity is the stamp's nanoseconds since the Unix epoch in decimal, so the two fields
    // have to be set from one and the same time.
    EXPECT_EQ(s.ID, std::to_string(s.At.unixNanos()));
    ASSERT_TRUE(s.Adapters.has_value());
    ASSERT_EQ(s.Adapters->size(), 2u);
    EXPECT_EQ((*s.Adapters)[1].Name, "Wi-Fi");
    EXPECT_EQ((*s.Adapters)[1].InBytes, 42u);
    EXPECT_TRUE(app->lastScan.sameInstant(s.At));
    EXPECT_TRUE(pathExists(historyPath(*app)));
    // The stored history reads back with the adapters and null notes.
    Result<std::string> file = readFile(historyPath(*app));
    ASSERT_TRUE(file.ok());
    EXPECT_NE(file->find("\"notes\": null"), std::string::npos);
    EXPECT_NE(file->find("\"name\": \"Wi-Fi\""), std::string::npos);
}

// While the window is hidden the monitor does not read the address table,
// so the live list may hold an address from before a DHCP or manual change:
// the audit reads the table as it finishes.
TEST(AuditTask, TheStoredAdaptersHaveTheAddressesOfWhenTheAuditFinished) {
    const struct {
        const char* name;
        bool tableReadable;
        // Wi-Fi has two addresses in the table, joined by a comma in table order. VPN cannot be
        // resolved to an interface and keeps its earlier text. If the table cannot be read, all
        // three keep theirs, and the audit is stored all the same.
        std::vector<std::string> stored;  // Ethernet, Wi-Fi, VPN
    } cases[] = {
        {"address table read", true, {"192.168.1.57", "10.0.0.5, 10.0.0.6", "172.16.0.2"}},
        {"address table unreadable", false, {"192.168.1.20", "10.0.0.5", "172.16.0.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempApp app;
        app->live.Adapters = {liveAdapter("Ethernet"), liveAdapter("Wi-Fi"), liveAdapter("VPN")};
        app->live.Adapters[0].IPv4 = "192.168.1.20";
        app->live.Adapters[1].IPv4 = "10.0.0.5";
        app->live.Adapters[2].IPv4 = "172.16.0.2";
        NativeNet net;
        net.luidOf = [](const std::string& alias) -> Result<uint64_t> {
            if (alias == "Ethernet") return uint64_t{1};
            if (alias == "Wi-Fi") return uint64_t{2};
            return Error{"no such interface"};  // the VPN is gone: its text stays
        };
        net.ipv4Addresses = [&c]() -> Result<std::vector<InterfaceAddress>> {
            if (!c.tableReadable) return Error{"GetUnicastIpAddressTable: 5"};
            // The rows are deliberately not grouped by interface: 2, 1, 2. Addresses must be
            // matched by the interface's number and not by their position.
            return std::vector<InterfaceAddress>{{2, "10.0.0.5"}, {1, "192.168.1.57"}, {2, "10.0.0.6"}};
        };
        app->scanning = true;
        // The third argument works on the list that goes into the snapshot; the live list is left
        // alone, which the last check of the loop confirms.
        runAuditTask(*app, reporting(kReport), [&net](std::vector<Adapter>& a) { refreshAddresses(a, net); });
        ASSERT_TRUE(app->latest.Adapters.has_value());
        std::vector<std::string> stored;
        for (const Adapter& a : *app->latest.Adapters) stored.push_back(a.IPv4);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(app->live.Adapters[0].IPv4, "192.168.1.20") << "the live record is the monitor's";
    }
}

TEST(AuditTask, NoLiveSampleLeavesAdaptersNull) {
    TempApp app;
    app->scanning = true;
    runAuditTask(*app, reporting(kReport));
    ASSERT_EQ(app->history.size(), 1u);
    // With no live sample the field stays empty and is saved as null, not as an empty list, so the
    // history can tell "not measured" from "no adapters".
    EXPECT_FALSE(app->latest.Adapters.has_value());
    Result<std::string> file = readFile(historyPath(*app));
    ASSERT_TRUE(file.ok());
    EXPECT_NE(file->find("\"adapters\": null"), std::string::npos);
}

TEST(AuditTask, FailureKeepsStateAndRecordsText) {
    TempApp app;
    app->scanning = true;
    // "{}" is valid JSON but names no computer or system, so the task takes its failure path: it
    // records the text and leaves history, latest record and scan time untouched.
    runAuditTask(*app, reporting("{}"));
    EXPECT_FALSE(app->scanning);
    EXPECT_TRUE(app->history.empty());
    EXPECT_TRUE(app->latest.At.isZero());
    EXPECT_TRUE(app->lastScan.isZero());
    EXPECT_EQ(app->scanError, "Windows sistem sorgusu sonuç döndürmedi");
    EXPECT_FALSE(pathExists(historyPath(*app)));
}

TEST(AuditTask, UnexpectedStopStillClearsTheFlag) {
    TempApp app;
    app->scanning = true;
    // An exception must not leave the task with the flag still set, since scan refuses to start
    // while it is and no further audit could run. The exception's text is recorded after a fixed
    // beginning.
    runAuditTask(*app, [] () -> Result<Snapshot> { throw std::runtime_error("bad_alloc"); });
    EXPECT_FALSE(app->scanning);
    EXPECT_EQ(app->scanError, "Rurozi beklenmedik biçimde durdu: bad_alloc");
    app->scanning = true;
    // An audit with no function in it ends in the same way: the flag is cleared and nothing is
    // stored.
    runAuditTask(*app, PlatformAudit{});  // nothing to call
    EXPECT_FALSE(app->scanning);
    EXPECT_TRUE(app->history.empty());
}

TEST(Scan, OneAuditAtATime) {
    TempApp app;
    // The promise holds the first audit in place, so the second scan is certain to meet a running
    // one and the test does not depend on timing. A shared future can be copied, as the closure
    // must be when the audit is passed around.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    PlatformAudit blocking = [&, released] {
        ++calls;
        released.wait();
        return decodeAuditReport(kReport);
    };
    TrackedAudit first = tracked(blocking);
    EXPECT_TRUE(scan(*app, std::move(first.audit)));
    EXPECT_TRUE(scanning(*app));
    EXPECT_FALSE(scan(*app, blocking));  // dropped while one runs
    // The release has to come before the wait below, as the audit cannot end without it.
    release.set_value();
    ASSERT_TRUE(first.endedWithin());
    EXPECT_FALSE(scanning(*app));
    // The refused audit was the same closure, so a count of 1 shows that it never ran, neither at
    // once nor later.
    EXPECT_EQ(calls.load(), 1);
    // Declared last, the lock is released before the application it belongs to is destroyed.
    std::shared_lock lock(app->mu);
    EXPECT_EQ(app->history.size(), 1u);
}

TEST(Scan, StartAndEndOfEveryAuditAreChangesTheWindowSees) {
    // A good and a bad report are both tried, because the window must learn of the end of a failed
    // audit too.
    for (const char* report : {kReport, "not json"}) {
        TempApp app;
        TrackedAudit audit = tracked(reporting(report));
        const uint64_t before = app->changes.load();
        EXPECT_TRUE(scan(*app, std::move(audit.audit)));
        EXPECT_GT(app->changes.load(), before) << "the start: " << report;
        ASSERT_TRUE(audit.endedWithin());
        // The flag cleared (and the audit saved or its failure recorded)
        // after the start was counted.
        EXPECT_GE(app->changes.load(), before + 2) << report;
        EXPECT_EQ(app->liveChanges.load(), 0u);
    }
}

TEST(Scan, FailedAuditAllowsTheNextOne) {
    TempApp app;
    TrackedAudit failing = tracked(reporting("not json"));
    EXPECT_TRUE(scan(*app, std::move(failing.audit)));
    ASSERT_TRUE(failing.endedWithin());
    {
        std::shared_lock lock(app->mu);
        EXPECT_FALSE(app->scanning);
        EXPECT_EQ(app->scanError.rfind("Rurozi raporu işlenemedi: ", 0), 0u);
        EXPECT_TRUE(app->history.empty());
    }
    TrackedAudit succeeding = tracked(reporting(kReport));
    EXPECT_TRUE(scan(*app, std::move(succeeding.audit)));
    ASSERT_TRUE(succeeding.endedWithin());
    std::shared_lock lock(app->mu);
    EXPECT_FALSE(app->scanning);
    EXPECT_EQ(app->scanError, "");
    EXPECT_EQ(app->history.size(), 1u);
}

// A failed audit is shown until one succeeds: through the next audit that
// runs, and again after a second failure with that one's time and reason.
TEST(Scan, FailureStaysWhileTheNextAuditRunsAndGoesWhenOneSucceeds) {
    TempApp app;
    const ZonedTime before = nowLocal();
    // This audit goes through the real scanPlatform and runFailure, so the recorded reason is
    // derived from an error built as a refused script run would build it.
    PlatformAudit refused = [] {
        return scanPlatform([](Deadline, std::string_view, const std::vector<std::string>&) -> Result<std::string> {
            return runFailure("powershell.exe", exitStatusText(1),
                              "Bu sistemde betik çalıştırma devre dışı.\r\nAt line:1 char:1\r\n", ErrorKind::ExitCode);
        });
    };
    TrackedAudit first = tracked(refused);
    ASSERT_TRUE(scan(*app, std::move(first.audit)));
    ASSERT_TRUE(first.endedWithin());
    // A copy is kept because the later checks compare the time of this first failure with the
    // state during and after the second audit.
    std::optional<AuditFailure> shown;
    {
        std::shared_lock lock(app->mu);
        ASSERT_TRUE(app->auditFailure.has_value());
        shown = app->auditFailure;
        EXPECT_EQ(app->scanError, "powershell.exe: exit status 1: Bu sistemde betik çalıştırma devre dışı.\r\nAt line:1 char:1\r\n");
    }
    // scanError keeps the whole printed text, while the reason shown has an explanation in front
    // and only the first printed line, without its line ending.
    EXPECT_EQ(shown->reason, "PowerShell betik çalıştırmayı engelledi: Bu sistemde betik çalıştırma devre dışı.");
    EXPECT_GE(shown->at.unixNanos(), before.unixNanos());
    EXPECT_LE(shown->at.unixNanos(), nowLocal().unixNanos());

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The second audit waits for the promise, so the state can be examined while it is certainly
    // still running.
    TrackedAudit second = tracked([released] {
        released.wait();
        return Result<Snapshot>(Error{"PowerShell yanıt vermedi", ErrorKind::TimeLimit});
    });
    ASSERT_TRUE(scan(*app, std::move(second.audit)));
    {
        std::shared_lock lock(app->mu);
        EXPECT_TRUE(app->scanning);
        ASSERT_TRUE(app->auditFailure.has_value());  // still shown while it runs
        EXPECT_TRUE(app->auditFailure->at.sameInstant(shown->at));
        EXPECT_FALSE(app->scanError.empty());
    }
    release.set_value();
    ASSERT_TRUE(second.endedWithin());
    {
        std::shared_lock lock(app->mu);
        ASSERT_TRUE(app->auditFailure.has_value());
        // The reason comes from the error's kind, the time limit, and not from its text, which
        // says something else.
        EXPECT_EQ(app->auditFailure->reason, "süre sınırı aşıldı");
        EXPECT_GE(app->auditFailure->at.unixNanos(), shown->at.unixNanos());
    }

    TrackedAudit good = tracked(reporting(kReport));
    ASSERT_TRUE(scan(*app, std::move(good.audit)));
    ASSERT_TRUE(good.endedWithin());
    std::shared_lock lock(app->mu);
    // Only success removes the failure and the error text, and it does both.
    EXPECT_FALSE(app->auditFailure.has_value());
    EXPECT_EQ(app->scanError, "");
    EXPECT_EQ(app->history.size(), 1u);
}

// Failed audits write no file: history.json stays as it was.
TEST(AuditTask, FailureWritesNoFile) {
    TempApp app;
    app->scanning = true;
    // A first good audit creates the file, so there is something that the failure could damage.
    runAuditTask(*app, reporting(kReport));
    Result<std::string> saved = readFile(historyPath(*app));
    ASSERT_TRUE(saved.ok());
    app->scanning = true;
    runAuditTask(*app, [] { return Result<Snapshot>(Error{"powershell.exe: exit status 1: ", ErrorKind::ExitCode}); });
    EXPECT_TRUE(app->auditFailure.has_value());
    EXPECT_EQ(app->history.size(), 1u);
    Result<std::string> after = readFile(historyPath(*app));
    ASSERT_TRUE(after.ok());
    // The whole contents are compared, so even rewriting the same records in another form would be
    // noticed.
    EXPECT_EQ(*after, *saved);
}

TEST(ScanPlatform, RunnerFailureKeepsItsKindAndWhatWasPrinted) {
    // The kind and the printed text travel beside the message. The task needs them to word the
    // reason, so scanPlatform must hand on the complete error and not build a new one from its
    // text.
    const Error refused = runFailure("powershell.exe", exitStatusText(1), "blocked", ErrorKind::ExitCode);
    const Error e = scanPlatform([&](Deadline, std::string_view, const std::vector<std::string>&) -> Result<std::string> {
                        return refused;
                    }).error();
    EXPECT_EQ(e.text, refused.text);
    EXPECT_EQ(e.kind, ErrorKind::ExitCode);
    EXPECT_EQ(e.detail, "blocked");
}

}  // namespace
}  // namespace vuko

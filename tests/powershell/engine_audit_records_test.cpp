// The audit script as the PowerShell engine ran it on the machines of
// machines.ps1, decoded by the product's own reader, in every culture and
// language mode: the same records whatever the culture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "collect/audit.hpp"
#include "collect/scripts.hpp"
#include "core/records_json.hpp"
#include "tests/powershell/engine_output.hpp"

namespace vuko {
namespace {

using testing::engineOutput;
using testing::engineRuns;

// A program whose name the list may spell either way: names equal but for
// letter case are kept once, and which of them stays is not fixed.
struct ExpectedProgram {
    std::vector<std::string> names;
    std::string version;
};

struct AuditCase {
    const char* name;
    Snapshot scalars;  // every text field; the lists below
    std::vector<Disk> disks;
    std::vector<ExpectedProgram> software;
    std::vector<KV> processes;
    std::vector<KV> services;
};

Snapshot texts(std::initializer_list<std::pair<std::string Snapshot::*, std::string>> fields) {
    Snapshot s;
    for (const auto& [member, value] : fields) s.*member = value;
    return s;
}

// The script emits the first 5,000 named programs as the registry lists
// them (5010 down to 11); the program keeps the first 120 of them by name.
std::vector<ExpectedProgram> manyPrograms() {
    std::vector<ExpectedProgram> out;
    for (int i = 11; i <= 130; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Uygulama %04d", i);
        out.push_back({{name}, "1." + std::to_string(i)});
    }
    return out;
}

const std::vector<AuditCase>& auditCases() {
    static const std::vector<AuditCase> cases = {
        {"office_pc",
         texts({{&Snapshot::Computer, "MUHASEBE-İŞ-01"},
                {&Snapshot::OS, "Microsoft Windows 11 Pro"},
                {&Snapshot::OSBuild, "22631"},
                {&Snapshot::Uptime, "1 gün 14 saat"},  // 1 day 14.5 hours: whole days
                {&Snapshot::CPU, "Intel(R) Core(TM) i7-11700 @ 2.50GHz"},
                {&Snapshot::GPU, "Intel(R) UHD Graphics 750"},
                {&Snapshot::TotalRAM, "15.9 GB"},
                {&Snapshot::Mainboard, "Dell Inc. 0J37VM"},
                {&Snapshot::Manufacturer, "Dell Inc."},
                {&Snapshot::Model, "OptiPlex 7090 İş İstasyonu"},
                {&Snapshot::BIOS, "2.19.0"},
                {&Snapshot::Firewall, "Domain: True, Private: True, Public: False"},
                {&Snapshot::Antivirus, "Microsoft Defender: True / İmza zamanı: 03/09/2026 07:08:09"},
                {&Snapshot::Gateway, "192.0.2.1, 198.51.100.1"},
                {&Snapshot::DNS, "192.0.2.53, 198.51.100.53, 203.0.113.53"}}),
         {{"C:", "Yerel disk bölümü", 238.5, 115.0}, {"F:", "Yerel disk bölümü", 2.2, 0}},
         // Keys without a readable name are left out and leak nothing; a
         // missing or malformed version is empty; ı/I and İ/i stay apart.
         {{{"7-Zip 23.01 (x64)"}, "23.01"},
          {{"Çay Saati"}, ""},
          {{"DISK ARACI"}, "1.2"},
          {{"Dısk Aracı"}, "1.1"},
          {{"internet gezgini"}, "2.0"},
          {{"İnternet Gezgini"}, ""},
          {{"Microsoft Edge"}, "122.0.2365.80"},
          {{"Spotify"}, "1.2.45"},  // installed for the user alone
          {{"Ürün [x64] * \U0001F600 \"Özel\" 'tek'"}, "5"},
          {{"Wireshark 4.2.0 x64", "WIRESHARK 4.2.0 X64", "wireshark 4.2.0 x64"}, "4.2.0"},
          {{"Zoom Workplace"}, "6.2.5"}},
         {{"msedge", "700 MB RAM"},
          {"Teams", "400 MB RAM"},
          {"explorer", "300 MB RAM"},
          {"MsMpEng", "250 MB RAM"},
          {"OUTLOOK", "200 MB RAM"},
          {"WINWORD", "150 MB RAM"},
          {"dwm", "100 MB RAM"},
          {"İşlemci_İzleyici", "50 MB RAM"},
          {"lsass", "15 MB RAM"},
          {"csrss", "5 MB RAM"},
          {"svchost", "2 MB RAM"},  // 2.5 MB: a tie to even
          {"Çalışma_Alanı", "2 MB RAM"}},
         {{"Windows Güncelleştirme", "Stopped"}, {"Uzak Masaüstü", "Stopped"}, {"Gecikmeli İşlem", "Start Pending"}}},
        {"bare_machine",
         texts({{&Snapshot::Computer, "PC"},
                {&Snapshot::OS, "Microsoft Windows 10 Home"},
                {&Snapshot::OSBuild, "19045"},
                {&Snapshot::BIOS, "V1.0"}}),
         {{"C:", "Yerel disk bölümü", 52.5, 1}},
         {{{"Tek Program"}, "1"}},
         {{"Idle", "0 MB RAM"}},
         {}},
        {"many_programs",
         texts({{&Snapshot::Computer, "DEPO"},
                {&Snapshot::OS, "Microsoft Windows 11 Enterprise"},
                {&Snapshot::OSBuild, "26100"},
                {&Snapshot::Uptime, "0 gün 20 saat"},
                {&Snapshot::Antivirus, "Microsoft Defender: False"}}),
         {},
         manyPrograms(),
         {},
         {}},
    };
    return cases;
}

void expectSameTexts(const Snapshot& got, const Snapshot& want) {
    const std::pair<const char*, std::string Snapshot::*> fields[] = {
        {"computer", &Snapshot::Computer}, {"os", &Snapshot::OS},
        {"osBuild", &Snapshot::OSBuild},   {"uptime", &Snapshot::Uptime},
        {"cpu", &Snapshot::CPU},           {"gpu", &Snapshot::GPU},
        {"totalRam", &Snapshot::TotalRAM}, {"mainboard", &Snapshot::Mainboard},
        {"manufacturer", &Snapshot::Manufacturer}, {"model", &Snapshot::Model},
        {"bios", &Snapshot::BIOS},         {"firewall", &Snapshot::Firewall},
        {"antivirus", &Snapshot::Antivirus}, {"gateway", &Snapshot::Gateway},
        {"dns", &Snapshot::DNS},
    };
    for (const auto& [key, member] : fields) EXPECT_EQ(got.*member, want.*member) << key;
}

void expectSameKVs(const List<KV>& got, const std::vector<KV>& want, const char* what) {
    ASSERT_TRUE(got.has_value()) << what << " must be an array";
    ASSERT_EQ(got->size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ((*got)[i].Key, want[i].Key) << what << " " << i;
        EXPECT_EQ((*got)[i].Value, want[i].Value) << what << " " << i;
    }
}

void expectSameLists(const Snapshot& got, const AuditCase& want) {
    ASSERT_TRUE(got.Disks.has_value()) << "disks must be an array";
    ASSERT_EQ(got.Disks->size(), want.disks.size());
    for (size_t i = 0; i < want.disks.size(); ++i) {
        const Disk& d = (*got.Disks)[i];
        EXPECT_EQ(d.Name, want.disks[i].Name);
        EXPECT_EQ(d.Type, want.disks[i].Type);
        EXPECT_DOUBLE_EQ(d.SizeGB, want.disks[i].SizeGB) << d.Name;
        EXPECT_DOUBLE_EQ(d.FreeGB, want.disks[i].FreeGB) << d.Name;
    }
    ASSERT_TRUE(got.Software.has_value()) << "software must be an array";
    ASSERT_EQ(got.Software->size(), want.software.size());
    for (size_t i = 0; i < want.software.size(); ++i) {
        const Software& s = (*got.Software)[i];
        const auto& names = want.software[i].names;
        EXPECT_NE(std::find(names.begin(), names.end(), s.Name), names.end()) << "program " << i << ": " << s.Name;
        EXPECT_EQ(s.Version, want.software[i].version) << s.Name;
    }
    expectSameKVs(got.Processes, want.processes, "processes");
    expectSameKVs(got.Services, want.services, "services");
}

Result<Snapshot> readAsTheProductDoes(const char* caseName, const testing::EngineRun& run) {
    Result<std::string> printed = engineOutput("audit", caseName, run);
    if (!printed) return printed.error();
    return scanPlatform(testing::replayingRunner(*printed, auditScript()));
}

// Each case of machines.ps1 ran four ways, and each has its records here.
TEST(EngineAuditScript, EveryCaseRanInEveryCultureAndLanguage) {
    std::vector<std::string> cases;
    for (const AuditCase& c : auditCases()) cases.push_back(c.name);
    EXPECT_EQ(testing::engineOutputFiles("audit"), testing::expectedOutputFiles("audit", cases, {}));
}

TEST(EngineAuditScript, TheEngineRanTheBuiltText) { EXPECT_EQ(testing::engineText("audit.ps1"), auditScript()); }

// What the script itself printed, before the program sorts and cuts: every
// named program of the three keys, in the registry's order, at most 5,000.
TEST(EngineAuditScript, TheScriptEmitsEveryNamedProgramOfTheThreeKeysUpTo5000) {
    testing::forEveryRun(auditCases(), [](const AuditCase& c, const testing::EngineRun& run) {
        if (std::string_view(c.name) != "many_programs") return;
        const Result<std::string> printed = engineOutput("audit", c.name, run);
        ASSERT_TRUE(printed) << printed.error().text;
        Snapshot raw;
        ASSERT_TRUE(json::decodeJson(*printed, raw).ok());
        ASSERT_TRUE(raw.Software.has_value());
        ASSERT_EQ(raw.Software->size(), 5000u);
        EXPECT_EQ(raw.Software->front().Name, "Uygulama 5010");
        EXPECT_EQ(raw.Software->back().Name, "Uygulama 0011");
    });
}

TEST(EngineAuditScript, EveryCaseDecodesToTheFixturesRecords) {
    testing::forEveryRun(auditCases(), [](const AuditCase& c, const testing::EngineRun& run) {
        Result<Snapshot> snapshot = readAsTheProductDoes(c.name, run);
        ASSERT_TRUE(snapshot) << snapshot.error().text;
        expectSameTexts(*snapshot, c.scalars);
        expectSameLists(*snapshot, c);
    });
}

}  // namespace
}  // namespace vuko

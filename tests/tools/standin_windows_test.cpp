// The stand-ins run as Windows programs (under Wine in the tests): the
// reports they print, the files they make, and the way they refuse.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>

#include "collect/adapters.hpp"
#include "collect/audit.hpp"
#include "collect/scripts.hpp"
#include "core/files.hpp"
#include "core/json.hpp"
#include "core/programs.hpp"
#include "core/records_json.hpp"
#include "core/text.hpp"
#include "tests/tools/child_process_windows.hpp"
#include "tests/tools/json_shape.hpp"
#include "tests/tools/product_commands.hpp"
#include "tools/powershell_standin/command_text.hpp"

namespace vuko::testing {
namespace {

// An empty path stands for a variable that is not set; the fixtures' SetUp checks for it before a
// test body runs.
std::string powershell() {
    return programFromEnvironment("VUKO_POWERSHELL_STANDIN");
}
std::string tracert() {
    return programFromEnvironment("VUKO_TRACERT_STANDIN");
}

ChildResult runPowerShell(const std::vector<std::string>& arguments, const Environment& extra = {}) {
    auto r = runChild(powershell(), arguments, extra);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text);
    return r.ok() ? *r : ChildResult{9999, "", ""};
}

// A fresh folder under the temporary folder whose name holds a blank and a
// single quote; removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        path_ = joinPath(fromWide(base), "vuko standin it's " + std::to_string(GetCurrentProcessId()) + "-" +
                                             std::to_string(GetTickCount64()));
        EXPECT_TRUE(createFolders(path_, std::filesystem::perms::owner_all).ok());
    }
    ~TempFolder() {
        // The overload with an error code doesn't throw when a file can't be deleted; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(path_), ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return joinPath(path_, name); }

private:
    std::string path_;
};

// The ASSERT leaves only this helper: the calling test is marked as failed but goes on.
void writeText(const std::string& path, std::string_view bytes) {
    ASSERT_TRUE(writeFile(path, bytes, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write).ok());
}

class PowerShellStandIn : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing variable gives this
    // message and not a series of failed starts.
    void SetUp() override { ASSERT_FALSE(powershell().empty()) << "VUKO_POWERSHELL_STANDIN is not set"; }
};

bool pureAscii(std::string_view text) {
    // The cast matters where char is signed: bytes from 128 up would be negative there and count
    // as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

TEST_F(PowerShellStandIn, AdapterReportHasTheKeysCountersAndTheMachinesAdapters) {
    const ChildResult r = runPowerShell(programs::powerShellScript(adapterScript()));
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_EQ(r.err, "");
    // Keeps the substr calls below in range: with fewer than two characters, size() - 2 would wrap
    // around to a huge number.
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
    const std::string line = r.out.substr(0, r.out.size() - 2);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_TRUE(pureAscii(line)) << line;  // as the product's script prints it

    EXPECT_EQ(topLevelKeys(line), kAdapterReportKeys);
    // With no adapters this loop checks nothing; the loopback and other flags below make sure that
    // there are some.
    for (const Element& e : arrayElements(line, "adapters")) EXPECT_EQ(e.keys, kAdapterKeys);

    AdapterReportRecord report;
    ASSERT_TRUE(json::decodeJson(line, report).ok()) << line;
    ASSERT_TRUE(report.tcpCount.has_value());
    EXPECT_GE(*report.tcpCount, 0);
    bool loopback = false, other = false;
    for (const ReportAdapter& a : report.adapters) {
        EXPECT_FALSE(a.name.empty());
        EXPECT_FALSE(a.status.empty());
        // The record's counters start at -1, so one that the decoder never set fails here.
        for (double counter : {a.inBytes, a.outBytes, a.inPackets, a.outPackets}) EXPECT_GE(counter, 0) << a.name;
        const bool isLoopback = a.ipv4.find("127.0.0.1") != std::string::npos;
        loopback = loopback || isLoopback;
        other = other || (!isLoopback && !a.mac.empty());
    }
    EXPECT_TRUE(loopback) << "no adapter with 127.0.0.1 (lo): " << line;
    EXPECT_TRUE(other) << "no adapter with a MAC address (eth0): " << line;

    // The product's own decoder takes it as it is.
    auto decoded = decodeAdapterReport(r.out);
    ASSERT_TRUE(decoded.ok()) << decoded.error().text;
    EXPECT_EQ(decoded->adapters.size(), report.adapters.size());
}

// Both ends of a loopback connection are established TCP rows.
TEST_F(PowerShellStandIn, TcpCountSeesAnEstablishedLoopbackConnection) {
    WSADATA wsa;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // The address was bound with port 0, which lets the system pick a free port. getsockname
    // writes the chosen port into the same structure, and the connect below uses it.
    int size = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The connection is completed against the listener's queue before accept is called, so one
    // thread can play both ends.
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    SOCKET server = accept(listener, nullptr, nullptr);
    ASSERT_NE(server, INVALID_SOCKET);

    const ChildResult r = runPowerShell(programs::powerShellScript(adapterScript()));
    closesocket(server);
    closesocket(client);
    closesocket(listener);
    WSACleanup();
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    AdapterReportRecord report;
    ASSERT_TRUE(json::decodeJson(r.out, report).ok());
    ASSERT_TRUE(report.tcpCount.has_value());
    // The client's and the server's end make two; the listener is not an established connection.
    // Other programs may add more, hence no exact count.
    EXPECT_GE(*report.tcpCount, 2);
}

TEST_F(PowerShellStandIn, AuditHasTheNineteenKeysAndNamesTheComputer) {
    const ChildResult r = runPowerShell(programs::powerShellScript(auditScript()));
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_EQ(topLevelKeys(r.out), kAuditKeys) << r.out;
    EXPECT_TRUE(pureAscii(r.out)) << r.out;  // the Turkish texts as \u escapes
    for (const char* list : {"disks", "software", "processes", "services"}) {
        for (const Element& e : arrayElements(r.out, list)) EXPECT_EQ(e.kind, json::Kind::Object) << list;
    }
    for (const Element& e : arrayElements(r.out, "disks")) EXPECT_EQ(e.keys, kDiskKeys);
    for (const Element& e : arrayElements(r.out, "processes")) EXPECT_EQ(e.keys, kKeyValueKeys);
    EXPECT_FALSE(arrayElements(r.out, "processes").empty());

    Snapshot s;
    ASSERT_TRUE(json::decodeJson(r.out, s).ok()) << r.out;
    EXPECT_FALSE(s.Computer.empty());
    EXPECT_FALSE(s.OS.empty());
    // The figures differ from machine to machine, so only the fixed parts of the texts are
    // checked.
    EXPECT_NE(s.TotalRAM.find(" GB"), std::string::npos);
    EXPECT_NE(s.Uptime.find(" gün "), std::string::npos);
    for (const Disk& d : items(s.Disks)) {
        EXPECT_EQ(d.Type, "Yerel disk bölümü");
        EXPECT_GT(d.SizeGB, 0);
        EXPECT_LE(d.FreeGB, d.SizeGB);
    }

    // The same output also goes through the product's own entry point, which must accept it and
    // agree with the plain decode.
    auto decoded = decodeAuditReport(r.out);
    ASSERT_TRUE(decoded.ok()) << decoded.error().text;
    EXPECT_EQ(decoded->Computer, s.Computer);
}

TEST_F(PowerShellStandIn, FixturesReplaceTheLiveReportsByteForByte) {
    TempFolder folder;
    // The bytes are neither one JSON text nor valid UTF-8, and they hold a CR LF in the middle and
    // no line end. Parsing, re-encoding, newline translation or an added line end would each
    // change them.
    const std::string bytes = "{\"adapters\":[],\"tcpCount\":null}\r\nşu an \xFF no newline";
    writeText(folder.file("fixture.json"), bytes);
    struct Case {
        const char* variable;
        const std::string& script;
    } cases[] = {{"VUKO_STANDIN_ADAPTER_FIXTURE", adapterScript()}, {"VUKO_STANDIN_AUDIT_FIXTURE", auditScript()}};
    for (const Case& c : cases) {
        const ChildResult r = runPowerShell(programs::powerShellScript(c.script), {{c.variable, folder.file("fixture.json")}});
        EXPECT_EQ(r.exitCode, 0u) << c.variable;
        EXPECT_EQ(r.out, bytes) << c.variable;

        // A fixture that can't be read must fail and name its variable. Falling back to the live
        // report would let a test with a mistyped path pass on the wrong data, so nothing may be
        // printed.
        const ChildResult missing =
            runPowerShell(programs::powerShellScript(c.script), {{c.variable, folder.file("absent.json")}});
        EXPECT_EQ(missing.exitCode, 1u);
        EXPECT_EQ(missing.out, "");
        EXPECT_NE(missing.err.find(c.variable), std::string::npos) << missing.err;
    }
}

TEST_F(PowerShellStandIn, LogGetsOneJsonLineOfArgumentsPerRun) {
    TempFolder folder;
    const std::string log = folder.file("calls.log");
    // The first command has a character outside ASCII and the second has double quotes, so both
    // must survive the Windows command line on their way to the child.
    const auto first = programs::hiddenPowerShellScript("Get-Nothing 'ş'");
    const auto second = programs::powerShellScript("x \"quoted\" y");
    // Only the log counts here, so the exit codes are not checked. The second run must append to
    // the file that the first one made.
    runPowerShell(first, {{"VUKO_STANDIN_LOG", log}});
    runPowerShell(second, {{"VUKO_STANDIN_LOG", log}});
    auto text = readFile(log);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, standin::argumentLogLine(first) + standin::argumentLogLine(second));
}

// The installer's shortcut command, quotes doubled, into a folder whose name
// holds a blank and a single quote.
TEST_F(PowerShellStandIn, ShortcutCommandSavesAWorkingLink) {
    TempFolder folder;
    const std::string link = folder.file("Vuko Ruzedivoru Ağ ve Rurozi Zirazu.lnk");
    const std::string target = powershell();
    const ChildResult r = runPowerShell(programs::powerShellScript(shortcutCommand(link, target, folder.path())));
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    ASSERT_TRUE(pathExists(link));

    // The saved link is read back through the shell's own link object. COM must be initialized
    // first, the file is loaded through IPersistFile before the getters are asked, and both
    // interfaces are released before CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    IShellLinkW* shellLink = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&shellLink))));
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    EXPECT_TRUE(SUCCEEDED(file->Load(u16(link).get(), STGM_READ)));
    wchar_t text[MAX_PATH] = {};
    EXPECT_TRUE(SUCCEEDED(shellLink->GetPath(text, MAX_PATH, nullptr, 0)));
    // Compared without regard to letter case, as Windows treats paths; the -1 lengths mean that
    // both texts end at their null character.
    EXPECT_EQ(CompareStringOrdinal(text, -1, u16(target).get(), -1, TRUE), CSTR_EQUAL) << fromWide(text);
    EXPECT_TRUE(SUCCEEDED(shellLink->GetWorkingDirectory(text, MAX_PATH)));
    EXPECT_EQ(fromWide(text), folder.path());
    // Starts at -1 so that the 0 expected below can only come from the link.
    int icon = -1;
    EXPECT_TRUE(SUCCEEDED(shellLink->GetIconLocation(text, MAX_PATH, &icon)));
    EXPECT_EQ(icon, 0);
    file->Release();
    shellLink->Release();
    CoUninitialize();
}

TEST_F(PowerShellStandIn, ShortcutIntoAMissingFolderFails) {
    TempFolder folder;
    // The folder "absent" is never created, so saving the link has nowhere to go and must end in
    // an error.
    const std::string link = joinPath(folder.file("absent"), "x.lnk");
    const ChildResult r = runPowerShell(programs::powerShellScript(shortcutCommand(link, powershell(), folder.path())));
    EXPECT_EQ(r.exitCode, 1u);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(pathExists(link));
}

// Two clean-ups at once: one folder holds only the program file and goes
// with it; the other holds one more file and stays.
TEST_F(PowerShellStandIn, CleanUpDeletesTheFileThenTheEmptyFolder) {
    TempFolder folder;
    const std::string lone = folder.file("lone 'one'"), kept = folder.file("kept");
    for (const std::string& f : {lone, kept}) {
        ASSERT_TRUE(createFolders(f, std::filesystem::perms::owner_all).ok());
        writeText(joinPath(f, "Vuko.exe"), "MZ");
    }
    writeText(joinPath(kept, "other.txt"), "x");

    // Both runs are started before either is waited for, so they can overlap.
    std::vector<Child> runs;
    for (const std::string& f : {lone, kept}) {
        auto child = Child::start(powershell(),
                                  // Process id 0 names no process: as an uninstaller that has ended.
                                  programs::hiddenPowerShellScript(cleanUpCommand(joinPath(f, "Vuko.exe"), f, 0)));
        ASSERT_TRUE(child.ok()) << child.error().text;
        runs.push_back(std::move(*child));
    }
    // The children do the deleting, so the paths can be checked only after both have ended.
    for (Child& c : runs) EXPECT_EQ(c.wait().exitCode, 0u);
    EXPECT_FALSE(pathExists(lone));
    EXPECT_FALSE(pathExists(joinPath(kept, "Vuko.exe")));
    EXPECT_TRUE(pathExists(joinPath(kept, "other.txt")));
}

TEST_F(PowerShellStandIn, RefusesWhatItDoesNotKnow) {
    const std::vector<std::string> cases[] = {
        programs::powerShellScript("Get-Service | Stop-Service"),
        {"-NoProfile", "-File", "x.ps1"},
        {},
    };
    for (const auto& args : cases) {
        const ChildResult r = runPowerShell(args);
        EXPECT_EQ(r.exitCode, 1u);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
    // Only the unknown command is held to this wording; for the other refusals any message will
    // do.
    EXPECT_NE(runPowerShell(programs::powerShellScript("Get-Service")).err.find("is not recognized"),
              std::string::npos);
}

class TracertStandIn : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tracert().empty()) << "VUKO_TRACERT_STANDIN is not set"; }
};

TEST_F(TracertStandIn, TracesLoopbackWithTheProductsArguments) {
    auto r = runChild(tracert(), programs::tracertArguments("127.0.0.1"));
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(r->exitCode, 0u) << r->out;
    // The 12 hops come from the product's arguments, not from this test. The time of the first hop
    // varies, so the check stops before it and the next one picks up at " ms".
    EXPECT_TRUE(startsWith(r->out, "\r\nTracing route to 127.0.0.1 over a maximum of 12 hops\r\n\r\n  1  ")) << r->out;
    EXPECT_NE(r->out.find(" ms  127.0.0.1\r\n"), std::string::npos) << r->out;
    EXPECT_NE(r->out.find("\r\nTrace complete.\r\n"), std::string::npos) << r->out;
}

TEST_F(TracertStandIn, BadArgumentListsPrintTheUsage) {
    const std::vector<std::string> cases[] = {
        {"-d", "-x", "127.0.0.1"},
        {"-d", "-h", "0", "127.0.0.1"},
        {},
        {"127.0.0.1", "extra"},
    };
    for (const auto& args : cases) {
        auto r = runChild(tracert(), args);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->exitCode, 1u);
        EXPECT_NE(r->out.find("Usage: tracert"), std::string::npos) << r->out;
    }
}

}  // namespace
}  // namespace vuko::testing

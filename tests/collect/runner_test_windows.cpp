/*
 * Starts a real helper program through hiddenOutput and runHidden and checks the returned text,
 * the error kind, the time taken and the traces left on disk. The fixture copies the helper into a
 * fresh folder and points PATH at it, so the runner has to find it by bare name. The helper works
 * through its arguments as a list of commands, such as writing bytes, sleeping and then exiting
 * with a status, which lets a test script the child's behaviour in one call. PATH and the current
 * folder belong to the whole process, so whatever changes them must put them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "collect/runner.hpp"
#include "collect/runner_output.hpp"
#include "core/files.hpp"
#include "core/text.hpp"
#include "core/win32_windows.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;
// The UTF-8 bytes of U+2026, expected after a failure output that was cut at 350 characters.
const std::string kEllipsis = "\xE2\x80\xA6";

// Copying unit by unit is enough because wchar_t holds one UTF-16 unit on Windows.
std::wstring wide(std::string_view s) {
    const std::u16string w = toUtf16(s);
    return std::wstring(w.begin(), w.end());
}

std::string folderOf(const std::string& path) {
    return pathText(fsPath(path).parent_path());
}

// On success the API returns the length without the terminating null, so n bounds the text
// exactly; an unset PATH gives 0 and an empty string. The buffer holds the longest value Windows
// allows for a variable.
std::string readPath() {
    wchar_t buffer[32768];
    const DWORD n = GetEnvironmentVariableW(L"PATH", buffer, 32768);
    return fromWide(std::wstring_view(buffer, n));
}

void setPath(const std::string& value) { SetEnvironmentVariableW(L"PATH", wide(value).c_str()); }

// Writes two lowercase digits per byte, high half first, so "\r" becomes "0d". Test bytes then
// cross the command line as plain ASCII. The loop variable must be unsigned: a negative char from
// 0x80 up would index before the digit table.
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Each test gets a temporary folder holding the helper as vuko_helper.exe,
// and PATH pointing at that folder only.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before anything can fail: gtest calls TearDown even after a fatal failure in SetUp,
        // and it restores PATH from this field.
        savedPath_ = readPath();
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        // The process id keeps test programs that run at the same time in separate folders.
        dir_ = joinPath(fromWide(temp), "vuko-runner-" + std::to_string(GetCurrentProcessId()) + "-" +
                                            std::to_string(GetTickCount64()));
        ASSERT_TRUE(createFolders(dir_, kOwnerOnlyFolder).ok());
        helperSource_ = joinPath(folderOf(ownProgramPath()), "runner_helper.exe");
        // The helper has to be built beside the test program; if it is missing, the test stops
        // here and shows the expected path.
        ASSERT_TRUE(pathExists(helperSource_)) << helperSource_;
        pathFolder_ = joinPath(dir_, "bin");
        ASSERT_TRUE(createFolders(pathFolder_, kOwnerOnlyFolder).ok());
        plant(pathFolder_, "vuko_helper.exe");
        setPath(pathFolder_);
    }

    // PATH is restored first, as later tests in this process read it. Removal uses the error_code
    // overload, so a file still in use, such as the image of a running child, does not throw out
    // of the teardown.
    void TearDown() override {
        setPath(savedPath_);
        std::error_code ec;
        std::filesystem::remove_all(fsPath(dir_), ec);
    }

    // FALSE lets the copy replace an existing file. ASSERT_TRUE leaves only this method, so after
    // a failed copy the caller continues with the failure recorded.
    void plant(const std::string& folder, const std::string& name) {
        ASSERT_TRUE(CopyFileW(wide(helperSource_).c_str(), wide(joinPath(folder, name)).c_str(), FALSE));
    }

    // The limit becomes a deadline when the call is made, so time spent starting the child counts
    // against it.
    static Result<std::string> run(std::vector<std::string> args,
                                   std::chrono::milliseconds limit = 30s) {
        return hiddenOutput(deadlineIn(limit), "vuko_helper.exe", args);
    }

    std::string savedPath_, dir_, helperSource_, pathFolder_;
};

// The second run surrounds the words with U+3000 and U+00A0, which a trim that knows only ASCII
// blanks would leave in place.
TEST_F(Runner, SuccessOutputIsTrimmed) {
    Result<std::string> r = run({"hex", hex("  word\r\n")});
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(*r, "word");

    // Unicode white space too; blanks inside stay.
    r = run({"hex", hex("\xE3\x80\x80\tiki kelime\xC2\xA0\n")});
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(*r, "iki kelime");

    // Without commands the helper writes nothing and succeeds, so empty output has to count as a
    // result, not as an error.
    r = run({});
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(*r, "");
}

// The writes alternate between the two streams. Collecting each stream in its own buffer and
// joining them afterwards would give "acbd".
TEST_F(Runner, BothStreamsLandInOneBufferInOrder) {
    Result<std::string> r = run({"hex", "61", "errhex", "62", "hex", "63", "errhex", "64"});
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(*r, "abcd");
}

// The cut begins above 350 characters: 400 give 350 and an ellipsis, exactly 350 stay whole. The
// last status is above 2147483647, so it would print as a negative number if the exit code were
// read as a signed 32-bit value.
TEST_F(Runner, FailureTextCarriesExitStatusAndCutOutput) {
    const struct {
        std::vector<std::string> args;
        std::string want;
    } cases[] = {
        {{"repeat", "400", "x", "exit", "1"},
         "vuko_helper.exe: exit status 1: " + std::string(350, 'x') + kEllipsis},
        {{"repeat", "350", "y", "exit", "2"}, "vuko_helper.exe: exit status 2: " + std::string(350, 'y')},
        // The output of a failure is not trimmed.
        {{"hex", hex(" a\r\n"), "exit", "7"}, "vuko_helper.exe: exit status 7: " + std::string(" a\r\n")},
        {{"exit", "3221225477"}, "vuko_helper.exe: exit status 3221225477: "},
    };
    for (const auto& c : cases) {
        Result<std::string> r = run(c.args);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text, c.want);
        EXPECT_EQ(r.error().kind, ErrorKind::ExitCode) << c.want;
        // The detail is compared with the equally long end of the full text, because the text is
        // the program name and status followed by that same output.
        EXPECT_EQ(c.want.substr(c.want.size() - r.error().detail.size()), r.error().detail);
    }
}

TEST_F(Runner, TimeLimitKillsTheChild) {
    const auto start = std::chrono::steady_clock::now();
    Result<std::string> r = run({"hex", hex("started"), "sleep", "30000"}, 1s);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "vuko_helper.exe: exit status 1: started");
    // The text reads as an exit code; the kind tells the time limit.
    EXPECT_EQ(r.error().kind, ErrorKind::TimeLimit);
    EXPECT_EQ(r.error().detail, "started");
    // The lower bound shows that the child was given its full second; the upper one, far below the
    // 30 second sleep, shows that it was ended.
    EXPECT_GE(took, 1s);
    EXPECT_LT(took, 2s) << "returned long after the time limit";
}

TEST_F(Runner, LimitAlreadyPassedStartsNothing) {
    // The helper would create this file as its first act, so its absence shows that no process
    // ran, which the error text alone cannot.
    const std::string marker = joinPath(dir_, "started");
    Result<std::string> r =
        hiddenOutput(std::chrono::steady_clock::now() - 1ms, "vuko_helper.exe", {"touch", marker});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "vuko_helper.exe: context deadline exceeded: ");
    EXPECT_EQ(r.error().kind, ErrorKind::TimeLimit);
    EXPECT_FALSE(pathExists(marker));
}

// Exactly 4194304 bytes must still succeed; the next test begins one byte higher.
TEST_F(Runner, OutputUpToTheLimitIsReadWhole) {
    Result<std::string> r = run({"flood", std::to_string(kOutputLimit)}, 60s);
    ASSERT_TRUE(r.ok()) << r.error().text.substr(0, 200);
    EXPECT_EQ(r->size(), kOutputLimit);
    // Finds a byte that got in from elsewhere, which the size check would miss if another byte had
    // been lost.
    EXPECT_EQ(r->find_first_not_of('f'), std::string::npos);
}

TEST_F(Runner, AChildThatFloodsForeverIsEndedAtTheOutputLimit) {
    // The first size is one byte over the limit, where an off-by-one would show. The second could
    // not finish within the time limit, so the runner has to end the child itself.
    for (const std::string& bytes : {std::to_string(kOutputLimit + 1), std::string("1000000000000")}) {
        SCOPED_TRACE(bytes);
        const auto start = std::chrono::steady_clock::now();
        Result<std::string> r = run({"flood", bytes, "hex", hex("never")}, 30s);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text,
                  "vuko_helper.exe: çıktı 4 MiB sınırını aştı: " + std::string(350, 'f') + kEllipsis);
        EXPECT_EQ(r.error().kind, ErrorKind::Unreadable);
        EXPECT_LT(took, 20s) << "ended by the time limit, not by the output limit";
    }
}

// Both floods together make 4000000 bytes, below the output limit of 4194304, so only the time
// limit can end this child. The first flood also has to be drained while the deadline is being
// watched.
TEST_F(Runner, FloodingChildIsStillKilledAtTheLimit) {
    const auto start = std::chrono::steady_clock::now();
    Result<std::string> r = run({"flood", "2000000", "sleep", "30000", "flood", "2000000"}, 3s);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(r.ok());
    // The first 33 characters are the 32 of the prefix and one byte of output.
    EXPECT_EQ(r.error().text.substr(0, 33), "vuko_helper.exe: exit status 1: f");
    EXPECT_EQ(r.error().kind, ErrorKind::TimeLimit);
    EXPECT_LT(took, 4s);
}

TEST_F(Runner, OutputIsUtf8WithoutAByteOrderMark) {
    const struct {
        std::string written, want;
    } cases[] = {
        {"yan\xC4\xB1t\xC4\xB1", "yan\xC4\xB1t\xC4\xB1"},
        {"\xEF\xBB\xBF{\"computer\": \"PC\"}\r\n", "{\"computer\": \"PC\"}"},
    };
    for (const auto& c : cases) {
        Result<std::string> r = run({"hex", hex(c.written)});
        ASSERT_TRUE(r.ok()) << r.error().text;
        EXPECT_EQ(*r, c.want);
    }
}

// The grandchild inherits the output pipe and keeps it open for 30 seconds after the child has
// exited. A runner that read until the end of the pipe would wait that long, so the call has to
// finish when the child does.
TEST_F(Runner, GrandchildHoldingThePipeDoesNotHoldTheCall) {
    const auto start = std::chrono::steady_clock::now();
    Result<std::string> r = run({"hex", hex("ok\n"), "grandchild", "30000"});
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_LT(took, 5s);
    // The child's own output "ok\n" and the marker "pid=" fill seven characters; the process id
    // follows.
    ASSERT_EQ(r->substr(0, 7), "ok\npid=");
    const DWORD pid = std::stoul(r->substr(7));
    // Opening the process by its id shows that the call left the grandchild running. It is ended
    // here so that it does not sleep on and keep the helper file in use.
    HANDLE grandchild = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(grandchild, nullptr);
    TerminateProcess(grandchild, 0);
    CloseHandle(grandchild);
}

// These values strain Windows command line quoting. An empty argument vanishes without quotes, and
// backslashes before a closing quote must be doubled, so the two at the end of the "blank and
// trailing" argument travel as four.
TEST_F(Runner, ArgumentsArriveWhole) {
    const std::vector<std::string> args = {
        "",          "two words",  "\"quoted\"",          "back\\slash", "trailing\\",
        "blank and trailing\\\\", "\\\\server\\share\\", "a\\\"b",
        "\n$ErrorActionPreference = 'Stop'\n$x = \"iki kelime\"\nWrite-Output $x\n",
        "ağ bölümü \xE2\x80\xA6", "\t",
    };
    std::vector<std::string> call = {"args"};
    call.insert(call.end(), args.begin(), args.end());
    Result<std::string> r = run(call);
    ASSERT_TRUE(r.ok()) << r.error().text;
    std::string want;
    // The helper prints one line per argument, "=" and then its bytes in hex: a tab gives "=09",
    // and an empty argument still shows as a bare "=".
    for (const std::string& a : args) {
        want += '=';
        want += hex(a);
        want += '\n';
    }
    want.pop_back();  // the output is trimmed
    EXPECT_EQ(*r, want);
}

TEST_F(Runner, ProgramIsTakenFromPathFoldersOnly) {
    // A copy planted in the current folder must not run, a copy on PATH must.
    const std::string current = joinPath(dir_, "current");
    ASSERT_TRUE(createFolders(current, kOwnerOnlyFolder).ok());
    plant(current, "vuko_probe.exe");
    plant(pathFolder_, "vuko_probe.exe");
    // The destructor also runs when an ASSERT leaves the test early. It must run before TearDown,
    // since Windows does not remove a folder that is the current folder of a process.
    struct RestoreCurrent {
        wchar_t saved[MAX_PATH * 4];
        RestoreCurrent() { GetCurrentDirectoryW(MAX_PATH * 4, saved); }
        ~RestoreCurrent() { SetCurrentDirectoryW(saved); }
    } restore;
    ASSERT_TRUE(SetCurrentDirectoryW(wide(current).c_str()));

    Result<std::string> r = hiddenOutput(deadlineIn(30s), "vuko_probe.exe", {"whoami"});
    ASSERT_TRUE(r.ok()) << r.error().text;
    // The program reports its own path, which tells the two identical copies apart.
    EXPECT_EQ(*r, joinPath(pathFolder_, "vuko_probe.exe"));

    // With no PATH copy, nothing runs: neither the planted copy nor the one
    // beside this test program.
    const std::string empty = joinPath(dir_, "empty");
    ASSERT_TRUE(createFolders(empty, kOwnerOnlyFolder).ok());
    // The "." entry names the current folder, where a copy is planted, so a relative PATH entry
    // must not be followed either.
    setPath(empty + ";.");
    const std::string marker = joinPath(dir_, "started");
    r = hiddenOutput(deadlineIn(30s), "vuko_probe.exe", {"touch", marker});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text,
              "vuko_probe.exe: exec: \"vuko_probe.exe\": executable file not found in %PATH%: ");
    EXPECT_EQ(r.error().kind, ErrorKind::NotFound);
    // This file exists beside the test program, a place CreateProcessW searches by itself when
    // given a bare name.
    r = hiddenOutput(deadlineIn(30s), "runner_helper.exe", {"touch", marker});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text,
              "runner_helper.exe: exec: \"runner_helper.exe\": executable file not found in %PATH%: ");
    EXPECT_FALSE(pathExists(marker));
}

// Unlike hiddenOutput, runHidden reports the bare reason, with neither the program name in front
// nor the output behind it.
TEST_F(Runner, RunHiddenReportsExitStatus) {
    const std::string marker = joinPath(dir_, "ran");
    Status s = runHidden("vuko_helper.exe", {"touch", marker, "hex", "6e6f697365"});
    EXPECT_TRUE(s.ok()) << s.error().text;
    EXPECT_TRUE(pathExists(marker));

    s = runHidden("vuko_helper.exe", {"exit", "3"});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "exit status 3");
    EXPECT_EQ(s.error().kind, ErrorKind::ExitCode);

    s = runHidden("vuko_missing.exe", {});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "exec: \"vuko_missing.exe\": executable file not found in %PATH%");
    EXPECT_EQ(s.error().kind, ErrorKind::NotFound);
}

TEST_F(Runner, RunHiddenEndsAChildThatHangs) {
    const std::string marker = joinPath(dir_, "finished");
    const auto start = std::chrono::steady_clock::now();
    // The file would be created only after the sleep, so it appears only if the child outlives the
    // limit. The limit passed here is also the number named in the error text.
    Status s = runHidden("vuko_helper.exe", {"sleep", "30000", "touch", marker}, 2s);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "2 saniyelik süre sınırı aşıldı");
    EXPECT_EQ(s.error().kind, ErrorKind::TimeLimit);
    EXPECT_GE(took, 2s);
    EXPECT_LT(took, 5s);
    // The call returns only once the child has gone.
    EXPECT_FALSE(pathExists(marker));
}

// A window on the calling thread that repaints itself on a fast timer and
// counts its paints and the posted messages it receives.
struct PaintingWindow {
    // Static because a window procedure receives no object. Windows calls it on the thread that
    // created the window, so the counters need no lock.
    static inline int paints = 0, posted = 0;
    static LRESULT CALLBACK procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        switch (m) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                // BeginPaint marks the window as painted. Without it WM_PAINT would keep coming
                // and the count would no longer follow the timer.
                BeginPaint(w, &ps);
                EndPaint(w, &ps);
                ++paints;
                return 0;
            }
            case WM_TIMER: InvalidateRect(w, nullptr, FALSE); return 0;
            case WM_APP: ++posted; return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    PaintingWindow() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VukoRunnerPaintTest";
        RegisterClassExW(&wc);
        // Only a visible window is sent WM_PAINT.
        window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        SetTimer(window, 1, 50, nullptr);
    }
    // DestroyWindow works only on the thread that created the window, so the object must be
    // destroyed there too.
    ~PaintingWindow() { DestroyWindow(window); }
    HWND window;
};

TEST_F(Runner, TheWindowKeepsPaintingWhileRunHiddenWaits) {
    PaintingWindow w;
    ASSERT_NE(w.window, nullptr);
    // Creating the visible window may already have caused a paint, so counting starts afresh here.
    PaintingWindow::paints = PaintingWindow::posted = 0;
    // Posted before the call, so the message waits in the queue for the whole run. It must be
    // neither handled inside the call nor thrown away; the PeekMessageW at the end finds it still
    // queued.
    PostMessageW(w.window, WM_APP, 0, 0);
    Status s = runHidden("vuko_helper.exe", {"sleep", "30000"}, 1500ms);
    ASSERT_FALSE(s.ok());
    // A 50 ms timer allows about 30 paints in 1500 ms; asking for 5 leaves room for a slow
    // machine.
    EXPECT_GE(PaintingWindow::paints, 5) << "the window did not paint while the call waited";
    EXPECT_EQ(PaintingWindow::posted, 0) << "a posted command ran inside the call";
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, w.window, WM_APP, WM_APP, PM_REMOVE));
}

TEST_F(Runner, ParallelRunsKeepTheirOwnOutput) {
    std::vector<std::thread> threads;
    std::vector<std::string> got(4);
    for (size_t i = 0; i < got.size(); ++i) {
        // Each thread writes only its own slot of a vector that is not resized, and the joins come
        // before the reads, so no lock is needed. Length, letter and sleep differ per thread:
        // thread 2 expects 1002 times "c" and ends after about 400 ms.
        threads.emplace_back([&, i] {
            Result<std::string> r = run({"repeat", std::to_string(1000 + i), std::string(1, char('a' + i)),
                                         "sleep", std::to_string(200 * i)});
            got[i] = r.ok() ? *r : r.error().text;
        });
    }
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], std::string(1000 + i, char('a' + i)));
}

// Run with LANG=tr_TR.UTF-8, Wine's console code page is 857, as on
// Turkish Windows (ctest entry collect_windows_tests_turkish).
TEST_F(Runner, TurkishConsoleOutputIsDecodedFromTheOemCodePage) {
    if (GetOEMCP() != 857) {
        // Where VUKO_TURKISH_LOCALE is set, a different code page is a failure and not a skip, so
        // that run cannot pass without testing the decoding.
        ASSERT_EQ(environmentVariable("VUKO_TURKISH_LOCALE"), "") << "OEM code page " << GetOEMCP();
        GTEST_SKIP() << "needs the Turkish OEM code page 857, here " << GetOEMCP();
    }
    // A lone 0x8D is not valid UTF-8, which sends the output through the OEM code page, where it
    // is the dotless i, C4 B1 in UTF-8.
    Result<std::string> r = run({"hex", hex("yan\x8Dt\x8D")});
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(*r, "yan\xC4\xB1t\xC4\xB1");
    r = run({"hex", hex("\x98stek zaman a\x9F\x8Dm\x8D"), "exit", "1"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "vuko_helper.exe: exit status 1: \xC4\xB0stek zaman a\xC5\x9F\xC4\xB1m\xC4\xB1");
}

}  // namespace
}  // namespace vuko

// Drives the running program from the outside for the whole-program tests
// and the benchmark: finds its windows by class name, posts clicks and
// commands, finds elements by their accessible names, reads message boxes
// and captures the painted client area.
// One command per run; the exit code says whether it succeeded.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/win32_windows.hpp"
#include "tests/e2e/accessible_client_windows.hpp"

#include <psapi.h>

namespace {

using Clock = std::chrono::steady_clock;
// Windows are found by these exact names; if the program changes a class name, the commands that
// use it find nothing.
constexpr wchar_t kDesktopClass[] = L"VukoVirivizudeNetworkMonitorDesktop3";
constexpr wchar_t kTrayClass[] = L"VukoAgRuroziZirazuTray3";

// Looked up anew on each call, so a command sees a window that appears or goes away while it
// waits; null while there is none.
HWND desktop() { return FindWindowW(kDesktopClass, nullptr); }

// The condition is tried at least once, even for 0 seconds, and once more after the last sleep. It
// is asked about every 20 ms, so times measured with it are that coarse.
template <class F>
bool waitUntil(double seconds, F condition) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

HWND editBox(int index) {
    HWND edit = nullptr;
    // Each step searches after the box found before it: index 0 ends at the first edit box among
    // the children and index 1 at the second.
    for (int i = 0; i <= index; ++i) edit = FindWindowExW(desktop(), edit, L"EDIT", nullptr);
    return edit;
}

// Goes through EnumWindows as its LPARAM: the title to look for on the way in, the window on the
// way out.
struct DialogSearch {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK findDialog(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    wchar_t cls[64] = {}, title[256] = {};
    GetClassNameW(w, cls, 64);
    GetWindowTextW(w, title, 256);
    // #32770 is the system's class for dialogs, message boxes included. The title must match in
    // full, and hidden dialogs don't count.
    if (std::wstring(cls) == L"#32770" && search->title == title && IsWindowVisible(w)) {
        search->found = w;
        // FALSE ends the enumeration and makes EnumWindows itself return FALSE, so the caller must
        // look at found and not at that result.
        return FALSE;
    }
    return TRUE;
}

// The client area as the window's own surface holds it.
bool capture(const char* file) {
    HWND w = desktop();
    if (!w) return false;
    RECT r{};
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = r.right;
    // A negative height puts the top row first in memory, in the order in which BitBlt and the
    // file need it.
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and is gone after DeleteObject, so the file is
    // written before the clean-up.
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    // GDI may batch its drawing; without the flush the bytes read directly below could still be
    // old.
    GdiFlush();
    // BitBlt leaves the fourth byte 0; viewers would read it as transparent.
    auto* px = static_cast<unsigned char*>(bits);
    // A pixel takes four bytes, so the bytes set are 3, 7, 11 and so on.
    for (LONG i = 0; i < r.right * r.bottom; ++i) px[i * 4 + 3] = 0xFF;
    // Rows of 32-bit pixels need no padding: 800 by 600 gives 1,920,000 bytes.
    const DWORD size = static_cast<DWORD>(r.right) * r.bottom * 4;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    // The pixels follow the two headers directly: 14 and 40 bytes put them at offset 54.
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + size;
    FILE* f = std::fopen(file, "wb");
    bool ok = f != nullptr;
    if (f) {
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
        std::fwrite(bits, 1, size, f);
        std::fclose(f);
    }
    // A bitmap can't be deleted properly while it is selected into a device context, so the old
    // one goes back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(w, dc);
    return ok;
}

// Takes any window, because firstFrameOf also uses it on windows other than the dashboard. Each
// GetDC is paired with a ReleaseDC.
COLORREF pixelOf(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}

COLORREF pixel(int x, int y) { return pixelOf(desktop(), x, y); }

// A click at a point of the client area, as the window receives it.
bool clickAt(int x, int y) { return PostMessageW(desktop(), WM_LBUTTONUP, 0, MAKELPARAM(x, y)) != 0; }

// Starts a program and waits until a window of that class is visible with
// a painted (white) top-left corner: its first frame. The time in ms, or a
// negative number when it did not come.
double firstFrameOf(const std::wstring& exe, const std::wstring& arguments, const wchar_t* windowClass,
                    PROCESS_INFORMATION& pi) {
    // The path is quoted so that spaces in it don't split it into several arguments. The text sits
    // in a buffer of its own because CreateProcessW may write to its command line.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    pi = PROCESS_INFORMATION{};
    // Taken before CreateProcessW, so the time includes creating and loading the process.
    const auto start = Clock::now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    // Visible alone is not enough, since a window can be shown before it has painted; the white
    // pixel at 5,5 stands for the finished frame. Nothing else with this class may be running, or
    // its window would be measured instead.
    const bool painted = waitUntil(30, [windowClass] {
        HWND w = FindWindowW(windowClass, nullptr);
        return w && IsWindowVisible(w) && pixelOf(w, 5, 5) == RGB(255, 255, 255);
    });
    if (!painted) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Pass null when the program has already been told to exit. It gets 10 s to do so and is then
// ended by force with exit code 1. Both handles are closed here, so pi must not be used
// afterwards.
void endStarted(PROCESS_INFORMATION& pi, HWND closeThis) {
    if (closeThis) PostMessageW(closeThis, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// A FILETIME counts units of 100 ns in two 32-bit halves: 25,000,000 units are 2.5 s.
double seconds(FILETIME t) {
    ULARGE_INTEGER u;
    u.LowPart = t.dwLowDateTime;
    u.HighPart = t.dwHighDateTime;
    return static_cast<double>(u.QuadPart) / 1e7;
}

// Time in the kernel and in the program's own code, summed over its threads; -1 when the process
// can't be asked.
double cpuSeconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    return seconds(kernel) + seconds(user);
}

// Starts the program, reports when its first frame is on screen, then its
// own CPU time over an idle period and its peak working set.
int bench(const std::wstring& exe, double idleSeconds) {
    PROCESS_INFORMATION pi{};
    const double firstFrameMs = firstFrameOf(exe, L"--portable", kDesktopClass, pi);
    if (firstFrameMs < 0) return 1;
    // Let start-up work (the first audit, the first passes) settle first.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    // Markers for a caller that measures the process from the outside too.
    std::printf("first frame: %.0f ms\nidle start\n", firstFrameMs);
    // Into a pipe the output is buffered, and the caller would see "idle start" only after the
    // idle period was over.
    std::fflush(stdout);
    const double cpuBefore = cpuSeconds(pi.hProcess);
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(idleSeconds * 1000)));
    // Start-up work is in both readings and cancels out, which leaves only the CPU time of the
    // idle period.
    const double cpu = cpuSeconds(pi.hProcess) - cpuBefore;
    // Measured rather than taken from idleSeconds, because a sleep can run over. With 0.3 s of CPU
    // in 60 s of wall time the line below prints 0.50%.
    const double wall = std::chrono::duration<double>(Clock::now() - idleStart).count();
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    // Read while the process still runs; the peak covers its whole life, start-up included, and
    // not just the idle period.
    GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc);
    std::printf("idle end\n");
    std::printf("own CPU over %.0f s idle (GetProcessTimes): %.3f s = %.2f%% of one core\n", wall, cpu,
                100.0 * cpu / wall);
    std::printf("peak working set (GetProcessMemoryInfo): %.1f MB\n", pmc.PeakWorkingSetSize / 1048576.0);
    // End it the way a user does: the tray's exit command.
    if (HWND tray = FindWindowW(kTrayClass, nullptr)) PostMessageW(tray, WM_COMMAND, 102, 0);
    endStarted(pi, nullptr);
    return 0;
}

// The program's first frame and a bare window's, started in turn: prints
// one line "program MS minimal MS".
int firstFrames(const std::wstring& program, const std::wstring& minimal) {
    // Used for both programs in turn: firstFrameOf clears it, so endStarted must have closed the
    // first pair of handles before the second start.
    PROCESS_INFORMATION pi{};
    const double programMs = firstFrameOf(program, L"--portable", kDesktopClass, pi);
    if (programMs < 0) return 1;
    // The tray, which ends the program, comes after the first frame.
    waitUntil(10, [] { return FindWindowW(kTrayClass, nullptr) != nullptr; });
    if (HWND tray = FindWindowW(kTrayClass, nullptr)) PostMessageW(tray, WM_COMMAND, 102, 0);
    // Returns only after the program has exited or been ended by force, so its shutdown does not
    // slow the start measured next.
    endStarted(pi, nullptr);
    const double minimalMs = firstFrameOf(minimal, L"", L"VukoMinimalWindow", pi);
    if (minimalMs < 0) return 1;
    // The bare window is closed directly with WM_CLOSE, where the program above is ended through
    // its tray.
    endStarted(pi, FindWindowW(L"VukoMinimalWindow", nullptr));
    std::printf("program %.0f minimal %.0f\n", programMs, minimalMs);
    return 0;
}

// The LPARAM carries a depth for the indentation, two spaces for each level. TRUE keeps the
// enumeration going to the last window.
BOOL CALLBACK listWindow(HWND w, LPARAM depth) {
    wchar_t cls[128] = {}, title[256] = {};
    GetClassNameW(w, cls, 128);
    GetWindowTextW(w, title, 256);
    std::printf("%*s%s \"%s\"%s\n", static_cast<int>(depth) * 2, "", vuko::fromWide(cls).c_str(),
                vuko::fromWide(title).c_str(), IsWindowVisible(w) ? " visible" : "");
    return TRUE;
}

// Sends data to itself over loopback for a while, so that the adapter
// counters move: about 3 MB a second, or kibPerSecond KiB.
int traffic(double secondsToRun, double kibPerSecond) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port stays 0, so the system picks a free one at bind. getsockname then writes the real
    // port into addr, and the connect below uses the same addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 1;
    // Something has to read the data, or the send buffer would fill up and send would block. The
    // thread ends when recv returns 0 after the sender has closed, or a negative value on an
    // error.
    std::thread reader([listener] {
        SOCKET peer = accept(listener, nullptr, nullptr);
        char buf[65536];
        while (recv(peer, buf, sizeof buf, 0) > 0) {
        }
        closesocket(peer);
    });
    SOCKET out = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(out, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 1;
    // Static, so it does not take 64 KiB of stack, and filled with zeros; only the amount matters.
    static char chunk[64 * 1024];
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(static_cast<int>(secondsToRun * 1000));
    double sentKib = 0;
    while (Clock::now() < end) {
        if (kibPerSecond > 0) {
            // Small sends, never ahead of the rate asked for.
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            // At 100 KiB a second, 25 sends of 4 KiB are due after one second. Each pass sends at
            // most once and then sleeps 5 ms, so rates above about 800 KiB a second can't be
            // reached.
            if (sentKib < kibPerSecond * elapsed) {
                send(out, chunk, 4096, 0);
                sentKib += 4;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // 64 KiB every 20 ms comes to at most 3200 KiB a second; the time spent in send and the
        // real length of the sleep lower that.
        send(out, chunk, sizeof chunk, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Closing the sender is what ends the reader's loop, so it has to come before the join; the
    // other way round the join would wait for ever.
    closesocket(out);
    reader.join();
    closesocket(listener);
    WSACleanup();
    return 0;
}

// Client rectangles of the edit boxes, one "x y w h visible" line each.
int editRects() {
    HWND w = desktop();
    if (!w) return 1;
    // Each search goes on after the box just handled, and null after the last one ends the loop. A
    // window without edit boxes prints nothing and still succeeds.
    for (HWND box = FindWindowExW(w, nullptr, L"EDIT", nullptr); box;
         box = FindWindowExW(w, box, L"EDIT", nullptr)) {
        RECT r{};
        GetWindowRect(box, &r);
        // The rectangle is passed as two points, its top left and bottom right corners, which
        // turns screen coordinates into those of the client area.
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        std::printf("%ld %ld %ld %ld %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                    IsWindowVisible(box) ? 1 : 0);
    }
    return 0;
}

// "left top right bottom" of the window and of its monitor's work area.
int placement() {
    HWND w = desktop();
    RECT r{};
    if (!w || !GetWindowRect(w, &r)) return 1;
    MONITORINFO m{};
    // GetMonitorInfoW fails unless the size is set before the call.
    m.cbSize = sizeof m;
    if (!GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &m)) return 1;
    RECT c{};
    GetClientRect(w, &c);
    // GetClientRect starts at 0,0; mapped to the screen, the client area can be compared with the
    // window and the work area.
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&c), 2);
    std::printf("window %ld %ld %ld %ld\nclient %ld %ld %ld %ld\nwork %ld %ld %ld %ld\ndpi %u\n",
                r.left, r.top, r.right, r.bottom, c.left, c.top, c.right, c.bottom,
                m.rcWork.left, m.rcWork.top, m.rcWork.right, m.rcWork.bottom, GetDpiForWindow(w));
    return 0;
}

// Only appends to the list; nothing is pressed until the caller hands the list to SendInput.
void addKey(std::vector<INPUT>& in, WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
}

// Key presses as a user makes them, to the dashboard in front: "ctrl+4",
// "ctrl+shift+tab", "enter", "esc", or "text:..." typed character by
// character.
int keys(const std::vector<std::string>& presses) {
    HWND w = desktop();
    if (!w) return 1;
    SetForegroundWindow(w);
    // SendInput goes to whichever window is in front, and Windows may refuse or delay the change
    // of foreground. Unless the dashboard really gets there within 3 s, no key is sent.
    if (!waitUntil(3, [w] { return GetForegroundWindow() == w; })) return 1;
    for (const std::string& press : presses) {
        std::vector<INPUT> in;
        if (press.rfind("text:", 0) == 0) {
            // Goes by UTF-16 units, so a character outside the basic plane is sent as its two
            // surrogates, each with its own press and release.
            for (const wchar_t c : std::wstring(vuko::u16(press.substr(5)).get())) {
                for (const bool up : {false, true}) {
                    INPUT i{};
                    i.type = INPUT_KEYBOARD;
                    // With KEYEVENTF_UNICODE the character goes in wScan and wVk stays 0, so the
                    // text does not depend on the keyboard layout.
                    i.ki.wScan = c;
                    i.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                    in.push_back(i);
                }
            }
        } else {
            // For "ctrl+shift+tab" this becomes ctrl, shift, tab. The keys go down in that order
            // and come up as tab, shift, ctrl, so the modifiers are held around the last key.
            std::vector<WORD> held;
            std::string rest = press;
            for (;;) {
                // Without a plus sign substr takes the whole rest, which is the last part of the
                // press.
                const size_t plus = rest.find('+');
                const std::string part = rest.substr(0, plus);
                WORD vk = 0;
                // A single character is turned into its capital because the virtual key codes of
                // letters and digits equal their ASCII codes: "a" gives the code of A, and "4"
                // stays as it is. An unknown word returns 2 before any key of this press is sent,
                // though earlier presses have already gone out.
                if (part == "ctrl") vk = VK_CONTROL;
                else if (part == "shift") vk = VK_SHIFT;
                else if (part == "alt") vk = VK_MENU;
                else if (part == "enter") vk = VK_RETURN;
                else if (part == "esc") vk = VK_ESCAPE;
                else if (part == "tab") vk = VK_TAB;
                else if (part.size() == 1) vk = static_cast<WORD>(std::toupper(part[0]));
                else return 2;
                held.push_back(vk);
                if (plus == std::string::npos) break;
                rest = rest.substr(plus + 1);
            }
            for (const WORD vk : held) addKey(in, vk, false);
            for (auto it = held.rbegin(); it != held.rend(); ++it) addKey(in, *it, true);
        }
        // The whole press goes in with one call, so no other input can come between its keys. A
        // smaller count means that the system did not accept all of it.
        if (SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) != in.size()) return 1;
        // Gives the dashboard time to handle one press before the next, which may depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return 0;
}

// WM_DPICHANGED as Windows sends it when the window moves to a monitor of
// another DPI. Its suggested rectangle must be in the dashboard's own
// memory, so it is written there first.
int dpiChanged(int dpi, RECT suggested) {
    HWND w = desktop();
    DWORD pid = 0;
    if (!w || !GetWindowThreadProcessId(w, &pid)) return 1;
    // Asks only for the rights that the allocation, the write and the release below need.
    const vuko::UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid));
    if (!process) return 1;
    void* remote = VirtualAllocEx(process.get(), nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return 1;
    bool ok = WriteProcessMemory(process.get(), remote, &suggested, sizeof suggested, nullptr);
    // Sent and not posted: the call returns only once the dashboard has handled the message, so
    // the memory can then be released. Both halves of the WPARAM carry the same DPI, one for each
    // axis.
    if (ok)
        SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    // With MEM_RELEASE the size must be 0; the whole allocation is given back.
    VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    return ok ? 0 : 1;
}

// --- Elements by accessible name -------------------------------------

namespace e2e = vuko::e2e;

// Declared here because accessibleCommand calls it ahead of its definition.
int usage();

// How long press, clickname, value and state look for their element.
constexpr double kFindSeconds = 5;

// A text as one column of a line: tabs and line ends would break the columns.
std::string column(const std::wstring& text) {
    std::string out = vuko::fromWide(text);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

// accLocation gives screen coordinates, while click, pixel and the printed boxes use those of the
// dashboard's client area.
POINT clientPoint(long x, long y) {
    POINT p{x, y};
    ScreenToClient(desktop(), &p);
    return p;
}

int printTree() {
    const std::vector<e2e::Element> elements = e2e::elementsOf(desktop());
    // The client object itself counts as the first element, so an empty list means that there was
    // no object at all and not just a window without children.
    if (elements.empty()) {
        std::fputs("no accessible object for the dashboard\n", stderr);
        return 1;
    }
    for (const e2e::Element& e : elements) {
        const POINT at = clientPoint(e.box.x, e.box.y);
        // Two spaces for each level come first, then the columns split by tabs: role number, role
        // text, state in hexadecimal, box, name and value.
        std::printf("%*s%ld\t%s\t0x%lx\t%ld,%ld,%ld,%ld\t%s\t%s\n", e.depth * 2, "", e.role,
                    column(e.roleText).c_str(), static_cast<unsigned long>(e.state), at.x, at.y, e.box.width,
                    e.box.height, column(e.name).c_str(), column(e.value).c_str());
    }
    return 0;
}

// The element named `name` (with `role`), looked for until `seconds` have
// passed; when it does not come, says so with the names there are.
std::optional<e2e::Element> awaitElement(const std::string& name, std::optional<long> role, double seconds) {
    const vuko::U16 utf16(name);
    // If the conversion gives nothing, the search runs for an element with an empty name.
    const std::wstring wide = utf16 ? utf16.get() : L"";
    std::optional<e2e::Element> found;
    // The tree is walked again on each try, so an element created meanwhile is found. The
    // condition stores its result in found, which is therefore filled when the wait succeeds.
    if (waitUntil(seconds, [&] { return (found = e2e::findElement(desktop(), wide, role)).has_value(); }))
        return found;
    std::string names;
    for (const e2e::Element& e : e2e::elementsOf(desktop())) {
        // Checked before each addition, so the message may go past 1500 bytes by one name but does
        // not grow with the size of the tree.
        if (names.size() > 1500) break;
        names += (names.empty() ? "" : " | ") + column(e.name);
    }
    std::fprintf(stderr, "no element named \"%s\"%s within %.0f s; the tree holds: %s\n", name.c_str(),
                 role ? (" with role " + std::to_string(*role)).c_str() : "", seconds, names.c_str());
    return std::nullopt;
}

// Works through the element's default action, with no mouse message and no need for the element's
// box; clickName is the way through the mouse.
int press(const std::string& name, std::optional<long> role) {
    const std::optional<e2e::Element> e = awaitElement(name, role, kFindSeconds);
    if (!e) return 1;
    const HRESULT hr = e2e::doDefaultAction(*e);
    if (FAILED(hr)) {
        std::fprintf(stderr, "accDoDefaultAction of \"%s\" failed: 0x%08lx\n", name.c_str(),
                     static_cast<unsigned long>(hr));
        return 1;
    }
    return 0;
}

int clickName(const std::string& name, std::optional<long> role) {
    const std::optional<e2e::Element> e = awaitElement(name, role, kFindSeconds);
    if (!e) return 1;
    // The middle of the box: x 100 with width 41 gives 120, as the division drops the half. It has
    // to be worked out before the change to client coordinates, because the box is in screen
    // coordinates.
    const POINT at = clientPoint(e->box.x + e->box.width / 2, e->box.y + e->box.height / 2);
    return clickAt(at.x, at.y) ? 0 : 1;
}

int printFocus() {
    const std::optional<std::wstring> name = e2e::focusedName(desktop());
    if (!name) {
        std::fputs("no element has the focus\n", stderr);
        return 1;
    }
    std::printf("%s\n", column(*name).c_str());
    return 0;
}

// 0 stands for no dashboard; callers check for it before they open or watch the process.
DWORD dashboardProcess() {
    DWORD pid = 0;
    return desktop() && GetWindowThreadProcessId(desktop(), &pid) ? pid : 0;
}

int printEvents(double seconds) {
    const DWORD pid = dashboardProcess();
    if (!pid) return 1;
    const bool watched = e2e::watchEvents(
        pid, seconds,
        [] {
            // The line tells the caller that the hook is in place and that it may now trigger
            // events. It is flushed because the caller waits for it.
            std::printf("watching\n");
            std::fflush(stdout);
        },
        [](const e2e::AccessibleEvent& e) {
            std::printf("%s\t%s", std::string(e2e::eventWord(e.kind)).c_str(), column(e.name).c_str());
            // Only a value change has the third column, so the other lines have two.
            if (e.kind == e2e::EventKind::valueChange) std::printf("\t%s", column(e.value).c_str());
            std::printf("\n");
            std::fflush(stdout);
        });
    return watched ? 0 : 1;
}

// Holds the dashboard's client object while the program exits, then asks
// it again: a client must get failing results, and live on.
int holdObject(double seconds) {
    const DWORD pid = dashboardProcess();
    // Opened while the program runs; the handle goes on standing for that same process after it
    // exits, which the process id alone would not. SYNCHRONIZE is enough to wait on it.
    const vuko::UniqueHandle process(pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr);
    e2e::ComPtr<IAccessible> object;
    if (!process || FAILED(e2e::clientObject(desktop(), object)) || !object) return 1;
    long count = 0;
    // Printed before the wait as a comparison for the results after the exit, and flushed as the
    // caller's sign that it may close the program.
    std::printf("held: accChildCount 0x%08lx\n", static_cast<unsigned long>(object->get_accChildCount(&count)));
    std::fflush(stdout);
    if (WaitForSingleObject(process.get(), static_cast<DWORD>(seconds * 1000)) != WAIT_OBJECT_0) {
        std::fputs("the program did not exit\n", stderr);
        return 1;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    // The two results are printed and not judged: the command succeeds whatever they are, and the
    // caller compares them.
    const HRESULT nameResult = object->get_accName(self, &name);
    SysFreeString(name);
    const HRESULT countResult = object->get_accChildCount(&count);
    std::printf("accName 0x%08lx\naccChildCount 0x%08lx\n", static_cast<unsigned long>(nameResult),
                static_cast<unsigned long>(countResult));
    return 0;
}

// The commands that read the accessible tree; nothing when `a` is none of them.
std::optional<int> accessibleCommand(const std::vector<std::string>& a) {
    static const char* const kCommands[] = {"tree",  "press", "clickname", "waitname", "value", "state",
                                            "location", "focus", "events",   "holdobject"};
    const std::string& cmd = a[0];
    // Checked before COM is started, so the other commands run without it and wmain goes on to
    // look for them.
    if (std::none_of(std::begin(kCommands), std::end(kCommands), [&](const char* c) { return cmd == c; }))
        return std::nullopt;
    // Declared ahead of the elements found below. Locals are destroyed in reverse order, so their
    // COM objects are released while COM is still running.
    const e2e::ComApartment com;
    if (!com.ok()) return 1;
    // Does not check the index; each use follows a test of the number of arguments.
    const auto seconds = [&](size_t i) { return std::atof(a[i].c_str()); };
    if (cmd == "tree" && a.size() == 1) return printTree();
    // NAME [ROLE] commands; waitname has its seconds before the role.
    const size_t roleAt = cmd == "waitname" ? 3 : 2;
    std::optional<long> role;
    // A role that is given but can't be read is a usage error; ignoring it would match elements of
    // other roles.
    if (a.size() > roleAt && !(role = e2e::roleFromWord(a[roleAt]))) return usage();
    // The role is optional, so press takes two or three words in all and waitname three or four.
    // This also guarantees that the seconds of waitname are there.
    const bool named = a.size() == roleAt || a.size() == roleAt + 1;
    if (cmd == "press" && named) return press(a[1], role);
    if (cmd == "clickname" && named) return clickName(a[1], role);
    if (cmd == "waitname" && named) return awaitElement(a[1], role, seconds(2)) ? 0 : 1;
    if ((cmd == "value" || cmd == "state" || cmd == "location") && named) {
        const std::optional<e2e::Element> e = awaitElement(a[1], role, kFindSeconds);
        if (!e) return 1;
        if (cmd == "value") {
            std::printf("%s\n", column(e->value).c_str());
        } else if (cmd == "state") {
            std::printf("0x%lx\n", static_cast<unsigned long>(e->state));
        } else {
            const POINT at = clientPoint(e->box.x, e->box.y);
            std::printf("%ld %ld %ld %ld\n", at.x, at.y, e->box.width, e->box.height);
        }
        return 0;
    }
    if (cmd == "focus" && a.size() == 1) return printFocus();
    if (cmd == "events" && a.size() == 2) return printEvents(seconds(1));
    if (cmd == "holdobject" && a.size() == 2) return holdObject(seconds(1));
    // A command from the list with the wrong arguments ends here and does not go back to wmain as
    // unknown.
    return usage();
}

int usage() {
    std::fputs("usage: driver wait-window S | wait-gone S | visible | client-size | click X Y |\n"
               "  set-target TEXT | set-port TEXT | set-text EDIT_INDEX TEXT | close | tray-command ID |\n"
               "  dialog TITLE S | capture FILE.bmp | pixel X Y | list-windows | traffic S [KIB_PER_S] |\n"
               "  hold-instance S |\n"
               "  bench EXE IDLE_S | first-frames EXE MINIMAL_EXE | clipboard | edit-rects | placement | get-target | keys PRESS... |\n"
               "  dpi-changed DPI LEFT TOP RIGHT BOTTOM |\n"
               "  tree | press NAME [ROLE] | clickname NAME [ROLE] | waitname NAME S [ROLE] |\n"
               "  value NAME [ROLE] | state NAME [ROLE] | location NAME [ROLE] | focus | events S |\n"
               "  holdobject S   (ROLE: pagetab, pushbutton, radiobutton, listitem, text, alert, … or a number)\n",
               stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Coordinates as the dashboard itself sees them, whatever the DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::vector<std::string> a;
    for (int i = 1; i < argc; ++i) a.push_back(vuko::fromWide(argv[i]));
    if (a.empty()) return usage();
    const std::string& cmd = a[0];
    auto number = [&](size_t i) { return i < a.size() ? std::atof(a[i].c_str()) : 0.0; };

    if (cmd == "wait-window") return waitUntil(number(1), [] { return desktop() != nullptr; }) ? 0 : 1;
    if (cmd == "wait-gone") return waitUntil(number(1), [] { return desktop() == nullptr; }) ? 0 : 1;
    if (cmd == "visible") return desktop() && IsWindowVisible(desktop()) ? 0 : 1;
    if (cmd == "client-size") {
        RECT r{};
        if (!GetClientRect(desktop(), &r)) return 1;
        std::printf("%ld %ld\n", r.right, r.bottom);
        return 0;
    }
    if (cmd == "click" && a.size() == 3) return clickAt(static_cast<int>(number(1)), static_cast<int>(number(2))) ? 0 : 1;
    if (const std::optional<int> done = accessibleCommand(a)) return *done;
    if ((cmd == "set-target" || cmd == "set-port") && a.size() == 2) {
        HWND box = editBox(cmd == "set-target" ? 0 : 1);
        return box && SetWindowTextW(box, vuko::u16(a[1]).get()) ? 0 : 1;
    }
    if (cmd == "set-text" && a.size() == 3) {
        HWND box = editBox(static_cast<int>(number(1)));
        return box && SetWindowTextW(box, vuko::u16(a[2]).get()) ? 0 : 1;
    }
    if (cmd == "get-target") {
        // Another process's edit box answers only WM_GETTEXT itself.
        wchar_t text[512] = {};
        SendMessageW(editBox(0), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
        std::printf("%s\n", vuko::fromWide(text).c_str());
        return editBox(0) ? 0 : 1;
    }
    if (cmd == "clipboard") {
        // The clipboard's text, as the dashboard put it there.
        if (!OpenClipboard(nullptr)) return 1;
        std::string text;
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(h))) {
                text = vuko::fromWide(wide);
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
        std::fputs(text.c_str(), stdout);
        return text.empty() ? 1 : 0;
    }
    if (cmd == "edit-rects") return editRects();
    if (cmd == "placement") return placement();
    if (cmd == "keys" && a.size() >= 2) return keys({a.begin() + 1, a.end()});
    if (cmd == "dpi-changed" && a.size() == 6)
        return dpiChanged(static_cast<int>(number(1)),
                          RECT{static_cast<LONG>(number(2)), static_cast<LONG>(number(3)),
                               static_cast<LONG>(number(4)), static_cast<LONG>(number(5))});
    if (cmd == "close") return PostMessageW(desktop(), WM_CLOSE, 0, 0) ? 0 : 1;
    if (cmd == "tray-command" && a.size() == 2) {
        // The tray starts after the window's first frame: a command sent
        // right after the window appeared waits for it, as a user would.
        HWND tray = nullptr;
        waitUntil(15, [&] { return (tray = FindWindowW(kTrayClass, nullptr)) != nullptr; });
        return tray && PostMessageW(tray, WM_COMMAND, static_cast<WPARAM>(number(1)), 0) ? 0 : 1;
    }
    if (cmd == "dialog" && a.size() == 3) {
        DialogSearch search{std::wstring(vuko::u16(a[1]).get())};
        if (!waitUntil(number(2), [&] {
                search.found = nullptr;
                EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr;
            }))
            return 1;
        wchar_t text[2048] = {};
        GetDlgItemTextW(search.found, 0xFFFF, text, 2048);
        std::printf("%s\n", vuko::fromWide(text).c_str());
        PostMessageW(search.found, WM_COMMAND, IDOK, 0);
        PostMessageW(search.found, WM_CLOSE, 0, 0);
        return 0;
    }
    if (cmd == "capture" && a.size() == 2) return capture(a[1].c_str()) ? 0 : 1;
    if (cmd == "pixel" && a.size() == 3) {
        const COLORREF c = pixel(static_cast<int>(number(1)), static_cast<int>(number(2)));
        std::printf("%02x%02x%02x\n", GetRValue(c), GetGValue(c), GetBValue(c));
        return 0;
    }
    if (cmd == "list-windows") return EnumWindows(listWindow, 0) ? 0 : 1;
    if (cmd == "traffic" && (a.size() == 2 || a.size() == 3)) return traffic(number(1), number(2));
    if (cmd == "hold-instance" && a.size() == 2) {
        // The single-instance mutex without any window, as an instance that
        // runs elevated or under another account looks to a second start.
        // Owned, as the instance owns it; released by this process's end.
        const vuko::UniqueHandle mutex(CreateMutexW(nullptr, FALSE, L"Local\\VukoVirivizudeAgRuroziZirazu_3"));
        if (!mutex || WaitForSingleObject(mutex.get(), 0) != WAIT_OBJECT_0) return 1;
        std::printf("held\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(number(1) * 1000)));
        return 0;
    }
    if (cmd == "bench" && a.size() == 3) return bench(vuko::u16(a[1]).get(), number(2));
    if (cmd == "first-frames" && a.size() == 3) return firstFrames(vuko::u16(a[1]).get(), vuko::u16(a[2]).get());
    return usage();
}

// A test program for the hanging-reg.exe test, never shipped. Copied as
// reg.exe first on the PATH, it writes the file named by VUKO_HANG_MARKER and
// then hangs. Run with "scribble", it paints the dashboard's client area
// black from outside and asks the window to repaint itself.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"scribble") {
        HWND window = FindWindowW(L"VukoVirivizudeNetworkMonitorDesktop3", nullptr);
        if (!window) return 1;
        RECT r{};
        GetClientRect(window, &r);
        HDC dc = GetDC(window);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        GdiFlush();
        ReleaseDC(window, dc);
        return InvalidateRect(window, nullptr, FALSE) ? 0 : 1;
    }
    wchar_t marker[MAX_PATH * 4];
    const DWORD n = GetEnvironmentVariableW(L"VUKO_HANG_MARKER", marker, MAX_PATH * 4);
    if (n > 0 && n < MAX_PATH * 4) {
        HANDLE h = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    Sleep(120000);
    return 0;
}

// A test program for no_powershell.sh, never shipped. Copied as
// powershell.exe first on the PATH, it refuses every script, as PowerShell
// does on a PC where a policy or an antivirus blocks it: a message on the
// error output and exit status 1. Each run appends "adapter" (the adapter
// script: its command names Get-NetAdapter) or "other" to the file named by
// VUKO_REFUSED_LOG.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    bool adapterScript = false;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]).find(L"Get-NetAdapter") != std::wstring::npos) adapterScript = true;
    }
    wchar_t log[MAX_PATH * 4];
    const DWORD n = GetEnvironmentVariableW(L"VUKO_REFUSED_LOG", log, MAX_PATH * 4);
    if (n > 0 && n < MAX_PATH * 4) {
        HANDLE h = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            const std::string line = adapterScript ? "adapter\n" : "other\n";
            DWORD written = 0;
            WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            CloseHandle(h);
        }
    }
    const char message[] = "This program is blocked by group policy. For more information, contact your system "
                           "administrator.\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, sizeof message - 1, &written, nullptr);
    return 1;
}

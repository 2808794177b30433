// The process's entry: switches, the start-up decision, and the normal
// instance with its tasks.
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "app/windows_startup.hpp"
#include "core/switches.hpp"
#include "core/win32_windows.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Only the system folder is searched for DLLs, so nothing planted
    // beside the program is loaded (also when it runs elevated).
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 1; argv && i < argc; ++i) args.push_back(vuko::fromWide(argv[i]));
    if (argv) LocalFree(argv);

    const vuko::SwitchParse parsed = vuko::parseSwitches(args);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), stderr);
        return parsed.exitCode;
    }
    // Ending here rather than returning: tasks that still run (monitor,
    // audit, tray) end with the process instead of racing its clean-up.
    ExitProcess(static_cast<UINT>(vuko::runWindowsStartup(parsed.switches)));
}

/*
 * Loads the stored history, then hands ProbeMonitor that history with callbacks for clocks,
 * waiting, routes, name lookup, saving and echo. Loading runs on the caller's thread; probing runs
 * on a detached thread that shares ownership of the monitor with the caller. With the settings
 * disabled neither echoer nor thread is made, but the history is still loaded and handed over.
 */
#include "probe/quality_monitor_windows.hpp"

#include <thread>

#include "core/files.hpp"
#include "core/win32_windows.hpp"
#include "probe/echo_windows.hpp"
#include "probe/probe_monitor.hpp"
#include "probe/resolve_windows.hpp"
#include "probe/routes_windows.hpp"
#include "quality/quality_file.hpp"

namespace vuko {

namespace {

// A debugger shows the name, and Wine passes it to Linux
// (/proc/PID/task/TID/comm), where the benchmark finds the thread's CPU
// time. kernel32 is loaded in every process: no library is loaded here.
void nameThisThread(const wchar_t* name) {
    using SetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    // Looked up once, on the first call; where kernel32 lacks the function the pointer is null and
    // the thread stays unnamed.
    static const auto set = reinterpret_cast<SetThreadDescriptionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (set) (void)set(GetCurrentThread(), name);
}

}  // namespace

std::shared_ptr<QualityMonitor> startQualityMonitor(const quality::QualitySettings& settings,
                                                    const std::string& dataFolder, DoneSignal& done,
                                                    QualityHooks hooks) {
    const std::string path = qualityPath(dataFolder);
    quality::QualityStore stored;
    std::string notice;
    // A first start has no file, and nothing to say of it.
    const bool existed = pathExists(path);
    // A failed load does not stop the start: the monitor goes on with whatever reached `stored`.
    if (Status loaded = quality::loadQualityFile(path, stored); !loaded && existed)
        notice = "İnternet kalitesi kaydı tam okunamadı (" + loaded.error().text +
                 "); dosyanın bir kopyası internet-quality.json.bad-… adıyla saklanır.";

    ProbeDeps deps;
    deps.steadyNow = [] { return std::chrono::steady_clock::now(); };
    deps.wallNow = [] { return nowLocal(); };
    // Captured by reference, so the caller's DoneSignal must outlive the detached thread, which
    // nothing joins.
    deps.waitOrDone = [&done](std::chrono::steady_clock::duration wait) { return done.waitFor(wait); };
    deps.readRoutes = [] { return readIpv4Routes(); };
    deps.resolve = [](const std::string& name) { return resolveIpv4(name); };
    deps.saveFile = [path](const quality::QualityStore& store) { return quality::saveQualityFile(path, store); };
    if (settings.enabled) {
        auto echoer = std::make_shared<IcmpEchoer>();
        // An unusable echoer is only traced, and the thread starts all the same. This has to come
        // before `hooks` is moved from below.
        if (!echoer->unusable().empty() && hooks.trace) hooks.trace("Vuko kalite: " + echoer->unusable());
        deps.echo = [echoer](const ProbeTargets& targets, std::chrono::milliseconds timeout) {
            return echoer->echo(targets, timeout);
        };
    }
    auto monitor = std::make_shared<ProbeMonitor>(settings, std::move(stored), std::move(notice), std::move(deps),
                                                  std::move(hooks));
    // The lambda's own shared_ptr keeps the monitor alive until run() returns, even if the caller
    // drops its copy first.
    if (settings.enabled) std::thread([monitor] {
            nameThisThread(L"vuko-kalite");
            monitor->run();
        }).detach();
    return monitor;
}

}  // namespace vuko

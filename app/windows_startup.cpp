/*
 * Carries out the branches of runStartup with Windows calls and, for a normal start, builds the
 * instance: state, window and tray first, then the quality monitor, then the parts that
 * vuko::runInstance starts in order. The monitor and the tray run on detached threads that nothing
 * joins, so what they use is either not freed or held by a shared_ptr. Once tasks run, app.mu
 * guards the settings and uiMu the window's state.
 */
#include "app/windows_startup.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "app/startup.hpp"
#include "app/window_services_windows.hpp"
#include "collect/audit.hpp"
#include "collect/monitor.hpp"
#include "collect/native_net.hpp"
#include "core/single_instance_windows.hpp"
#include "core/storage.hpp"
#include "core/win32_windows.hpp"
#include "desktop/desktop_state_windows.hpp"
#include "desktop/pages.hpp"
#include "desktop/window_windows.hpp"
#include "install/platform_windows.hpp"
#include "metrics/exposition.hpp"
#include "metrics/figures.hpp"
#include "metrics/metrics_settings.hpp"
#include "metrics/server_windows.hpp"
#include "probe/quality_monitor_windows.hpp"
#include "quality/quality_settings.hpp"
#include "quality/quality_texts.hpp"
#include "tray/tray_windows.hpp"

namespace vuko {

namespace {

bool notifyOn(App& app) {
    std::shared_lock lock(app.mu);
    return app.cfg.Notify;
}

// After a probe round: only a page whose row counts the rounds is woken,
// so no other page's window is woken every round.
void refreshQualityPage(DesktopState& ui) {
    {
        std::lock_guard lock(ui.uiMu);
        if (!pageRow(ui.activeTab).live.probeRounds) return;
    }
    refreshSoon(ui);
}

// What one instance's window and tray share. It lives as long as the
// process, as App does: tasks still running when the window has gone keep
// using it until the process ends.
struct InstanceWindows {
    // Members are built in the order of their declaration: dashboard takes icons, and tray takes
    // icons and the dashboard's state. Moving tray above dashboard would call state() on an object
    // not yet built.
    explicit InstanceWindows(App& app) : dashboard(app, icons), tray(app, dashboard.state(), icons) {}
    ProgramIcons icons;
    DashboardWindow dashboard;
    Tray tray;
};

// A local of runInstance that may be gone before the tasks are, so no thread or callback started
// here captures this; they take references into InstanceWindows or their own copy of quality_.
class WindowsInstance final : public InstanceParts {
public:
    WindowsInstance(InstanceWindows& windows, std::shared_ptr<const QualityMonitor> quality)
        : windows_(windows), quality_(std::move(quality)) {}

    void startMonitor(App& app) override {
        // The tip ends with the connection quality of the moment.
        Tray& tray = windows_.tray;
        DesktopState& ui = windows_.dashboard.state();
        FiguresNotifier figures = [quality = quality_, &tray](const LiveFigures& live) {
            LiveFigures withQuality = live;
            withQuality.qualityTip = quality::tipSuffix(quality->view());
            tray.showFigures(withQuality);
        };
        std::thread([&app, &tray, &ui, figures = std::move(figures)] {
            monitor(app, MonitorHooks{[&tray](std::string_view title, std::string_view text) { tray.notify(title, text); },
                                      figures, [&ui] { refreshSoon(ui); }, [&ui] { return desktopShown(ui); },
                                      [&tray] { return tray.ready(); }});
        }).detach();
    }
    // May return before the icon exists, which is why the others ask tray.ready() instead of
    // counting on it.
    void startTray(App&) override {
        std::thread([&tray = windows_.tray] { tray.run(); }).detach();
    }
    void startFirstAudit(App& app) override { (void)scan(app); }
    void startMetrics(App& app) override {
        MetricsPlan plan;
        {
            std::shared_lock lock(app.mu);
            plan = metricsPlan(app.cfg);
        }
        // Stays a success when the plan is neither refused nor to listen, so that case returns
        // below without a word. A refused plan opens no listener; like a server that fails to
        // start, it only puts its text in the window's status, and the instance runs on.
        Status started = Status::success();
        if (plan.kind == MetricsPlan::Kind::RefusedEmptyAllowList) started = Error{std::string(kEmptyAllowListText)};
        if (plan.kind == MetricsPlan::Kind::Listen)
            started = startMetricsServer(MetricsServerSetup{plan.listen, std::move(plan.allowed),
                                                            [&app, quality = quality_] {
                                                                // Gathered when the callback runs, not when the
                                                                // server starts, so the answer carries current
                                                                // figures.
                                                                MetricsFigures f = metricsFigures(app, nowLocal());
                                                                f.quality = qualityMetrics(quality->view());
                                                                return exposition(f);
                                                            }});
        if (started) return;
        setStatus(windows_.dashboard.state(), started.error().text);
        paintSoon(windows_.dashboard.state());
    }
    void runDesktop(App& app, bool background, std::function<void()> afterFirstFrame) override {
        Tray& tray = windows_.tray;
        WindowServices services(app, windows_.dashboard.state(), tray);
        windows_.dashboard.run(background,
                               DesktopLinks{[&tray] { return tray.ready(); }, std::move(afterFirstFrame),
                                            [&app] { publishTcpCount(app, systemNativeNet().establishedTcp); },
                                            &services});
    }
    void stopTray() override { windows_.tray.stop(); }

private:
    InstanceWindows& windows_;
    std::shared_ptr<const QualityMonitor> quality_;
};

class WindowsStartup final : public StartupActions {
public:
    Status installSelf() override { return vuko::installSelf(); }
    Status uninstallSelf() override { return vuko::uninstallSelf(); }
    Status runElevated(std::string_view arguments) override { return vuko::runElevated(arguments); }
    bool isInstalled() override { return vuko::isInstalled(); }
    bool wantsInstall() override { return vuko::wantsInstall(); }
    bool takeSingleInstance() override { return instance_.take(); }
    RunningInstance meetRunningInstance() override {
        // The first callback is the same take() that failed before: if the running instance ends
        // meanwhile, this object can hold the mutex and runStartup goes on as Ended. The steady
        // clock keeps changes of the system time out of the wait.
        return vuko::meetRunningInstance(InstanceContact{
            [this] { return instance_.take(); }, askRunningInstanceToShow,
            [](std::chrono::milliseconds pause) { Sleep(DWORD(pause.count())); },
            [] { return std::chrono::steady_clock::now(); }});
    }
    void nativeMessage(std::string_view title, std::string_view text) override {
        vuko::nativeMessage(title, text);
    }
    // The two corrections are joined with | and not ||, so the second runs even if the first
    // changed something, and one save covers both. They use app.cfg without a lock because this
    // function has started no task by then.
    void runInstance(bool background) override {
        // The state lives as long as the process: tasks still running when
        // the window has gone keep using it until the process ends.
        App& app = *newApp().release();
        InstanceWindows& windows = *new InstanceWindows(app);
        Tray& tray = windows.tray;
        DesktopState& ui = windows.dashboard.state();
        // As with the quota's keys: what could not be read is corrected and
        // written back before anything uses it.
        if (correctMetricsSettings(app.cfg) | quality::correctQualitySettings(app.cfg))
            (void)saveJSON(settingsPath(app), app.cfg);
        const std::shared_ptr<QualityMonitor> qualityMonitor = startQualityMonitor(
            quality::qualitySettings(app.cfg), app.base, app.done,
            QualityHooks{[&tray](const quality::Balloon& b) { tray.notify(b.title, b.text); },
                         [&app, &tray] { return notifyOn(app) && tray.ready(); }, [&ui] { refreshQualityPage(ui); },
                         [](const std::string& text) { debugTrace(text); }});
        // The stored callback holds its own pointer to the monitor, so leaving runInstance does
        // not destroy it; finish() is therefore called outright as the last step. The text
        // returned is either the confirmation or the reason the save failed.
        app.alsoSaveAtSessionEnd = [qualityMonitor](std::chrono::milliseconds wait) {
            const Status saved = qualityMonitor->saveBeforeSessionEnd(wait);
            return saved ? std::string("internet-quality.json kaydedildi") : saved.error().text;
        };
        {
            // Set before the window runs; until then saveQualityReport would answer with its
            // error.
            std::lock_guard lock(ui.uiMu);
            ui.qualityMonitor = qualityMonitor;
        }
        WindowsInstance parts(windows, qualityMonitor);
        vuko::runInstance(app, background, parts);
        (void)qualityMonitor->finish();
    }

private:
    // Belongs to the object that runWindowsStartup keeps for the whole run, so it outlives the
    // window and the parts.
    InstanceMutex instance_;
};

}  // namespace

int runWindowsStartup(const Switches& switches) {
    WindowsStartup actions;
    return runStartup(switches, actions);
}

}  // namespace vuko

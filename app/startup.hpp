// The start-up decision as plain logic: which branch a run takes, in the
// order install, uninstall, elevated uninstall, normal start. Windows
// implements the actions; tests fake them.
#pragma once

#include <functional>
#include <string_view>

#include "core/app.hpp"
#include "core/result.hpp"
#include "core/single_instance.hpp"
#include "core/switches.hpp"

namespace vuko {

class StartupActions {
public:
    virtual ~StartupActions() = default;
    virtual Status installSelf() = 0;
    virtual Status uninstallSelf() = 0;
    virtual Status runElevated(std::string_view arguments) = 0;
    virtual bool isInstalled() = 0;
    virtual bool wantsInstall() = 0;
    virtual bool takeSingleInstance() = 0;
    // After takeSingleInstance failed: brings the running instance's window
    // forward, or takes its place when it ends meanwhile (meetRunningInstance).
    virtual RunningInstance meetRunningInstance() = 0;
    virtual void nativeMessage(std::string_view title, std::string_view text) = 0;
    // The whole life of a normal instance; returns when its window is gone.
    virtual void runInstance(bool background) = 0;
};

// Said by a second start when the running instance's window cannot be
// brought forward and it does not end, instead of ending without a word.
inline constexpr std::string_view kAlreadyRunningTitle = "Program zaten çalışıyor";
inline constexpr std::string_view kAlreadyRunningText =
    "Vuko Ruzedivoru Ağ ve Rurozi Zirazu zaten çalışıyor, ancak penceresi öne getirilemedi "
    "(yönetici olarak ya da başka bir kullanıcı hesabıyla çalışıyor olabilir). Açık olan "
    "programı bildirim alanındaki simgesinden açabilirsiniz.";

// Returns the process's exit code.
int runStartup(const Switches& switches, StartupActions& actions);

// What a normal instance starts, in order.
class InstanceParts {
public:
    virtual ~InstanceParts() = default;
    virtual void startMonitor(App& app) = 0;
    virtual void startTray(App& app) = 0;
    virtual void startFirstAudit(App& app) = 0;
    // The Prometheus endpoint when the settings turn it on.
    virtual void startMetrics(App&) {}
    // Blocks; calls afterFirstFrame once the window is shown and painted
    // (in background, once it exists).
    virtual void runDesktop(App& app, bool background, std::function<void()> afterFirstFrame) = 0;
    virtual void stopTray() = 0;
};

// Creates the data folder, runs the window and, after its first frame,
// starts the monitor, the tray, the metrics endpoint and (unless in
// background) the first audit;
// when the window is gone, saves the usage and stops the tray.
void runInstance(App& app, bool background, InstanceParts& parts);

}  // namespace vuko

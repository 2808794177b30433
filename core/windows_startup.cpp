/*
 * Supplies the Windows side of the start sequence: runStartup decides the steps and calls back
 * into WindowsStartup for each action. Installing, uninstalling and elevation are refused with an
 * error, and the instance runs with parts that do nothing except wait for the App to finish.
 */
#include "core/windows_startup.hpp"

#include "core/single_instance_windows.hpp"
#include "core/startup.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

namespace {

constexpr wchar_t kDesktopClass[] = L"VukoVirivizudeNetworkMonitorDesktop3";

class WindowsStartup final : public StartupActions {
public:
    Status installSelf() override { return Error{"kurulum bu sürümde yok"}; }
    Status uninstallSelf() override { return Error{"kaldırma bu sürümde yok"}; }
    Status runElevated(std::string_view) override { return Error{"yönetici onayı bu sürümde yok"}; }
    bool isInstalled() override { return true; }
    bool wantsInstall() override { return false; }
    // The vuko:: prefix is needed: without it the name would find this method, which would call
    // itself without end.
    bool takeSingleInstance() override { return vuko::takeSingleInstance(); }
    void showDesktop() override {
        // No window of this class means nothing to bring forward, and the call does nothing.
        if (HWND w = FindWindowW(kDesktopClass, nullptr)) {
            ShowWindow(w, SW_RESTORE);
            ShowWindow(w, SW_SHOW);
            SetForegroundWindow(w);
        }
    }
    void nativeMessage(std::string_view title, std::string_view text) override {
        vuko::nativeMessage(title, text);
    }
    void runInstance(bool background) override {
        std::unique_ptr<App> app = newApp();
        Parts parts;
        vuko::runInstance(*app, background, parts);
    }

private:
    struct Parts final : InstanceParts {
        void startMonitor(App&) override {}
        void startTray(App&) override {}
        void startFirstAudit(App&) override {}
        // Blocks until done is signalled, which keeps the app in runInstance alive until then.
        void runDesktop(App& app, bool) override { app.done.wait(); }
        void stopTray() override {}
    };
};

}  // namespace

int runWindowsStartup(const Switches& switches) {
    WindowsStartup actions;
    return runStartup(switches, actions);
}

}  // namespace vuko

#include "app/startup.hpp"

#include "core/files.hpp"

namespace vuko {

int runStartup(const Switches& s, StartupActions& a) {
    if (s.install) {
        if (Status r = a.installSelf(); !r) {
            a.nativeMessage("Kurulum hatası", r.error().text);
            return 1;
        }
        a.nativeMessage("Kurulum tamamlandı",
                        "Program Windows uygulamalarına eklendi. Başlat menüsünden "
                        "çalıştırabilirsiniz.");
        return 0;
    }
    if (s.uninstall && !s.uninstallElevated) {
        if (Status r = a.runElevated("--uninstall-elevated"); !r)
            a.nativeMessage("Yönetici onayı", r.error().text);
        return 0;
    }
    if (s.uninstallElevated) {
        if (Status r = a.uninstallSelf(); !r) {
            a.nativeMessage("Kaldırma hatası", r.error().text);
            return 1;
        }
        a.nativeMessage("Kaldırma tamamlandı",
                        "Program kaldırıldı. Kişisel raporlar varsayılan olarak korundu.");
        return 0;
    }
    // The switches are looked at before the file system, and the file
    // system before the question.
    if (!s.background && !s.portable && !a.isInstalled() && a.wantsInstall()) {
        if (Status r = a.runElevated("--install"); !r)
            a.nativeMessage("Yönetici izni", r.error().text);
        return 0;
    }
    if (!a.takeSingleInstance()) switch (a.meetRunningInstance()) {
            case RunningInstance::Shown:
                return 0;
            case RunningInstance::Unreachable:
                a.nativeMessage(kAlreadyRunningTitle, kAlreadyRunningText);
                return 0;
            case RunningInstance::Ended:
                break;  // this start is the instance now
        }
    a.runInstance(s.background);
    return 0;
}

void runInstance(App& app, bool background, InstanceParts& parts) {
    (void)createFolders(app.base, kOwnerOnlyFolder);
    // The window is shown and painted from the stored files first; what
    // starts child programs and costs CPU waits until then.
    parts.runDesktop(app, background, [&app, background, &parts] {
        parts.startMonitor(app);
        parts.startTray(app);
        parts.startMetrics(app);
        if (!background) parts.startFirstAudit(app);
    });
    // The monitor saves once a minute; the minute since then is saved here.
    (void)app.usageSave();
    parts.stopTray();
}

}  // namespace vuko

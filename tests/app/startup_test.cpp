/*
 * Checks the order of decisions at program start and the life of one instance, without touching
 * the real system. FakeActions and FakeParts write each call into a list, and the tests compare
 * that list, so an extra, missing or misplaced step fails as surely as a wrong exit code. The last
 * two tests use a real App on a temporary folder, to see what runInstance leaves on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/startup.hpp"

namespace vuko {
namespace {

// Records every action in order; answers come from the fields.
class FakeActions : public StartupActions {
public:
    // The defaults describe a first start of a program not yet installed, whose user declines to
    // install. Each test changes just the answers it is about.
    bool installed = false;
    bool answerYes = false;
    bool firstInstance = true;
    RunningInstance running = RunningInstance::Shown;
    // An empty optional means that the action succeeds.
    std::optional<Error> installError, uninstallError, elevationError;
    std::vector<std::string> calls;

    Status installSelf() override { return record("installSelf", installError); }
    Status uninstallSelf() override { return record("uninstallSelf", uninstallError); }
    Status runElevated(std::string_view args) override {
        return record("runElevated " + std::string(args), elevationError);
    }
    // The comma operator records the call first and then yields the prepared answer.
    bool isInstalled() override { return calls.push_back("isInstalled"), installed; }
    bool wantsInstall() override { return calls.push_back("wantsInstall"), answerYes; }
    bool takeSingleInstance() override { return calls.push_back("takeSingleInstance"), firstInstance; }
    RunningInstance meetRunningInstance() override { return calls.push_back("meetRunningInstance"), running; }
    void nativeMessage(std::string_view title, std::string_view text) override {
        calls.push_back("message " + std::string(title) + ": " + std::string(text));
    }
    void runInstance(bool background) override {
        calls.push_back(background ? "runInstance background" : "runInstance");
    }

private:
    // The call is recorded before the error is looked at, so failed actions appear in the list
    // too.
    Status record(std::string call, const std::optional<Error>& error) {
        calls.push_back(std::move(call));
        if (error) return *error;
        return Status::success();
    }
};

// Takes pointers to members, so a test names just the switches it turns on; the others keep their
// defaults.
Switches make(std::initializer_list<bool Switches::*> on) {
    Switches s;
    for (auto f : on) s.*f = true;
    return s;
}

using Calls = std::vector<std::string>;

// The background switch does not silence the closing message. A failed installation gives exit
// code 1, a successful one 0.
TEST(Startup, InstallBranch) {
    FakeActions ok;
    EXPECT_EQ(runStartup(make({&Switches::install, &Switches::background}), ok), 0);
    EXPECT_EQ(ok.calls, (Calls{"installSelf",
                               "message Kurulum tamamlandı: Program Windows uygulamalarına "
                               "eklendi. Başlat menüsünden çalıştırabilirsiniz."}));
    FakeActions failing;
    failing.installError = Error{"kurulum klasörü: erişim engellendi"};
    EXPECT_EQ(runStartup(make({&Switches::install}), failing), 1);
    EXPECT_EQ(failing.calls,
              (Calls{"installSelf", "message Kurulum hatası: kurulum klasörü: erişim engellendi"}));
}

// This process only asks for an elevated one, so uninstallSelf is not in the list. A refusal is
// told to the user, yet the exit code stays 0.
TEST(Startup, UninstallAsksForElevationAndEndsWithZero) {
    FakeActions a;
    a.elevationError = Error{"reddedildi"};
    EXPECT_EQ(runStartup(make({&Switches::uninstall}), a), 0);
    EXPECT_EQ(a.calls, (Calls{"runElevated --uninstall-elevated", "message Yönetici onayı: reddedildi"}));
}

// With both switches set the elevated one wins: the list holds no runElevated, so elevation is not
// requested a second time.
TEST(Startup, ElevatedUninstallRunsAtOnceEvenWithUninstall) {
    FakeActions a;
    EXPECT_EQ(runStartup(make({&Switches::uninstall, &Switches::uninstallElevated}), a), 0);
    EXPECT_EQ(a.calls, (Calls{"uninstallSelf",
                              "message Kaldırma tamamlandı: Program kaldırıldı. Kişisel raporlar "
                              "varsayılan olarak korundu."}));
    FakeActions failing;
    failing.uninstallError = Error{"x"};
    EXPECT_EQ(runStartup(make({&Switches::uninstallElevated}), failing), 1);
    EXPECT_EQ(failing.calls.back(), "message Kaldırma hatası: x");
}

// Declining the installation goes on to a normal run. Accepting hands over to an elevated process
// and ends this one, even when elevation is refused, so takeSingleInstance is not reached.
TEST(Startup, InstallQuestionComesFirstOnANormalStart) {
    FakeActions no;
    EXPECT_EQ(runStartup({}, no), 0);
    EXPECT_EQ(no.calls, (Calls{"isInstalled", "wantsInstall", "takeSingleInstance", "runInstance"}));

    FakeActions yes;
    yes.answerYes = true;
    yes.elevationError = Error{"iptal"};
    EXPECT_EQ(runStartup({}, yes), 0);
    EXPECT_EQ(yes.calls, (Calls{"isInstalled", "wantsInstall", "runElevated --install",
                                "message Yönetici izni: iptal"}));
}

// Either switch alone is enough to skip both isInstalled and the question. Without them an
// installed program is still looked up, but the user is not asked.
TEST(Startup, SwitchesRuleOutTheQuestionBeforeTheFileSystemIsAsked) {
    for (auto sw : {&Switches::portable, &Switches::background}) {
        FakeActions a;
        EXPECT_EQ(runStartup(make({sw}), a), 0);
        EXPECT_EQ(a.calls.front(), "takeSingleInstance");
    }
    FakeActions installed;
    installed.installed = true;
    EXPECT_EQ(runStartup({}, installed), 0);
    EXPECT_EQ(installed.calls, (Calls{"isInstalled", "takeSingleInstance", "runInstance"}));
}

TEST(Startup, BackgroundPortableRunsTheInstanceWithoutWindow) {
    FakeActions a;
    EXPECT_EQ(runStartup(make({&Switches::background, &Switches::portable}), a), 0);
    EXPECT_EQ(a.calls, (Calls{"takeSingleInstance", "runInstance background"}));
}

// The fake's default answer is Shown, so the start ends quietly with 0 and runInstance is not
// called.
TEST(Startup, ASecondInstanceOnlyBringsTheFirstForward) {
    FakeActions a;
    a.firstInstance = false;
    EXPECT_EQ(runStartup(make({&Switches::portable}), a), 0);
    EXPECT_EQ(a.calls, (Calls{"takeSingleInstance", "meetRunningInstance"}));
}

// The message appears even for a background start, and the exit code is still 0.
TEST(Startup, ASecondInstanceThatCannotBringTheFirstForwardSaysSo) {
    FakeActions a;
    a.firstInstance = false;
    a.running = RunningInstance::Unreachable;
    EXPECT_EQ(runStartup(make({&Switches::background, &Switches::portable}), a), 0);
    EXPECT_EQ(a.calls, (Calls{"takeSingleInstance", "meetRunningInstance",
                              "message Program zaten çalışıyor: Vuko Ruzedivoru Ağ ve Rurozi Zirazu "
                              "zaten çalışıyor, ancak penceresi öne getirilemedi (yönetici olarak ya da "
                              "başka bir kullanıcı hesabıyla çalışıyor olabilir). Açık olan programı "
                              "bildirim alanındaki simgesinden açabilirsiniz."}));
}

// Ended lets this start carry on to runInstance. The list holds takeSingleInstance once: it is not
// taken again after the other instance has gone.
TEST(Startup, AStartWhileTheInstanceWasEndingBecomesTheInstance) {
    FakeActions a;
    a.firstInstance = false;
    a.running = RunningInstance::Ended;
    EXPECT_EQ(runStartup(make({&Switches::portable}), a), 0);
    EXPECT_EQ(a.calls, (Calls{"takeSingleInstance", "meetRunningInstance", "runInstance"}));
}

// Stands in for the parts that runInstance starts and stops, again as a list of calls.
class FakeParts : public InstanceParts {
public:
    std::vector<std::string> calls;
    void startMonitor(App&) override { calls.push_back("monitor"); }
    void startTray(App&) override { calls.push_back("tray"); }
    void startFirstAudit(App&) override { calls.push_back("audit"); }
    void runDesktop(App&, bool background, std::function<void()> afterFirstFrame) override {
        calls.push_back(background ? "desktop hidden" : "desktop shown");
        // Called between the two desktop entries, so whatever the callback starts is listed
        // between "desktop shown" and "desktop closed".
        afterFirstFrame();
        calls.push_back("desktop closed");
    }
    void stopTray() override { calls.push_back("stopTray"); }
};

// The nested path shows that missing parent folders are created as well.
TEST(Startup, AnInstanceStartsItsTasksInOrderAndCreatesTheDataFolder) {
    const std::string base = testing::TempDir() + "vuko-instance/a/b";
    App app(base);
    FakeParts parts;
    runInstance(app, false, parts);
    // Nothing that starts a child program comes before the first frame.
    EXPECT_EQ(parts.calls, (Calls{"desktop shown", "monitor", "tray", "audit", "desktop closed", "stopTray"}));
    EXPECT_TRUE(std::filesystem::is_directory(base));

    FakeParts background;
    // A hidden start leaves out the first audit, while the monitor and the tray still start.
    runInstance(app, true, background);
    EXPECT_EQ(background.calls, (Calls{"desktop hidden", "monitor", "tray", "desktop closed", "stopTray"}));
}

// This runDesktop never calls the callback, so the monitor is not started. The usage can reach the
// disk only through the save runInstance makes after the desktop returns.
TEST(Startup, TheUsageSinceTheMonitorsLastSaveIsSavedWhenTheWindowIsGone) {
    const std::string base = testing::TempDir() + "vuko-instance-usage";
    // Data left by an earlier run could add its own days or bytes to the figures checked below.
    std::filesystem::remove_all(base);
    App app(base);
    struct Parts : FakeParts {
        void runDesktop(App& app, bool, std::function<void()>) override {
            // Changing app.usage needs the exclusive lock. It is released when the override
            // returns, before runInstance goes on.
            std::unique_lock lock(app.mu);
            addToDay(app.usage, "2026-12-14", {"Ethernet", 1234, 56});
        }
    } parts;
    runInstance(app, true, parts);
    // A second App on the same folder has only the saved files to go by, so it proves that the
    // figures were written.
    auto again = newAppAt(base);
    // ASSERT ends the test here if the list is empty, before Days[0] is read.
    ASSERT_EQ(again->usage.Days.size(), 1u);
    EXPECT_EQ(again->usage.Days[0].Adapters.at(0).Received, 1234u);
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace vuko

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/app.hpp"
#include "core/files.hpp"
#include "core/storage.hpp"

namespace vuko {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("vuko-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string path() const { return path_.string(); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

Snapshot audit(int n) {
    Snapshot s;
    s.At = ZonedTime::fromUnixNanos(1700000000000000000 + int64_t(n) * 1000000000, 3 * 3600);
    s.ID = std::to_string(s.At.unixNanos());
    s.Computer = "PC-" + std::to_string(n);
    s.Software = std::vector<Software>{{"Program " + std::to_string(n), "1.0"}};
    return s;
}

void writeHistory(const std::string& path, int count) {
    std::vector<Snapshot> list;
    for (int i = 0; i < count; ++i) list.push_back(audit(i));
    ASSERT_TRUE(saveJSON(path, list).ok());
}

TEST(AppDir, FallsBackFromLocalAppDataToAppData) {
    const char* oldLocal = std::getenv("LOCALAPPDATA");
    const std::string keep = oldLocal ? oldLocal : "";
    ::setenv("LOCALAPPDATA", "/l", 1);
    ::setenv("AppData", "/r", 1);
    EXPECT_EQ(appDir(), "/l/VukoVirivizude/DorvanetAnaliz");
    ::setenv("LOCALAPPDATA", "", 1);
    EXPECT_EQ(appDir(), "/r/VukoVirivizude/DorvanetAnaliz");
    ::unsetenv("AppData");
    EXPECT_EQ(appDir(), (fs::temp_directory_path() / "VukoVirivizude/DorvanetAnaliz").string());
    if (oldLocal) ::setenv("LOCALAPPDATA", keep.c_str(), 1); else ::unsetenv("LOCALAPPDATA");
}

TEST(NewApp, SettingsKeysReplaceDefaultsAndBrokenFilesKeepThem) {
    TempFolder dir;
    ASSERT_TRUE(writeFile(dir.file("settings.json"), R"({"cpuLimit": 75})", kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    EXPECT_EQ(app->cfg.CPULimit, 75);
    EXPECT_EQ(app->cfg.RAMLimit, 90);
    EXPECT_TRUE(app->cfg.Notify);
    EXPECT_FALSE(app->cfg.AutoStart);
    EXPECT_EQ(app->cfg.ScheduleMinutes, 0);
    EXPECT_FALSE(app->cfg.Minimized);
    EXPECT_TRUE(app->latest.At.isZero());
    EXPECT_FALSE(app->done.isClosed());

    ASSERT_TRUE(writeFile(dir.file("settings.json"), "cpuLimit = 75", kOwnerOnlyFile).ok());
    EXPECT_EQ(newAppAt(dir.path())->cfg.CPULimit, 90);
}

TEST(NewApp, TheLastAuditInTheFileIsTheLatestAndLongHistoriesAreKeptWhole) {
    TempFolder dir;
    writeHistory(dir.file("history.json"), 3);
    auto app = newAppAt(dir.path());
    ASSERT_EQ(app->history.size(), 3u);
    EXPECT_EQ(app->latest.Computer, "PC-2");
    EXPECT_TRUE(app->lastScan.sameInstant(audit(2).At));

    writeHistory(dir.file("history.json"), 75);
    app = newAppAt(dir.path());
    EXPECT_EQ(app->history.size(), 75u);
    app->historySave(audit(100));
    EXPECT_EQ(app->history.size(), 60u);
    EXPECT_EQ(app->history.front().Computer, "PC-16");
    EXPECT_EQ(newAppAt(dir.path())->history.size(), 60u);
}

TEST(HistorySave, TheSixtyFirstAuditDropsTheOldest) {
    TempFolder dir;
    auto app = newAppAt(dir.path());
    for (int i = 0; i < 61; ++i) app->historySave(audit(i));
    EXPECT_EQ(app->history.size(), 60u);
    EXPECT_EQ(app->latest.Computer, "PC-60");
    EXPECT_TRUE(app->lastScan.sameInstant(audit(60).At));

    std::vector<Snapshot> onDisk;
    ASSERT_TRUE(loadJSON(dir.file("history.json"), onDisk).ok());
    ASSERT_EQ(onDisk.size(), 60u);
    EXPECT_EQ(onDisk.front().Computer, "PC-1");
    EXPECT_EQ(onDisk.back().Computer, "PC-60");
}

TEST(SaveJson, WritesTwoSpaceIndentWithoutTrailingLineEnd) {
    TempFolder dir;
    Config c;
    const std::string path = dir.file("sub/settings.json");
    ASSERT_TRUE(saveJSON(path, c).ok());
    EXPECT_EQ(*readFile(path),
              "{\n  \"autoStart\": false,\n  \"scheduleMinutes\": 0,\n  \"cpuLimit\": 90,\n"
              "  \"ramLimit\": 90,\n  \"notify\": true,\n  \"minimized\": false\n}");
    EXPECT_EQ(fs::status(dir.file("sub")).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SaveJson, AStaleTemporaryFileIsOverwritten) {
    TempFolder dir;
    const std::string path = dir.file("history.json");
    ASSERT_TRUE(writeFile(path + ".new", std::string(100000, 'x'), kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    app->historySave(audit(1));
    EXPECT_FALSE(pathExists(path + ".new"));
    std::vector<Snapshot> onDisk;
    ASSERT_TRUE(loadJSON(path, onDisk).ok());
    EXPECT_EQ(onDisk.size(), 1u);
}

TEST(SaveJson, WhenBothRenamesFailTheAuditStaysInMemory) {
    TempFolder dir;
    // A non-empty folder where history.json should be: neither rename nor
    // delete can replace it.
    fs::create_directories(dir.file("history.json") + std::string("/keep"));
    auto app = newAppAt(dir.path());
    app->historySave(audit(7));
    EXPECT_EQ(app->latest.Computer, "PC-7");
    EXPECT_TRUE(pathExists(dir.file("history.json.new")));
    EXPECT_FALSE(replaceFile(dir.file("history.json"), "[]").ok());
}

TEST(LoadJson, BadFilesGiveDefaultsAndAnEmptyHistory) {
    TempFolder dir;
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37);
    const std::string full = *json::encodeJson(std::vector<Snapshot>{audit(1), audit(2)}, true);
    std::string huge = "[" + std::string(50 * 1024 * 1024, ' ');
    const std::string cases[] = {
        full.substr(0, full.size() / 2),                               // truncated
        binary,                                                        // binary
        std::string(100000, '[') + std::string(100000, ']'),           // deeply nested
        huge,                                                          // 50 MB, unterminated
        "{\"cpuLimit\": " + std::string(50 * 1024 * 1024, '9') + "}",  // 50 MB number
    };
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(writeFile(dir.file("settings.json"), bytes, kOwnerOnlyFile).ok());
        ASSERT_TRUE(writeFile(dir.file("history.json"), bytes, kOwnerOnlyFile).ok());
        auto app = newAppAt(dir.path());
        EXPECT_EQ(app->cfg.CPULimit, 90);
        EXPECT_TRUE(app->history.empty());
        EXPECT_TRUE(app->latest.At.isZero());
    }
}

TEST(LoadJson, OneBadByteInAStringDoesNotLoseTheHistory) {
    TempFolder dir;
    std::string text = *json::encodeJson(std::vector<Snapshot>{audit(1), audit(2)}, true);
    text.replace(text.find("PC-1"), 1, "\xFF");
    ASSERT_TRUE(writeFile(dir.file("history.json"), text, kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    ASSERT_EQ(app->history.size(), 2u);
    EXPECT_EQ(app->history[0].Computer, "\xEF\xBF\xBD" "C-1");
}

// A save killed at a random moment leaves history.json whole: either the old
// content or the new one.
TEST(SaveJson, AnInterruptedSaveLeavesTheOldOrTheNewFile) {
    TempFolder dir;
    const std::string path = dir.file("history.json");
    std::vector<Snapshot> oldList, newList;
    for (int i = 0; i < 60; ++i) oldList.push_back(audit(i));
    for (int i = 0; i < 60; ++i) newList.push_back(audit(1000 + i));
    const std::string oldText = *json::encodeJson(oldList, true);
    const std::string newText = *json::encodeJson(newList, true);

    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(replaceFile(path, oldText).ok());
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            (void)!::write(ready[1], "x", 1);
            for (;;) {
                (void)replaceFile(path, newText);
                (void)replaceFile(path, oldText);
            }
        }
        ::close(ready[1]);
        char c;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        // The pause only chooses where the save is interrupted.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string onDisk = *readFile(path);
        ASSERT_TRUE(onDisk == oldText || onDisk == newText) << "round " << round;
    }
}

}  // namespace
}  // namespace vuko

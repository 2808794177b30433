/*
 * Checks how settings, audit history and traffic usage survive saving and loading, above all when
 * a file is damaged, too large or cut off in the middle of a save. Most tests put chosen bytes
 * into a temporary folder, build an App on it with newAppAt, look at what was loaded, then save
 * and look at the folder again. Three names matter there: the main file, the .new file a save
 * writes first, and the .bad- copies that keep content the loader could not fully use. Tests that
 * kill a process, end it early or limit its memory do so in a forked child.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "core/app.hpp"
#include "core/aside.hpp"
#include "core/files.hpp"
#include "core/history_read.hpp"
#include "core/storage.hpp"
#include "tests/core/temp_folder.hpp"

namespace vuko {
namespace {

namespace fs = std::filesystem;

// Audits are one second apart, and the ID is the time in nanoseconds, so a different n gives a
// different ID and a higher n a later audit. The number also stands in the computer name, which
// lets a test see which audits were kept.
Snapshot audit(int n) {
    Snapshot s;
    s.At = ZonedTime::fromUnixNanos(1700000000000000000 + int64_t(n) * 1000000000, 3 * 3600);
    s.ID = std::to_string(s.At.unixNanos());
    s.Computer = "PC-" + std::to_string(n);
    s.Software = std::vector<Software>{{"Program " + std::to_string(n), "1.0"}};
    return s;
}

// The list runs from oldest to newest, the order in which the loader takes the last entry as the
// latest. A failed ASSERT here leaves just this helper, and the calling test goes on.
void writeHistory(const std::string& path, int count) {
    std::vector<Snapshot> list;
    for (int i = 0; i < count; ++i) list.push_back(audit(i));
    ASSERT_TRUE(saveJSON(path, list).ok());
}

TEST(AppDir, FallsBackFromLocalAppDataToAppData) {
    const char* oldLocal = std::getenv("LOCALAPPDATA");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    const std::string keep = oldLocal ? oldLocal : "";
    ::setenv("LOCALAPPDATA", "/l", 1);
    ::setenv("AppData", "/r", 1);
    EXPECT_EQ(appDir(), "/l/VukoVirivizude/DorvanetAnaliz");
    ::setenv("LOCALAPPDATA", "", 1);
    // An empty variable is treated like a missing one; otherwise the path would start at the root
    // folder.
    EXPECT_EQ(appDir(), "/r/VukoVirivizude/DorvanetAnaliz");
    ::unsetenv("AppData");
    EXPECT_EQ(appDir(), (fs::temp_directory_path() / "VukoVirivizude/DorvanetAnaliz").string());
    if (oldLocal) ::setenv("LOCALAPPDATA", keep.c_str(), 1); else ::unsetenv("LOCALAPPDATA");
}

// A key missing from the file keeps its default, so a file with one key changes one setting. The
// second text is not JSON at all, and then the limit returns to 90 rather than keeping the 75 of
// the earlier App.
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
    // Loading does not shorten the list, but saving does. The 75 loaded audits and the new one
    // make 76, so the 16 oldest, PC-0 to PC-15, are dropped and PC-16 becomes the first.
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

    // The file is read back on its own, since the list in memory could be right while the saved
    // one is not. Audits 0 to 60 were saved, so PC-0 is the one that must be gone.
    std::vector<Snapshot> onDisk;
    ASSERT_TRUE(loadJSON(dir.file("history.json"), onDisk).ok());
    ASSERT_EQ(onDisk.size(), 60u);
    EXPECT_EQ(onDisk.front().Computer, "PC-1");
    EXPECT_EQ(onDisk.back().Computer, "PC-60");
}

TEST(SaveJson, WritesTwoSpaceIndentWithoutTrailingLineEnd) {
    TempFolder dir;
    Config c;
    // The folder "sub" does not exist yet, so the save has to create it, and with access for the
    // owner alone.
    const std::string path = dir.file("sub/settings.json");
    ASSERT_TRUE(saveJSON(path, c).ok());
    // Compared as exact text, so a new, renamed or reordered setting, or a changed default, fails
    // here and the expected text must change with it.
    EXPECT_EQ(*readFile(path),
              "{\n  \"autoStart\": false,\n  \"scheduleMinutes\": 0,\n  \"cpuLimit\": 90,\n"
              "  \"ramLimit\": 90,\n  \"notify\": true,\n  \"minimized\": false,\n"
              "  \"dataLimitGB\": 0,\n  \"dataLimitStartDay\": 1,\n  \"dataLimitAdapter\": \"\",\n"
              "  \"metricsListen\": \"\",\n  \"metricsAllow\": [],\n  \"qualityEnabled\": true,\n"
              "  \"qualityIntervalSeconds\": 2,\n  \"qualityHost\": \"1.1.1.1\",\n  \"qualityGateway\": \"\",\n"
              "  \"saveIntervalSeconds\": 60,\n  \"outageNoticeSeconds\": 30,\n  \"adapterRetrySeconds\": 60\n}");
    EXPECT_EQ(fs::status(dir.file("sub")).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SaveJson, AStaleTemporaryFileIsOverwritten) {
    TempFolder dir;
    const std::string path = dir.file("history.json");
    // The leftover is far longer than the JSON of one audit. If the save wrote over its start
    // without shortening it, the trailing x characters would make the result unreadable.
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
    // The new content stays on disk under the .new name when it cannot take the place of the main
    // file, so it can still be found after a restart.
    EXPECT_TRUE(pathExists(dir.file("history.json.new")));
    EXPECT_FALSE(replaceFile(dir.file("history.json"), "[]").ok());
}

// The same bytes go into both files, so one loop covers both loaders. Neither may crash or take
// over half-read values: settings fall back to the default 90 and the history is empty.
TEST(LoadJson, BadFilesGiveDefaultsAndAnEmptyHistory) {
    TempFolder dir;
    std::string binary;
    // 37 is odd, so the products run through all 256 byte values before repeating, including zero
    // bytes and bytes that are invalid in UTF-8.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37);
    const std::string full = *json::encodeJson(std::vector<Snapshot>{audit(1), audit(2)}, true);
    // At 50 MiB this stays under the 64 MiB size bound, so the parser itself has to cope with it
    // rather than the size check.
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
    // Replaces just the P of the first audit's computer name. The byte FF can never occur in valid
    // UTF-8.
    text.replace(text.find("PC-1"), 1, "\xFF");
    ASSERT_TRUE(writeFile(dir.file("history.json"), text, kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    ASSERT_EQ(app->history.size(), 2u);
    // The bad byte becomes U+FFFD, three bytes in UTF-8. The literal is split because the C after
    // \xBD would otherwise be read as another hex digit.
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
    // Both texts are made before the fork, so the child does nothing but save and the parent
    // compares with exactly the same bytes.
    const std::string oldText = *json::encodeJson(oldList, true);
    const std::string newText = *json::encodeJson(newList, true);

    // A fixed seed gives the same series of pauses in every run, each from 0 to 2999 microseconds.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(replaceFile(path, oldText).ok());
        // The child sends one byte when it is about to start saving. Without this the parent could
        // kill it before it had saved anything, and the round would test nothing.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            (void)!::write(ready[1], "x", 1);
            // Runs until the parent kills it. Switching between the two texts means that a save is
            // under way at nearly any moment the kill arrives.
            for (;;) {
                (void)replaceFile(path, newText);
                (void)replaceFile(path, oldText);
            }
        }
        ::close(ready[1]);
        // The parent has closed its own write end, so this read also returns, with end of file, if
        // the child dies before it writes.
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

// ---- nothing stored is lost ----

const std::string kBom = "\xEF\xBB\xBF";

std::string historyText(int from, int count) {
    std::vector<Snapshot> list;
    for (int i = from; i < from + count; ++i) list.push_back(audit(i));
    return *json::encodeJson(list, true);
}

// Finds copies by the start of the name, the file's name and then ".bad-". Copies of
// history.json.new are therefore not counted as copies of history.json, and a test can ask for
// each separately.
std::vector<std::string> asideCopies(const TempFolder& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string file = e.path().filename().string();
        if (file.rfind(name + ".bad-", 0) == 0) found.push_back(e.path().string());
    }
    return found;
}

// The IDs of every audit with a time in the file; no size bound here.
std::set<std::string> auditIds(const std::string& path) {
    std::set<std::string> ids;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Snapshot& s : decodeHistory(text).entries) ids.insert(s.ID);
    return ids;
}

// Each case loads a file, saves one more audit, then gathers the IDs from the saved history and
// from the aside copy. An audit may be missing from one of them, but not from both.
TEST(SafeHistory, EveryWholeAuditSurvivesLoadAndOneSave) {
    // 70 audits of 1 MB each: valid JSON over the 64 MiB bound.
    std::vector<Snapshot> big;
    for (int i = 0; i < 70; ++i) {
        big.push_back(audit(i));
        big.back().OS = std::string(1 << 20, 'w');
    }
    std::string twoAudits = historyText(0, 2);
    std::string badTime = historyText(0, 3);
    // Only the time of audit 1 is spoiled. That audit is left out on loading, while those before
    // and after it are kept.
    badTime.replace(badTime.find(formatRFC3339(audit(1).At)), formatRFC3339(audit(1).At).size(),
                    "dün akşam");
    std::string wrongType = historyText(0, 2);
    // The six characters are the name with its quotes, so a number now stands where text is
    // expected. The audit still loads because its time is good, but the odd value is lost, which
    // is why a copy must be kept.
    wrongType.replace(wrongType.find("\"PC-0\""), 6, "42");
    std::string empties = "[";
    // The text has 2 brackets, 2,000,000 braces and 999,999 commas, 3,000,001 bytes in all. That
    // is far below the size bound, so this case depends on how the entries are handled, not on the
    // file's length.
    for (int i = 0; i < 1000000; ++i) empties += i ? ",{}" : "{}";
    empties += "]";

    const struct {
        const char* name;
        std::string bytes;
        // These are looked up by ID after the save. The 70 MB case lists none, so its audits are
        // covered by comparing the aside copy byte for byte.
        std::vector<int> whole;  // audits whole in the file
        size_t loaded;
        bool asideCopy;
    } cases[] = {
        {"byte-order mark", kBom + twoAudits, {0, 1}, 2, false},
        {"bad time in the middle", badTime, {0, 2}, 2, true},
        {"wrongly typed value", wrongType, {0, 1}, 2, true},
        {"70 MB of valid JSON", *json::encodeJson(big, false), {}, 0, true},
        {"a million empty objects", empties, {}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("history.json");
        ASSERT_TRUE(writeFile(path, c.bytes, kOwnerOnlyFile).ok());
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses, not text.
        if (c.name == std::string("70 MB of valid JSON")) {
            ASSERT_GT(c.bytes.size(), 70u << 20);
        }
        if (c.name == std::string("a million empty objects")) {
            ASSERT_LT(c.bytes.size(), 3u << 20);
        }

        auto app = newAppAt(dir.path());
        EXPECT_EQ(app->history.size(), c.loaded);
        for (const Snapshot& s : app->history) EXPECT_FALSE(s.At.isZero());
        EXPECT_EQ(app->latest.At.isZero(), c.loaded == 0);
        app->historySave(audit(500));

        std::set<std::string> kept = auditIds(path);
        // Audit 500 is in none of the inputs, so its ID always adds exactly one to those that were
        // loaded.
        EXPECT_EQ(kept.size(), c.loaded + 1);
        const std::vector<std::string> copies = asideCopies(dir, "history.json");
        ASSERT_EQ(copies.size(), c.asideCopy ? 1u : 0u);
        for (const std::string& copy : copies) {
            EXPECT_EQ(*readFile(copy), c.bytes) << "the aside copy is the file as it was";
            for (const std::string& id : auditIds(copy)) kept.insert(id);
        }
        for (int i : c.whole) EXPECT_EQ(kept.count(audit(i).ID), 1u) << "audit " << i;
        std::vector<Snapshot> onDisk;
        (void)loadJSON(path, onDisk);
        for (const Snapshot& s : onDisk) EXPECT_FALSE(s.At.isZero());
    }
}

TEST(SafeHistory, TheAsideCopyIsMadeOnceAndNamedByTheTime) {
    TempFolder dir;
    const std::string path = dir.file("history.json");
    ASSERT_TRUE(writeFile(path, "[{\"at\": \"yok\"}]", kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    // Loading just marks the file; the copy is made by the next save, before the content is
    // replaced. That save also clears the mark, so the second save makes no further copy.
    EXPECT_TRUE(markedForAside(path));
    app->historySave(audit(1));
    app->historySave(audit(2));
    EXPECT_FALSE(markedForAside(path));
    const std::vector<std::string> copies = asideCopies(dir, "history.json");
    ASSERT_EQ(copies.size(), 1u);
    const std::string name = fs::path(copies[0]).filename().string();
    ASSERT_EQ(name.size(), std::string("history.json.bad-20261214-094455").size()) << name;
    // "history.json.bad-" is 17 characters long. Eight digits of the date fill places 17 to 24,
    // the hyphen is at 25, and the six digits of the time run from 26 to the end.
    EXPECT_EQ(name.find_first_not_of("0123456789", 17), 25u) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789", 26), std::string::npos) << name;

    // Hour, minute and second have one digit each here, to show that they are padded with zeros:
    // 9:04:05 becomes 090405.
    const ZonedTime at = ZonedTime::fromCivil({2026, 12, 14, 9, 4, 5, 0}, 3 * 3600);
    EXPECT_EQ(asideName("/d/settings.json", at), "/d/settings.json.bad-20261214-090405");
}

TEST(SafeHistory, OnlyTheNewestThousandEntriesAreKept) {
    TempFolder dir;
    ASSERT_TRUE(writeFile(dir.file("history.json"), historyText(0, 1005), kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    // Of audits 0 to 1004 the last 1000 are kept, so PC-5 is the first. The five left out exist
    // nowhere but in the file, so it is marked to be copied before a save replaces it.
    ASSERT_EQ(app->history.size(), kHistoryReadLimit);
    EXPECT_EQ(app->history.front().Computer, "PC-5");
    EXPECT_EQ(app->latest.Computer, "PC-1004");
    EXPECT_TRUE(markedForAside(dir.file("history.json")));
}

TEST(SafeSettings, AByteOrderMarkAndAWrongTypeKeepTheUsersValues) {
    TempFolder dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(writeFile(path, kBom + R"({"cpuLimit": 75, "notify": false, "minimized": true})",
                          kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    EXPECT_EQ(app->cfg.CPULimit, 75);
    EXPECT_FALSE(app->cfg.Notify);
    EXPECT_TRUE(app->cfg.Minimized);
    // A byte-order mark loses no value, so the file is not marked and saving leaves no copy
    // behind.
    EXPECT_FALSE(markedForAside(path));
    ASSERT_TRUE(saveJSON(path, app->cfg).ok());
    EXPECT_TRUE(asideCopies(dir, "settings.json").empty());

    const std::string typed = R"({"cpuLimit": "çok", "ramLimit": 70})";
    ASSERT_TRUE(writeFile(path, typed, kOwnerOnlyFile).ok());
    app = newAppAt(dir.path());
    // One unusable value costs just its own key: the CPU limit takes its default while the RAM
    // limit beside it is read as 70.
    EXPECT_EQ(app->cfg.CPULimit, 90);
    EXPECT_EQ(app->cfg.RAMLimit, 70);
    ASSERT_TRUE(saveJSON(path, app->cfg).ok());
    const std::vector<std::string> copies = asideCopies(dir, "settings.json");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(*readFile(copies[0]), typed);
}

// The limit is held between 0 and 1,000,000 and the start day between 1 and 28. Each is corrected
// on its own: in the last case -900 becomes 1, while 0.0625 stays as it is.
TEST(SafeSettings, AQuotaOutOfRangeIsReadAsTheNearestValidValueAndSavedBack) {
    struct Case {
        const char* file;
        double limit;
        int64_t day;
        bool savedBack;
    } cases[] = {
        {R"({"cpuLimit": 75, "dataLimitGB": 12.5, "dataLimitStartDay": 15, "dataLimitAdapter": "Wi-Fi"})", 12.5, 15,
         false},
        {R"({"cpuLimit": 75, "dataLimitGB": -4, "dataLimitStartDay": 31, "dataLimitAdapter": "Wi-Fi"})", 0, 28, true},
        {R"({"cpuLimit": 75, "dataLimitGB": 5e9, "dataLimitStartDay": 0, "dataLimitAdapter": "Wi-Fi"})", 1e6, 1,
         true},
        {R"({"cpuLimit": 75, "dataLimitGB": 0.0625, "dataLimitStartDay": -900, "dataLimitAdapter": "Wi-Fi"})",
         0.0625, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder dir;
        const std::string path = dir.file("settings.json");
        ASSERT_TRUE(writeFile(path, c.file, kOwnerOnlyFile).ok());
        auto app = newAppAt(dir.path());
        EXPECT_EQ(app->cfg.DataLimitGB, c.limit);
        EXPECT_EQ(app->cfg.DataLimitStartDay, c.day);
        EXPECT_EQ(app->cfg.DataLimitAdapter, "Wi-Fi");
        EXPECT_EQ(app->cfg.CPULimit, 75);
        // Written back corrected, the other keys as they were read.
        Config onDisk;
        ASSERT_TRUE(loadJSON(path, onDisk).ok());
        // The exact text shows whether the file was rewritten. With nothing to correct, loading
        // must leave it as it was, byte for byte.
        EXPECT_EQ(*readFile(path) == c.file, !c.savedBack);
        EXPECT_EQ(onDisk.DataLimitGB, c.limit);
        EXPECT_EQ(onDisk.DataLimitStartDay, c.day);
        EXPECT_EQ(onDisk.DataLimitAdapter, "Wi-Fi");
        EXPECT_EQ(onDisk.CPULimit, 75);
        EXPECT_EQ(onDisk.RAMLimit, 90);
        // A value moved into its range counts as a correction, not as damage, so no copy is set
        // aside.
        EXPECT_TRUE(asideCopies(dir, "settings.json").empty());
    }
}

TEST(SafeHistory, ASaveCutBetweenItsRenamesIsRecoveredFromTheNewFile) {
    TempFolder dir;
    const std::string path = dir.file("history.json");
    ASSERT_TRUE(writeFile(path, historyText(0, 2), kOwnerOnlyFile).ok());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int renames = 0;
        // The real steps are used except for rename, which fails the first time and ends the
        // process the second time. In between, replaceFile deletes the main file to make room, and
        // that is the gap this test needs.
        SaveSteps steps = platformSaveSteps();
        const auto rename = steps.rename;
        steps.rename = [&](std::string_view from, std::string_view to) -> Status {
            if (++renames == 1) return Error{"held open by a scanner"};
            ::_exit(0);  // the process ends before the second rename
            return rename(from, to);
        };
        (void)replaceFile(path, historyText(0, 3), steps);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Confirms the state the rest depends on: the main file is gone and the whole list of three
    // audits exists only under the .new name.
    ASSERT_FALSE(pathExists(path));
    ASSERT_TRUE(pathExists(path + ".new"));

    auto app = newAppAt(dir.path());
    ASSERT_EQ(app->history.size(), 3u);
    EXPECT_EQ(app->latest.Computer, "PC-2");
    // Saving the recovered history adds a fourth audit, puts the main file back and uses up the
    // .new file.
    app->historySave(audit(3));
    EXPECT_EQ(auditIds(path).size(), 4u);
    EXPECT_FALSE(pathExists(path + ".new"));
}

// The .new file is written after the main file here.
TEST(SafeHistory, TheNewFileIsReadWhenWholeAndWrittenLaterOrTheMainFileUnreadable) {
    const struct {
        const char* name;
        std::string main, spare;
        // The .new file holds four audits, so 4 means it was chosen. 0 means that neither file was
        // whole; the audits before the cut are not picked out of it.
        size_t loaded;
    } cases[] = {
        {"main file whole", historyText(0, 1), historyText(0, 4), 4},
        {"main file not JSON", "[{", historyText(0, 4), 4},
        {"main file partly read", R"([{"at": "yok"}])", historyText(0, 4), 4},
        {"new file cut short", "", historyText(0, 4).substr(0, 100), 0},
        {"both cut short", historyText(0, 2).substr(0, 100), historyText(0, 4).substr(0, 100), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("history.json");
        if (!c.main.empty()) {
            ASSERT_TRUE(writeFile(path, c.main, kOwnerOnlyFile).ok());
        }
        ASSERT_TRUE(writeFile(path + ".new", c.spare, kOwnerOnlyFile).ok());
        // The times are set two seconds apart by hand, since two writes in a row can get the same
        // time on a file system with coarse clocks.
        if (!c.main.empty()) fs::last_write_time(path + ".new", fs::last_write_time(path) + std::chrono::seconds(2));
        EXPECT_EQ(newAppAt(dir.path())->history.size(), c.loaded);
    }
}

// A save whose rename and delete both failed (another program held the
// file open) leaves its whole copy only in <name>.new. Each of the three
// stored files: a later whole .new is what the program goes on from, the
// main file kept aside; a .new that is not whole is kept aside before the
// next save writes over it.
TEST(StaleSpare, ALaterWholeNewFileIsLoadedAndANewFileCutShortIsKeptAside) {
    // The older usage has one day and the newer has two, so the number of days tells which file
    // was loaded.
    const std::string olderUsage = [] {
        TrafficUsage u;
        addToDay(u, "2026-12-01", {"Ethernet", 1, 1});
        return *json::encodeJson(u, true);
    }();
    const std::string newerUsage = [] {
        TrafficUsage u;
        addToDay(u, "2026-12-01", {"Ethernet", 1, 1});
        addToDay(u, "2026-12-02", {"Ethernet", 2, 2});
        return *json::encodeJson(u, true);
    }();
    const struct File {
        const char* name;
        std::string older, newer;
        // Gives all three files the same scale, whatever they store: a CPU limit of 71 gives 71 -
        // 70 = 1, and for the others the number of audits or days is already 1 or 2.
        std::function<size_t(const App&)> loaded;  // 1: older, 2: newer
        std::function<void(App&)> save;
    } files[] = {
        {"settings.json", R"({"cpuLimit": 71})", R"({"cpuLimit": 72})",
         [](const App& a) { return size_t(a.cfg.CPULimit - 70); },
         [](App& a) { ASSERT_TRUE(saveJSON(settingsPath(a), a.cfg).ok()); }},
        {"history.json", historyText(0, 1), historyText(0, 2),
         [](const App& a) { return a.history.size(); }, [](App& a) { a.historySave(audit(9)); }},
        {"traffic-usage.json", olderUsage, newerUsage, [](const App& a) { return a.usage.Days.size(); },
         [](App& a) { ASSERT_TRUE(a.usageSave().ok()); }},
    };
    enum class Spare { Later, Earlier, CutShort };
    const struct {
        const char* name;
        Spare spare;
        size_t loaded;
    } cases[] = {
        {"whole and later", Spare::Later, 2},
        {"whole and earlier", Spare::Earlier, 1},
        {"cut short", Spare::CutShort, 1},
    };
    for (const File& f : files)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", .new " + c.name);
            TempFolder dir;
            const std::string path = dir.file(f.name);
            const std::string spare = path + ".new";
            const std::string spareText = c.spare == Spare::CutShort ? f.newer.substr(0, f.newer.size() / 2) : f.newer;
            ASSERT_TRUE(writeFile(path, f.older, kOwnerOnlyFile).ok());
            ASSERT_TRUE(writeFile(spare, spareText, kOwnerOnlyFile).ok());
            // Both times are set relative to the main file's own, so the order does not depend on
            // how fast the two files were written.
            const auto mainTime = fs::last_write_time(path);
            fs::last_write_time(spare, c.spare == Spare::Earlier ? mainTime - std::chrono::minutes(5)
                                                                 : mainTime + std::chrono::minutes(5));

            auto app = newAppAt(dir.path());
            EXPECT_EQ(f.loaded(*app), c.loaded);
            f.save(*app);

            const std::vector<std::string> mainCopies = asideCopies(dir, f.name);
            const std::vector<std::string> spareCopies = asideCopies(dir, std::string(f.name) + ".new");
            // When the .new file wins, the main file is the one about to be lost, so its old text
            // must be in a copy. A whole but earlier .new file has been overtaken by the main file
            // and leaves no copy.
            if (c.spare == Spare::Later) {
                ASSERT_EQ(mainCopies.size(), 1u);
                EXPECT_EQ(*readFile(mainCopies[0]), f.older);
            } else {
                EXPECT_TRUE(mainCopies.empty());
            }
            if (c.spare == Spare::CutShort) {
                ASSERT_EQ(spareCopies.size(), 1u);
                EXPECT_EQ(*readFile(spareCopies[0]), spareText);
            } else {
                EXPECT_TRUE(spareCopies.empty());
            }
            // The save went on from what was loaded.
            EXPECT_GE(f.loaded(*newAppAt(dir.path())), c.loaded);
        }
}

TEST(SafeHistory, RunningOutOfMemoryWhileReadingGivesAnEmptyHistory) {
#if defined(__SANITIZE_ADDRESS__)
    // Its allocator ends the program on a failed allocation rather than
    // throw bad_alloc, and it needs more address space than the limit
    // below leaves.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    TempFolder dir;
    // 60 MB of valid JSON, under the size bound, with too little memory to read it.
    std::vector<Snapshot> big;
    // Sixty texts of 1 MiB keep the file under the 64 MiB bound, so it is not refused for its size
    // and the reader really tries to load it.
    for (int i = 0; i < 60; ++i) {
        big.push_back(audit(i));
        big.back().OS = std::string(1 << 20, 'w');
    }
    ASSERT_TRUE(writeFile(dir.file("history.json"), *json::encodeJson(big, false), kOwnerOnlyFile).ok());
    ASSERT_TRUE(writeFile(dir.file("settings.json"), R"({"cpuLimit": 75})", kOwnerOnlyFile).ok());

    // The limit is set in a child because a lowered hard limit cannot normally be raised again,
    // and because a crash there shows up as a status instead of ending the tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The first number in statm is the address space in use, in pages. The child may grow by
        // 32 MiB beyond that, about half of what the file's text alone needs.
        const rlim_t limit = rlim_t(pages) * ::sysconf(_SC_PAGESIZE) + (32u << 20);
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(3);
        // Running out of memory over the history must not cost the settings: the limit of 75 still
        // has to arrive. Exit code 3 means the memory limit could not be set, 2 that the wrong
        // data was loaded.
        auto app = newAppAt(dir.path());
        ::_exit(app->history.empty() && app->cfg.CPULimit == 75 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the read ended the program";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vuko

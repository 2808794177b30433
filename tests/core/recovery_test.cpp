// A save after a recovery from <name>.new, and the aside copies on a full
// disk: nothing stored is lost, and the folder does not fill up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/app.hpp"
#include "core/aside.hpp"
#include "core/files.hpp"
#include "core/storage.hpp"
#include "tests/core/temp_folder.hpp"

namespace vuko {
namespace {

namespace fs = std::filesystem;

constexpr int kStoredDays = 70;

// Builds a usage file of consecutive days numbered 20000 to 20069. Each day gets a different
// amount, from 1 MiB on the first to 70 MiB on the last.
std::string storedDaysText() {
    TrafficUsage usage;
    for (int i = 0; i < kStoredDays; ++i)
        addToDay(usage, usageDateOfDay(20000 + i), {"Ethernet", uint64_t(i + 1) << 20, 7});
    return *json::encodeJson(usage, true);
}

std::set<std::string> datesLoadedFrom(const std::string& folder) {
    std::set<std::string> dates;
    // A fresh App reads the folder as the next start of the program would, so the result is what a
    // user would still have, whichever file it came from.
    const auto app = newAppAt(folder);
    for (const UsageDay& d : app->usage.Days) dates.insert(d.Date);
    return dates;
}

// Every step from the failAt-th on (or only that one) fails; a failing
// write first writes half of the bytes, as a disk that fills up does.
struct FailingSteps {
    FailingSteps(int failAt, bool onlyThat) : failAt(failAt), onlyThat(onlyThat) {}
    int failAt;
    bool onlyThat;
    int calls = 0;
    std::vector<std::string> seen;

    // Counts the calls of all three kinds of step together, from 0. With failAt 1 and onlyThat
    // false, the first call works and every later one fails; with onlyThat true, the third works
    // again.
    bool fails(const char* step) {
        seen.push_back(step);
        const int n = calls++;
        return onlyThat ? n == failAt : n >= failAt;
    }

    // The returned steps point back to this object, so it has to outlive them. The platform's own
    // steps are copied into each of them.
    SaveSteps steps() {
        const SaveSteps& real = platformSaveSteps();
        return SaveSteps{
            [this, real](std::string_view path, std::string_view bytes) -> Status {
                if (!fails("write")) return real.writeFlushed(path, bytes);
                (void)real.writeFlushed(path, bytes.substr(0, bytes.size() / 2));
                return Error{"write: no space left on device"};
            },
            [this, real](std::string_view from, std::string_view to) -> Status {
                // The real rename is not called, so a failure leaves both names as they were.
                if (fails("rename")) return Error{"rename: no space left on device"};
                return real.rename(from, to);
            },
            [this, real](std::string_view path) -> Status {
                if (fails("remove")) return Error{"remove: access denied"};
                return real.remove(path);
            },
        };
    }
};

TEST(Recovery, ASaveFailingAtAnyStepAfterARecoveryKeepsEveryStoredDay) {
    const std::string stored = storedDaysText();
    std::set<std::string> storedDates;
    for (int i = 0; i < kStoredDays; ++i) storedDates.insert(usageDateOfDay(20000 + i));
    // In both states the stored days exist only in the .new file, which a careless save would
    // write over.
    const struct {
        const char* name;
        std::optional<std::string> main;  // none: missing
    } mains[] = {{"file missing", std::nullopt}, {"file not JSON", std::string("{\"days\": [")}};

    for (const auto& m : mains)
        for (const bool onlyThat : {false, true})
            for (int failAt = 0; failAt < 5; ++failAt) {
                SCOPED_TRACE(std::string(m.name) + (onlyThat ? ", only step " : ", from step ") +
                             std::to_string(failAt));
                TempFolder dir;
                const std::string path = dir.file("traffic-usage.json");
                ASSERT_TRUE(writeFile(path + ".new", stored, kOwnerOnlyFile).ok());
                if (m.main) {
                    ASSERT_TRUE(writeFile(path, *m.main, kOwnerOnlyFile).ok());
                }
                // The app has to load the folder before the save: reading the .new file is what
                // makes the next save put it back first.
                auto app = newAppAt(dir.path());
                ASSERT_EQ(app->usage.Days.size(), size_t(kStoredDays));
                // Day 20100 lies outside the stored range of 20000 to 20069, so it can be told
                // apart from the stored days below.
                addToDay(app->usage, usageDateOfDay(20100), {"Ethernet", 5, 5});

                // Whether this save succeeds does not matter, since a single failed step may be
                // made good by a later one. What counts is what the next start finds.
                FailingSteps failing{failAt, onlyThat};
                (void)replaceFile(path, *json::encodeJson(app->usage, true), failing.steps());
                std::set<std::string> afterFailure = datesLoadedFrom(dir.path());
                // The new day may or may not have reached the disk, and both are fine. The 70
                // stored days all have to be there.
                afterFailure.erase(usageDateOfDay(20100));
                EXPECT_EQ(afterFailure, storedDates) << "steps: " << ::testing::PrintToString(failing.seen);
                // The file that could not be read is still there to recover by hand.
                if (m.main) {
                    const std::vector<std::string> copies = asideCopiesOf(path);
                    const bool mainKept = pathExists(path) && *readFile(path) == *m.main;
                    // Either the unreadable file is still in its place, or it was moved to exactly
                    // one aside copy with the same bytes.
                    EXPECT_TRUE(mainKept || (copies.size() == 1 && *readFile(copies[0]) == *m.main));
                }
            }
}

// Only the spare is there, and the program has read it.
class RecoveredSpare : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros return from the function, which a constructor
    // does not allow.
    RecoveredSpare() {
        EXPECT_TRUE(writeFile(path + ".new", stored, kOwnerOnlyFile).ok());
        app = newAppAt(dir.path());
    }

    // The order of these members matters: path is built from dir, and all of them are ready before
    // the constructor body runs. The app is destroyed before the folder.
    TempFolder dir;
    const std::string path = dir.file("traffic-usage.json");
    const std::string stored = storedDaysText();
    std::unique_ptr<App> app;
};

TEST_F(RecoveredSpare, TheFirstSavePutsItBackBeforeWriting) {
    FailingSteps failing{1, false};  // the rename that puts it back, then a full disk
    // Call 0, the rename, works and call 1, the write, fails, so the new text never takes the
    // place of the stored one.
    EXPECT_FALSE(replaceFile(path, "{}", failing.steps()).ok());
    ASSERT_EQ(failing.seen, (std::vector<std::string>{"rename", "write"}));
    EXPECT_EQ(*readFile(path), stored);

    // Once back, later saves behave as any other.
    ASSERT_TRUE(app->usageSave().ok());
    EXPECT_EQ(datesLoadedFrom(dir.path()).size(), size_t(kStoredDays));
    EXPECT_FALSE(pathExists(path + ".new"));
}

TEST_F(RecoveredSpare, WhenItCannotBePutBackNothingIsWritten) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A new object for each attempt starts the count at 0 again, so the putting back fails
        // every time. A write after that would go over the only copy of the stored days; seeing
        // one rename and nothing else shows that the save stopped there, and that later attempts
        // still try it first.
        FailingSteps failing{0, true};
        EXPECT_FALSE(replaceFile(path, "{}", failing.steps()).ok());
        EXPECT_EQ(failing.seen, (std::vector<std::string>{"rename"}));
    }
    EXPECT_EQ(*readFile(path + ".new"), stored);
    EXPECT_FALSE(pathExists(path));
}

// ---- aside copies ----

std::vector<std::string> names(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) out.push_back(fs::path(p).filename().string());
    return out;
}

TEST(AsideCopies, AtMostFiveAreKeptTheOldestAndTheFourNewest) {
    TempFolder dir;
    const std::string path = dir.file("history.json");
    ASSERT_TRUE(writeFile(path, "[{", kOwnerOnlyFile).ok());
    // Copies of earlier runs, numbered ones among them ("-10" after "-2").
    for (const char* suffix : {"20260101-080000", "20260301-090000", "20260301-090000-2",
                               "20260301-090000-10", "20260402-100000", "20260402-100000-3",
                               "not-a-stamp", "20260501-1200"})
        ASSERT_TRUE(writeFile(path + ".bad-" + suffix, "old", kOwnerOnlyFile).ok());
    ASSERT_TRUE(writeFile(dir.file("settings.json.bad-20250101-000000"), "x", kOwnerOnlyFile).ok());

    // setAsideIfMarked() acts on this mark, which the program otherwise sets when it loads a file
    // it cannot read in full.
    markForAside(path);
    ASSERT_TRUE(setAsideIfMarked(path, ZonedTime::fromCivil({2026, 12, 14, 9, 4, 5, 0}, 3 * 3600)).ok());
    // Six earlier copies and the new one make seven, so two have to go: 20260301-090000 and its
    // -2. The number at the end is compared as a number; in text order -10 would come before -2,
    // and the wrong one would be dropped.
    EXPECT_EQ(names(asideCopiesOf(path)),
              (std::vector<std::string>{"history.json.bad-20260101-080000",
                                        "history.json.bad-20260301-090000-10",
                                        "history.json.bad-20260402-100000",
                                        "history.json.bad-20260402-100000-3",
                                        "history.json.bad-20261214-090405"}));
    // Names that are not aside copies, and other files' copies, stay.
    EXPECT_TRUE(pathExists(path + ".bad-not-a-stamp"));
    EXPECT_TRUE(pathExists(path + ".bad-20260501-1200"));
    EXPECT_TRUE(pathExists(dir.file("settings.json.bad-20250101-000000")));
    EXPECT_EQ(*readFile(path + ".bad-20261214-090405"), "[{");
}

// A disk that fills up, as on a small tmpfs: writes past 64 KiB fail.
TEST(AsideCopies, AFailedCopyOnAFullDiskLeavesNoPartialFile) {
    TempFolder dir;
    const std::string path = dir.file("traffic-usage.json");
    // At 1 MiB the copy cannot fit under the 64 KiB limit set below.
    const std::string damaged = "{\"days\": [" + std::string(1 << 20, ' ');  // not JSON, 1 MiB
    ASSERT_TRUE(writeFile(path, damaged, kOwnerOnlyFile).ok());

    // The limit is set in a child process, so the parent can still read and write the files in
    // full afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        const rlimit r{64 << 10, 64 << 10};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(3);
        auto app = newAppAt(dir.path());
        addToDay(app->usage, "2026-12-14", {"Ethernet", 1, 1});
        // Repeated saves would pile up partial copies if a failed one were not removed.
        for (int attempt = 0; attempt < 10; ++attempt)
            if (app->usageSave().ok()) ::_exit(2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "a save succeeded on the full disk";

    EXPECT_TRUE(asideCopiesOf(path).empty());
    // asideCopiesOf() lists only names with a proper stamp, so the folder is searched as well for
    // a partial copy under another name.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();
    // Without a whole aside copy the save does not go on, and the damaged file stays as it was.
    EXPECT_EQ(*readFile(path), damaged);

    // With room again, the one copy is whole.
    auto app = newAppAt(dir.path());
    addToDay(app->usage, "2026-12-14", {"Ethernet", 1, 1});
    ASSERT_TRUE(app->usageSave().ok());
    const std::vector<std::string> copies = asideCopiesOf(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(*readFile(copies[0]), damaged);
}

}  // namespace
}  // namespace vuko

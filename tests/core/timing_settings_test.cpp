/*
 * Holds three timing keys of Config to their ranges, first in memory and then through the settings
 * file. The first test gives the same raw values to the accessors and to correctTimingSettings and
 * expects both to arrive at the same result. The second writes a settings.json into a fresh
 * folder, creates an App on it, and compares the configuration in memory with the file left on
 * disk. Both compare the keys as one Timing value.
 */
#include "core/timing_settings.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>

#include "core/app.hpp"
#include "core/files.hpp"
#include "core/storage.hpp"
#include "tests/core/temp_folder.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;

struct Timing {
    int64_t save, notice, retry;
    bool operator==(const Timing&) const = default;
};

Timing keysOf(const Config& cfg) { return {cfg.SaveIntervalSeconds, cfg.OutageNoticeSeconds, cfg.AdapterRetrySeconds}; }

// GoogleTest finds this by argument-dependent lookup, so failed comparisons and SCOPED_TRACE show
// a triple such as 20/31/45 instead of raw bytes.
void PrintTo(const Timing& t, std::ostream* out) { *out << t.save << "/" << t.notice << "/" << t.retry; }

// The rows pin the ranges with both ends included: 5 to 60 for save, 5 to 30 for notice and 10 to
// 60 for retry. 4/4/9 lies one below each lower end, 61/31/61 one above each upper end.
TEST(TimingSettings, EachKeyOutOfRangeBecomesTheNearestValidValue) {
    const struct {
        Timing read, held;
        bool changed;
    } cases[] = {
        {{60, 30, 60}, {60, 30, 60}, false},  // the defaults are the longest
        {{5, 5, 10}, {5, 5, 10}, false},
        {{20, 12, 45}, {20, 12, 45}, false},
        {{4, 4, 9}, {5, 5, 10}, true},
        {{0, -1, INT64_MIN}, {5, 5, 10}, true},
        {{61, 31, 61}, {60, 30, 60}, true},
        {{INT64_MAX, 3600, 86400}, {60, 30, 60}, true},
        // One key alone: the others stay as they were.
        {{20, 31, 45}, {20, 30, 45}, true},
        {{20, 12, 3}, {20, 12, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.read));
        Config cfg;
        cfg.SaveIntervalSeconds = c.read.save;
        cfg.OutageNoticeSeconds = c.read.notice;
        cfg.AdapterRetrySeconds = c.read.retry;
        cfg.CPULimit = 75;
        cfg.DataLimitStartDay = 40;  // another corrector's key
        // The accessors read what the corrector writes, corrected or not.
        EXPECT_EQ(saveInterval(cfg), std::chrono::seconds(c.held.save));
        EXPECT_EQ(outageNoticeAfter(cfg), std::chrono::seconds(c.held.notice));
        EXPECT_EQ(adapterRetryAfter(cfg), std::chrono::seconds(c.held.retry));
        // Has to follow the accessor checks, because it changes cfg in place and would hide an
        // accessor that returned the raw value. For 20/31/45 it writes 30 as the notice and
        // returns true.
        EXPECT_EQ(correctTimingSettings(cfg), c.changed);
        EXPECT_EQ(keysOf(cfg), c.held);
        EXPECT_EQ(cfg.CPULimit, 75);
        EXPECT_EQ(cfg.DataLimitStartDay, 40);
        EXPECT_FALSE(correctTimingSettings(cfg)) << "a corrected key stays";
    }
    const Config defaults;
    EXPECT_EQ(saveInterval(defaults), 60s);
    EXPECT_EQ(outageNoticeAfter(defaults), 30s);
    EXPECT_EQ(adapterRetryAfter(defaults), 60s);
}

TEST(TimingSettings, AFileWithAKeyOutOfRangeIsReadCorrectedAndSavedBack) {
    const struct {
        const char* file;
        Timing held;
        bool savedBack;
    } cases[] = {
        {R"({"cpuLimit": 75})", {60, 30, 60}, false},
        {R"({"cpuLimit": 75, "saveIntervalSeconds": 5, "outageNoticeSeconds": 5, "adapterRetrySeconds": 10})",
         {5, 5, 10}, false},
        {R"({"cpuLimit": 75, "saveIntervalSeconds": 1, "outageNoticeSeconds": 0, "adapterRetrySeconds": -3})",
         {5, 5, 10}, true},
        {R"({"cpuLimit": 75, "saveIntervalSeconds": 3600, "outageNoticeSeconds": 31, "adapterRetrySeconds": 61})",
         {60, 30, 60}, true},
        {R"({"cpuLimit": 75, "outageNoticeSeconds": 2})", {60, 5, 60}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder dir;
        const std::string path = dir.file("settings.json");
        ASSERT_TRUE(writeFile(path, c.file, kOwnerOnlyFile).ok());
        const auto app = newAppAt(dir.path());
        EXPECT_EQ(keysOf(app->cfg), c.held);
        EXPECT_EQ(app->cfg.CPULimit, 75);
        // An unchanged text means no save. The first row lacks all three keys and must still stay
        // as written: a missing key takes its default and is no reason to save.
        EXPECT_EQ(*readFile(path) == c.file, !c.savedBack);
        Config onDisk;
        ASSERT_TRUE(loadJSON(path, onDisk).ok());
        EXPECT_EQ(keysOf(onDisk), c.held);
        EXPECT_EQ(onDisk.CPULimit, 75);
        // Saved in place: no aside copy, nothing left half written.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename(), "settings.json");
            ++files;
        }
        EXPECT_EQ(files, 1u);
    }
}

}  // namespace
}  // namespace vuko

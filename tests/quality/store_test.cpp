/*
 * Tests how measurements are kept: encoding and decoding in memory first, then saving and loading
 * in a folder of the test's own. Stores come from a tracker fed with scripted rounds, or from
 * hand-written JSON with one defect each. The decoder is expected to keep the whole entries and
 * report the rest; the file functions must also recover from an interrupted save and copy a
 * damaged file aside before writing over it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/aside.hpp"
#include "core/files.hpp"
#include "quality/quality_file.hpp"
#include "quality/quality_store.hpp"
#include "quality/tracker.hpp"
#include "tests/quality/probe_script.hpp"

namespace vuko::quality {
namespace {

namespace fs = std::filesystem;

// Four outages: three lost rounds, four with both targets lost, three without a connection and
// four at the end. The single g is none, since the internet host answered. Other tests rely on the
// count of four.
QualityStore sample() {
    const ZonedTime t0 = localTime(10, 0, 0);
    QualityTracker tracker({}, std::chrono::seconds(2));
    for (const ProbeRound& r : roundsOf("rrrxxxrrrXXXXrrgrrnnnr" + std::string(30, 'r') + "xxxx", t0, 2))
        tracker.add(r);
    return tracker.store();  // the last outage goes on
}

// A failed ASSERT leaves this helper alone, not the test that called it. Sizes are therefore
// asserted before each loop, as the loops index both stores.
void expectSameStore(const QualityStore& a, const QualityStore& b) {
    ASSERT_EQ(a.outages.size(), b.outages.size());
    for (size_t i = 0; i < a.outages.size(); ++i) {
        EXPECT_TRUE(a.outages[i].start.sameInstant(b.outages[i].start)) << i;
        // The offset is compared apart from the instant, so a time written back in another zone
        // would be noticed.
        EXPECT_EQ(a.outages[i].start.offsetSeconds, b.outages[i].start.offsetSeconds) << i;
        EXPECT_EQ(a.outages[i].end.has_value(), b.outages[i].end.has_value()) << i;
        if (a.outages[i].end && b.outages[i].end) {
            EXPECT_TRUE(a.outages[i].end->sameInstant(*b.outages[i].end)) << i;
        }
        EXPECT_EQ(a.outages[i].cause, b.outages[i].cause) << i;
    }
    for (size_t t = 0; t < kTargetCount; ++t) {
        ASSERT_EQ(a.hours[t].size(), b.hours[t].size());
        for (size_t i = 0; i < a.hours[t].size(); ++i) {
            const HourSummary &x = a.hours[t][i], &y = b.hours[t][i];
            EXPECT_TRUE(x.hour.sameInstant(y.hour));
            EXPECT_EQ(x.sent, y.sent);
            EXPECT_EQ(x.lost, y.lost);
            EXPECT_EQ(x.minMs, y.minMs);
            EXPECT_EQ(x.avgMs.has_value(), y.avgMs.has_value());
            if (x.avgMs && y.avgMs) {
                // Fractions may lose a little when written as text, so they get a tolerance, while
                // counts must match exactly.
                EXPECT_NEAR(*x.avgMs, *y.avgMs, 0.001);
            }
            EXPECT_NEAR(x.measuredSeconds, y.measuredSeconds, 0.001);
            EXPECT_NEAR(x.outageSeconds, y.outageSeconds, 0.001);
        }
    }
    ASSERT_EQ(a.minutes.size(), b.minutes.size());
    for (size_t i = 0; i < a.minutes.size(); ++i) {
        EXPECT_TRUE(a.minutes[i].minute.sameInstant(b.minutes[i].minute)) << i;
        EXPECT_EQ(a.minutes[i].state, b.minutes[i].state) << i;
    }
    // Just its presence is compared, not the instant.
    EXPECT_EQ(a.measuredUntil.has_value(), b.measuredUntil.has_value());
}

TEST(QualityFile, RoundTripKeepsEverything) {
    const QualityStore store = sample();
    ASSERT_EQ(store.outages.size(), 4u);
    // The open outage has to be in the sample, so that an end that is not set goes through the
    // file too.
    ASSERT_FALSE(store.outages.back().end.has_value());
    Result<std::string> bytes = encodeQuality(store);
    ASSERT_TRUE(bytes.ok());
    const QualityRead read = decodeQuality(*bytes);
    EXPECT_TRUE(read.readable);
    EXPECT_FALSE(read.problem) << read.problem->text;
    expectSameStore(store, read.store);
}

struct DamagedCase {
    const char* name;
    std::string text;
    bool readable;
    bool problem;
    size_t outages, internetHours, minutes;
};

TEST(QualityFile, DamagedFilesKeepWhatIsWhole) {
    const std::string outage = R"({"start":"2026-12-15T10:00:00+03:00","end":"2026-12-15T10:00:30+03:00","cause":"modem"})";
    const std::string hour = R"({"hour":"2026-12-15T10:00:00+03:00","sent":10,"lost":1,"avgMs":20})";
    // The five letters stand for the minutes from 10:00 on. The "-" is a minute without a record,
    // so four minutes are read, not five.
    const std::string whole = R"({"version":1,"outages":[)" + outage + "," + outage + R"(],"hours":{"internet":[)" +
                              hour + R"(]},"minutes":{"from":"2026-12-15T10:00:00+03:00","states":"gdo-g"}})";
    // readable tells whether the text could be taken as a store at all, problem whether something
    // was wrong. A bad entry sets problem but leaves readable true and its whole neighbours kept.
    // Entries dropped for age, such as the hour of 1 September or the first of 1441 minutes, are
    // no problem.
    const std::vector<DamagedCase> cases = {
        {"whole", whole, true, false, 2, 1, 4},
        {"not JSON", "nonsense", false, true, 0, 0, 0},
        {"truncated", whole.substr(0, whole.size() / 2), false, true, 0, 0, 0},
        {"empty", "", false, true, 0, 0, 0},
        {"null", "null", true, false, 0, 0, 0},
        {"an array", "[]", false, true, 0, 0, 0},
        {"with a byte-order mark", "\xEF\xBB\xBF" + whole, true, false, 2, 1, 4},
        {"unknown keys", R"({"later":{"a":[1,2]},"outages":[)" + outage + R"(],"hours":{"ipv6":[1],"internet":[)" +
                             hour + R"(]},"x":1})",
         true, false, 1, 1, 0},
        {"a bad time", R"({"outages":[{"start":"yesterday"},)" + outage + R"(,{"start":7}]})", true, true, 1, 0, 0},
        {"an outage without a start", R"({"outages":[{"cause":"modem"},)" + outage + "]}", true, true, 1, 0, 0},
        {"an end before the start",
         R"({"outages":[{"start":"2026-12-15T10:00:00+03:00","end":"2026-12-15T09:00:00+03:00"}]})", true, true, 0, 0,
         0},
        {"an unknown cause", R"({"outages":[{"start":"2026-12-15T10:00:00+03:00","cause":"solar"}]})", true, true, 1,
         0, 0},
        {"a wrongly typed count", R"({"hours":{"internet":[{"hour":"2026-12-15T10:00:00+03:00","sent":"ten"}]}})",
         true, true, 0, 1, 0},
        {"a bad minute letter", R"({"minutes":{"from":"2026-12-15T10:00:00+03:00","states":"g?g"}})", true, true, 0, 0,
         2},
        {"hours beyond 62 days",
         R"({"hours":{"internet":[{"hour":"2026-09-01T10:00:00+03:00"},{"hour":"2026-12-15T10:00:00+03:00"}]}})", true,
         false, 0, 1, 0},
        {"minutes beyond a day",
         R"({"minutes":{"from":"2026-12-14T10:00:00+03:00","states":"o)" + std::string(1440, 'g') + R"("}})", true,
         false, 0, 0, 1440},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QualityRead read = decodeQuality(c.text);
        EXPECT_EQ(read.readable, c.readable);
        EXPECT_EQ(read.problem.has_value(), c.problem) << (read.problem ? read.problem->text : "");
        EXPECT_EQ(read.store.outages.size(), c.outages);
        EXPECT_EQ(read.store.hours[targetIndex(Target::internet)].size(), c.internetHours);
        EXPECT_EQ(read.store.minutes.size(), c.minutes);
    }
    const QualityRead read = decodeQuality(whole);
    EXPECT_EQ(read.store.outages[0].cause, OutageCause::modem);
    EXPECT_EQ(read.store.minutes[2].state, MinuteState::outage);
    // The gap at 10:03 is skipped but still takes its minute, so the fourth entry is 10:04 and not
    // 10:03.
    EXPECT_EQ(read.store.minutes[3].minute.unixSeconds, localTime(10, 4, 0).unixSeconds);
}

// A file of very many outages is read in bounded memory: the newest kept.
TEST(QualityFile, AFloodOfOutagesKeepsTheNewest) {
    std::string text = R"({"outages":[)";
    const ZonedTime t0 = localTime(10, 0, 0);
    constexpr int kCount = 250000;
    for (int i = 0; i < kCount; ++i) {
        if (i) text += ',';
        // Outage i starts i minutes before t0, so the file lists the newest first, the reverse of
        // the order expected after reading.
        text += R"({"start":")" + formatRFC3339(later(t0, -int64_t(i) * 60)) + R"(","cause":"internet"})";
    }
    text += "]}";
    const QualityRead read = decodeQuality(text);
    // Dropping outages for their number is reported, unlike dropping old hours or minutes.
    ASSERT_TRUE(read.problem);
    ASSERT_EQ(read.store.outages.size(), 100000u);
    EXPECT_EQ(read.store.outages.back().start.unixSeconds, t0.unixSeconds);
    // With 100000 kept, the oldest is 99999 minutes before t0, and it stands first.
    EXPECT_EQ(read.store.outages.front().start.unixSeconds, t0.unixSeconds - 99999 * 60);
}

class QualityFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // Process id and counter give each test a folder of its own, even with several test
        // programs at once. One left by an earlier process with the same id is cleared first.
        folder = fs::temp_directory_path() /
                 ("vuko-quality-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Only the name is set; the file does not exist until a test writes it.
        path = (folder / "internet-quality.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    std::string path;
};

TEST_F(QualityFileOnDisk, SavesAndLoads) {
    const QualityStore store = sample();
    ASSERT_TRUE(saveQualityFile(path, store).ok());
    // The spare written during a save must not remain once the save has succeeded.
    EXPECT_FALSE(fs::exists(path + ".new"));
    QualityStore loaded;
    ASSERT_TRUE(loadQualityFile(path, loaded).ok());
    expectSameStore(store, loaded);
}

TEST_F(QualityFileOnDisk, AMissingFileLeavesTheStoreAsItWas) {
    QualityStore store = sample();
    // A missing file is a failure to the caller, but what the store already held is not cleared.
    EXPECT_FALSE(loadQualityFile(path, store).ok());
    EXPECT_EQ(store.outages.size(), 4u);
}

// A save cut between its two renames: the whole spare is read and put back
// by the next save, the damaged file copied aside first.
TEST_F(QualityFileOnDisk, ASpareIsRecoveredThroughTheSharedPath) {
    const QualityStore store = sample();
    Result<std::string> bytes = encodeQuality(store);
    ASSERT_TRUE(bytes.ok());
    ASSERT_TRUE(writeFile(path + ".new", *bytes, kOwnerOnlyFile).ok());
    // The first 40 bytes are cut-off JSON, so the main file cannot be read and loading has to
    // succeed from the spare.
    ASSERT_TRUE(writeFile(path, bytes->substr(0, 40), kOwnerOnlyFile).ok());
    QualityStore loaded;
    ASSERT_TRUE(loadQualityFile(path, loaded).ok());
    expectSameStore(store, loaded);

    QualityStore next = loaded;
    // One outage fewer makes the new save differ from the spare, so the last load shows which of
    // them was read.
    next.outages.pop_back();
    ASSERT_TRUE(saveQualityFile(path, next).ok());
    // The one copy is of the damaged main file, made before it was replaced.
    EXPECT_EQ(asideCopiesOf(path).size(), 1u);
    EXPECT_FALSE(fs::exists(path + ".new"));
    QualityStore again;
    ASSERT_TRUE(loadQualityFile(path, again).ok());
    // Three means the saved store was read; four would mean that the old spare had won.
    EXPECT_EQ(again.outages.size(), 3u);
}

// A file read in part keeps what was whole and is copied aside once before
// the first save writes over it.
TEST_F(QualityFileOnDisk, APartlyReadFileIsCopiedAsideBeforeTheSave) {
    const std::string text =
        R"({"outages":[{"start":"never"},{"start":"2026-12-15T10:00:00+03:00","end":"2026-12-15T10:01:00+03:00"}]})";
    ASSERT_TRUE(writeFile(path, text, kOwnerOnlyFile).ok());
    QualityStore loaded;
    // Loading reports the bad entry as a failure and still fills the store with the whole one, so
    // a caller must not take a failure to mean an empty store.
    EXPECT_FALSE(loadQualityFile(path, loaded).ok());
    EXPECT_EQ(loaded.outages.size(), 1u);
    ASSERT_TRUE(saveQualityFile(path, loaded).ok());
    const std::vector<std::string> aside = asideCopiesOf(path);
    ASSERT_EQ(aside.size(), 1u);
    // The copy must hold the original bytes, bad entry included, since the save writes just what
    // was understood.
    EXPECT_EQ(readFile(aside[0]).value(), text);
    // By now the file on disk is whole, so a further save must not add a second copy.
    ASSERT_TRUE(saveQualityFile(path, loaded).ok());
    EXPECT_EQ(asideCopiesOf(path).size(), 1u);
}

}  // namespace
}  // namespace vuko::quality

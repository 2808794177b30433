// traffic-usage.json: read so that no whole day is lost, saved safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/app.hpp"
#include "core/files.hpp"
#include "core/storage.hpp"
#include "core/usage_json.hpp"
#include "core/usage_read.hpp"
#include "tests/core/temp_folder.hpp"

namespace vuko {
namespace {

// The middle day has two adapters, so a test can damage one value and still check its neighbours.
// The texts the tests replace, such as the middle date, occur once each.
const std::string kThreeDays = R"({
  "days": [
    {"date": "2026-12-12", "adapters": [{"name": "Ethernet", "received": 1000, "sent": 10}]},
    {"date": "2026-12-13", "adapters": [{"name": "Ethernet", "received": 2000, "sent": 20},
                                        {"name": "Wi-Fi", "received": 5, "sent": 6}]},
    {"date": "2026-12-14", "adapters": [{"name": "Ethernet", "received": 3000, "sent": 30}]}
  ]
})";

// Changes the first match only. from must occur in text: otherwise find gives npos and replace
// throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Decodes the file directly, without building an app. An unreadable file gives the same empty set
// as a file with no days.
std::set<std::string> datesIn(const std::string& path) {
    std::set<std::string> dates;
    const Result<std::string> text = readFile(path);
    if (!text) return dates;
    for (const UsageDay& d : decodeUsage(*text).usage.Days) dates.insert(d.Date);
    return dates;
}

// Returns full paths, in whatever order the directory is listed, so callers check the count before
// they use an entry.
std::vector<std::string> asideCopies(const TempFolder& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("traffic-usage.json.bad-", 0) == 0)
            found.push_back(e.path().string());
    return found;
}

// Each row goes through a load and then a save. The save rewrites the file, so whatever the load
// could not take in survives only in the aside copy.
TEST(UsageStore, NoWholeDayIsLostToABadFile) {
    std::string empties = R"({"days": [)";
    for (int i = 0; i < 1000000; ++i) empties += i ? ",{}" : "{}";
    empties += "]}";
    const struct {
        const char* name;
        std::string bytes;
        // The dates expected in memory after the load, and again in the file after the save.
        std::set<std::string> loaded;
        // True when the load had to drop or alter something. A byte-order mark alone does not
        // count, but a wrongly typed value does, even though its day is kept.
        bool asideCopy;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + kThreeDays, {"2026-12-12", "2026-12-13", "2026-12-14"}, false},
        {"bad date in the middle", replaced(kThreeDays, "2026-12-13", "13 Aralık"),
         {"2026-12-12", "2026-12-14"}, true},
        {"wrongly typed value", replaced(kThreeDays, "\"sent\": 20", "\"sent\": \"yirmi\""),
         {"2026-12-12", "2026-12-13", "2026-12-14"}, true},
        {"not JSON", kThreeDays.substr(0, 100), {}, true},
        {"a million empty objects", empties, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("traffic-usage.json");
        ASSERT_TRUE(writeFile(path, c.bytes, kOwnerOnlyFile).ok());

        auto app = newAppAt(dir.path());
        std::set<std::string> loaded;
        for (const UsageDay& d : app->usage.Days) loaded.insert(d.Date);
        EXPECT_EQ(loaded, c.loaded);
        ASSERT_TRUE(app->usageSave().ok());

        std::set<std::string> kept = datesIn(path);
        EXPECT_EQ(kept, c.loaded);
        const std::vector<std::string> copies = asideCopies(dir);
        ASSERT_EQ(copies.size(), c.asideCopy ? 1u : 0u);
        // The copy must match the damaged input byte for byte, not a re-encoded form of it.
        for (const std::string& copy : copies) EXPECT_EQ(*readFile(copy), c.bytes);
    }
}

// A value of the wrong type costs only itself: sent reads as 0, while the received figure beside
// it, the next adapter and the other days stay.
TEST(UsageStore, TheUsersFiguresAreReadWithAByteOrderMarkAndAWrongType) {
    TempFolder dir;
    ASSERT_TRUE(writeFile(dir.file("traffic-usage.json"),
                          "\xEF\xBB\xBF" + replaced(kThreeDays, "\"sent\": 20", "\"sent\": true"),
                          kOwnerOnlyFile)
                    .ok());
    auto app = newAppAt(dir.path());
    ASSERT_EQ(app->usage.Days.size(), 3u);
    const UsageDay& middle = app->usage.Days[1];
    ASSERT_EQ(middle.Adapters.size(), 2u);
    EXPECT_EQ(middle.Adapters[0].Received, 2000u);  // the rest of the entry is read
    EXPECT_EQ(middle.Adapters[0].Sent, 0u);
    EXPECT_EQ(middle.Adapters[1].Sent, 6u);
}

TEST(UsageStore, SavedDaysReadBackTheSame) {
    TempFolder dir;
    auto app = newAppAt(dir.path());
    EXPECT_TRUE(app->usage.Days.empty());
    for (int i = 0; i < 3; ++i)
        addToDay(app->usage, usageDateOfDay(20000 + i), {"Ağ Bağlantısı", uint64_t(i) << 40, 7});
    ASSERT_TRUE(app->usageSave().ok());
    auto again = newAppAt(dir.path());
    ASSERT_EQ(again->usage.Days.size(), 3u);
    EXPECT_EQ(again->usage.Days[2].Adapters.at(0).Name, "Ağ Bağlantısı");
    EXPECT_EQ(again->usage.Days[2].Adapters.at(0).Received, uint64_t(2) << 40);
    EXPECT_TRUE(asideCopies(dir).empty());
}

// Quota warnings share the file with the days, so this checks the layout of the text as well as
// the values read back.
TEST(UsageStore, TheQuotaWarningsGivenAreKeptBesideTheDays) {
    TempFolder dir;
    auto app = newAppAt(dir.path());
    EXPECT_TRUE(app->usage.Quota.Current.Cycle.empty());
    addToDay(app->usage, "2026-12-14", {"Ethernet", 5, 6});
    // The three flags are Near, Reached and Heading, in that order. The two cycles differ in the
    // last two, so mixing the cycles up would fail below. The limit of 50 * 2^30 does not fit in
    // 32 bits.
    app->usage.Quota = QuotaWarnings{{"2026-12-01", true, false, true}, uint64_t(50) << 30, "Wi-Fi",
                                     {"2026-11-01", true, true, false}};
    ASSERT_TRUE(app->usageSave().ok());
    const std::string text = *readFile(dir.file("traffic-usage.json"));
    // One key added after "days": code that knows only the days skips it.
    EXPECT_LT(text.find("\"days\""), text.find("\"quotaWarnings\""));
    // The newest cycle's keys as they were; the previous cycle's one key
    // later, which older code skips.
    EXPECT_NE(text.find("\"cycle\": \"2026-12-01\",\n    \"limit\""), std::string::npos) << text;
    EXPECT_LT(text.find("\"heading\""), text.find("\"previous\""));

    auto again = newAppAt(dir.path());
    const QuotaWarnings& q = again->usage.Quota;
    EXPECT_EQ(q.Current.Cycle, "2026-12-01");
    EXPECT_EQ(q.Limit, uint64_t(50) << 30);
    EXPECT_EQ(q.Adapter, "Wi-Fi");
    EXPECT_TRUE(q.Current.Near);
    EXPECT_FALSE(q.Current.Reached);
    EXPECT_TRUE(q.Current.Heading);
    EXPECT_EQ(q.Previous.Cycle, "2026-11-01");
    EXPECT_TRUE(q.Previous.Reached);
    // An empty adapter name asks for the sum over all adapters of the day.
    EXPECT_EQ(dayTotals(again->usage, "2026-12-14", "").Sent, 6u);

    // A file written before the key existed reads as none given.
    const UsageRead older = decodeUsage(kThreeDays);
    EXPECT_FALSE(older.problem.has_value());
    EXPECT_TRUE(older.usage.Quota.Current.Cycle.empty());
    EXPECT_FALSE(older.usage.Quota.Current.Near);
}

// Writes 450 days, newest first, from day 20449 down to day 20000, then day 20449 once more. None
// of this is reported as a problem, so repeated, unordered or surplus days alone call for no aside
// copy.
TEST(UsageStore, DuplicateAndUnorderedDaysAreMergedAndOnlyThe400NewestKept) {
    std::string text = R"({"days": [)";
    for (int i = 449; i >= 0; --i) {
        if (i != 449) text += ",";
        text += R"({"date": ")" + usageDateOfDay(20000 + i) +
                R"(", "adapters": [{"name": "e", "received": 1, "sent": 2}]})";
    }
    text += R"(, {"date": ")" + usageDateOfDay(20449) + R"(", "adapters": [{"name": "e", "received": 5}]}]})";
    const UsageRead read = decodeUsage(text);
    EXPECT_FALSE(read.problem.has_value());
    ASSERT_EQ(read.usage.Days.size(), kUsageDayLimit);
    // The 400 newest of days 20000 to 20449 begin at 20449 - 399 = 20050.
    EXPECT_EQ(read.usage.Days.front().Date, usageDateOfDay(20050));
    // The two entries for day 20449 add up: 1 + 5 = 6. The second has no sent key, which is
    // accepted too.
    EXPECT_EQ(read.usage.Days.back().Adapters.at(0).Received, 6u);
}

// Four threads each add one byte and save, ten times over. Every add is followed by a save from
// the same thread, so once all have joined the file must hold 4 * 10 = 40. A save that put an
// older snapshot over a newer one could leave less.
TEST(UsageStore, SavesAtOnceNeverLeaveOlderTotalsInTheFile) {
    TempFolder dir;
    auto app = newAppAt(dir.path());
    std::vector<std::thread> savers;
    for (int t = 0; t < 4; ++t)
        savers.emplace_back([&app] {
            for (int i = 0; i < 10; ++i) {
                {
                    // The lock covers only the change to the shared totals. The inner block
                    // releases it before usageSave runs, so adds and saves of different threads
                    // can interleave.
                    std::unique_lock lock(app->mu);
                    addToDay(app->usage, "2026-12-14", {"Ethernet", 1, 0});
                }
                (void)app->usageSave();
            }
        });
    for (std::thread& t : savers) t.join();
    EXPECT_EQ(dayTotals(newAppAt(dir.path())->usage, "2026-12-14", "Ethernet").Received, 40u);
}

TEST(UsageStore, TheSessionEndSaveWritesTheTotalsOfThatMoment) {
    TempFolder dir;
    auto app = newAppAt(dir.path());
    // Saving with no days recorded is a success, with its own wording.
    EXPECT_EQ(usageSaveText(app->saveBeforeSessionEnd(std::chrono::seconds(2))),
              "traffic-usage.json kaydedildi, gün yok");
    addToDay(app->usage, "2026-12-13", {"Ethernet", 1, 1});
    addToDay(app->usage, "2026-12-14", {"Ethernet", 1234, 56});
    addToDay(app->usage, "2026-12-14", {"Wi-Fi", 10, 0});
    const Result<UsageSaved> saved = app->saveBeforeSessionEnd(std::chrono::seconds(2));
    // Only the newest day is reported, received and sent together over its adapters: 1234 + 56 +
    // 10 + 0 = 1300. The two bytes of the day before are left out.
    EXPECT_EQ(usageSaveText(saved), "traffic-usage.json kaydedildi, 2026-12-14: 1300 bayt");
    EXPECT_EQ(dayTotals(newAppAt(dir.path())->usage, "2026-12-14", "").Received, 1244u);

    // A folder where the file should be: the save fails and says why.
    std::filesystem::remove(dir.file("traffic-usage.json"));
    // The x inside keeps the folder from being empty, so it cannot simply be removed or replaced
    // by a file.
    std::filesystem::create_directories(dir.file("traffic-usage.json") + std::string("/x"));
    const std::string failed = usageSaveText(app->saveBeforeSessionEnd(std::chrono::seconds(2)));
    // Only the start of the message is compared, since the reason after it comes from the failure
    // itself.
    EXPECT_EQ(failed.rfind("traffic-usage.json kaydedilemedi: ", 0), 0u) << failed;
}

// Encodes the list as given, without going through addToDay, so a day can carry repeated names and
// more names than the limit. Encoding must succeed, as the result is dereferenced unchecked.
std::string dayOfNames(const std::string& date, const std::vector<AdapterUsage>& adapters) {
    UsageDay day{date, adapters};
    return *json::encodeJson(day, false);
}

// The day has 102 different names and one of them twice. Repeats are merged, the largest names
// stay, and the rest are summed under kOtherAdapters, which takes up one of the allowed places
// itself.
TEST(UsageStore, ADayWithMoreNamesThanTheLimitKeepsTheLargestAndEveryByte) {
    const uint64_t gb = uint64_t(1) << 30;
    std::vector<AdapterUsage> names = {{"Ethernet", 3 * gb, 100}, {"Wi-Fi", 2 * gb, 0}};
    // Ethernet's first entry, Wi-Fi, and Ethernet's second entry; the loop below adds the small
    // ones.
    uint64_t total = 3 * gb + 100 + 2 * gb + 2 * gb;
    for (uint64_t i = 0; i < 100; ++i) {
        names.push_back({"Sanal " + std::to_string(i), i + 1, 0});
        total += i + 1;
    }
    names.push_back({"Ethernet", 2 * gb, 0});  // the same name again, later in the day
    const std::string text = R"({"days": [)" + dayOfNames("2026-12-13", {{"Ethernet", 9, 9}}) + "," +
                             dayOfNames("2026-12-14", names) + "]}";

    const UsageRead read = decodeUsage(text);
    ASSERT_TRUE(read.problem.has_value()) << "names past the limit are worth an aside copy";
    ASSERT_EQ(read.usage.Days.size(), 2u);
    const std::vector<AdapterUsage>& day = read.usage.Days[1].Adapters;
    ASSERT_EQ(day.size(), kUsageAdapterLimit);
    std::set<std::string> kept;
    uint64_t sum = 0;
    for (const AdapterUsage& a : day) {
        kept.insert(a.Name);
        sum += a.Received + a.Sent;
    }
    // Folding names together may lose names but no bytes.
    EXPECT_EQ(sum, total);
    std::set<std::string> expected = {"Ethernet", "Wi-Fi", std::string(kOtherAdapters)};
    // Sanal i holds i + 1 bytes, so numbers 39 to 99 are the larger ones. With the three names
    // above they make 64 entries.
    for (int i = 39; i < 100; ++i) expected.insert("Sanal " + std::to_string(i));  // the 61 largest
    EXPECT_EQ(kept, expected);
    // Both Ethernet entries count: 3 GB + 2 GB.
    EXPECT_EQ(dayTotals(read.usage, "2026-12-14", "Ethernet").Received, 5 * gb);
    // Sanal 0 to 38 hold 1 to 39 bytes, which makes 39 * 40 / 2 = 780.
    EXPECT_EQ(dayTotals(read.usage, "2026-12-14", kOtherAdapters).Received, 39u * 40 / 2);

    // The file as it was stays beside the first save.
    TempFolder dir;
    const std::string path = dir.file("traffic-usage.json");
    ASSERT_TRUE(writeFile(path, text, kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    ASSERT_TRUE(app->usageSave().ok());
    const std::vector<std::string> copies = asideCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(*readFile(copies[0]), text);
    EXPECT_EQ(newAppAt(dir.path())->usage.Days[1].Adapters.size(), kUsageAdapterLimit);
    EXPECT_EQ(asideCopies(dir).size(), 1u) << "a saved file is within the limit";
}

TEST(UsageStore, ATenthOfAMillionNamesInADayLoadToTheLimit) {
    std::vector<AdapterUsage> names;
    // Every name comes twice, as i and i + 50000, so the 100000 entries hold 50000 different
    // names.
    for (uint64_t i = 0; i < 100000; ++i) names.push_back({"Ad " + std::to_string(i % 50000), i, 1});
    const UsageRead read = decodeUsage(R"({"days": [)" + dayOfNames("2026-12-14", names) + "]}");
    ASSERT_EQ(read.usage.Days.size(), 1u);
    ASSERT_EQ(read.usage.Days[0].Adapters.size(), kUsageAdapterLimit);
    // "Ad 49999" has 49999 + 99999 and the most bytes of all.
    EXPECT_EQ(dayTotals(read.usage, "2026-12-14", "Ad 49999").Received, 49999u + 99999u);
    // Each entry sent one byte, so the whole day still has 100000 after most names were folded
    // together.
    EXPECT_EQ(dayTotals(read.usage, "2026-12-14", "").Sent, 100000u);
}

// A file written while the clock was years ahead: its days after tomorrow
// are set apart, the file kept aside once, and today's bytes are never
// pushed out by the 400-day bound.
TEST(UsageStore, DaysAfterTomorrowAreSetApartAndNeverPushOutToday) {
    const CivilTime now = nowLocal().civil();
    const int64_t today = daysFromCivil(now.year, now.month, now.day);
    TrafficUsage stored;
    addToDay(stored, usageDateOfDay(today - 1), {"Ethernet", 7, 7});
    addToDay(stored, usageDateOfDay(today), {"Ethernet", 1000, 10});
    addToDay(stored, usageDateOfDay(today + 1), {"Ethernet", 1, 1});  // another time zone's today
    std::string text = *json::encodeJson(stored, true);
    std::string future;
    // 400 days, from today + 2 to today + 401. They alone fill the 400-day bound, so if they were
    // counted, the three real days would be the ones dropped.
    for (int64_t d = today + 2; d < today + 402; ++d)
        future += R"(, {"date": ")" + usageDateOfDay(d) + R"(", "adapters": [{"name": "Ethernet", "received": 9, "sent": 9}]})";
    // The last bracket closes the days array. Each added entry begins with a comma, which is valid
    // because the array already holds three days.
    text.insert(text.rfind(']'), future);

    TempFolder dir;
    const std::string path = dir.file("traffic-usage.json");
    ASSERT_TRUE(writeFile(path, text, kOwnerOnlyFile).ok());
    auto app = newAppAt(dir.path());
    const std::set<std::string> kept{usageDateOfDay(today - 1), usageDateOfDay(today), usageDateOfDay(today + 1)};
    std::set<std::string> loaded;
    for (const UsageDay& d : app->usage.Days) loaded.insert(d.Date);
    EXPECT_EQ(loaded, kept);
    EXPECT_EQ(app->loadNotice,
              "Veri kullanımında ileri tarihli günler ayrıldı (bilgisayarın saati yanlış olabilir).");

    // 5.1 MB moved today stays today's.
    addToDay(app->usage, usageDateOfDay(today), {"Ethernet", 5100000, 0});
    // The stored 1000 bytes plus the new 5100000: the add lands in today's existing entry.
    EXPECT_EQ(dayTotals(app->usage, usageDateOfDay(today), "").Received, 5101000u);
    ASSERT_TRUE(app->usageSave().ok());
    EXPECT_EQ(datesIn(path), kept);
    const std::vector<std::string> copies = asideCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(*readFile(copies[0]), text);
    // The save left the future days out of the file, so loading it again has nothing to report.
    EXPECT_TRUE(newAppAt(dir.path())->loadNotice.empty());
    EXPECT_EQ(asideCopies(dir).size(), 1u) << "copied aside once";
}

}  // namespace
}  // namespace vuko

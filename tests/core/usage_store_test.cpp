// traffic-usage.json: read so that no whole day is lost, saved safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/app.hpp"
#include "core/files.hpp"
#include "core/storage.hpp"
#include "core/usage_read.hpp"
#include "tests/core/temp_folder.hpp"

namespace vuko {
namespace {

const std::string kThreeDays = R"({
  "days": [
    {"date": "2026-12-12", "adapters": [{"name": "Ethernet", "received": 1000, "sent": 10}]},
    {"date": "2026-12-13", "adapters": [{"name": "Ethernet", "received": 2000, "sent": 20},
                                        {"name": "Wi-Fi", "received": 5, "sent": 6}]},
    {"date": "2026-12-14", "adapters": [{"name": "Ethernet", "received": 3000, "sent": 30}]}
  ]
})";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::set<std::string> datesIn(const std::string& path) {
    std::set<std::string> dates;
    const Result<std::string> text = readFile(path);
    if (!text) return dates;
    for (const UsageDay& d : decodeUsage(*text).usage.Days) dates.insert(d.Date);
    return dates;
}

std::vector<std::string> asideCopies(const TempFolder& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("traffic-usage.json.bad-", 0) == 0)
            found.push_back(e.path().string());
    return found;
}

TEST(UsageStore, NoWholeDayIsLostToABadFile) {
    std::string empties = R"({"days": [)";
    for (int i = 0; i < 1000000; ++i) empties += i ? ",{}" : "{}";
    empties += "]}";
    const struct {
        const char* name;
        std::string bytes;
        std::set<std::string> loaded;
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
        for (const std::string& copy : copies) EXPECT_EQ(*readFile(copy), c.bytes);
    }
}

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
    EXPECT_EQ(read.usage.Days.front().Date, usageDateOfDay(20050));
    EXPECT_EQ(read.usage.Days.back().Adapters.at(0).Received, 6u);
}

}  // namespace
}  // namespace vuko

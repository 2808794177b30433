/*
 * Checks the rows that compare makes from an older and a newer Snapshot, in that order of
 * arguments. Most tests take equal fixture audits and change a few fields, so an unexpected row
 * points to a field that should have stayed silent. Changed facts come first, then programs added,
 * then programs removed. Row order, labels and blanks are part of what is checked.
 */
#include "reports/compare.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.hpp"

namespace vuko {
namespace {

// Separates the old value from the new. With no old value the row starts with it, leading blanks
// included.
const std::string kArrow = "  \u2192  ";
const std::string kAdded = "Eklenen/değişen yazılım";
const std::string kRemoved = "Kaldırılan/değişen yazılım";

// Compares position by position, so a right row in the wrong place fails. The size check returns
// from this helper before an index can run past the shorter list.
void expectRows(const std::vector<KV>& got, const std::vector<KV>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Key, want[i].Key) << "row " << i;
        EXPECT_EQ(got[i].Value, want[i].Value) << "row " << i;
    }
}

// Two blanks on each side and three bytes for the arrow in UTF-8. Another size would mean that the
// literal was encoded differently.
TEST(Compare, ArrowIsSevenBytes) { EXPECT_EQ(kArrow.size(), 7u); }

TEST(Compare, IdenticalAuditsAtDifferentTimesGiveNothing) {
    Snapshot a = testing::fullAudit();
    a.Software = std::vector<Software>{{"App", "1.0"}};
    Snapshot b = a;
    // The audit's time is one day later and must not count as a change.
    b.At.unixSeconds += 86400;
    EXPECT_TRUE(compare(a, b).empty());
}

TEST(Compare, ChangedFactIsOldArrowNew) {
    Snapshot a = testing::fullAudit(), b = testing::fullAudit();
    a.OS = "Windows 10 Pro";
    b.OS = "Windows 11 Pro";
    expectRows(compare(a, b), {{"İşletim Rurozii", "Windows 10 Pro" + kArrow + "Windows 11 Pro"}});
}

TEST(Compare, FactNewlyPresentStartsWithArrowAndVanishedFactIsSilent) {
    Snapshot a = testing::fullAudit(), b = testing::fullAudit();
    a.DNS = "";
    b.DNS = "1.1.1.1";
    // "bilinmiyor" stands for an unknown value and is treated like an empty one, so the lost
    // gateway gives no row.
    b.Gateway = "bilinmiyor";
    expectRows(compare(a, b), {{"DNS", kArrow + "1.1.1.1"}});
}

TEST(Compare, OlderWithoutAuditListsEveryNewerFactButDate) {
    Snapshot a;
    Snapshot b;
    // The newer audit has a date, yet no row is expected for it.
    b.At = testing::auditTime();
    b.Computer = "PC";
    b.BIOS = "1.2";
    // Name and version are joined with a blank even when the version is empty, hence "Tool "
    // below.
    b.Software = std::vector<Software>{{"Tool", ""}};
    expectRows(compare(a, b),
               {{"Ruzedivoru", kArrow + "PC"}, {"BIOS", kArrow + "1.2"}, {kAdded, "Tool "}});
}

TEST(Compare, SoftwareGroupsInOrder) {
    Snapshot a = testing::fullAudit(), b = testing::fullAudit();
    a.Model = "Model A";
    b.Model = "Model B";
    // Added rows follow the newer list's order and removed rows the older list's. A new version
    // shows in both groups, as Editor does with 1.1 and 1.0. "New" is listed twice and is reported
    // twice, so duplicates aren't merged.
    a.Software = std::vector<Software>{{"Editor", "1.0"}, {"Old", "3"}, {"Same", "2"}};
    b.Software = std::vector<Software>{{"New", "9"}, {"Same", "2"}, {"Editor", "1.1"}, {"New", "9"}};
    expectRows(compare(a, b), {{"Model", "Model A" + kArrow + "Model B"},
                               {kAdded, "New 9"},
                               {kAdded, "Editor 1.1"},
                               {kAdded, "New 9"},
                               {kRemoved, "Editor 1.0"},
                               {kRemoved, "Old 3"}});
}

TEST(Compare, NameAndVersionKeyIsNotFooledBySpaces) {
    // "a b"+"c" and "a"+"b c" read the same with a blank but differ as keys.
    Snapshot a = testing::fullAudit(), b = testing::fullAudit();
    // Both rows below read "a b c". Matching programs by that joined text would find no difference
    // and lose the change.
    a.Software = std::vector<Software>{{"a b", "c"}};
    b.Software = std::vector<Software>{{"a", "b c"}};
    expectRows(compare(a, b), {{kAdded, "a b c"}, {kRemoved, "a b c"}});
}

// An audit keeps the first 120 programs in name order. On a PC with more,
// a program installed early in the alphabet pushes the 120th out of the
// newer list: that is the cut, not a removal; and a program past the older
// list's cut is not new. An older record of exactly 120 names was cut too.
TEST(Compare, ProgramsBeyondEitherListsCutAreNeitherAddedNorRemoved) {
    // Both ends are included. The number is padded to three digits so that name order equals
    // number order, which the cut relies on: unpadded, 10 would sort before 9.
    auto programs = [](int from, int to) {
        std::vector<Software> out;
        for (int i = from; i <= to; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Uygulama %03d", i);
            out.push_back({name, "1"});
        }
        return out;
    };
    // A list of 120 entries counts as cut, and names past its last one are unknown, not absent.
    // The lists of 59 and 60 are complete, so there a difference at the end is real.
    const struct {
        const char* name;
        std::vector<Software> older, newer;
        std::vector<KV> rows;
    } cases[] = {
        {"an early install pushes the 120th out",
         programs(1, 120),
         [&] {
             // With the new program in front this list again has 120 entries and ends at 119.
             // Program 120 lies past that end and must not be reported as removed.
             std::vector<Software> n = programs(1, 119);
             n.insert(n.begin(), Software{"Aaa Yeni", "2"});
             return n;
         }(),
         {{kAdded, "Aaa Yeni 2"}}},
        {"a removal lets the 121st in",
         programs(1, 120),
         [&] {
             // Without index 4, which is program 005, 120 entries remain and the last is 121. That
             // one lies past the older list's end at 120, so it isn't new.
             std::vector<Software> n = programs(1, 121);
             n.erase(n.begin() + 4);
             return n;
         }(),
         {{kRemoved, "Uygulama 005 1"}}},
        {"both cut, a program updated inside the lists",
         programs(1, 120),
         [&] {
             std::vector<Software> n = programs(1, 120);
             // Index 9 is program 010. It sorts before the end of both lists, so its change is
             // reported although both were cut.
             n[9].Version = "2";
             return n;
         }(),
         {{kAdded, "Uygulama 010 2"}, {kRemoved, "Uygulama 010 1"}}},
        {"neither cut: a removal at the end is one",
         programs(1, 60), programs(1, 59), {{kRemoved, "Uygulama 060 1"}}},
        {"neither cut: an addition at the end is one",
         programs(1, 59), programs(1, 60), {{kAdded, "Uygulama 060 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot older = testing::fullAudit(), newer = testing::fullAudit();
        older.Software = c.older;
        newer.Software = c.newer;
        expectRows(compare(older, newer), c.rows);
    }
}

TEST(Compare, NullAndEmptySoftwareListsCompareEqual) {
    Snapshot a = testing::fullAudit(), b = testing::fullAudit();
    // An empty list against whatever the fixture leaves in Software: having no programs must not
    // make a row.
    b.Software = std::vector<Software>{};
    EXPECT_TRUE(compare(a, b).empty());
}

}  // namespace
}  // namespace vuko

#include "tools/powershell_standin/audit_lists.hpp"

#include <gtest/gtest.h>

namespace vuko::standin {
namespace {

std::vector<std::string> names(const std::vector<Software>& list) {
    std::vector<std::string> out;
    for (const Software& s : list) out.push_back(s.Name);
    return out;
}

TEST(CompareIgnoringCase, FoldsLettersBeyondAscii) {
    EXPECT_EQ(compareIgnoringCase("Zoom", "zoom"), 0);
    EXPECT_EQ(compareIgnoringCase("ŞİRKET Çözüm", "şirket çözüm"), 0);
    EXPECT_EQ(compareIgnoringCase("ÉCOLE", "école"), 0);
    EXPECT_EQ(compareIgnoringCase("ŁÓDŹ", "łódź"), 0);
    EXPECT_EQ(compareIgnoringCase("МОСКВА", "москва"), 0);
    // Plain byte order would put "Banana" first, since capital letters have lower codes; only
    // folding gives this result.
    EXPECT_LT(compareIgnoringCase("apple", "Banana"), 0);
    EXPECT_GT(compareIgnoringCase("b", "A"), 0);
    // Once folded, "app" is a prefix of "apple", and the shorter text sorts first.
    EXPECT_LT(compareIgnoringCase("App", "apple"), 0);
}

TEST(EmittedPrograms, NamedOnesAsReadAtMost5000) {
    // Only the entry without a name is dropped. "zoom" and "ZOOM" both stay and the order is kept,
    // so this step neither sorts nor removes duplicates.
    const auto got = emittedPrograms({{"zoom", "5.1"}, {"", "9"}, {"7-Zip", "23.01"}, {"ZOOM", "5.0"}});
    EXPECT_EQ(names(got), (std::vector<std::string>{"zoom", "7-Zip", "ZOOM"}));
    std::vector<Software> entries;
    // Names run from 5010 down to 1. The first 5000 are kept, so the last one is 5010 - 4999 = 11.
    for (int i = 5010; i >= 1; --i) entries.push_back({"Program " + std::to_string(i), ""});
    const auto many = emittedPrograms(entries);
    ASSERT_EQ(many.size(), 5000u);
    EXPECT_EQ(many.front().Name, "Program 5010");
    EXPECT_EQ(many.back().Name, "Program 11");
}

TEST(ProcessName, DropsOnlyTheExeExtension) {
    EXPECT_EQ(processName("explorer.exe"), "explorer");
    EXPECT_EQ(processName("SVCHOST.EXE"), "SVCHOST");
    EXPECT_EQ(processName("System"), "System");
    EXPECT_EQ(processName("helper.com"), "helper.com");
    // Cutting the extension here would leave an empty name, so the text stays whole.
    EXPECT_EQ(processName(".exe"), ".exe");
}

TEST(LargestProcesses, TwelveLargestFirst) {
    std::vector<ProcessEntry> list;
    for (uint64_t i = 1; i <= 15; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'p');
        name += ".exe";
        // Shifting by 20 turns i into i MB in bytes. The list is built smallest first, so the
        // function has to sort: of 15 entries the top 12 are p15 down to p4.
        list.push_back({name, i << 20});
    }
    const auto got = largestProcesses(list);
    ASSERT_EQ(got.size(), 12u);
    EXPECT_EQ(got[0].Key, "p15");
    EXPECT_EQ(got[0].Value, "15 MB RAM");
    EXPECT_EQ(got[11].Key, "p4");
    EXPECT_TRUE(largestProcesses({}).empty());
}

TEST(ServiceTexts, NamesOfStartTypesAndStates) {
    EXPECT_EQ(startModeText(2), "Auto");
    EXPECT_EQ(startModeText(3), "Manual");
    EXPECT_EQ(startModeText(4), "Disabled");
    // Numbers without a known name give "Unknown" instead of an error or an empty text.
    EXPECT_EQ(startModeText(9), "Unknown");
    EXPECT_EQ(serviceStateText(1), "Stopped");
    EXPECT_EQ(serviceStateText(4), "Running");
    EXPECT_EQ(serviceStateText(7), "Paused");
    EXPECT_EQ(serviceStateText(0), "Unknown");
}

TEST(StoppedAutomaticServices, AutoAndNotRunningInGivenOrderAtMost20) {
    // Start mode and state are compared without regard to case: "AUTO" with "RUNNING" is left out,
    // "auto" with "Paused" stays. Any state other than running counts, not just "Stopped".
    std::vector<ServiceEntry> list = {
        {"Print Spooler", "Auto", "Stopped"},
        {"Manual One", "Manual", "Stopped"},
        {"Running One", "Auto", "Running"},
        {"Shouting", "AUTO", "RUNNING"},
        {"Paused One", "auto", "Paused"},
    };
    auto got = stoppedAutomaticServices(list);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Key, "Print Spooler");
    EXPECT_EQ(got[0].Value, "Stopped");
    EXPECT_EQ(got[1].Key, "Paused One");

    // All 25 entries qualify and are identical, so only the limit of 20 can shorten the list.
    std::vector<ServiceEntry> many(25, ServiceEntry{"S", "Auto", "Stopped"});
    EXPECT_EQ(stoppedAutomaticServices(many).size(), 20u);
}

TEST(JoinedTexts, GatewaysSortedUniqueDnsFirstOccurrence) {
    // The two joins differ in order: gateways are sorted as text, while DNS servers keep the order
    // of their first appearance and empty entries are skipped.
    EXPECT_EQ(sortedUniqueText({"192.168.1.1", "10.0.0.1", "192.168.1.1"}), "10.0.0.1, 192.168.1.1");
    EXPECT_EQ(sortedUniqueText({}), "");
    EXPECT_EQ(firstOccurrenceText({"192.0.2.53", "", "198.51.100.53", "192.0.2.53"}), "192.0.2.53, 198.51.100.53");
    EXPECT_EQ(firstOccurrenceText({""}), "");
}

}  // namespace
}  // namespace vuko::standin

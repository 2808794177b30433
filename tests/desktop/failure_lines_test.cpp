// Failures told where the user looks: a failed audit on the Windows and
// settings pages and once in the status banner, readings that keep failing
// on the waiting card.
#include <gtest/gtest.h>

#include "desktop/failure_lines.hpp"
#include "desktop/palette.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

const std::string kReason = "PowerShell betik çalıştırmayı engelledi: Bu sistemde betik çalıştırma devre dışı.";
const std::string kLine = "Son denetim başarısız (14:09): " + kReason;
const std::string kWaiting = "Windows ağ ölçümleri alınıyor…";

AuditFailure failureAt(int minute) { return {fixture::at(2025, 3, 5, 14, minute, 30), kReason}; }

// The line, once in the alert colour, bold, size 12, and where it lies.
void expectFailureLine(const Frame& f, const std::string& line, const rect& at) {
    std::vector<drawCall> found;
    for (const drawCall& c : f.p.texts(line))
        if (c.colour == normalPalette().alert) found.push_back(c);
    ASSERT_EQ(found.size(), 1u) << line;
    EXPECT_EQ(rectOf(found[0]), at);
    EXPECT_EQ(found[0].size, 12);
    EXPECT_TRUE(found[0].bold);
}

TEST(AuditFailureLine, HourMinuteAndTheReasonOnOneRow) {
    EXPECT_EQ(auditFailureLine(failureAt(9)), kLine);
    // The tab goes to the reason's 24th column, the control character away.
    EXPECT_EQ(auditFailureLine({fixture::at(2025, 3, 5, 7, 3, 0), "çıktı okunamadı: a\tb\x01"}),
              "Son denetim başarısız (07:03): çıktı okunamadı: a      b");
    EXPECT_EQ(readingFailureLine("PowerShell bulunamadı"), "Ağ ölçümleri alınamadı: PowerShell bulunamadı");
}

TEST(WindowsInfoPage, FailedAuditAboveTheRowsWhichMoveDown) {
    Frame f(2);
    f.app->auditFailure = failureAt(9);
    f.paint(1230, 805);
    expectFailureLine(f, kLine, {257, 172, 926, 26});
    std::vector<int32_t> labels;
    for (const drawCall& c : f.p.of(drawKind::text))
        if (c.x == 259) labels.push_back(c.y);
    ASSERT_EQ(labels.size(), 13u);  // one row fewer than without the line
    EXPECT_EQ(labels.front(), 215);
    EXPECT_EQ(labels.back(), 215 + 12 * 38);
}

TEST(WindowsInfoPage, FailedFirstAuditAsksForAnotherNotForPatience) {
    Frame f(2);
    f.app->latest = Snapshot{};
    f.app->auditFailure = failureAt(9);
    f.paint(1230, 805);
    expectFailureLine(f, kLine, {257, 172, 926, 26});
    EXPECT_FALSE(f.p.hasText("Rurozi bilgileri toplanıyor. Sağ üstten denetim başlatın."));
    EXPECT_EQ(rectOf(f.p.texts("Sağ üstten denetimi yeniden başlatın.").at(0)), (rect{257, 214, 926, 40}));
}

TEST(SettingsPage, FailedAuditAtTheFootOfTheCard) {
    for (const bool failed : {false, true}) {
        Frame f(5);
        if (failed) f.app->auditFailure = failureAt(9);
        f.paint(1230, 805);
        EXPECT_EQ(rectOf(f.rounds(17).at(0)), (rect{238, 159, 964, failed ? 355 : 321}));
        EXPECT_EQ(f.p.texts(kLine).size(), failed ? 2u : 0u);  // the page's line and the banner
        if (failed) expectFailureLine(f, kLine, {258, 474, 919, 24});
    }
}

// The banner tells a failure in the first frame that shows the banner, and
// only once: not again after a tab change, again for the next failure.
TEST(DrawScreen, BannerTellsEachFailedAuditOnce) {
    Frame f(0);
    f.app->auditFailure = failureAt(9);
    f.app->live.NetError = "okunamadı";  // the waiting card: no banner yet
    f.paint(1230, 805);
    EXPECT_EQ(f.ui.statusText, "");

    f.app->live.NetError.clear();
    f.paint(1230, 805);
    EXPECT_EQ(f.ui.statusText, kLine);
    EXPECT_EQ(f.p.calls.back().text, kLine);
    EXPECT_EQ(f.p.calls.back().colour, normalPalette().teal);

    f.ui.activeTab = Tab::windowsInfo;  // what selecting the page does
    f.ui.statusText.clear();
    f.paint(1230, 805);
    EXPECT_EQ(f.ui.statusText, "");
    EXPECT_EQ(f.p.texts(kLine).size(), 1u);  // the page's line only

    f.app->auditFailure = failureAt(12);
    f.paint(1230, 805);
    EXPECT_EQ(f.ui.statusText, "Son denetim başarısız (14:12): " + kReason);

    f.app->auditFailure.reset();  // an audit succeeded
    f.ui.statusText.clear();
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.textsStarting("Son denetim başarısız").empty());
}

TEST(DrawScreen, WaitingCardSaysWhyReadingsKeepFailing) {
    struct Case {
        std::string netError, netFailure;
    };
    for (const Case& c : {Case{"powershell.exe: exit status 1: ", ""},
                          Case{"powershell.exe: exit status 1: ", "PowerShell betik çalıştırmayı engelledi"}}) {
        for (const int64_t tab : {0, 1}) {
            Frame f(tab);
            f.app->live.NetError = c.netError;
            f.app->live.NetFailure = c.netFailure;
            f.paint(1230, 805);
            EXPECT_TRUE(f.p.hasText(kWaiting));
            EXPECT_EQ(targetsOf(f.ui).size(), size_t(kTabCount));
            const auto lines = f.p.textsStarting("Ağ ölçümleri alınamadı");
            if (c.netFailure.empty()) {
                EXPECT_TRUE(lines.empty());
                continue;
            }
            expectFailureLine(f, "Ağ ölçümleri alınamadı: PowerShell betik çalıştırmayı engelledi",
                              {258, 252, 929, 24});
            EXPECT_EQ(f.p.calls.back().text, lines.at(0).text);  // the card's last line
        }
    }
    // The first good pass: the pages again.
    Frame f(0);
    f.paint(1230, 805);
    EXPECT_FALSE(f.p.hasText(kWaiting));
    EXPECT_TRUE(f.p.textsStarting("Ağ ölçümleri alınamadı").empty());
}

}  // namespace
}  // namespace vuko

// The connections page painted from the fixture into the recording painter.
#include <gtest/gtest.h>

#include "desktop/connections_page.hpp"
#include "desktop/connections_state.hpp"
#include "desktop/palette.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// A frame opened on the connections tab. rowNames reads the page's hit targets, not its drawn
// text, so it lists the rows that can be hit, in target order, each by the process id left once
// the 11 characters of "connection:" are cut off.
struct ConnectionsFrame : Frame {
    ConnectionsFrame() : Frame(tabIndex(Tab::connections)) {}
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        for (const uiTarget& b : targetsOf(ui))
            if (b.name.rfind("connection:", 0) == 0) names.push_back(b.name.substr(11));
        return names;
    }
};

TEST(ConnectionsPage, OneRowPerProgramWithItsCountsAndFirstRemotes) {
    ConnectionsFrame f;
    f.paint(1230, 805);
    // The rows follow the established counts in the fixture: 14, 2, 1, 1, 0 and 0.
    EXPECT_EQ(f.rowNames(), (std::vector<std::string>{"7124", "4", "2210", "1832", "5120", "3090"}));
    const drawCall edge = f.p.texts("msedge.exe").at(0);
    // A bare "14" could be drawn elsewhere on the page, so a text counts only when it has the same
    // y as the msedge.exe name.
    auto onRow = [&](const std::string& text) {
        for (const drawCall& c : f.p.texts(text))
            if (c.y == edge.y) return true;
        return false;
    };
    EXPECT_TRUE(onRow("7124"));
    EXPECT_TRUE(onRow("14"));  // established
    // The 14 established connections go round five remote addresses, so three are written out and
    // two are counted.
    EXPECT_TRUE(onRow("13.107.21.200, 142.250.187.110, 151.101.1.140 +2"));
    // The fixture has no path for 5120, so the process id takes the place of a program name.
    EXPECT_TRUE(f.p.hasText("PID 5120"));
    EXPECT_TRUE(f.p.hasText("Program başına gönderilen ve alınan bayt yönetici hakkı gerektirir; burada gösterilmez."));
}

TEST(ConnectionsPage, NarrowColumnsShowFewerAddressesButAlwaysHowManyMore) {
    ConnectionsFrame f;
    f.paint(770, 580);
    const auto shown = f.p.textsStarting("13.107.21.200");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(" +"), std::string::npos) << shown[0].text;
    // The count is part of this one string, so the string as a whole, " +" included, has to fit
    // the column width.
    EXPECT_LE(recordingPainter::measureText(shown[0].text, shown[0].size, shown[0].bold), shown[0].w);
}

TEST(ConnectionsPage, AnAddressTooLongForItsColumnIsCutButHowManyMoreStays) {
    ConnectionsFrame f;
    // Three remotes with the long IPv6 one first: a single address is drawn and the other two
    // become " +2".
    f.ui.connections.programs.at(0).remotes = {"2a00:1450:4017:80b:0:0:0:200e", "13.107.21.200", "142.250.187.110"};
    f.paint(770, 580);
    const auto address = f.p.textsStarting("2a00:1450");
    ASSERT_EQ(address.size(), 1u);
    // The recorded text is wider than the width given to it, which proves that this case really
    // overflows; the count is then looked for as a draw of its own, on the same line and starting
    // no further left than the column's right edge.
    EXPECT_GT(recordingPainter::measureText(address[0].text, address[0].size, address[0].bold), address[0].w);
    const auto more = f.p.texts(" +2");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].y, address[0].y);
    EXPECT_GE(more[0].x, address[0].x + address[0].w);
    EXPECT_LE(recordingPainter::measureText(more[0].text, more[0].size, more[0].bold), more[0].w);
}

TEST(ConnectionsPage, AClickedProgramShowsItsPathAndEachConnection) {
    ConnectionsFrame f;
    // Setting selectedPid stands in for the click; the paint that follows reads it to choose the
    // program whose details are shown.
    f.ui.connections.selectedPid = 1832;
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("svchost.exe  ·  PID 1832"));
    EXPECT_TRUE(f.p.hasText("C:\\Windows\\System32\\svchost.exe"));
    EXPECT_TRUE(f.p.hasText("192.168.1.34:49700"));
    EXPECT_TRUE(f.p.hasText("→ 20.50.73.9:443"));
    EXPECT_TRUE(f.p.hasText("0.0.0.0:135"));
    EXPECT_TRUE(f.p.hasText("Dinliyor"));
    EXPECT_FALSE(f.p.hasText("→ 0.0.0.0:*")) << "a listening port has no remote side";
    EXPECT_TRUE(f.p.hasText("0.0.0.0:5353"));
    // The selected row is marked.
    const drawCall name = f.p.texts("svchost.exe").at(0);
    bool marked = false;
    // The highlight has to share its y with the program's name; a highlight on some other row
    // would not count.
    for (const drawCall& c : f.p.of(drawKind::round))
        marked = marked || (c.colour == normalPalette().highlight && c.y == name.y);
    EXPECT_TRUE(marked);

    // 5120 has no path in the fixture, so a sentence saying so is expected where the path would
    // be.
    f.ui.connections.selectedPid = 5120;
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("Dosya yolu okunamadı: başka bir kullanıcının ya da sistemin işlemi"));
}

TEST(ConnectionsPage, DetailsThatDoNotFitSayHowManyMore) {
    ConnectionsFrame f;
    f.ui.connections.selectedPid = 7124;
    f.paint(770, 580);
    // msedge.exe holds 15 endpoints: those shown and the "+N" make them all.
    const size_t shown = f.p.textsStarting("→ ").size();
    // Without this check the test would pass with no endpoint drawn and "+15" written. With 6
    // drawn, the text must say "+9".
    EXPECT_GT(shown, 0u);
    EXPECT_TRUE(f.p.hasText("+" + std::to_string(15 - shown) + " uç nokta daha")) << shown;
}

TEST(ConnectionsPage, AFailedReadingIsSaidAndTheLastListStays) {
    ConnectionsFrame f;
    // The fixture's programs are left in place beside the error, so both the message and the six
    // old rows must be painted.
    f.ui.connections.error = "GetExtendedTcpTable: Erişim engellendi.";
    f.paint(1230, 805);
    const auto line = f.p.texts("Bağlantılar okunamadı: GetExtendedTcpTable: Erişim engellendi.");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].colour, normalPalette().alert);
    EXPECT_EQ(f.rowNames().size(), 6u);
}

TEST(ConnectionsPage, BeforeTheFirstReadingAndWithNothingToShow) {
    ConnectionsFrame f;
    // A default state has neither programs nor a reading. Setting haveReading alone must turn
    // "still reading" into "nothing to show", as the list is empty both times.
    f.ui.connections = ConnectionsPageState{};
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("Bağlantılar okunuyor…"));
    f.ui.connections.haveReading = true;
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("Şu anda ağ bağlantısı olan program yok."));
    EXPECT_TRUE(f.rowNames().empty());
}

TEST(ConnectionsPage, ScrollingStaysWithinTheListAndAllRowsFitTheCard) {
    ConnectionsFrame f;
    // Forty programs: more than the page holds.
    ConnectionTables t;
    // One UDP endpoint for each process id from 100 to 139 gives forty programs of one row each.
    for (uint32_t pid = 100; pid < 140; ++pid) {
        OwnedEndpoint e;
        e.pid = pid;
        e.udp = true;
        t.endpoints.push_back(e);
    }
    f.ui.connections.programs = programConnections(t);
    // The card's list below its 48-pixel header, in 26-pixel rows.
    for (const auto& [H, shown] : {std::pair{580, 11}, {805, 20}, {1080, 31}}) {
        // 1000 is far past the end and is set again for each height, because painting writes the
        // corrected value back: 29, 20 and 9 for 11, 20 and 31 visible rows.
        f.ui.connections.firstRow = 1000;
        f.paint(1230, H);
        // The row count worked out from the height must agree with the rows really painted.
        EXPECT_EQ(connectionRowsShown(H, false), shown) << H;
        EXPECT_EQ(int32_t(f.rowNames().size()), shown) << H;
        EXPECT_EQ(f.ui.connections.firstRow, 40 - shown) << H;
        EXPECT_EQ(f.rowNames().back(), "139") << H;
        const drawCall card = f.rounds(17).back();
        for (const uiTarget& b : targetsOf(f.ui)) {
            if (b.name.rfind("connection:", 0) == 0) {
                EXPECT_LE(b.y + b.h, card.y + card.h) << H;
            }
        }
    }
}

TEST(ConnectionsReading, OnlyAReadingThatChangesThePageIsAChange) {
    using Reading = Result<std::vector<ProgramConnections>>;
    const std::vector<ProgramConnections> home = programConnections(fixture::connectionTables());
    std::vector<ProgramConnections> oneMore = home;
    oneMore.at(0).established += 1;
    // The steps run in order on one page, so each expected answer depends on what the steps before
    // it stored.
    const struct {
        const char* what;
        Reading reading;
        bool changed;
    } steps[] = {
        {"the first reading", home, true},
        {"the same again", home, false},
        {"one more connection", oneMore, true},
        {"a failure", Error{"Bağlantılar okunamadı: 5"}, true},
        {"the same failure", Error{"Bağlantılar okunamadı: 5"}, false},
        {"another failure", Error{"Bağlantılar okunamadı: 8"}, true},
        {"the last list again, read well", oneMore, true},
    };
    ConnectionsPageState page;
    for (const auto& step : steps) {
        // Set before each step to show that storing clears it after good and failed readings,
        // changed or not.
        page.reading = true;
        EXPECT_EQ(storeConnectionsReading(page, step.reading), step.changed) << step.what;
        EXPECT_FALSE(page.reading) << step.what;
        EXPECT_EQ(page.error, step.reading ? "" : step.reading.error().text) << step.what;
        // Both kinds of failure come after the "one more connection" step, so the list that must
        // survive them is oneMore. The last step brings the same list, yet counts as a change
        // because the error goes away.
        EXPECT_EQ(page.programs, step.reading ? *step.reading : oneMore) << "the last good list stays: " << step.what;
    }
}

}  // namespace
}  // namespace vuko

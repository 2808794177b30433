/*
 * Sends commands through handleUi and checks what they leave in DesktopState, in App and in the
 * recorded service calls. FakeServices replaces the window and the system; it writes its actions
 * into one list of short texts, so a test compares what was called and in which order. A test
 * first sets the boxes and the answers the fake should give, then sends the command, then
 * compares. The calls pile up until a test clears them, which it does before a step it wants to
 * see alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "desktop/commands.hpp"
#include "desktop/connections_commands.hpp"
#include "desktop/pages.hpp"

namespace vuko {
namespace {

// Answers from its public fields and records each action in calls. Reading a box is the exception:
// it leaves no entry, so the expected lists do not depend on how often a command reads one.
class FakeServices : public UiServices {
public:
    // Target and port are filled so that a network test can start without preparation. A box that
    // is not listed reads as empty, because operator[] creates it on the first read.
    std::map<EditBox, std::string> boxes{{EditBox::target, "127.0.0.1"}, {EditBox::port, "443"}};
    std::optional<Error> saveError;
    std::optional<Error> startupError, elevationError;
    // Exports fail until a test assigns a path, so the failure text can be checked without any
    // setup.
    Result<std::string> exported = Error{"önce Tam Rurozi Denetimi çalıştırın"};
    std::vector<std::string> calls;
    // Empty until saveSettings is called. It is filled before the error is returned, so has_value
    // tells that a save was tried, not that it succeeded.
    std::optional<Config> saved;

    void paintSoon() override { calls.push_back("paint"); }
    void controlsVisibility() override { calls.push_back("controls"); }
    std::string editBoxText(EditBox box) override { return boxes[box]; }
    void setEditBoxText(EditBox box, std::string_view text) override {
        boxes[box] = text;
        calls.push_back("set " + std::string(editBoxRow(box).label) + ": " + std::string(text));
    }
    void focusEditBox(EditBox box) override { calls.push_back("focus " + std::string(editBoxRow(box).label)); }
    // What App::scan would answer: whether an audit started.
    bool scanStarts = true;
    // The comma operator records the call first and then gives scanStarts as the result.
    bool scan() override { return calls.push_back("scan"), scanStarts; }
    Status runElevated(std::string_view a) override {
        calls.push_back("elevate " + std::string(a));
        return elevationError ? Status(*elevationError) : Status::success();
    }
    Status setStartup(bool on) override {
        calls.push_back(on ? "startup on" : "startup off");
        return startupError ? Status(*startupError) : Status::success();
    }
    Status saveSettings(const Config& c) override {
        saved = c;
        calls.push_back("save");
        return saveError ? Status(*saveError) : Status::success();
    }
    Result<std::string> exportReport(ReportKind kind) override {
        calls.push_back("export " + std::string(reportKindName(kind)));
        return exported;
    }
    Result<std::string> qualityReport = Error{"bağlantı kalitesi izlenmiyor"};
    Result<std::string> saveQualityReport(quality::ReportPeriod period) override {
        calls.push_back(period == quality::ReportPeriod::thisMonth ? "quality report month" : "quality report 30 days");
        return qualityReport;
    }
    void openFolder(const std::string& path) override { calls.push_back("open " + path); }
    void message(std::string_view title, std::string_view text) override {
        calls.push_back("message " + std::string(title) + ": " + std::string(text));
    }
    // Only records the request. No test ever ends by itself here, so diagRunning stays set until
    // finishNetworkTest is called.
    void startNetworkTest(NetworkTestKind kind, std::string t, int64_t p) override {
        calls.push_back("test " + std::string(networkTestName(kind)) + " " + t + " " + std::to_string(p));
    }
    std::optional<Error> clipboardError;
    std::string clipboard;
    Status copyText(const std::string& text) override {
        calls.push_back("copy");
        // Returns before the assignment, so after a refused copy the clipboard still holds the
        // text of the last one that worked.
        if (clipboardError) return *clipboardError;
        clipboard = text;
        return Status::success();
    }
    void readConnections() override { calls.push_back("read connections"); }
    void hideWindow() override { calls.push_back("hide"); }
};

using Calls = std::vector<std::string>;

// A watch that shows what a test gives it.
class FixedQuality final : public QualityMonitor {
public:
    // view() hands out a copy of this, so it has to be filled before the command that reads it is
    // sent.
    quality::QualityView shown;
    quality::QualityView view() const override { return shown; }
    quality::QualityStore store() const override { return {}; }
    uint64_t changes() const override { return 0; }
    Status save() override { return Status::success(); }
    std::string loadNotice() const override { return {}; }
    Status saveBeforeSessionEnd(std::chrono::milliseconds) override { return Status::success(); }
    Status finish() override { return Status::success(); }
};

// GoogleTest builds a new Fixture for each TEST_F, so state, settings and recorded calls start
// afresh. The App's folder has the same path each time, so a test cannot count on finding it
// empty.
struct Fixture : testing::Test {
    DesktopState ui;
    App app{testing::TempDir() + "vuko-commands"};
    FakeServices s;
};

// Every page: the banner goes, the boxes follow the page, and only the
// connections page reads its data at once, after the boxes.
TEST_F(Fixture, SelectingAPageClearsTheBannerAndDoesWhatThePageDoesAsItIsShown) {
    // Goes through pageRows() instead of a fixed list, so a page added there is checked too and is
    // expected to cause only the controls and paint calls.
    for (const PageRow& page : pageRows()) {
        // Set again in each round; otherwise only the first page would have a banner to clear.
        ui.statusText = "Rapor kaydedildi: x";
        s.calls.clear();
        handleUi(SelectTab{page.tab}, ui, app, s);
        EXPECT_EQ(ui.activeTab, page.tab) << page.label;
        EXPECT_EQ(ui.statusText, "") << page.label;
        const Calls expected = page.tab == Tab::connections ? Calls{"controls", "read connections", "paint"}
                                                            : Calls{"controls", "paint"};
        EXPECT_EQ(s.calls, expected) << page.label;
    }
}

TEST_F(Fixture, ConnectionRowsSelectAndCloseTheirDetails) {
    handleUi(SelectConnection{7124}, ui, app, s);
    EXPECT_EQ(ui.connections.selectedPid, 7124u);
    handleUi(SelectConnection{4}, ui, app, s);
    EXPECT_EQ(ui.connections.selectedPid, 4u);
    // The same pid a second time closes the details, whereas another pid, as in the step from 7124
    // to 4, just moves the selection.
    handleUi(SelectConnection{4}, ui, app, s);
    EXPECT_EQ(ui.connections.selectedPid, std::nullopt);
    EXPECT_EQ(s.calls, (Calls{"paint", "paint", "paint"}));
}

// A notch is 120, and a negative delta moves down. From row 0 the steps give 3, then 9, then 6;
// 360 would lead to -3 and stops at 0. The last -120 gives 3 again, so the rows cut off at the top
// are not owed later.
TEST_F(Fixture, TheWheelScrollsThreeRowsANotchNeverAboveTheFirst) {
    struct Case {
        int32_t delta, firstRow;
    } cases[] = {{-120, 3}, {-240, 9}, {120, 6}, {360, 0}, {-120, 3}};
    int32_t pending = 0;
    for (const Case& c : cases) {
        const std::optional<Command> command = wheelCommand(pending, c.delta);
        ASSERT_TRUE(command) << c.delta;
        handleUi(*command, ui, app, s);
        EXPECT_EQ(ui.connections.firstRow, c.firstRow) << c.delta;
        EXPECT_EQ(pending, 0) << c.delta;
    }
}

TEST_F(Fixture, SmallWheelStepsOfATouchpadAddUpToRows) {
    // 40 is one row; what is left over waits for the next step.
    struct Case {
        int32_t delta;
        bool command;
        int32_t firstRow;
    } cases[] = {{-30, false, 0}, {-30, true, 1}, {-10, false, 1}, {-10, true, 2},
                 {-100, true, 4}, {70, true, 3}, {15, false, 3}, {-15, false, 3}};
    // Carried from one step to the next by the caller. -30 and -30 make -60: one row, and -20
    // stays. Two steps of -10 complete the second row. -100 gives two more and leaves -20, which
    // 70 turns into 50: one row up, 10 left. 15 makes that 25 and -15 takes it back to 10, both
    // too little for a row.
    int32_t pending = 0;
    for (const Case& c : cases) {
        const std::optional<Command> command = wheelCommand(pending, c.delta);
        EXPECT_EQ(command.has_value(), c.command) << c.delta;
        if (command) handleUi(*command, ui, app, s);
        EXPECT_EQ(ui.connections.firstRow, c.firstRow) << c.delta;
    }
}

TEST_F(Fixture, CopyPutsTheWholeListOnTheClipboardAndSaysSo) {
    ConnectionTables t;
    OwnedEndpoint e;
    e.pid = 88;
    // A UDP endpoint counts only in the UDP column. The connected and listening columns stay 0 and
    // the remote addresses stay empty, which is why the expected line ends with a tab before the
    // line break.
    e.udp = true;
    t.endpoints = {e};
    // Paths are looked up by pid, and the list shows just the last part of the path, dns.exe.
    t.paths[88] = "C:\\x\\dns.exe";
    ui.connections.programs = programConnections(t);
    handleUi(CopyConnections{}, ui, app, s);
    EXPECT_EQ(s.clipboard, "Program\tPID\tBağlı\tDinleyen\tUDP\tUzak adresler\r\ndns.exe\t88\t0\t0\t1\t\r\n");
    EXPECT_EQ(ui.statusText, "Liste panoya kopyalandı: 1 program.");
    s.clipboardError = Error{"OpenClipboard: Erişim engellendi."};
    handleUi(CopyConnections{}, ui, app, s);
    EXPECT_EQ(ui.statusText, "Liste panoya kopyalanamadı: OpenClipboard: Erişim engellendi.");
}

TEST_F(Fixture, AdapterSelectionIsKeptUntilAllAdapters) {
    ui.statusText = "kalır";
    handleUi(SelectAdapter{"Wi-Fi 2"}, ui, app, s);
    // Sent twice on purpose: unlike a connection row, an adapter chosen again stays chosen.
    handleUi(SelectAdapter{"Wi-Fi 2"}, ui, app, s);
    EXPECT_EQ(ui.selectedAdapter, "Wi-Fi 2");
    handleUi(SelectTab{Tab::traffic}, ui, app, s);
    EXPECT_EQ(ui.selectedAdapter, "Wi-Fi 2");
    // An empty name stands for all adapters, so this is the way back from a single one.
    handleUi(SelectAdapter{}, ui, app, s);
    EXPECT_EQ(ui.selectedAdapter, "");
}

TEST_F(Fixture, ANetworkTestStartsOnceAtATime) {
    handleUi(RunNetworkTest{NetworkTestKind::ping}, ui, app, s);
    EXPECT_EQ(s.calls, (Calls{"test ping 127.0.0.1 443", "paint"}));
    EXPECT_TRUE(ui.diagRunning);
    s.calls.clear();
    handleUi(RunNetworkTest{NetworkTestKind::ping}, ui, app, s);
    EXPECT_TRUE(s.calls.empty());  // ignored, no repaint
    // Plays the end of the test that the fake only recorded. It clears diagRunning, without which
    // the port test below would be ignored like the second ping.
    finishNetworkTest(ui, "\ngeçerli bir hedef yazın");
    EXPECT_FALSE(ui.diagRunning);
    EXPECT_EQ(ui.diagOutput, "\ngeçerli bir hedef yazın");
    handleUi(RunNetworkTest{NetworkTestKind::port}, ui, app, s);
    EXPECT_EQ(s.calls.front(), "test port 127.0.0.1 443");
    // A new start empties the output, so the earlier result cannot be taken for that of the port
    // test.
    EXPECT_EQ(ui.diagOutput, "");
}

// Digits are read up to the first other character, so 8080abc gives 8080. With no number at the
// start the port is 443, and a leading minus belongs to the number, so -5 is passed on as it is.
TEST_F(Fixture, ThePortFieldGivesItsLeadingNumberOr443) {
    struct Case {
        const char* field;
        const char* call;
    };
    for (const Case c : {Case{"8080abc", "test dns 127.0.0.1 8080"}, Case{"", "test dns 127.0.0.1 443"},
                         Case{"port", "test dns 127.0.0.1 443"}, Case{"-5", "test dns 127.0.0.1 -5"}}) {
        // Each case needs its own state: the first start leaves diagRunning set, and the same
        // state would ignore the next command.
        DesktopState fresh;
        s.calls.clear();
        s.boxes[EditBox::port] = c.field;
        handleUi(RunNetworkTest{NetworkTestKind::dns}, fresh, app, s);
        EXPECT_EQ(s.calls.front(), c.call) << c.field;
    }
}

TEST_F(Fixture, AnEmptyTargetAsksForOneAndStartsNothing) {
    s.boxes[EditBox::target] = "";
    handleUi(RunNetworkTest{NetworkTestKind::trace}, ui, app, s);
    // The message is the whole list: no test is started and no repaint is asked for.
    EXPECT_EQ(s.calls, (Calls{"message Ağ testi: Önce hedef IP adresini veya alan adını girin."}));
    EXPECT_FALSE(ui.diagRunning);
}

TEST_F(Fixture, ScanSaysWhetherAnAuditStartedOrOneIsAlreadyRunning) {
    struct Case {
        bool starts, running;
        std::string scanError, banner;
    };
    // The banner is chosen in this order: a started audit has its own text, otherwise a running
    // one is named, and only when neither holds is scanError shown.
    const Case cases[] = {
        {true, false, "", "Windows sistem denetimi başlatıldı."},
        {false, true, "", "Bir denetim zaten sürüyor; bitince sonuç burada görünür."},
        // The failed start is recorded as a failed audit; its text is the banner.
        {false, false, "Rurozi başlatılamadı: kaynak yok", "Rurozi başlatılamadı: kaynak yok"},
    };
    for (const Case& c : cases) {
        DesktopState fresh;
        {
            // The lock ends with this block, before handleUi runs on the same thread, so the
            // command is free to take app.mu itself.
            std::unique_lock lock(app.mu);
            app.scanning = c.running;
            app.scanError = c.scanError;
        }
        s.calls.clear();
        s.scanStarts = c.starts;
        handleUi(StartAudit{}, fresh, app, s);
        EXPECT_EQ(s.calls, (Calls{"scan", "paint"})) << c.banner;
        EXPECT_EQ(fresh.statusText, c.banner);
    }
}

TEST_F(Fixture, ExportsPutTheirOutcomeInTheBanner) {
    handleUi(ExportReport{ReportKind::csv}, ui, app, s);
    EXPECT_EQ(ui.statusText, "Rapor oluşturulamadı: önce Tam Rurozi Denetimi çalıştırın");
    s.exported = std::string("C:\\r\\Vuko-Rurozi-Ag-20250305-140709.json");
    handleUi(ExportReport{ReportKind::json}, ui, app, s);
    EXPECT_EQ(ui.statusText, "Rapor kaydedildi: C:\\r\\Vuko-Rurozi-Ag-20250305-140709.json");
    // A failed export asks for a repaint just as a successful one does, since both change the
    // banner.
    EXPECT_EQ(s.calls, (Calls{"export csv", "paint", "export json", "paint"}));
}

TEST_F(Fixture, AutostartTogglesSavesAndKeepsTheValueOnFailure) {
    handleUi(ToggleAutostart{}, ui, app, s);
    EXPECT_TRUE(app.cfg.AutoStart);
    ASSERT_TRUE(s.saved.has_value());
    EXPECT_TRUE(s.saved->AutoStart);
    handleUi(ToggleAutostart{}, ui, app, s);
    EXPECT_FALSE(app.cfg.AutoStart);
    // The startup entry is set before the settings are saved, in both directions. That order lets
    // a refused entry stop the save, as the next step shows.
    EXPECT_EQ(s.calls, (Calls{"startup on", "save", "paint", "startup off", "save", "paint"}));

    s.calls.clear();
    // With this error the list holds no save and AutoStart stays false, so the stored setting does
    // not claim an entry that Windows did not accept.
    s.startupError = Error{"reg.exe: exit status 1: "};
    handleUi(ToggleAutostart{}, ui, app, s);
    EXPECT_FALSE(app.cfg.AutoStart);
    EXPECT_EQ(s.calls, (Calls{"startup on", "message Windows başlangıcı: reg.exe: exit status 1: ", "paint"}));
}

TEST_F(Fixture, InstallAsksForElevationAndShowsItsError) {
    s.elevationError = Error{"yönetici onayı reddedildi veya işlem başlatılamadı (5): Erişim engellendi."};
    handleUi(InstallProgram{}, ui, app, s);
    // The error goes unchanged into a message titled Kurulum, and the repaint still follows.
    EXPECT_EQ(s.calls, (Calls{"elevate --install",
                              "message Kurulum: yönetici onayı reddedildi veya işlem başlatılamadı (5): "
                              "Erişim engellendi.",
                              "paint"}));
}

TEST_F(Fixture, OpenReportsCreatesTheFolderFirst) {
    handleUi(OpenReportsFolder{}, ui, app, s);
    const std::string folder = joinPath(app.base, "reports");
    // The fake's openFolder only records the path, so it cannot be what created the folder.
    EXPECT_TRUE(std::filesystem::is_directory(fsPath(folder)));
    EXPECT_EQ(s.calls, (Calls{"open " + folder, "paint"}));
}

TEST_F(Fixture, TheQuotaFormOpensWithTheSettingsInItsBoxes) {
    // 0.0625 is 1/16 and exact in binary, so the box must show these very digits with no rounding
    // tail.
    app.cfg.DataLimitGB = 0.0625;
    app.cfg.DataLimitStartDay = 15;
    app.cfg.DataLimitAdapter = "Wi-Fi";
    handleUi(OpenQuotaForm{}, ui, app, s);
    EXPECT_TRUE(ui.quotaForm.open);
    EXPECT_EQ(ui.quotaForm.adapter, "Wi-Fi");
    // Shown before they are filled, so the focus can go into the first.
    EXPECT_EQ(s.calls, (Calls{"controls", "set Kota (GB): 0.0625", "set Başlangıç günü: 15", "focus Kota (GB)", "paint"}));

    // Open already: what is typed stays.
    s.calls.clear();
    // Differs from the 0.0625 in the settings, so filling the boxes a second time would show up
    // here.
    s.boxes[EditBox::quotaLimit] = "7";
    handleUi(OpenQuotaForm{}, ui, app, s);
    EXPECT_EQ(s.calls, (Calls{"controls", "paint"}));
    EXPECT_EQ(s.boxes[EditBox::quotaLimit], "7");

    DesktopState fresh;
    App noQuota{testing::TempDir() + "vuko-commands"};
    s.calls.clear();
    handleUi(OpenQuotaForm{}, fresh, noQuota, s);
    // Without a quota the limit box is left empty instead of showing 0, and the start day is 1.
    EXPECT_EQ(s.calls, (Calls{"controls", "set Kota (GB): ", "set Başlangıç günü: 1", "focus Kota (GB)", "paint"}));
}

TEST_F(Fixture, SavingTheQuotaFormSetsTheThreeKeysAndClosesIt) {
    handleUi(OpenQuotaForm{}, ui, app, s);
    handleUi(ChooseQuotaAdapter{"Ethernet 2"}, ui, app, s);
    EXPECT_EQ(ui.quotaForm.adapter, "Ethernet 2");
    // Typed after the form is opened, because opening fills the boxes from the settings and would
    // overwrite it. The decimal comma is accepted: 12,5 is stored as 12.5, and the banner shows it
    // with a point.
    s.boxes[EditBox::quotaLimit] = "12,5";
    s.boxes[EditBox::quotaStartDay] = "28";
    s.calls.clear();
    const uint64_t changesBefore = app.changes.load();
    handleUi(SaveQuota{}, ui, app, s);
    EXPECT_EQ(app.cfg.DataLimitGB, 12.5);
    EXPECT_EQ(app.cfg.DataLimitStartDay, 28);
    EXPECT_EQ(app.cfg.DataLimitAdapter, "Ethernet 2");
    ASSERT_TRUE(s.saved.has_value());
    EXPECT_EQ(s.saved->DataLimitGB, 12.5);
    EXPECT_EQ(s.saved->DataLimitAdapter, "Ethernet 2");
    EXPECT_GT(app.changes.load(), changesBefore) << "the page repaints for the new settings";
    EXPECT_FALSE(ui.quotaForm.open);
    EXPECT_EQ(ui.statusText, "Veri kotası kaydedildi: 12.5 GB, dönem her ayın 28. günü başlar, Ethernet 2.");
    // The save comes first. The controls call follows once the form is closed, so that the boxes
    // can go with it.
    EXPECT_EQ(s.calls, (Calls{"save", "controls", "paint"}));

    // 0 turns the quota off; all adapters again.
    handleUi(OpenQuotaForm{}, ui, app, s);
    handleUi(ChooseQuotaAdapter{""}, ui, app, s);
    s.boxes[EditBox::quotaLimit] = "0";
    s.boxes[EditBox::quotaStartDay] = "1";
    handleUi(SaveQuota{}, ui, app, s);
    EXPECT_EQ(app.cfg.DataLimitGB, 0);
    EXPECT_EQ(app.cfg.DataLimitAdapter, "");
    EXPECT_EQ(ui.statusText, "Veri kotası kapatıldı.");
}

TEST_F(Fixture, AWrongEntryIsSaidAndNothingIsSaved) {
    app.cfg.DataLimitGB = 50;
    // The start day must lie from 1 to 28, days that every month has: 0 and 29 are refused here,
    // while 28 is saved in the test above. The limit must be a plain number with nothing after it;
    // 0.0000000001 and 1.000 are refused as well. The row 1.2.3 / x shows that both boxes are
    // checked, even when the first is already wrong.
    const struct {
        const char* limit;
        const char* startDay;
        bool limitRefused, startDayRefused;
    } cases[] = {
        {"50 GB", "1", true, false}, {"-1", "1", true, false}, {"", "1", true, false},
        {"50", "29", false, true},   {"50", "0", false, true}, {"1.2.3", "x", true, true},
        {"0.0000000001", "1", true, false}, {"1.000", "1", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " / " + c.startDay);
        // Opens the form in the first round only. It stays open after a refusal, and opening it
        // again leaves the boxes alone, so both are written in each round.
        handleUi(OpenQuotaForm{}, ui, app, s);
        s.boxes[EditBox::quotaLimit] = c.limit;
        s.boxes[EditBox::quotaStartDay] = c.startDay;
        s.calls.clear();
        const uint64_t changesBefore = app.changes.load();
        handleUi(SaveQuota{}, ui, app, s);
        // Both flags are worked out anew by each save. The row 50 / 29 follows one with a refused
        // limit and expects that flag to be false again.
        EXPECT_EQ(ui.quotaForm.limitRefused, c.limitRefused);
        if (c.limitRefused) EXPECT_EQ(ui.quotaForm.limitRefusal, quotaLimitRefusal(c.limit));
        EXPECT_EQ(ui.quotaForm.startDayRefused, c.startDayRefused);
        EXPECT_TRUE(ui.quotaForm.open);
        EXPECT_FALSE(s.saved.has_value());
        EXPECT_EQ(app.cfg.DataLimitGB, 50);
        // The counter stays put because no setting changed; the refusal reaches the screen through
        // the paint call alone.
        EXPECT_EQ(app.changes.load(), changesBefore);
        EXPECT_EQ(s.calls, (Calls{"paint"}));
    }
    // Closing forgets the refusal; opening again starts afresh.
    handleUi(CloseQuotaForm{}, ui, app, s);
    EXPECT_FALSE(ui.quotaForm.open);
    EXPECT_FALSE(ui.quotaForm.limitRefused || ui.quotaForm.startDayRefused);
    // A save with the form closed (no box to read) does nothing.
    s.calls.clear();
    handleUi(SaveQuota{}, ui, app, s);
    EXPECT_FALSE(s.saved.has_value());
}

TEST_F(Fixture, AQuotaThatCannotBeWrittenHoldsInMemoryAndSaysSo) {
    handleUi(OpenQuotaForm{}, ui, app, s);
    s.boxes[EditBox::quotaLimit] = "0.0625";
    s.boxes[EditBox::quotaStartDay] = "3";
    // A failed write does not undo the quota: it is already set in memory and stays in force
    // there. Autostart differs, as a refused startup entry leaves its value unchanged.
    s.saveError = Error{"open settings.json.new: erişim engellendi"};
    handleUi(SaveQuota{}, ui, app, s);
    EXPECT_EQ(app.cfg.DataLimitGB, 0.0625);
    EXPECT_EQ(ui.statusText,
              "Veri kotası ayarlandı, ancak settings.json kaydedilemedi: open settings.json.new: erişim engellendi");
}

TEST_F(Fixture, EscGoesToTheWindow) {
    handleUi(HideWindow{}, ui, app, s);
    // Hiding is the only call; no repaint is requested for a window that is going away.
    EXPECT_EQ(s.calls, (Calls{"hide"}));
}

TEST_F(Fixture, CopyOutagesPutsTheListOnTheClipboardNewestFirst) {
    auto watch = std::make_shared<FixedQuality>();
    // The last argument is the offset from UTC in seconds, here three hours. The copied list shows
    // the same local times, so 21:05 stays 21:05.
    const auto at = [](int hour, int minute) { return ZonedTime::fromCivil({2026, 12, 14, hour, minute, 0, 0}, 3 * 3600); };
    watch->shown.state = quality::QualityState::good;
    // Already ordered newest first, and the copy keeps that order. 21:05 to 21:07 gives 120
    // seconds; the outage that ends in the minute it began is still listed, with 0.
    watch->shown.outages = {{at(21, 5), at(21, 7), quality::OutageCause::modem},
                            {at(9, 0), at(9, 0), quality::OutageCause::internet}};
    ui.qualityMonitor = watch;
    handleUi(CopyOutages{}, ui, app, s);
    EXPECT_EQ(s.clipboard, "Başlangıç\tBitiş\tSüre (sn)\tNeden\r\n"
                           "2026-12-14 21:05:00\t2026-12-14 21:07:00\t120\tModem/yerel ağ\r\n"
                           "2026-12-14 09:00:00\t2026-12-14 09:00:00\t0\tİnternet\r\n");
    EXPECT_EQ(ui.statusText, "Kesinti listesi panoya kopyalandı: 2 kesinti.");

    s.clipboardError = Error{"pano açılamadı"};
    handleUi(CopyOutages{}, ui, app, s);
    EXPECT_EQ(ui.statusText, "Kesinti listesi panoya kopyalanamadı: pano açılamadı");
}

TEST_F(Fixture, TheQualityReportIsWrittenForTheChosenPeriod) {
    handleUi(SaveQualityReport{}, ui, app, s);
    EXPECT_EQ(ui.statusText, "Rapor oluşturulamadı: bağlantı kalitesi izlenmiyor");
    // Choosing a period only stores it and repaints. The report is written by the next
    // SaveQualityReport, so the list has two paints in a row.
    handleUi(ChooseReportPeriod{quality::ReportPeriod::last30Days}, ui, app, s);
    EXPECT_EQ(ui.qualityReportPeriod, quality::ReportPeriod::last30Days);
    s.qualityReport = std::string("C:\\raporlar\\internet-kalitesi-20261214-210000.html");
    handleUi(SaveQualityReport{}, ui, app, s);
    EXPECT_EQ(ui.statusText, "Rapor kaydedildi: C:\\raporlar\\internet-kalitesi-20261214-210000.html");
    // The first entry also shows the period a fresh state starts with: this month.
    EXPECT_EQ(s.calls, (Calls{"quality report month", "paint", "paint", "quality report 30 days", "paint"}));
}

}  // namespace
}  // namespace vuko

namespace vuko {
namespace {

// Two dashboards side by side, as two windows of one process would have
// them: each command reaches only the state and the services it was given.
TEST(TwoDashboards, ACommandInOneReachesNothingOfTheOther) {
    struct Dashboard {
        DesktopState ui;
        App app;
        FakeServices services;
    };
    // Each App is built directly in its place in the aggregate, with no copy or move, which
    // matters as it holds a mutex. The two get different folders, so they share no files either.
    Dashboard first{{}, App{testing::TempDir() + "vuko-two-first"}, {}};
    Dashboard second{{}, App{testing::TempDir() + "vuko-two-second"}, {}};
    const auto drive = [](Dashboard& d, const Command& command) { handleUi(command, d.ui, d.app, d.services); };

    drive(first, SelectTab{Tab::usage});
    drive(first, OpenQuotaForm{});
    drive(second, SelectTab{Tab::networkTests});
    drive(second, RunNetworkTest{NetworkTestKind::ping});
    // Returns to the first dashboard after the second was used, so anything kept outside the
    // passed state would show up in the checks below.
    drive(first, SelectConnection{7124});

    EXPECT_EQ(first.ui.activeTab, Tab::usage);
    EXPECT_TRUE(first.ui.quotaForm.open);
    EXPECT_EQ(first.ui.connections.selectedPid, 7124u);
    EXPECT_EQ(second.ui.activeTab, Tab::networkTests);
    EXPECT_FALSE(second.ui.quotaForm.open);
    EXPECT_EQ(second.ui.connections.selectedPid, std::nullopt);
    const auto called = [](const Dashboard& d, std::string_view prefix) {
        // rfind with position 0 can match only at the start, so this counts the calls that begin
        // with the prefix.
        return std::count_if(d.services.calls.begin(), d.services.calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(called(second, "test ping"), 1);
    EXPECT_EQ(called(first, "test "), 0);
    // The quota form put the keyboard in its own box.
    EXPECT_EQ(called(first, "focus Kota (GB)"), 1);
    EXPECT_EQ(called(second, "focus "), 0);
}

}  // namespace
}  // namespace vuko

// What each page tells a screen reader and a test: its elements, their
// roles and states, and the order the keyboard focus goes through them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "desktop/accessible_events.hpp"
#include "desktop/connections_page.hpp"
#include "desktop/focus_keys.hpp"
#include "desktop/pages.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// Paints whole pages into a recording painter through Frame and checks the element list that
// painting leaves in the desktop state. The tests share one cycle: set up the state, paint, then
// look elements up by name and role, or by the focus. Focus keys move the focus over the elements
// of the last paint and may return a command. The tests do not run that command but make its
// change to the state by hand and paint again. The last test compares successive paints through
// one ToldFrame, to see which changes are announced.
struct clientSize {
    int32_t W, H;
};
constexpr clientSize kSizes[] = {{770, 580}, {1920, 1080}};

// Both name and role must match exactly, because one name can appear under several roles. Gives
// the first match in list order, or null when there is none. The pointer goes into the element
// list, so look it up again after a paint.
const Element* named(const DesktopState& ui, std::string_view name, Role role) {
    for (const Element& e : ui.elements.items())
        if (e.name == name && e.role == role) return &e;
    return nullptr;
}

// Runs each page at a small and a large window, since a rectangle that fits one size can leave the
// window at the other. The where text names the page and size in a failure.
TEST(Elements, EveryPageAtEverySizeKeepsTheRules) {
    for (const clientSize s : kSizes) {
        for (int64_t tab = 0; tab < kTabCount; ++tab) {
            Frame f(tab);
            f.paint(s.W, s.H);
            const std::string where = std::to_string(tab) + " at " + std::to_string(s.W) + "x" + std::to_string(s.H);
            std::map<std::string, int> targetNames;
            std::set<uint32_t> ids;
            for (const Element& e : f.ui.elements.items()) {
                EXPECT_FALSE(e.name.empty()) << where;
                EXPECT_EQ(e.name.find("…"), std::string::npos) << "a name is the whole text: " << e.name;
                EXPECT_GE(e.rect.x, 0) << e.name << " " << where;
                EXPECT_GE(e.rect.y, 0) << e.name << " " << where;
                EXPECT_LE(e.rect.x + e.rect.w, s.W) << e.name << " " << where;
                EXPECT_LE(e.rect.y + e.rect.h, s.H) << e.name << " " << where;
                // insert reports false for an id already in the set, so this fails on the second
                // element with the same id. The accessible events refer to elements by id alone,
                // which is why a page may not repeat one.
                EXPECT_TRUE(ids.insert(e.id).second) << "two elements with id " << e.id;
                const bool pressable = e.role == Role::pageTab || e.role == Role::pushButton ||
                                       e.role == Role::radioButton || e.role == Role::listItem;
                // Checked in both directions: these four roles must carry a command and every
                // other role must not. An edit box therefore has none, although the keyboard focus
                // stops on it.
                EXPECT_EQ(pressable, e.command.has_value()) << e.name << " " << where;
                // Rows of one list may share a name (two programs of one file).
                if (e.command && e.role != Role::listItem) ++targetNames[e.name];
            }
            // Outside lists a name has to single out one target on the page, because a reader's
            // user has little else to tell two buttons apart.
            for (const auto& [name, count] : targetNames) EXPECT_EQ(count, 1) << name << " " << where;
            // The sidebar: eight page tabs named as it shows them, the shown one selected.
            for (const PageRow& t : pageRows()) {
                const Element* e = named(f.ui, t.label, Role::pageTab);
                ASSERT_NE(e, nullptr) << t.label;
                EXPECT_EQ(e->selected, tabIndex(t.tab) == tab) << t.label;
            }
        }
    }
}

struct pageCase {
    Tab tab;
    std::vector<std::pair<Role, std::string>> mustHave;
};

// The lists are a minimum: an element on the page that is not named here does not fail the test,
// but a changed label or role does.
TEST(Elements, WhatEachPageSays) {
    const pageCase pages[] = {
        {Tab::overview,
         {{Role::staticText, "İndirme"}, {Role::staticText, "TCP bağlantısı"}, {Role::chart, "Canlı ağ trafiği (Mbps)"},
          {Role::list, "Adaptör trafik payı"}, {Role::listItem, "Ethernet"}, {Role::listItem, "Wi-Fi"}}},
        {Tab::traffic, {{Role::staticText, "İndirme hızı"}, {Role::pushButton, "Tüm adaptörler"}}},
        {Tab::windowsInfo, {{Role::staticText, "İşlemci"}, {Role::pushButton, "Tam sistem denetimi"}}},
        {Tab::networkTests,
         {{Role::editBox, "Test hedefi"}, {Role::editBox, "Port (TCP testi için)"}, {Role::pushButton, "Ping"},
          {Role::pushButton, "DNS sorgusu"}, {Role::pushButton, "Traceroute"}, {Role::pushButton, "TCP port testi"}}},
        {Tab::reports,
         {{Role::pushButton, "HTML raporu"}, {Role::pushButton, "CSV raporu"}, {Role::pushButton, "JSON raporu"},
          {Role::pushButton, "Rapor klasörünü aç"}}},
        {Tab::settings,
         {{Role::pushButton, "Windows başlangıcı: Açık"}, {Role::pushButton, "Rurozi denetimini yenile"},
          {Role::pushButton, "Yönetici izniyle kur / güncelle"}}},
        {Tab::usage,
         {{Role::staticText, "Bugün"}, {Role::pushButton, "Kotayı ayarla"}, {Role::chart, "Son 30 gün"},
          {Role::progressBar, "Veri kotası · tüm adaptörler · 15.02–14.03"}}},
        {Tab::connections,
         {{Role::pushButton, "Kopyala"}, {Role::list, "Bağlantılar"}, {Role::listItem, "msedge.exe"},
          {Role::listItem, "PID 5120"}}},
    };
    for (const pageCase& page : pages) {
        Frame f(tabIndex(page.tab));
        f.paint(1230, 805);
        for (const auto& [role, name] : page.mustHave)
            EXPECT_NE(named(f.ui, name, role), nullptr) << tabIndex(page.tab) << ": " << name;
    }
}

// Name and figure are kept apart: the name stays the same between readings while the value
// changes, and the value carries its unit so that it makes sense when read alone.
TEST(Elements, FiguresCarryTheirUnitsAsValues) {
    Frame overview(0);
    overview.paint(1230, 805);
    EXPECT_EQ(named(overview.ui, "İndirme", Role::staticText)->value, "50.79 Mbps");
    EXPECT_EQ(named(overview.ui, "İndirme", Role::staticText)->description, "Tüm adaptörler");
    EXPECT_EQ(named(overview.ui, "TCP bağlantısı", Role::staticText)->value, "87");
    EXPECT_EQ(named(overview.ui, "Canlı ağ trafiği (Mbps)", Role::chart)->value,
              "İndirme en çok 66.56 Mbps, yükleme en çok 8.45 Mbps (son 75 ölçüm)");
    Frame usage(tabIndex(Tab::usage));
    usage.paint(1230, 805);
    const Element* bar = named(usage.ui, "Veri kotası · tüm adaptörler · 15.02–14.03", Role::progressBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value, "%71");
    Frame connections(tabIndex(Tab::connections));
    connections.paint(1230, 805);
    EXPECT_EQ(named(connections.ui, "System", Role::listItem)->value,
              "PID 4, bağlı 2, dinleyen 2, UDP 1, uzak adresler: 192.168.1.10");
}

TEST(Elements, TheBannerIsAnAlertAndAFigureCutOnScreenIsWholeForAReader) {
    Frame f(4);
    // The path is long on purpose, so that the banner's text cannot fit in the 770 pixel window
    // painted below.
    f.ui.statusText = "Rapor kaydedildi: C:\\Users\\Çağla\\AppData\\Local\\VukoVirivizude\\DorvanetAnaliz\\reports\\"
                      "rurozi-raporu-20250305-140651.html";
    f.paint(770, 580);
    // The alert's name is the status text itself, so finding it by the full string already proves
    // that nothing was cut from it.
    const Element* banner = named(f.ui, f.ui.statusText, Role::alert);
    ASSERT_NE(banner, nullptr);
    // On screen the text is cut with "…"; the reader gets all of it.
    EXPECT_FALSE(f.p.hasText(f.ui.statusText) && f.p.texts(f.ui.statusText).at(0).w >=
                                                     recordingPainter::measureText(f.ui.statusText, 12, true));
}

// The names of the focus stops, in the order Tab visits them.
std::vector<std::string> tabOrder(Frame& f) {
    std::vector<std::string> order;
    // Starts from no focus, so that the first step lands on the first stop whatever the caller did
    // before.
    f.ui.focus = {};
    // The bound ends the walk even if the focus never comes round. Nothing is painted in between,
    // so all steps go over the same elements.
    for (int i = 0; i < 40; ++i) {
        // Moving with Tab only moves the focus; a command here would mean that passing over a
        // target also runs it.
        const std::optional<Command> none = applyFocusKey(FocusMove::next, f.ui);
        EXPECT_FALSE(none.has_value());
        const Element* e = resolveFocus(f.ui.focus, f.ui.elements);
        if (!e) break;
        // The first name seen again means the walk has wrapped. On the overview the third step is
        // back at "Genel Bakış", which leaves two names. A page whose first stop shares its name
        // with a later one would be cut short here.
        if (!order.empty() && e->name == order.front()) break;
        order.push_back(e->name);
    }
    return order;
}

// The page tabs together are one stop, the shown page's tab, and a list is one stop at its first
// row. That is why the overview gives "Ethernet" but not "Wi-Fi", which is reached with the
// arrows.
TEST(Focus, EachPageInReadingOrder) {
    const std::pair<Tab, std::vector<std::string>> pages[] = {
        {Tab::overview, {"Genel Bakış", "Ethernet"}},
        {Tab::traffic, {"Ağ Trafiği", "Ethernet", "Tüm adaptörler"}},
        {Tab::windowsInfo, {"Windows Bilgileri", "Tam sistem denetimi"}},
        {Tab::networkTests,
         {"Ağ Testleri", "Test hedefi", "Port (TCP testi için)", "Ping", "DNS sorgusu", "Traceroute",
          "TCP port testi"}},
        {Tab::reports, {"Raporlar", "HTML raporu", "CSV raporu", "JSON raporu", "Rapor klasörünü aç"}},
        {Tab::settings,
         {"Ayarlar", "Windows başlangıcı: Açık", "Rurozi denetimini yenile", "Yönetici izniyle kur / güncelle"}},
        {Tab::usage, {"Veri Kullanımı", "Kotayı ayarla"}},
        {Tab::connections, {"Bağlantılar", "Kopyala", "msedge.exe"}},
    };
    for (const auto& [tab, expected] : pages) {
        Frame f(tabIndex(tab));
        f.paint(1230, 805);
        EXPECT_EQ(tabOrder(f), expected) << tabIndex(tab);
    }
}

TEST(Focus, ShiftTabGoesBackAndWraps) {
    Frame f(tabIndex(Tab::reports));
    f.paint(1230, 805);
    // With nothing focused yet, going back starts at the last stop. The next step forward then
    // wraps to the tab list, and another step back wraps to the end again.
    applyFocusKey(FocusMove::previous, f.ui);
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "Rapor klasörünü aç");
    applyFocusKey(FocusMove::next, f.ui);
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "Raporlar");
    applyFocusKey(FocusMove::previous, f.ui);
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "Rapor klasörünü aç");
    EXPECT_TRUE(f.ui.focus.visible);
}

TEST(Focus, UpAndDownOnTheTabListSelectThePageAtOnce) {
    Frame f(tabIndex(Tab::overview));
    f.paint(1230, 805);
    applyFocusKey(FocusMove::next, f.ui);
    // The overview is the first page, so Up wraps to the last one. The key only returns the
    // command; the page changes when the command is carried out.
    std::optional<Command> command = applyFocusKey(FocusMove::up, f.ui);
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, Command{SelectTab{Tab::quality}});
    f.ui.activeTab = Tab::quality;  // what the command does
    f.paint(1230, 805);
    // After the repaint the focus is on the tab of the new page, not on the one it was on when the
    // key was pressed. Down from there wraps to the first page again.
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "İnternet Kalitesi");
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->role, Role::pageTab);
    EXPECT_EQ(applyFocusKey(FocusMove::down, f.ui), Command{SelectTab{Tab::overview}});
}

TEST(Focus, SpaceAndEnterRunTheFocusedTarget) {
    Frame f(tabIndex(Tab::reports));
    f.paint(1230, 805);
    applyFocusKey(FocusMove::next, f.ui);
    applyFocusKey(FocusMove::next, f.ui);
    // The two steps before go to the tab list and then to the first button, so the press has to
    // return that button's own command.
    EXPECT_EQ(applyFocusKey(FocusMove::press, f.ui), Command{ExportReport{ReportKind::html}});
}

TEST(Focus, ArrowsMoveInsideAListAndAGoneRowGivesWayByProcessThenPlace) {
    Frame f(tabIndex(Tab::connections));
    f.paint(1230, 805);
    applyFocusKey(FocusMove::next, f.ui);  // the tab list
    applyFocusKey(FocusMove::next, f.ui);  // Kopyala
    applyFocusKey(FocusMove::next, f.ui);  // the list, its first row
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "msedge.exe");
    // An arrow between rows that are already shown gives no command. Two of them take the focus
    // from the first row to the third.
    EXPECT_FALSE(applyFocusKey(FocusMove::down, f.ui));
    EXPECT_FALSE(applyFocusKey(FocusMove::down, f.ui));
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "ms-teams.exe");
    EXPECT_EQ(applyFocusKey(FocusMove::press, f.ui), Command{SelectConnection{2210}});

    // The list changes under the focus: the same program keeps it where it went.
    std::swap(f.ui.connections.programs[0], f.ui.connections.programs[2]);
    // The swap moved the focused program from the third row to the first, so a focus kept by row
    // number alone would now be on "msedge.exe".
    f.paint(1230, 805);
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "ms-teams.exe");
    // It goes away: the row now at its place.
    f.ui.connections.programs.erase(f.ui.connections.programs.begin());
    f.paint(1230, 805);
    // The place is the one the program had last, the first row after the swap, and not the third
    // where the arrows had left it. "System" has moved up into that row.
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, "System");
    // Every program goes: the list itself.
    f.ui.connections.programs.clear();
    f.ui.connections.haveReading = false;
    f.paint(1230, 805);
    // With no programs and no reading there is nothing left in the list to focus, so null is the
    // expected result.
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements), nullptr);
}

TEST(Focus, PastTheLastRowShownTheListScrolls) {
    Frame f(tabIndex(Tab::connections));
    // Each copy gets its own pid and name: the focus follows a row by its process, and the last
    // check tells rows apart by name.
    for (uint32_t pid = 9000; pid < 9020; ++pid) {
        ProgramConnections more = f.ui.connections.programs.back();
        more.pid = pid;
        more.name = "extra" + std::to_string(pid) + ".exe";
        f.ui.connections.programs.push_back(more);
    }
    f.paint(1230, 580);  // room for eleven rows
    // Counts the rows that were really painted, so the steps below do not depend on the row
    // height.
    const int32_t shown = int32_t(f.ui.elements.rowsOf(kConnectionsListKey).size());
    ASSERT_LT(shown, int32_t(f.ui.connections.programs.size()));
    applyFocusKey(FocusMove::next, f.ui);
    applyFocusKey(FocusMove::next, f.ui);
    applyFocusKey(FocusMove::next, f.ui);
    // The focus starts on the first row, so shown − 1 steps reach the last painted one. With
    // eleven rows that is ten steps, and the eleventh asks the list to scroll by one.
    for (int32_t i = 1; i < shown; ++i) EXPECT_FALSE(applyFocusKey(FocusMove::down, f.ui));
    EXPECT_EQ(applyFocusKey(FocusMove::down, f.ui), Command{ScrollConnections{1}});
    f.ui.connections.firstRow += 1;  // what the command does
    f.paint(1230, 580);
    // One row further down, the last painted row is programs[shown], the one that was just out of
    // sight. With eleven rows that is index 11.
    EXPECT_EQ(resolveFocus(f.ui.focus, f.ui.elements)->name, f.ui.connections.programs[size_t(shown)].name);
}

TEST(Focus, TheRingShowsOnlyOnceTheKeyboardWasUsed) {
    for (const bool keyboard : {false, true}) {
        Frame f(tabIndex(Tab::reports));
        f.paint(1230, 805);
        focusOn(f.ui.focus, *named(f.ui, "CSV raporu", Role::pushButton));
        // Set by hand, because focusOn stands in for a focus that came without a key press in one
        // round and with one in the other.
        f.ui.focus.visible = keyboard;
        f.paint(1230, 805);
        // Two pixels, two pixels outside the button, in the dark text colour.
        std::vector<drawCall> ring;
        // The ring is drawn as four thin boxes, one for each side, so colour and a thickness of
        // two pick them out from the other boxes.
        for (const drawCall& c : f.p.of(drawKind::box))
            if (c.colour == normalPalette().focusOnLight && (c.w == 2 || c.h == 2)) ring.push_back(c);
        EXPECT_EQ(ring.size(), keyboard ? 4u : 0u);
        if (keyboard) {
            // The top side: the two pixel gap and the two pixel line put it 4 outside the button
            // at 457, 276, and add 4 at both ends of its width of 180. That gives 453, 272, 188
            // wide.
            EXPECT_EQ(rectOf(ring[0]), (rect{457 - 4, 276 - 4, 180 + 8, 2}));
        }
    }
}

TEST(AccessibleEvents, FocusSelectionAlertsAndTheFocusedFigureOnly) {
    Frame f(tabIndex(Tab::overview));
    ToldFrame told;
    f.paint(1230, 805);
    // told remembers what was announced before, so the same object has to go into each call. The
    // first call announces the selected tab but none of the figures.
    auto events = accessibleEvents(told, f.ui.elements, nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, AccessibleEventKind::selection);
    // Nothing changed: nothing told, though every figure is painted again.
    f.paint(1230, 805);
    EXPECT_TRUE(accessibleEvents(told, f.ui.elements, nullptr).empty());

    applyFocusKey(FocusMove::next, f.ui);
    applyFocusKey(FocusMove::next, f.ui);  // the adapter list's first row
    f.paint(1230, 805);
    const Element* row = resolveFocus(f.ui.focus, f.ui.elements);
    events = accessibleEvents(told, f.ui.elements, row);
    EXPECT_EQ(events, (std::vector<AccessibleEvent>{{AccessibleEventKind::focus, row->id}}));

    // The focused row's figure changes with a pass; another figure does not count.
    f.app->live.Adapters[0].DownMbps += 1;
    f.ui.statusText = "Rapor kaydedildi: x";
    f.paint(1230, 805);
    // Resolved again because the paint renewed the elements; the pointer from before must not be
    // used after it.
    row = resolveFocus(f.ui.focus, f.ui.elements);
    events = accessibleEvents(told, f.ui.elements, row);
    // Exactly two events: the new banner and the focused row's figure. The alert comes first, and
    // the order is part of what is checked.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AccessibleEventKind::alert);
    EXPECT_EQ(events[1], (AccessibleEvent{AccessibleEventKind::valueChange, row->id}));
}

}  // namespace
}  // namespace vuko

// The dashboard's pages, named once: the sidebar lists them in this order,
// Ctrl+1…9 select them, and everything else refers to a page by its name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vuko {

enum class Tab : int32_t {
    overview,
    traffic,
    windowsInfo,
    networkTests,
    reports,
    settings,
    usage,
    connections,
    quality,
};

inline constexpr int32_t kTabCount = 9;

struct TabLabel {
    Tab tab;
    std::string_view glyph;  // drawn before the label, never part of its name
    std::string_view label;
};

inline constexpr std::array<TabLabel, kTabCount> kSidebarTabs{{
    {Tab::overview, "◉", "Genel Bakış"},
    {Tab::traffic, "⌁", "Ağ Trafiği"},
    {Tab::windowsInfo, "▣", "Windows Bilgileri"},
    {Tab::networkTests, "◇", "Ağ Testleri"},
    {Tab::reports, "▤", "Raporlar"},
    {Tab::settings, "⚙", "Ayarlar"},
    {Tab::usage, "⇅", "Veri Kullanımı"},
    {Tab::connections, "⇄", "Bağlantılar"},
    // In the fonts' common core (WGL4), so Segoe UI and DejaVu Sans both draw it.
    {Tab::quality, "≈", "İnternet Kalitesi"},
}};

constexpr int32_t tabIndex(Tab t) { return static_cast<int32_t>(t); }

// The page at a sidebar position; none outside 0…kTabCount-1.
constexpr std::optional<Tab> tabAt(int64_t index) {
    if (index < 0 || index >= kTabCount) return std::nullopt;
    return static_cast<Tab>(index);
}

constexpr std::string_view tabLabel(Tab t) { return kSidebarTabs[size_t(tabIndex(t))].label; }

// The next page down the sidebar (step 1) or up (step -1), wrapping.
constexpr Tab tabAfter(Tab t, int32_t step) {
    return static_cast<Tab>(((tabIndex(t) + step) % kTabCount + kTabCount) % kTabCount);
}

}  // namespace vuko

// The dashboard's pages, named once: the sidebar lists them in this order,
// Ctrl+1…9 select them, and everything else refers to a page by its name.
// What each page is and does is its row in pages.hpp.
#pragma once

#include <cstdint>
#include <optional>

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

constexpr int32_t tabIndex(Tab t) { return static_cast<int32_t>(t); }

// The page at a sidebar position; none outside 0…kTabCount-1.
constexpr std::optional<Tab> tabAt(int64_t index) {
    if (index < 0 || index >= kTabCount) return std::nullopt;
    return static_cast<Tab>(index);
}

// The next page down the sidebar (step 1) or up (step -1), wrapping.
constexpr Tab tabAfter(Tab t, int32_t step) {
    return static_cast<Tab>(((tabIndex(t) + step) % kTabCount + kTabCount) % kTabCount);
}

}  // namespace vuko

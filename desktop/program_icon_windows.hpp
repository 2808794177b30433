// The program's own icon at a requested size, loaded once per size and kept
// by the one who owns the cache (the program's entry, for as long as the
// process runs).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/win32_windows.hpp"
#include "desktop/painter.hpp"

namespace vuko {

// Size → icon, filled once per size and never emptied, so handed-out handles
// stay valid until the process ends. A stored 0 is an answer too.
class iconCache {
public:
    std::optional<HICON> find(int32_t size) const;
    // Inserts unless an entry for size exists; returns the entry present
    // afterwards, which is the first one ever inserted.
    HICON insertUnlessPresent(int32_t size, HICON icon);

private:
    mutable std::mutex mu_;
    std::unordered_map<int32_t, HICON> entries_;
};

// The Win32 calls behind the loading, replaceable in tests.
struct IconLoader {
    // The best image of group 1 scaled to size x size.
    std::function<HICON(HMODULE module, int32_t size)> loadImage;
    // Group 1 at the system's default icon size.
    std::function<HICON(HMODULE module)> loadIcon;
    std::function<void(HICON icon)> destroy;
};

IconLoader systemIconLoader();

// One lookup-or-load against the given cache; a duplicate loaded by a thread
// that lost the race is destroyed and the winner returned.
HICON loadProgramIcon(iconCache& cache, int32_t size, const IconLoader& loader);

// The program file's icons: 0 for a size when the file has none. Handed to
// every window that shows them; the handles stay valid while it lives.
class ProgramIcons {
public:
    explicit ProgramIcons(IconLoader loader = systemIconLoader()) : loader_(std::move(loader)) {}
    HICON at(int32_t size) { return loadProgramIcon(cache_, size, loader_); }

private:
    iconCache cache_;
    IconLoader loader_;
};

inline IconHandle asIconHandle(HICON icon) { return reinterpret_cast<IconHandle>(icon); }

}  // namespace vuko

/*
 * Finds or loads the program's icon for a size: loadProgramIcon asks the iconCache, loads through
 * the IconLoader on a miss and offers the result to the cache, whose answer it returns.
 */
#include "desktop/program_icon_windows.hpp"

namespace vuko {

namespace {

// The icon group's resource identifier.
constexpr WORD kIconGroup = 1;

}  // namespace

std::optional<HICON> iconCache::find(int32_t size) const {
    std::lock_guard lock(mu_);
    const auto it = entries_.find(size);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

HICON iconCache::insertUnlessPresent(int32_t size, HICON icon) {
    std::lock_guard lock(mu_);
    return entries_.try_emplace(size, icon).first->second;
}

IconLoader systemIconLoader() {
    return IconLoader{
        [](HMODULE module, int32_t size) {
            // Without LR_SHARED the handle belongs to the caller, who must destroy it if it is not
            // kept.
            return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(kIconGroup), IMAGE_ICON,
                                                 size, size, LR_DEFAULTCOLOR));
        },
        [](HMODULE module) { return LoadIconW(module, MAKEINTRESOURCEW(kIconGroup)); },
        [](HICON icon) { DestroyIcon(icon); },
    };
}

HICON loadProgramIcon(iconCache& cache, int32_t size, const IconLoader& loader) {
    if (const std::optional<HICON> known = cache.find(size)) return *known;
    const HMODULE module = GetModuleHandleW(nullptr);
    HICON icon = loader.loadImage(module, size);
    if (!icon) icon = loader.loadIcon(module);
    // The cache is not locked during the load, so another thread may have stored its icon first. A
    // 0 is stored too, so a failed size is not loaded again.
    const HICON winner = cache.insertUnlessPresent(size, icon);
    if (icon && icon != winner) loader.destroy(icon);
    return winner;
}

}  // namespace vuko

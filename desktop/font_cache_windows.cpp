/*
 * Hands out fonts and text widths that hold for one DPI, making a font on first demand and storing
 * widths measured elsewhere. useDpi belongs before any lookup, as a change of DPI deletes the
 * fonts, and handles given out earlier die with them.
 */
#include "desktop/font_cache_windows.hpp"

#include "desktop/gdi_painter_windows.hpp"

namespace vuko {

void FontCache::useDpi(int32_t dpi) {
    if (dpi == dpi_) return;
    drop();
    dpi_ = dpi;
}

HFONT FontCache::font(int32_t physicalHeight, bool bold) {
    HFONT& slot = fonts_[{physicalHeight, bold}];
    if (!slot) slot = createUiFont(physicalHeight, bold);
    return slot;
}

// Size, weight letter and separator precede the text, so the same words at 12 bold and 12 regular
// keep separate widths.
std::string FontCache::widthKey(std::string_view text, int64_t size, bool bold) {
    std::string key = std::to_string(size) + (bold ? "b" : "r");
    key += '\x1F';
    key += text;
    return key;
}

std::optional<int32_t> FontCache::width(std::string_view text, int64_t size, bool bold) const {
    const auto it = widths_.find(widthKey(text, size, bold));
    if (it == widths_.end()) return std::nullopt;
    return it->second;
}

void FontCache::rememberWidth(std::string_view text, int64_t size, bool bold, int32_t width) {
    if (widths_.size() >= kWidthLimit) widths_.clear();
    widths_[widthKey(text, size, bold)] = width;
}

void FontCache::drop() {
    for (auto& [key, handle] : fonts_)
        if (handle) DeleteObject(handle);
    fonts_.clear();
    widths_.clear();
}

}  // namespace vuko

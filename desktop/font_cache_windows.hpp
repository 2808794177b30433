// What is costly to make again for every frame, kept from one frame to the
// next: the fonts and the measured widths of texts. Everything is made for
// one DPI and dropped when the window's DPI changes; the widths are also
// dropped when there are many (the figures change with every pass).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/win32_windows.hpp"

namespace vuko {

class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache() { drop(); }

    // Drops everything made for another DPI.
    void useDpi(int32_t dpi);
    // The font at a physical character height and weight; null when it
    // could not be made (tried again next time).
    HFONT font(int32_t physicalHeight, bool bold);
    // A width measured before at this size and weight, in logical pixels.
    std::optional<int32_t> width(std::string_view text, int64_t size, bool bold) const;
    void rememberWidth(std::string_view text, int64_t size, bool bold, int32_t width);

    size_t fontCount() const { return fonts_.size(); }
    size_t widthCount() const { return widths_.size(); }
    static constexpr size_t kWidthLimit = 4096;

private:
    void drop();
    static std::string widthKey(std::string_view text, int64_t size, bool bold);

    int32_t dpi_ = 0;
    std::map<std::pair<int32_t, bool>, HFONT> fonts_;
    std::unordered_map<std::string, int32_t> widths_;
};

}  // namespace vuko

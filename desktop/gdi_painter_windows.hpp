// The painter over one GDI device context: the frame's memory DC. Callers
// draw in logical pixels; the painter draws them at the DC's DPI.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/win32_windows.hpp"
#include "desktop/dpi_scale.hpp"
#include "desktop/font_cache_windows.hpp"
#include "desktop/painter.hpp"

namespace vuko {

// The dashboard's UI font (Segoe UI) at a character height in physical
// pixels; the caller deletes it. Also the font of the edit boxes.
HFONT createUiFont(int32_t pixelHeight, bool bold);

class GdiPainter final : public painter {
public:
    // dc stays owned by the caller; the painter owns the fonts it creates.
    // dpi: physical pixels per inch of the surface behind dc. With a cache,
    // fonts and measured widths come from it and stay in it after the frame.
    explicit GdiPainter(HDC dc, int32_t dpi = kLogicalDpi, FontCache* cache = nullptr)
        : dc_(dc), scale_(dpi), cache_(cache) {
        if (cache_) cache_->useDpi(dpi);
    }
    ~GdiPainter() override { cleanup(); }
    GdiPainter(const GdiPainter&) = delete;
    GdiPainter& operator=(const GdiPainter&) = delete;

    void box(int32_t x, int32_t y, int32_t w, int32_t h, ColorRef colour) override;
    void round(int32_t x, int32_t y, int32_t w, int32_t h, int32_t corner,
               ColorRef colour) override;
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour,
              int32_t width) override;
    // A text holding a NUL is drawn up to the NUL; tabs and other control
    // characters are drawn as displayLine makes them.
    void text(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s, int64_t size,
              bool bold, ColorRef colour) override;
    void wholeText(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s, int64_t size,
                   bool bold, ColorRef colour) override;
    // Logical pixels, rounded up.
    int32_t measure(std::string_view s, int64_t size, bool bold) override;
    bool drawIcon(int32_t x, int32_t y, int32_t size, IconHandle icon) override;

    HBRUSH solid(ColorRef colour);
    // The frame's font for size (character height in logical pixels) and
    // weight, created on first use at the painter's DPI; a failed creation
    // is tried again next time.
    HFONT font(int64_t size, bool bold);
    // Deletes every font of the frame. Also run by the destructor.
    void cleanup();

    // GDI objects this painter created and deleted, for tests and the
    // benchmark: brushes, pens and fonts.
    struct ObjectCounts {
        uint64_t created = 0;
        uint64_t deleted = 0;
        uint64_t fontsCreated = 0;
    };
    const ObjectCounts& counts() const { return counts_; }
    // The fonts the frame holds now.
    std::vector<HFONT> fontHandles() const;

private:
    class OwnedObject;

    // The UTF-16 text as drawn, in wide_; false when there is nothing to draw.
    bool prepare(std::string_view s);
    void drawLine(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s, int64_t size,
                  bool bold, ColorRef colour, UINT format);

    HDC dc_;
    DpiScale scale_;
    FontCache* cache_;
    // Key: the physical height for regular weight, its negative for bold.
    std::map<int64_t, HFONT> fonts_;
    std::wstring wide_;  // reused for every text of the frame
    ObjectCounts counts_;
};

}  // namespace vuko

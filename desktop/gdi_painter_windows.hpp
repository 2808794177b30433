// The painter over one GDI device context: the frame's memory DC.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/win32_windows.hpp"
#include "desktop/painter.hpp"

namespace vuko {

class gdiPainter final : public painter {
public:
    // dc stays owned by the caller; the painter owns the fonts it creates.
    explicit gdiPainter(HDC dc) : dc_(dc) {}
    ~gdiPainter() override { cleanup(); }
    gdiPainter(const gdiPainter&) = delete;
    gdiPainter& operator=(const gdiPainter&) = delete;

    void box(int32_t x, int32_t y, int32_t w, int32_t h, colorRef colour) override;
    void round(int32_t x, int32_t y, int32_t w, int32_t h, int32_t corner,
               colorRef colour) override;
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, colorRef colour,
              int32_t width) override;
    // A text holding a NUL is drawn up to the NUL.
    void text(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s, int64_t size,
              bool bold, colorRef colour) override;
    bool drawIcon(int32_t x, int32_t y, int32_t size, iconHandle icon) override;

    HBRUSH solid(colorRef colour);
    // The frame's font for size (character height in pixels) and weight,
    // created on first use; a failed creation is tried again next time.
    HFONT font(int64_t size, bool bold);
    // Deletes every font of the frame. Also run by the destructor.
    void cleanup();

    // GDI objects this painter created and deleted, for tests and the
    // benchmark: brushes, pens and fonts.
    struct objectCounts {
        uint64_t created = 0;
        uint64_t deleted = 0;
        uint64_t fontsCreated = 0;
    };
    const objectCounts& counts() const { return counts_; }
    // The fonts the frame holds now.
    std::vector<HFONT> fontHandles() const;

private:
    class ownedObject;

    HDC dc_;
    // Key: size for regular weight, −size for bold.
    std::map<int64_t, HFONT> fonts_;
    std::wstring wide_;  // reused for every text of the frame
    objectCounts counts_;
};

}  // namespace vuko

#include "desktop/gdi_painter_windows.hpp"

#include "core/text.hpp"
#include "desktop/display_text.hpp"

namespace vuko {

namespace {

// Edges scaled one by one, so rectangles that meet still meet.
RECT physical(const DpiScale& scale, int32_t x, int32_t y, int32_t w, int32_t h) {
    return RECT{scale.px(x), scale.px(y), scale.px(int64_t(x) + w), scale.px(int64_t(y) + h)};
}

// DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter, and DT_VCENTER
// works only together with DT_SINGLELINE.
constexpr UINT kTextFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
static_assert(kTextFormat == 0x8824);
// Without DT_END_ELLIPSIS and with DT_NOCLIP, a text too wide for its rectangle runs past the edge
// instead of being shortened.
constexpr UINT kWholeTextFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;

}  // namespace

// A brush or pen that lives for one primitive call. release() deletes it
// at the point the drawing order asks for; the destructor is the safety net.
class GdiPainter::OwnedObject {
public:
    OwnedObject(HGDIOBJ object, ObjectCounts& counts) : object_(object), counts_(counts) {
        if (object_) ++counts_.created;
    }
    ~OwnedObject() { release(); }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;

    HGDIOBJ get() const { return object_; }
    void release() {
        if (!object_) return;
        DeleteObject(object_);
        ++counts_.deleted;
        // Nulling the handle makes a second call do nothing, so the destructor neither deletes nor
        // counts again after an explicit release().
        object_ = nullptr;
    }

private:
    HGDIOBJ object_;
    ObjectCounts& counts_;
};

HBRUSH GdiPainter::solid(ColorRef colour) { return CreateSolidBrush(colour); }

void GdiPainter::box(int32_t x, int32_t y, int32_t w, int32_t h, ColorRef colour) {
    if (w < 1 || h < 1) return;
    OwnedObject brush(solid(colour), counts_);
    const RECT r = physical(scale_, x, y, w, h);
    FillRect(dc_, &r, static_cast<HBRUSH>(brush.get()));
    brush.release();
}

void GdiPainter::round(int32_t x, int32_t y, int32_t w, int32_t h, int32_t corner,
                       ColorRef colour) {
    if (w < 1 || h < 1) return;
    OwnedObject brush(solid(colour), counts_);
    OwnedObject pen(CreatePen(PS_SOLID, 1, colour), counts_);
    const HGDIOBJ oldBrush = SelectObject(dc_, brush.get());
    const HGDIOBJ oldPen = SelectObject(dc_, pen.get());
    const RECT r = physical(scale_, x, y, w, h);
    const int32_t c = scale_.length(corner);
    RoundRect(dc_, r.left, r.top, r.right, r.bottom, c, c);
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    brush.release();
    pen.release();
}

void GdiPainter::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour,
                      int32_t width) {
    OwnedObject pen(CreatePen(PS_SOLID, scale_.length(width), colour), counts_);
    const HGDIOBJ old = SelectObject(dc_, pen.get());
    MoveToEx(dc_, scale_.px(x1), scale_.px(y1), nullptr);
    LineTo(dc_, scale_.px(x2), scale_.px(y2));
    SelectObject(dc_, old);
    pen.release();
}

HFONT createUiFont(int32_t pixelHeight, bool bold) {
    // A negative height asks for the character height, not the cell's.
    return CreateFontW(-pixelHeight, 0, 0, 0, bold ? 700 : 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                       0, 0, L"Segoe UI");
}

HFONT GdiPainter::font(int64_t size, bool bold) {
    const int32_t height = scale_.length(size);
    if (cache_) return cache_->font(height, bold);
    const int64_t key = bold ? -int64_t(height) : height;
    HFONT& slot = fonts_[key];
    if (slot) return slot;
    slot = createUiFont(height, bold);
    if (slot) {
        ++counts_.created;
        ++counts_.fontsCreated;
    }
    return slot;
}

bool GdiPainter::prepare(std::string_view s) {
    // DrawTextW reads a NUL-terminated string: a NUL inside the text ends it.
    s = s.substr(0, s.find('\0'));
    if (s.empty()) return false;
    std::string shown;
    if (hasControlCharacter(s)) s = shown = displayLine(s);
    const std::u16string utf16 = toUtf16(s);
    wide_.assign(utf16.begin(), utf16.end());
    return true;
}

void GdiPainter::drawLine(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s,
                          int64_t size, bool bold, ColorRef colour, UINT format) {
    if (w < 1 || !prepare(s)) return;
    const HFONT f = font(size, bold);
    const HGDIOBJ old = SelectObject(dc_, f);
    SetTextColor(dc_, colour);
    SetBkMode(dc_, TRANSPARENT);
    RECT r = physical(scale_, x, y, w, h);
    DrawTextW(dc_, wide_.c_str(), -1, &r, format);
    SelectObject(dc_, old);
}

void GdiPainter::text(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s,
                      int64_t size, bool bold, ColorRef colour) {
    drawLine(x, y, w, h, s, size, bold, colour, kTextFormat);
}

void GdiPainter::wholeText(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s,
                           int64_t size, bool bold, ColorRef colour) {
    // Not clipped either: a rounding pixel must not cut the last digit.
    drawLine(x, y, w, h, s, size, bold, colour, kWholeTextFormat);
}

int32_t GdiPainter::measure(std::string_view s, int64_t size, bool bold) {
    if (cache_)
        if (const std::optional<int32_t> known = cache_->width(s, size, bold)) return *known;
    if (!prepare(s)) return 0;
    const HGDIOBJ old = SelectObject(dc_, font(size, bold));
    SIZE extent{};
    GetTextExtentPoint32W(dc_, wide_.c_str(), int(wide_.size()), &extent);
    SelectObject(dc_, old);
    const int32_t width = scale_.logicalExtent(extent.cx);
    if (cache_) cache_->rememberWidth(s, size, bold, width);
    return width;
}

bool GdiPainter::drawIcon(int32_t x, int32_t y, int32_t size, IconHandle icon) {
    if (icon == 0 || size < 1) return false;
    const int32_t side = scale_.length(size);
    return DrawIconEx(dc_, scale_.px(x), scale_.px(y), reinterpret_cast<HICON>(icon), side, side,
                      0, nullptr, DI_NORMAL) != 0;
}

void GdiPainter::cleanup() {
    for (auto& [key, handle] : fonts_) {
        if (!handle) continue;
        DeleteObject(handle);
        ++counts_.deleted;
    }
    fonts_.clear();
}

std::vector<HFONT> GdiPainter::fontHandles() const {
    std::vector<HFONT> handles;
    for (const auto& [key, handle] : fonts_)
        if (handle) handles.push_back(handle);
    return handles;
}

}  // namespace vuko

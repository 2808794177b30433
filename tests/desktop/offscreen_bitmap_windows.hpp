// A 32-bit top-down DIB selected into its own memory DC, so tests and the
// benchmark can paint frames without a window and read the pixels back.
#pragma once

#include <cstdint>
#include <vector>

#include "core/win32_windows.hpp"

namespace vuko {

class offscreenBitmap {
public:
    offscreenBitmap(int32_t width, int32_t height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~offscreenBitmap() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    offscreenBitmap(const offscreenBitmap&) = delete;
    offscreenBitmap& operator=(const offscreenBitmap&) = delete;

    bool ok() const { return dc_ && bitmap_ && bits_; }
    HDC dc() const { return dc_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // The pixel as a COLORREF (0x00BBGGRR).
    uint32_t pixel(int32_t x, int32_t y) const {
        GdiFlush();
        const uint32_t p = bits_[size_t(y) * size_t(width_) + size_t(x)];
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }

    void fill(uint32_t colour) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) setPixel(x, y, colour);
    }

    // Pixels in the rectangle that differ from colour.
    int64_t countOther(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) const {
        int64_t n = 0;
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i)
                if (pixel(i, j) != colour) ++n;
        return n;
    }

    // Rows of R, G, B bytes, top row first.
    std::vector<uint8_t> rgb() const {
        GdiFlush();
        std::vector<uint8_t> out;
        out.reserve(size_t(width_) * size_t(height_) * 3);
        for (size_t i = 0; i < size_t(width_) * size_t(height_); ++i) {
            const uint32_t p = bits_[i];
            out.push_back(uint8_t(p >> 16));
            out.push_back(uint8_t(p >> 8));
            out.push_back(uint8_t(p));
        }
        return out;
    }

private:
    void setPixel(int32_t x, int32_t y, uint32_t colour) {
        bits_[size_t(y) * size_t(width_) + size_t(x)] =
            ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    }

    int32_t width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

}  // namespace vuko

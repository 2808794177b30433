// A painter that keeps every primitive call with its arguments, so tests can
// check the geometry of a frame without GDI.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/painter.hpp"

namespace vuko {

enum class drawKind { box, round, line, text, icon };

struct drawCall {
    drawKind kind = drawKind::box;
    // box/round/text/icon: the rectangle (icon: size in w and h);
    // line: x, y = start, w, h = end.
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t corner = 0;  // round
    int32_t width = 0;   // line
    ColorRef colour = 0;
    std::string text;  // text
    int64_t size = 0;  // text
    bool bold = false;
    IconHandle icon = 0;
    bool drawn = true;  // icon: what drawIcon answered
    bool whole = false;  // text drawn by wholeText: never cut

    int32_t x2() const { return w; }
    int32_t y2() const { return h; }
};

class recordingPainter final : public painter {
public:
    void box(int32_t x, int32_t y, int32_t w, int32_t h, ColorRef colour) override {
        drawCall& c = add(drawKind::box, x, y, w, h);
        c.colour = colour;
    }
    void round(int32_t x, int32_t y, int32_t w, int32_t h, int32_t corner,
               ColorRef colour) override {
        drawCall& c = add(drawKind::round, x, y, w, h);
        c.corner = corner;
        c.colour = colour;
    }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour,
              int32_t width) override {
        drawCall& c = add(drawKind::line, x1, y1, x2, y2);
        c.colour = colour;
        c.width = width;
    }
    void text(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s, int64_t size,
              bool bold, ColorRef colour) override {
        drawCall& c = add(drawKind::text, x, y, w, h);
        c.text = std::string(s);
        c.size = size;
        c.bold = bold;
        c.colour = colour;
    }
    void wholeText(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s, int64_t size,
                   bool bold, ColorRef colour) override {
        text(x, y, w, h, s, size, bold, colour);
        calls.back().whole = true;
    }
    // A measuring fake: every character as wide as a broad sans-serif's
    // average, bold a little wider.
    int32_t measure(std::string_view s, int64_t size, bool bold) override {
        return measureText(s, size, bold);
    }
    static int32_t measureText(std::string_view s, int64_t size, bool bold) {
        int64_t characters = 0;
        for (const char c : s)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        return int32_t((characters * size * (bold ? 64 : 58) + 99) / 100);
    }
    // Answers as GDI would for a valid handle: drawn unless 0 or no size.
    bool drawIcon(int32_t x, int32_t y, int32_t size, IconHandle icon) override {
        drawCall& c = add(drawKind::icon, x, y, size, size);
        c.icon = icon;
        c.drawn = icon != 0 && size >= 1;
        return c.drawn;
    }

    std::vector<drawCall> calls;

    std::vector<drawCall> of(drawKind kind) const {
        std::vector<drawCall> out;
        for (const drawCall& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    // The text calls whose string equals s.
    std::vector<drawCall> texts(std::string_view s) const {
        std::vector<drawCall> out;
        for (const drawCall& c : calls)
            if (c.kind == drawKind::text && c.text == s) out.push_back(c);
        return out;
    }
    // The text calls whose string starts with prefix.
    std::vector<drawCall> textsStarting(std::string_view prefix) const {
        std::vector<drawCall> out;
        for (const drawCall& c : calls)
            if (c.kind == drawKind::text && std::string_view(c.text).substr(0, prefix.size()) == prefix)
                out.push_back(c);
        return out;
    }
    bool hasText(std::string_view s) const { return !texts(s).empty(); }

private:
    drawCall& add(drawKind kind, int32_t x, int32_t y, int32_t w, int32_t h) {
        drawCall& c = calls.emplace_back();
        c.kind = kind;
        c.x = x;
        c.y = y;
        c.w = w;
        c.h = h;
        return c;
    }
};

}  // namespace vuko

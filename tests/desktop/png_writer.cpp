/*
 * Packs RGB rows into a PNG held in one string. encodePng puts a filter byte before each row,
 * wraps the result in a zlib stream of stored blocks closed by an Adler-32 sum, and passes header
 * and stream to chunk, which adds length and CRC.
 */
#include "tests/desktop/png_writer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace vuko {

namespace {

uint32_t crc32(std::string_view bytes, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (const char ch : bytes) crc = table[(crc ^ uint8_t(ch)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

void chunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, uint32_t(data.size()));
    // The CRC covers type and data but not the length, so the two are joined before it is taken.
    std::string body(type);
    body += data;
    out += body;
    putBigEndian(out, crc32(body));
}

}  // namespace

std::string encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    // Every row starts with filter type 0.
    std::string raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgb.data()) + size_t(y) * width * 3, size_t(width) * 3);
    }

    std::string zlib = "\x78\x01";
    // Adler-32 is taken over the raw rows, not the blocks. Reducing at each step keeps both sums
    // within 16 bits.
    uint32_t a = 1, b = 0;
    for (const char ch : raw) {
        a = (a + uint8_t(ch)) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length field has 16 bits, hence at most 65535 bytes each: 1230x805 gives
    // 2,971,255 raw bytes in 46 blocks. The pos == 0 test still writes one final block when there
    // are no rows.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        zlib += char(last ? 1 : 0);
        zlib += char(n & 0xFF);
        zlib += char(n >> 8);
        zlib += char(~n & 0xFF);
        zlib += char((~n >> 8) & 0xFF);
        zlib.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    putBigEndian(zlib, (b << 16) | a);

    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.append("\x08\x02\x00\x00\x00", 5);  // 8-bit, RGB, deflate, no filter set, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace vuko

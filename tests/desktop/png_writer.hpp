// A minimal PNG encoder for screenshots: 8-bit RGB, stored (uncompressed)
// deflate blocks. Large files, but no library needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuko {

// rgb holds height rows of width R, G, B triples, top row first.
std::string encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);

}  // namespace vuko

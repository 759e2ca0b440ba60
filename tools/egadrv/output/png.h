#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace egadrv::tool {

// A PNG file of a one-bit greyscale picture: rows of (width + 7) / 8 bytes,
// bit 7 the leftmost pixel, 1 white. Throws std::runtime_error when libpng
// fails.
std::string encode_png(uint32_t width, uint32_t height, std::span<const uint8_t> rows);

}  // namespace egadrv::tool

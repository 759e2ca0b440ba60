#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace egadrv::tool {

class PbmError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A one-bit picture as a binary PBM (P4) holds it: rows of (width + 7) / 8
// bytes, bit 7 the leftmost pixel, 1 a set (black) pixel.
struct PbmImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rows;
};

// Reads the first picture of a P4 file; throws PbmError naming what is wrong.
PbmImage parse_pbm(std::span<const uint8_t> file);

// A P4 file of the given packed rows.
std::string pbm_file(uint32_t width, uint32_t height, std::span<const uint8_t> rows);

}  // namespace egadrv::tool

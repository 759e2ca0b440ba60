#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "ega/screen.h"

namespace egadrv::testing {

// Lit extent of one scan line: first and last lit column, and whether every
// pixel between them is lit; first = -1 for an empty line.
struct RowExtent {
  int first = -1;
  int last = -1;
  bool solid = true;
  bool operator==(const RowExtent&) const = default;
};

inline void PrintTo(const RowExtent& e, std::ostream* os) {
  *os << e.first << ".." << e.last << (e.solid ? "" : " gaps");
}

// The extent of each scan line of the visible screen's bytes.
inline std::vector<RowExtent> row_extents(const std::vector<uint8_t>& rows) {
  std::vector<RowExtent> out(screen_rows);
  for (int y = 0; y < screen_rows; ++y) {
    RowExtent& e = out[y];
    for (int x = 0; x < screen_width; ++x) {
      if (!(rows[y * bytes_per_row + x / 8] & (0x80 >> (x & 7)))) continue;
      if (e.first < 0) e.first = x;
      if (e.last >= 0 && x != e.last + 1) e.solid = false;
      e.last = x;
    }
  }
  return out;
}

}  // namespace egadrv::testing

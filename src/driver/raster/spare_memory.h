#pragma once

#include <stdint.h>

#include "ega/screen.h"

namespace egadrv {

// The adapter's memory past the visible picture, as the driver uses it:
//
//   0          28000               28031  28034                  56034    65536
//   | picture   | arrow's save-under | gap  | saved screen area    | unused  |
//
// The arrow's save-under keeps two bytes a row for the arrow's rows, one
// byte further on when the arrow lies at an odd offset (a copied byte stays
// on the planes of its parity). The saved screen area starts at a fixed
// offset and holds at most a whole picture.
inline constexpr uint8_t arrow_save_rows = 15;
inline constexpr uint16_t arrow_save_base = visible_bytes;
inline constexpr uint16_t arrow_save_end = arrow_save_base + 1 + 2 * arrow_save_rows;
inline constexpr uint16_t area_save_base = 28034;  // 0x6D82
inline constexpr uint32_t area_save_end = uint32_t{area_save_base} + visible_bytes;

static_assert(arrow_save_end <= area_save_base, "the two save areas overlap");
static_assert(area_save_end <= 0x10000, "the saved screen area passes the adapter's 64 KiB");

}  // namespace egadrv

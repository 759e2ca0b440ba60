#pragma once

#include <stdint.h>

namespace egadrv {

// The picture of BIOS mode 0x0F: 640 x 350 pixels, one bit each, 80 bytes a
// scan line from offset 0, bit 7 of a byte its leftmost pixel. The driver
// draws into it and the model shows it; the rest of the adapter's 64 KiB is
// off the screen.
inline constexpr int16_t screen_width = 640;
inline constexpr uint16_t screen_rows = 350;
inline constexpr int16_t max_x = screen_width - 1;  // 639
inline constexpr int16_t max_y = screen_rows - 1;   // 349
inline constexpr uint16_t bytes_per_row = screen_width / 8;
inline constexpr uint16_t visible_bytes = bytes_per_row * screen_rows;  // 28,000

}  // namespace egadrv

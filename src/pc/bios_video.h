#pragma once

#include <stdint.h>

namespace egadrv {

// The BIOS video services the driver calls, through int 10h with the
// function in AH.
inline constexpr uint8_t bios_video_interrupt = 0x10;
// AL the mode; clears the adapter's memory.
inline constexpr uint8_t bios_set_video_mode = 0x00;
// BH the page, DH the row, DL the column.
inline constexpr uint8_t bios_set_cursor_position = 0x02;
// AL the page.
inline constexpr uint8_t bios_select_display_page = 0x05;
// AL comes back the mode, AH the text columns, BH the page.
inline constexpr uint8_t bios_get_video_mode = 0x0F;

}  // namespace egadrv

#pragma once

#include <stdint.h>

namespace egadrv {

// The DOS services the driver calls, through int 21h with the function in
// AH. A failure sets the carry flag and leaves the error code in AX.
inline constexpr uint8_t dos_interrupt = 0x21;
// DS:DX a text ending in '$'; AL comes back changed.
inline constexpr uint8_t dos_print_string = 0x09;
// BX the paragraphs; AX the block's segment, or on failure the error and
// BX the largest block DOS could give.
inline constexpr uint8_t dos_allocate_memory = 0x48;
// ES the block.
inline constexpr uint8_t dos_free_memory = 0x49;
// ES the block, BX its new size in paragraphs; on failure AX the error and
// BX the largest size the block could take.
inline constexpr uint8_t dos_resize_memory = 0x4A;

// The error of an allocation or resize that does not fit.
inline constexpr uint16_t dos_error_insufficient_memory = 8;

}  // namespace egadrv

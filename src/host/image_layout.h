#pragma once

#include <stdint.h>

#include "driver/frame/entry_table.h"

namespace egadrv {

// Where things lie in the model image's load module, as offsets from its
// first byte (the load paragraph): the layout the host builds the model image
// with and the image maker and the tests read. Only the jump at 0 and the
// description pointer at 3 are fixed for every host; the rest is this
// image's own choice. The genuine image takes its layout from its link
// (src/image/image.ld) and reports it through ImagePlaces.
inline constexpr uint16_t image_jump_offset = 0x0000;
inline constexpr uint16_t image_description_ptr_offset = 0x0003;
inline constexpr uint16_t image_sign_on_offset = 0x0007;
inline constexpr uint16_t image_sign_on_size = 80;
inline constexpr uint16_t image_entry_table_offset = 0x0073;
inline constexpr uint16_t image_init_code_offset = 0x00DB;
// Each slot's code starts on its own 4-byte cell after the init code.
inline constexpr uint16_t image_slot_code_base = 0x00E0;
inline constexpr uint16_t image_slot_code_cell = 4;
inline constexpr uint16_t image_data_paragraph = 0x324;
inline constexpr uint16_t image_data_offset = image_data_paragraph * 16;  // 0x3240
// The data segment holds 4,801 bytes, but the handshake counts it as 4,800
// (0x12C0, a whole 300 paragraphs): the two extra paragraphs it adds in
// paragraphs_needed cover the 4,801st byte's partly filled paragraph and
// leave one spare.
inline constexpr uint16_t image_data_size = 4801;
inline constexpr uint16_t image_data_size_counted = 4800;
inline constexpr uint16_t image_module_size = image_data_offset + image_data_size;
// Offsets within the data segment.
inline constexpr uint16_t image_description_data_offset = 0x0000;
inline constexpr uint16_t image_version_data_offset = 0x0030;

// The paragraphs the driver occupies from its load paragraph, as driver_init
// reports them: 0x324 + (4800 >> 4) + 2 = 0x452.
inline constexpr uint16_t paragraphs_needed =
    image_data_paragraph + (image_data_size_counted >> 4) + 2;
static_assert(paragraphs_needed == 0x452);

inline constexpr uint16_t slot_code_offset(uint8_t number) {
  return static_cast<uint16_t>(image_slot_code_base + image_slot_code_cell * number);
}

}  // namespace egadrv

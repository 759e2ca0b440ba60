#pragma once

#include <stdint.h>

namespace egadrv {

// Word offsets of the LoadRequest block the host hands to driver_init.
inline constexpr uint16_t load_request_interface_code = 0;  // out: 13
inline constexpr uint16_t load_request_table_offset = 2;    // out
inline constexpr uint16_t load_request_table_segment = 4;   // out
inline constexpr uint16_t load_request_signature = 6;       // in
inline constexpr uint16_t load_request_device_word = 8;     // out for 0xA55A and 0xA55B
inline constexpr uint16_t load_request_words = 5;

inline constexpr uint16_t interface_code = 13;
inline constexpr uint16_t signature_quiet = 0xA55A;
inline constexpr uint16_t signature_announce = 0xA55B;

}  // namespace egadrv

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

// Each word of the LoadRequest: where it lies, whether the host or the
// driver fills it in, the name the tool prints it by (`table_offset=...`)
// and what it means to a host. The host, the lockstep, the tool and the
// host interface document all read this one list.
enum class FieldDirection : uint8_t { in, out };
struct LoadRequestField {
  uint16_t offset;  // bytes from the block's start
  FieldDirection direction;
  const char* name;
  const char* meaning;
};
inline constexpr LoadRequestField load_request_fields[load_request_words] = {
    {load_request_interface_code, FieldDirection::out, "interface_code", "always 13"},
    {load_request_table_offset, FieldDirection::out, "table_offset", "offset of the entry table"},
    {load_request_table_segment, FieldDirection::out, "table_segment",
     "segment of the entry table and of every slot: the load paragraph"},
    {load_request_signature, FieldDirection::in, "signature", "what the host asks for, below"},
    {load_request_device_word, FieldDirection::out, "device_word",
     "2, written only for signatures 0xA55A and 0xA55B"},
};
// The meanings above spell these values out.
static_assert(interface_code == 13 && signature_quiet == 0xA55A && signature_announce == 0xA55B);

}  // namespace egadrv

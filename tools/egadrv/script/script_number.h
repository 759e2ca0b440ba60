#pragma once

#include <cstdint>
#include <string_view>

#include "egadrv/script/script.h"

namespace egadrv::tool {

inline constexpr int32_t kSmallestNumber = -32768;
inline constexpr int32_t kLargestNumber = 65535;

// A script number: decimal or 0x hexadecimal digits, optionally after a
// minus sign, from -32768 to 65535, taken modulo 65536. Throws ScriptError
// at `at` for anything else.
uint16_t parse_number(std::string_view token, Position at);

// The same syntax with the value range given by the caller (for slot numbers).
int32_t parse_number_in(std::string_view token, Position at, int32_t smallest, int32_t largest);

}  // namespace egadrv::tool

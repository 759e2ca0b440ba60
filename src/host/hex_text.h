#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace egadrv::host {

enum class HexCase { lower, upper };

// `value`'s hex digits, at least `digits` of them (zeros in front), lower
// case unless asked otherwise: "2a", "002a", "002A".
inline std::string hex_digits(uint32_t value, int digits = 1, HexCase letters = HexCase::lower) {
  char text[16];
  std::snprintf(text, sizeof text, letters == HexCase::upper ? "%0*X" : "%0*x", digits,
                static_cast<unsigned>(value));
  return text;
}

// "0x" and the digits: the way the host, the lockstep and the tool print
// words and bytes ("0x002a").
inline std::string hex_text(uint32_t value, int digits, HexCase letters = HexCase::lower) {
  return "0x" + hex_digits(value, digits, letters);
}

// The digits and "h", the way messages name an interrupt, a service
// function or a port ("21h").
inline std::string hex_h(uint32_t value, int digits) {
  return hex_digits(value, digits) + "h";
}

// A real-mode address as segment:offset, four digits each ("0040:00f0").
inline std::string far_address_text(uint16_t segment, uint16_t offset) {
  return hex_digits(segment, 4) + ":" + hex_digits(offset, 4);
}

}  // namespace egadrv::host

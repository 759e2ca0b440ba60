#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace egadrv::host {

// `value` as "0x" and at least `digits` lower-case hex digits, the way the
// host, the lockstep and the tool print words and bytes.
inline std::string hex_text(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(value));
  return text;
}

}  // namespace egadrv::host

#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

// A CountedString as the text operations read it. Host texts are reached
// through a far pointer; the TextBuffer lies in the driver's own data, which
// has no far address in every build, so it is reached through a plain
// pointer instead. `local` decides: when it is set the bytes are read there,
// otherwise through `host`. Byte 0 is the count, bytes 1..count the
// characters; nothing is ever written through either.
struct CountedText {
  FarPtr host;
  const uint8_t* local;
};

inline constexpr CountedText host_text(FarPtr text) {
  return CountedText{text, nullptr};
}

}  // namespace egadrv

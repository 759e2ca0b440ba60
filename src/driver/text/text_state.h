#pragma once

#include <stdint.h>

namespace egadrv {

// The driver's single text buffer, laid out as a CountedString: byte 0 the
// count, then up to 255 characters.
struct TextBuffer {
  uint8_t bytes[256] = {};
};

struct TextState {
  TextBuffer buffer;
  uint8_t alt_glyph_pending = 0;  // the next stroke character below 0x20 uses its alternate
};

}  // namespace egadrv

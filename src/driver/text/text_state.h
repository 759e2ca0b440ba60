#pragma once

#include <stdint.h>

namespace egadrv {

// The driver's single text buffer, laid out as a CountedString: byte 0 the
// count, then up to 255 characters.
struct TextBuffer {
  uint8_t bytes[256] = {};
};

struct TextState {
#if defined(EGADRV_PLATFORM_DOS16)
  // The genuine image has one Driver, and keeps its buffer past the end of
  // its load module, beside its private stack (src/image): every text is
  // copied in before it is read, so the file need not carry the buffer's
  // load-time bytes.
  static TextBuffer buffer;
#else
  TextBuffer buffer;
#endif
  uint8_t alt_glyph_pending = 0;  // the next stroke character below 0x20 uses its alternate
};

}  // namespace egadrv

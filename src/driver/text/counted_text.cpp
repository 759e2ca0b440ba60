#include "driver/driver.h"
#include "driver/text/bitmap_text.h"

namespace egadrv {

// One copy for all its callers; the bitmap text's cell loop has its own.
[[gnu::noinline]] uint8_t text_byte(Pc& pc, CountedText text, uint8_t index) {
  if (text.local != nullptr) return text.local[index];
  const FarPtr at = far_add(text.host, index);
  return pc.peek8(at.segment, at.offset);
}

void copy_host_text(Driver& d, int16_t limit, FarPtr text) {
  // At most limit + 1 bytes are examined, and never more than 255. A
  // negative limit admits nothing: the buffer is left holding an empty text
  // and no byte of the host's is read.
  uint8_t m = 0;
  if (limit >= 255) {
    m = 255;
  } else if (limit >= 0) {
    m = static_cast<uint8_t>(limit + 1);
  }
  d.text.buffer.bytes[0] = d.pc.peek_string(text, m, d.text.buffer.bytes + 1);
}

}  // namespace egadrv

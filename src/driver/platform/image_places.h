#pragma once

#include <stdint.h>

namespace egadrv {

// Where the running image keeps the parts the handshake reports or prints,
// as offsets within its one segment, and the paragraphs it occupies from its
// first byte. The genuine image learns them from its own link; the model
// image from the loader that laid it out.
struct ImagePlaces {
  uint16_t paragraphs;
  uint16_t entry_table;
  uint16_t sign_on;
};

}  // namespace egadrv

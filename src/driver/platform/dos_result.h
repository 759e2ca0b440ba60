#pragma once

#include <stdint.h>

namespace egadrv {

// What a DOS memory service reports: success and a paragraph, or failure
// with the DOS error code and, for error 8, the largest free block.
struct DosResult {
  bool ok;
  uint16_t value;
  uint16_t largest;
};

struct VideoModeAndPage {
  uint8_t mode;
  uint8_t page;
};

}  // namespace egadrv

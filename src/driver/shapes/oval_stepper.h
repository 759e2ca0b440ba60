#pragma once

#include <stdint.h>

namespace egadrv {

// Scratch of one oval call (a nested call overwrites it).
struct OvalStepper {
  uint8_t mode = 0;  // 0 circle, 1 horizontal obround, 0xFF vertical obround
  uint16_t offset = 0;
  int16_t decision = 0;
  int16_t step_e = 0;
  int16_t step_se = 0;
};

}  // namespace egadrv

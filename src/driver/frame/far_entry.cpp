#include "driver/frame/far_entry.h"

#include "driver/driver.h"
#include "driver/frame/driver_init.h"
#include "driver/frame/entry_table.h"

namespace egadrv {

SlotReturn run_far_entry(Driver& d, uint16_t target, uint16_t ss, uint16_t args) {
  Pc& pc = d.pc;
  if (target == far_entry_init)
    return driver_init(d,
                       FarPtr{pc.peek16(ss, args), pc.peek16(ss, static_cast<uint16_t>(args + 2))});
  const uint8_t slot = static_cast<uint8_t>(target);
  const uint8_t words = slot_info(slot).words;
  uint16_t push_words[2 * max_slot_args];
  for (uint8_t i = 0; i < words; ++i)
    push_words[i] = pc.peek16(ss, static_cast<uint16_t>(args + 2 * (words - 1 - i)));
  SlotReturn result = 0;
  dispatch_slot(d, slot, push_words, &result);
  return result;
}

uint16_t far_entry_argument_bytes(uint16_t target) {
  if (target == far_entry_init) return 4;
  return static_cast<uint16_t>(2 * slot_info(static_cast<uint8_t>(target)).words);
}

}  // namespace egadrv

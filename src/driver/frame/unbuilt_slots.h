#pragma once

#include <stdint.h>

// Slots whose operations are still to be built: each is in the entry table,
// and the host refuses to call it with a "not built yet" error. Building a
// slot removes its row here. Every slot is built now, so the list is empty.
#define EGADRV_UNBUILT_SLOTS(X)

namespace egadrv {

constexpr bool slot_is_unbuilt([[maybe_unused]] uint8_t number) {
#define EGADRV_MATCH_UNBUILT(slot, function) || number == (slot)
  return false EGADRV_UNBUILT_SLOTS(EGADRV_MATCH_UNBUILT);
#undef EGADRV_MATCH_UNBUILT
}

}  // namespace egadrv

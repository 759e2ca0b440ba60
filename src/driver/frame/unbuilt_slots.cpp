#include "driver/frame/unbuilt_slots.h"

#include "driver/interface/slots.h"

namespace egadrv {

// Placeholders that keep the table complete; the host never calls them.
#define EGADRV_DEFINE_UNBUILT(slot, function)            \
  SlotReturn slot_##function(Driver&, const SlotArgs&) { \
    return 0;                                            \
  }
EGADRV_UNBUILT_SLOTS(EGADRV_DEFINE_UNBUILT)
#undef EGADRV_DEFINE_UNBUILT

}  // namespace egadrv

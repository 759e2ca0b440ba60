#pragma once

#include "driver/interface/slot_args.h"
#include "driver/interface/slot_list.h"

namespace egadrv {

struct Driver;

// One function per slot row: it unpacks the arguments and runs the
// operation. Each lives beside the operation in the folder that owns it.
#define EGADRV_DECLARE_SLOT(number, name, function, result, words, args) \
  SlotReturn slot_##function(Driver& d, const SlotArgs& a);
#define EGADRV_IGNORE_ARG(kind, name)
EGADRV_SLOT_LIST(EGADRV_DECLARE_SLOT, EGADRV_IGNORE_ARG)
#undef EGADRV_DECLARE_SLOT
#undef EGADRV_IGNORE_ARG

}  // namespace egadrv

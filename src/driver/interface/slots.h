#pragma once

#include "driver/interface/slot_args.h"
#include "driver/interface/slot_list.h"

namespace egadrv {

struct Driver;

// One function per slot row, slot_<name>: it converts the arguments to what
// the operation `name` takes, runs it and maps its return value to the
// slot's result. All are defined from their rows in frame/slot_functions.cpp.
#define EGADRV_DECLARE_SLOT(number, name, result, words, args) \
  SlotReturn slot_##name(Driver& d, const SlotArgs& a);
#define EGADRV_IGNORE_ARG(kind, name)
EGADRV_SLOT_LIST(EGADRV_DECLARE_SLOT, EGADRV_IGNORE_ARG)
#undef EGADRV_DECLARE_SLOT
#undef EGADRV_IGNORE_ARG

}  // namespace egadrv

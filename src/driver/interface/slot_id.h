#pragma once

#include <stdint.h>

#include "driver/interface/slot_list.h"

namespace egadrv {

// The entry slots by name, generated from the slot list: Slot::oval is 21.
// The list's name column gives each enumerator, except that slots 46 and 48
// share the name set_xor_mode (they run one operation); here 46 keeps it and
// 48 is set_xor_mode_alt. The list itself, and what the tool prints, still
// call both set_xor_mode.
#define EGADRV_SLOT_ID_RENAME_48 , set_xor_mode_alt
#define EGADRV_SLOT_ID_SECOND_(first, second, ...) second
#define EGADRV_SLOT_ID_SECOND(...) EGADRV_SLOT_ID_SECOND_(__VA_ARGS__)
// The renamed enumerator when the row's number has one, else the list's name.
#define EGADRV_SLOT_ID_NAME(number, name) \
  EGADRV_SLOT_ID_SECOND(EGADRV_SLOT_ID_RENAME_##number, name, )
#define EGADRV_SLOT_ID_ENUMERATOR(number, name, result, words, args) \
  EGADRV_SLOT_ID_NAME(number, name) = number,
#define EGADRV_SLOT_ID_IGNORE_ARG(kind, name)
enum class Slot : uint8_t {
  EGADRV_SLOT_LIST(EGADRV_SLOT_ID_ENUMERATOR, EGADRV_SLOT_ID_IGNORE_ARG)
};
#undef EGADRV_SLOT_ID_ENUMERATOR
#undef EGADRV_SLOT_ID_IGNORE_ARG
#undef EGADRV_SLOT_ID_NAME
#undef EGADRV_SLOT_ID_SECOND
#undef EGADRV_SLOT_ID_SECOND_
#undef EGADRV_SLOT_ID_RENAME_48

inline constexpr uint8_t slot_number(Slot slot) {
  return static_cast<uint8_t>(slot);
}

static_assert(slot_number(Slot::set_xor_mode) == 46 && slot_number(Slot::set_xor_mode_alt) == 48);

}  // namespace egadrv

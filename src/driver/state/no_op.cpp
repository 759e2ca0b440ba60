/*
 * Answers a slot call with 0, using neither argument.
 */
#include "driver/interface/slots.h"

namespace egadrv {

SlotReturn slot_no_op(Driver&, const SlotArgs&) {
  return 0;
}

}  // namespace egadrv

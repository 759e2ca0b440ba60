/*
 * Spot-checks that slot enumerators and the slot table agree: each sampled enumerator becomes a
 * number through slot_number, and slot_info must give the expected name for it.
 */
#include "driver/interface/slot_id.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/frame/entry_table.h"

namespace egadrv {
namespace {

TEST(SlotId, AnEnumeratorIsTheSlotOfThatNameInTheTable) {
  struct Case {
    Slot slot;
    const char* table_name;
  } cases[] = {
      {Slot::open_display, "open_display"}, {Slot::oval, "oval"},
      {Slot::set_xor_mode, "set_xor_mode"}, {Slot::set_xor_mode_alt, "set_xor_mode"},
      {Slot::capture_rows, "capture_rows"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(slot_info(slot_number(c.slot)).name), c.table_name);
  // Both set_xor_mode slots have the same table name, so only the number tells them apart.
  EXPECT_EQ(slot_number(Slot::set_xor_mode_alt), 48);
  EXPECT_EQ(slot_number(Slot::capture_rows), slot_count - 1);
}

}  // namespace
}  // namespace egadrv

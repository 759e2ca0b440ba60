#include "driver/frame/entry_table.h"

#include "driver/frame/unbuilt_slots.h"
#include "driver/interface/slots.h"

namespace egadrv {
namespace {

struct SlotArgList {
  SlotArg arg[max_slot_args];
};

constexpr SlotInfo make_slot(uint8_t number, const char* name, ResultKind result, uint8_t words,
                             SlotArgList args, SlotFunction function) {
  SlotInfo info{number, name, result, words, 0, {}, function, !slot_is_unbuilt(number)};
  while (info.arg_count < max_slot_args && args.arg[info.arg_count].name != nullptr) {
    info.args[info.arg_count] = args.arg[info.arg_count];
    ++info.arg_count;
  }
  return info;
}

#define EGADRV_ARG_ROW(kind, name) {ArgKind::kind, #name},
#define EGADRV_SLOT_ROW(number, name, function, result, words, args) \
  make_slot(number, #name, ResultKind::result, words, SlotArgList{{args}}, &slot_##function),

constexpr SlotInfo table[slot_count] = {EGADRV_SLOT_LIST(EGADRV_SLOT_ROW, EGADRV_ARG_ROW)};

#undef EGADRV_ARG_ROW
#undef EGADRV_SLOT_ROW

constexpr bool table_is_consistent() {
  for (uint8_t k = 0; k < slot_count; ++k) {
    if (table[k].number != k) return false;
    uint8_t words = 0;
    for (uint8_t i = 0; i < table[k].arg_count; ++i)
      words += arg_words(table[k].args[i].kind);
    if (words != table[k].words) return false;
  }
  return true;
}
static_assert(table_is_consistent(), "slot rows must be in order and count their words right");

}  // namespace

const SlotInfo& slot_info(uint8_t number) {
  return table[number < slot_count ? number : 0];
}

uint8_t slot_code_owner(uint8_t number) {
  for (uint8_t k = 0; k < number && k < slot_count; ++k)
    if (table[k].function == table[number].function) return k;
  return number;
}

uint16_t dispatch_slot(Driver& d, uint8_t number, const uint16_t* push_words, SlotReturn* result) {
  if (number >= slot_count) {
    *result = 0;
    return 0;
  }
  const SlotInfo& info = slot_info(number);
  SlotArgs args;
  uint8_t w = 0;
  for (uint8_t i = 0; i < info.arg_count; ++i) {
    if (is_far(info.args[i].kind)) {
      // Pushed as one 32-bit value: the segment word first, at the higher address.
      args.value[i] = (static_cast<uint32_t>(push_words[w]) << 16) | push_words[w + 1];
      w += 2;
    } else {
      args.value[i] = push_words[w++];
    }
  }
  *result = info.function(d, args);
  return static_cast<uint16_t>(2 * info.words);
}

}  // namespace egadrv

/*
 * Turns the slot list into a constant table indexed by slot number, and answers lookups from it.
 * At compile time make_slot shapes each list row into a SlotInfo, make_table moves the rows to the
 * places their numbers give, and table_is_consistent stops the build if a slot is missing or its
 * argument words are miscounted. At run time nothing is built or changed: the three public
 * functions only read the finished table. The stack offsets they give follow the push order rule
 * of argument_stack_offset, so they depend on the order and kinds of the arguments in the list.
 */
#include "driver/frame/entry_table.h"

#include "driver/interface/argument_stack.h"
#include "driver/interface/slot_list.h"
#include "driver/interface/slots.h"

namespace egadrv {
namespace {

// Wrapping the array in a struct lets a row's braced argument list be passed by value, which a
// bare array does not allow. Entries the row leaves out are zeroed, so their name is null, and
// make_slot takes the first null name as the end of the list.
struct SlotArgList {
  SlotArg arg[max_slot_args];
};

// The argument count is not given by the row but found here, by copying arguments until one has no
// name. The word count, by contrast, is taken as the row states it and checked against the
// arguments in table_is_consistent.
constexpr SlotInfo make_slot(uint8_t number, const char* name, ResultKind result, uint8_t words,
                             SlotArgList args, SlotFunction function) {
  // The values follow the member order of SlotInfo: the 0 is arg_count and the {} the empty args,
  // both filled in by the loop. Reordering the members of SlotInfo means reordering this list too.
  SlotInfo info{number, name, result, words, 0, {}, function};
  // The bound is tested before the name, so a slot with all 8 arguments ends the loop without
  // reading arg[8]. A list of two arguments stops at arg[2], whose name is null, with arg_count 2.
  while (info.arg_count < max_slot_args && args.arg[info.arg_count].name != nullptr) {
    info.args[info.arg_count] = args.arg[info.arg_count];
    ++info.arg_count;
  }
  return info;
}

// The trailing comma belongs to the row, so that a slot's arguments can be written one after
// another, and none at all leaves an empty list.
#define EGADRV_ARG_ROW(kind, name) {ArgKind::kind, #name},
// The name is used twice, as the text of the row and, pasted after slot_, as the function it runs:
// a row named oval takes the address of slot_oval. Of the double braces around args, the outer
// pair is for the struct and the inner one for its array.
#define EGADRV_SLOT_ROW(number, name, result, words, args) \
  make_slot(number, #name, ResultKind::result, words, SlotArgList{{args}}, &slot_##name),

// The rows as the list writes them, grouped by folder.
constexpr SlotInfo rows[] = {EGADRV_SLOT_LIST(EGADRV_SLOT_ROW, EGADRV_ARG_ROW)};

#undef EGADRV_ARG_ROW
#undef EGADRV_SLOT_ROW

// A struct again, because make_table could not return a bare array by value.
struct SlotTable {
  SlotInfo slot[slot_count];
};

// Each row in the place its number gives it.
constexpr SlotTable make_table() {
  // Zeroing the table first gives a number that no row claims a null name, which is how
  // table_is_consistent recognises the gap.
  SlotTable t{};
  // A row numbered 52 or higher is dropped instead of being written past the end, and of two rows
  // with the same number the later one stays. Neither slips through: with exactly 52 rows, a
  // dropped or doubled one leaves some other slot empty, and the consistency check fails.
  for (const SlotInfo& row : rows)
    if (row.number < slot_count) t.slot[row.number] = row;
  return t;
}

// Being constexpr, the table needs no start-up code, and table_is_consistent can read it during
// compilation.
constexpr SlotTable table = make_table();

// With as many rows as slots and each place filled, no number can be missing or used twice, so
// these tests together prove that rows and slots match one to one.
constexpr bool table_is_consistent() {
  if (sizeof rows / sizeof rows[0] != slot_count) return false;
  for (uint8_t k = 0; k < slot_count; ++k) {
    const SlotInfo& info = table.slot[k];
    // The number alone would not reveal a missing slot 0, since an empty entry also holds number
    // 0; the null name does.
    if (info.number != k || info.name == nullptr) return false;
    // The total is recounted from the argument kinds: a word followed by a far pointer takes 1 + 2
    // = 3 words.
    uint8_t words = 0;
    for (uint8_t i = 0; i < info.arg_count; ++i)
      words = static_cast<uint8_t>(words + arg_words(info.args[i].kind));
    // far_entry_argument_bytes doubles the stated count to tell how many bytes leave the caller's
    // stack, so a wrong count would leave the stack pointer off after the call.
    if (words != info.words) return false;
  }
  return true;
}
// A mistake in the slot list thus shows as a failed build, not as a wrong call at run time.
static_assert(table_is_consistent(),
              "one row per slot number, each counting its argument words right");

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run and nobody has
// to release it. Because a number from 52 on quietly yields slot 0, a caller that must refuse such
// numbers tests them first, as run_far_entry does.
const SlotInfo& slot_info(uint8_t number) {
  return table.slot[number < slot_count ? number : 0];
}

// Sharing is recognised by equal function pointers, searching upward from slot 0. For 48 the
// comparison first succeeds at 46, which is returned; a slot that shares with no lower one runs
// through the loop and returns its own number, and slot 0 does so without entering it.
uint8_t slot_code_owner(uint8_t number) {
  for (uint8_t k = 0; k < number && k < slot_count; ++k)
    if (table.slot[k].function == table.slot[number].function) return k;
  return number;
}

// The kinds are copied out because argument_stack_offset wants them as a plain array, while
// SlotInfo keeps each beside its name. For the kinds word, far pointer, word the offsets are 6, 2
// and 0: each argument lies above the ones pushed after it.
uint16_t slot_argument_offset(const SlotInfo& info, uint8_t i) {
  ArgKind kinds[max_slot_args] = {};
  for (uint8_t k = 0; k < info.arg_count; ++k)
    kinds[k] = info.args[k].kind;
  return argument_stack_offset(kinds, info.arg_count, i);
}

}  // namespace egadrv

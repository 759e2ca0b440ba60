/*
 * Turns a seed into a list of driver calls whose arguments are mostly plausible and sometimes
 * extreme, then lays those arguments out in a host's memory or prints them for a failure message.
 * One random stream feeds both the choice of slot and the argument values, so an extra draw
 * anywhere changes the rest of the script. Arguments stay abstract until place_arguments turns
 * them into words and far pointers. That has to happen just before each call, because placing one
 * call's data gives back the data of the call before.
 */
#include "differential/script_generator.h"

#include <algorithm>
#include <cstdio>

#include "driver/frame/entry_table.h"

namespace egadrv::differential {
namespace {

// splitmix64: the same sequence from every standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    // The state moves by a fixed odd step and only the returned copy is mixed. The arithmetic
    // relies on unsigned 64-bit wrap-around.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A value in [lo, hi].
  int32_t in(int32_t lo, int32_t hi) {
    // Needs lo <= hi, as hi = lo - 1 would divide by zero, and a span that fits int32_t. For
    // in(-20, 659) there are 680 values: a remainder of 0 gives -20 and 679 gives 659.
    return lo + static_cast<int32_t>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  // chance(90) holds for the draws 0 to 89, which is 90 of 100.
  bool chance(int percent) { return in(0, 99) < percent; }
  uint8_t byte() { return static_cast<uint8_t>(next()); }

 private:
  uint64_t state_;
};

// Keeps the low 16 bits, so negative values become two's complement words: -20 is passed as
// 0xFFEC.
uint16_t w(int32_t v) {
  return static_cast<uint16_t>(v);
}

// Coordinates: mostly inside the usual window, some far outside it, a few
// anywhere in 16 bits.
uint16_t coord(Random& r, int32_t extent) {
  // With extent 639, 75 of 100 draws fall in -20..659 and the next 20 in -1000..1639. The extent
  // is the last valid coordinate, not the size.
  const int pick = r.in(0, 99);
  if (pick < 75) return w(r.in(-20, extent + 20));
  if (pick < 95) return w(r.in(-1000, extent + 1000));
  return w(r.in(-32768, 32767));
}
uint16_t x_coord(Random& r) {
  return coord(r, 639);
}
uint16_t y_coord(Random& r) {
  return coord(r, 349);
}
uint16_t delta(Random& r) {
  return r.chance(90) ? w(r.in(-200, 200)) : w(r.in(-2000, 2000));
}

// Makes up the arguments for one call at a time. It draws from the caller's Random by reference,
// so that object must outlive it. The argument lists are braced, and braced lists are evaluated
// from left to right, so the draws of separate arguments happen in argument order; moving them
// into a plain function call would lose that.
class Builder {
 public:
  explicit Builder(Random& r) : r_(r) {}

  ScriptCall call(uint8_t slot);

 private:
  static ScriptArg word(uint16_t v) { return ScriptArg{v, false, {}, 0}; }
  static ScriptArg data(std::vector<uint8_t> bytes) {
    return ScriptArg{0, true, std::move(bytes), 0};
  }
  // Empty data with a nonzero size marks a buffer for results; place_arguments tells the two kinds
  // of pointer apart by that size alone.
  static ScriptArg out(uint16_t size) { return ScriptArg{0, true, {}, size}; }

  std::vector<uint8_t> text_bytes(int length);
  ScriptCall image();

  Random& r_;
};

// Printable characters, some with bit 7 (a bar over the character), and now
// and then a control byte.
std::vector<uint8_t> Builder::text_bytes(int length) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < length; ++i) {
    uint8_t c = static_cast<uint8_t>(r_.in(0x20, 0x7E));
    if (r_.chance(8)) c = static_cast<uint8_t>(c | 0x80);
    // Replaces the whole byte, bit 7 included. The range starts at 1 because a zero would end the
    // texts of slots 33 to 36 early.
    if (r_.chance(3)) c = static_cast<uint8_t>(r_.in(1, 0x1F));
    bytes.push_back(c);
  }
  return bytes;
}

ScriptCall Builder::image() {
  const uint8_t orientation = static_cast<uint8_t>(r_.chance(95) ? r_.in(0, 7) : r_.in(8, 255));
  const int width = r_.in(1, 48), height = r_.in(1, 48);
  const int last_column = width - 1, last_row = height - 1;
  const bool quarter = (orientation & 1) != 0;
  // An odd orientation swaps the roles of width and height. For 20 by 10 pixels, an even one gives
  // 10 rows of 19 / 8 + 1 = 3 bytes, an odd one 20 rows of 9 / 8 + 1 = 2 bytes.
  int rows = quarter ? width : height;
  int row_bytes = quarter ? last_row / 8 + 1 : last_column / 8 + 1;
  // Now and then the stated row count or row size disagrees with the bitmap's real shape, each
  // independently of the other.
  if (r_.chance(10)) rows = r_.in(0, 60);
  if (r_.chance(10)) row_bytes = r_.in(0, 8);
  const int source_bytes = height * (last_column / 8 + 1);
  // Large enough for the unrotated bitmap and for what the arguments claim, at most 60 rows of 8
  // bytes. source_bytes is at least 1, so the data is never empty, even with 0 rows.
  std::vector<uint8_t> bits(static_cast<size_t>(std::max(source_bytes, rows * row_bytes)));
  for (auto& b : bits)
    b = r_.byte();
  return ScriptCall{32,
                    {data(std::move(bits)), word(w(rows)), word(w(row_bytes)), word(delta(r_)),
                     word(delta(r_)), word(w(last_column)), word(w(last_row)),
                     word(static_cast<uint16_t>(orientation | (r_.byte() << 8)))}};
}

// The shapes here must match the parameters of each slot in number, order and kind. A slot without
// a case of its own falls to the default and is called with no arguments.
ScriptCall Builder::call(uint8_t slot) {
  Random& r = r_;
  switch (slot) {
    case 0:  // open_display, acquire_buffers
    case 2:
      return {slot, {out(2), word(w(r.chance(90) ? r.in(1, 8) : r.in(0, 40))), out(1)}};
    case 6:
      return {slot, {out(2), out(2)}};
    case 8:
      return {slot, {word(w(r.chance(70) ? r.in(0, 1) : r.in(0, 0xFFFF)))}};
    case 10:
      return {slot, {word(w(r.chance(85) ? r.in(1, 4) : r.in(0, 300)))}};
    case 11: {
      if (r.chance(50)) return {slot, {word(0), word(0), word(639), word(349)}};
      const int32_t x0 = r.in(-100, 700), y0 = r.in(-100, 400);
      // The second corner may lie up to 10 before the first: x0 = 50 with a draw of -10 gives 40,
      // an inverted window.
      return {
          slot,
          {word(w(x0)), word(w(y0)), word(w(x0 + r.in(-10, 1600))), word(w(y0 + r.in(-10, 1200)))}};
    }
    case 12:
      return r.chance(60) ? ScriptCall{slot, {word(0), word(0)}}
                          : ScriptCall{slot, {word(w(r.in(-80, 700))), word(w(r.in(-80, 400)))}};
    case 13:
      return {slot, {word(w(r.in(0, 2))), word(w(r.in(-20, 660))), word(w(r.in(-20, 370)))}};
    case 14:
      return {slot, {word(w(r.in(0, 2))), word(w(r.chance(90) ? r.in(0, 60) : r.in(0, 0xFFFF)))}};
    case 17: {
      const uint16_t cx = x_coord(r), cy = y_coord(r);
      // The two further points lie within 150 of the first on each axis. The casts bring back the
      // sign, so 0xFFEC counts as -20 and not as 65516.
      return {slot,
              {word(cx), word(cy), word(w(static_cast<int16_t>(cx) + r.in(-150, 150))),
               word(w(static_cast<int16_t>(cy) + r.in(-150, 150))),
               word(w(static_cast<int16_t>(cx) + r.in(-150, 150))),
               word(w(static_cast<int16_t>(cy) + r.in(-150, 150))), word(w(r.in(0, 120))),
               word(w(r.chance(90) ? r.in(0, 40) : r.in(0, 400)))}};
    }
    case 18:
      return {slot, {word(w(r.in(0, 0xFFFF))), word(w(r.in(0, 0xFFFF))), word(w(r.in(0, 0xFFFF)))}};
    case 19:  // the two-point lines and rectangles
    case 23:
    case 28:
    case 43:
    case 44:
    case 45:
      return {slot, {word(x_coord(r)), word(y_coord(r)), word(x_coord(r)), word(y_coord(r))}};
    case 20:  // from the current point
    case 24:
    case 29:
    case 31:
      return {slot, {word(delta(r)), word(delta(r))}};
    case 30:
      return {slot, {word(x_coord(r)), word(y_coord(r))}};
    case 21:
    case 22: {
      const bool rel = slot == 22;
      const uint16_t rx = w(r.chance(90) ? r.in(0, 120) : r.in(0, 700));
      const uint16_t ry = r.chance(50) ? rx : w(r.in(0, 120));
      // The 0x100 bit leaves the low byte at 0 or 1, so code that tests the whole word and code
      // that tests only its low byte can part ways.
      return {slot,
              {word(rel ? delta(r) : x_coord(r)), word(rel ? delta(r) : y_coord(r)), word(rx),
               word(ry), word(w(r.in(0, 1) | (r.chance(10) ? 0x100 : 0)))}};
    }
    case 25:
      return {slot, {word(w(r.chance(90) ? r.in(3, 60) : r.in(0, 0xFFFF)))}};
    case 26:
      return {
          slot,
          {word(w(r.chance(90) ? r.in(3, 60) : r.in(0, 0xFFFF))), word(delta(r)), word(delta(r))}};
    case 27: {
      const int pairs = r.in(1, 24);
      std::vector<uint8_t> points;
      for (int i = 0; i < pairs; ++i) {
        // Only the first pair is drawn as a position; later ones are small signed values, with
        // extra zeros so that one axis often stands still.
        const uint16_t x = i == 0 ? x_coord(r) : (r.chance(5) ? 0 : w(r.in(-60, 60)));
        const uint16_t y = i == 0 ? y_coord(r) : (r.chance(5) ? 0 : w(r.in(-60, 60)));
        for (uint16_t v : {x, y}) {
          // Words are stored low byte first, as the x86 reads them: -20 becomes EC FF.
          points.push_back(static_cast<uint8_t>(v));
          points.push_back(static_cast<uint8_t>(v >> 8));
        }
      }
      // The count may be negative or exceed the data: for 5 pairs the odd draw runs from -3 to 9,
      // while 20 bytes are placed.
      const int count = r.chance(85) ? pairs : r.in(-3, pairs + 4);
      return {slot, {word(w(count)), data(std::move(points))}};
    }
    case 32:
      return image();
    case 33:  // zero-terminated texts
    case 34:
    case 35:
    case 36: {
      const bool rel = slot == 34 || slot == 36;
      std::vector<uint8_t> text = text_bytes(r.in(0, 30));
      text.push_back(0);
      // Includes the terminator and must be read before the text is moved away. For two characters
      // it is 3, so the count passed is usually 2 to 8, and otherwise 0 to 3, which can stop short
      // of the zero.
      const int length = static_cast<int>(text.size());
      ScriptCall c{slot,
                   {word(w(r.chance(80) ? r.in(length - 1, length + 5) : r.in(0, length))),
                    data(std::move(text)), word(rel ? delta(r) : x_coord(r)),
                    word(rel ? delta(r) : y_coord(r))}};
      if (slot >= 35) c.args.push_back(word(w(r.chance(90) ? r.in(1, 4) : r.in(0, 12))));
      return c;
    }
    case 37:  // counted texts
    case 38:
    case 39:
    case 40: {
      const bool rel = slot == 38 || slot == 40;
      const int length = r.in(0, 30);
      // The leading count byte is wrong at times, anything up to 255, while the data stays at one
      // byte plus the real length.
      std::vector<uint8_t> text{static_cast<uint8_t>(r.chance(90) ? length : r.in(0, 255))};
      for (uint8_t c : text_bytes(length))
        text.push_back(c);
      ScriptCall c{slot,
                   {data(std::move(text)), word(rel ? delta(r) : x_coord(r)),
                    word(rel ? delta(r) : y_coord(r))}};
      if (slot >= 39) c.args.push_back(word(w(r.chance(90) ? r.in(1, 4) : r.in(0, 12))));
      return c;
    }
    case 41:
    case 42: {
      ScriptCall c{slot, {}};
      if (slot == 41) {
        c.args = {word(x_coord(r)), word(y_coord(r)), word(x_coord(r)), word(y_coord(r))};
      } else {
        c.args = {word(delta(r)), word(delta(r))};
      }
      c.args.push_back(word(w(r.chance(90) ? r.in(0, 40) : r.in(0, 300))));
      c.args.push_back(word(w(r.in(0, 3))));
      return c;
    }
    case 49:
      return {slot,
              {word(w(r.in(-20, 660))), word(w(r.in(-20, 370))), word(w(r.in(-20, 660))),
               word(w(r.in(-20, 370)))}};
    case 51:
      return {slot, {word(w(r.in(-10, 360))), word(w(r.in(0, 220))), out(6)}};
    default:  // no arguments
      return {slot, {}};
  }
}

// The slots by group, each group drawn with its own weight.
struct Group {
  int weight;
  std::vector<uint8_t> slots;
};

// Every slot from 0 to 51 appears once. One left out would never be called, and the test that
// counts the slots reached would fail. No group may be empty, since pick_slot draws an index into
// it.
const std::vector<Group>& groups() {
  static const std::vector<Group> all = {
      {4, {0, 1, 2, 3, 5}},                   // lifecycle
      {6, {4, 6, 7, 9}},                      // results
      {12, {8, 10, 11, 12, 15, 16, 30, 31}},  // state
      {12, {23, 24, 28, 29}},                 // lines
      {8, {43, 44, 45, 46, 47, 48}},          // rectangles and modes
      {7, {19, 20, 25, 26, 27}},              // bus lines, grids, dots
      {9, {17, 21, 22, 41, 42}},              // ovals, arcs, tracks
      {9, {33, 34, 35, 36, 37, 38, 39, 40}},  // both fonts
      {5, {32}},                              // images
      {5, {13, 14}},                          // cursor
      {5, {49, 50, 51}},                      // screen areas and rows
      {2, {18}},                              // no_op
  };
  return all;
}

uint8_t pick_slot(Random& r) {
  int total = 0;
  for (const Group& g : groups())
    total += g.weight;
  // The weights add up to 84. A pick of 25 loses 4, 6 and 12 on its way past the first three
  // groups, and the remaining 3 is below 12, so a line slot is chosen. Slots within a group are
  // equally likely.
  int pick = r.in(0, total - 1);
  for (const Group& g : groups()) {
    if (pick < g.weight) return g.slots[static_cast<size_t>(r.in(0, int(g.slots.size()) - 1))];
    pick -= g.weight;
  }
  return 18;
}

}  // namespace

Script generate_script(uint32_t seed, int calls) {
  Random r(0xD1FF0000ull ^ seed);
  Builder b(r);
  Script script{seed, static_cast<uint16_t>(r.chance(80) ? 0xA55A : 0xA55B), {}};
  // Most sessions open the screen and set a window first, so that what
  // follows draws; the rest start from the load-time state.
  if (r.chance(90)) {
    script.calls.push_back(b.call(0));
    const auto word = [](uint16_t v) { return ScriptArg{v, false, {}, 0}; };
    // Written out rather than built, because the builder would choose a different window half of
    // the time.
    script.calls.push_back(ScriptCall{11, {word(0), word(0), word(639), word(349)}});
    script.calls.push_back(ScriptCall{8, {word(1)}});
  }
  // The opening calls count towards the total, so a script of 30 has 27 random calls after them. A
  // total below 3 does not cut them off.
  while (static_cast<int>(script.calls.size()) < calls)
    script.calls.push_back(b.call(pick_slot(r)));
  return script;
}

std::vector<uint32_t> place_arguments(host::Host& host, const ScriptCall& call) {
  // Pointers returned for the previous call are stale from here on.
  host.release_data();
  std::vector<uint32_t> values;
  for (const ScriptArg& a : call.args) {
    if (!a.pointer) {
      values.push_back(a.word);
      continue;
    }
    const FarPtr p = a.out_size != 0 ? host.reserve(a.out_size) : host.place(a.data);
    // A far pointer travels as segment in the high half and offset in the low half: 1234:0010
    // becomes 0x12340010.
    values.push_back((uint32_t{p.segment} << 16) | p.offset);
  }
  return values;
}

// Works from the script alone, so it can describe a call that failed before or during placement.
// Words are printed signed, 0xFFEC as -20, to make coordinates readable.
std::string describe(const ScriptCall& call) {
  std::string text = slot_info(call.slot).name;
  for (const ScriptArg& a : call.args) {
    // The longest part, a 20-digit size with its brackets, takes 29 characters and the terminator.
    char part[32];
    if (!a.pointer)
      std::snprintf(part, sizeof part, " %d", static_cast<int16_t>(a.word));
    else if (a.out_size != 0)
      std::snprintf(part, sizeof part, " _");
    else
      std::snprintf(part, sizeof part, " [%zu bytes]", a.data.size());
    text += part;
  }
  return text;
}

}  // namespace egadrv::differential

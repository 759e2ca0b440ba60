/*
 * Turns a seed into a byte stream of adapter steps, and turns such a stream, or the result bytes
 * of a probe run, into comparable outcomes. The generator appends each step as a code followed by
 * its operands, low byte first, and the model runner decodes exactly that layout, so the two must
 * change together. Random choices are weighted by program class, which decides the registers and
 * modes a program may touch. The runner and the output parser both yield one outcome per program,
 * and the last function reports where two of them part.
 */
#include "pcmodel/register_program.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "ega/registers.h"
#include "pcmodel/machine.h"

namespace egadrv::pcmodel {
namespace {

// One plane has a byte for each 16-bit offset, so four planes take 262,144 bytes.
constexpr uint32_t kPlaneBytes = 65536;

// Good for one program: build() appends to bytes_ and never clears it, so a second call would
// return the first program with another behind it.
class Builder {
 public:
  // Counts are added to the caller's stats without a reset, so one ProgramStats can total many
  // programs; with a null pointer they go to own_stats_.
  Builder(ProgramClass c, uint32_t seed, ProgramStats* stats) : class_(c), rng_(seed) {
    stats_ = stats != nullptr ? stats : &own_stats_;
    // Most accesses go to a few offsets, so that reads, latches and writes
    // meet; the rest anywhere.
    for (uint16_t& o : pool_)
      o = static_cast<uint16_t>(rng_());
  }

  std::vector<uint8_t> build(int steps) {
    bytes_.push_back(step::mode_set);
    // A data write with no index first reaches whatever the mode set left
    // the index at.
    if (chance(50)) out(gc_data_port, byte());
    for (uint16_t o : pool_) {  // distinct contents in each plane
      for (uint8_t plane = 0; plane < 4; ++plane) {
        out(seq_index_port, seq_map_mask);
        out(seq_data_port, static_cast<uint8_t>(byte() & 0x40));
        write(o, byte());
      }
    }
    out(seq_index_port, seq_map_mask);
    out(seq_data_port, map_mask_planes);
    for (int i = 0; i < steps; ++i) {
      // Out of 100 picks, 0 to 29 program a register, 30 to 64 write memory and 65 to 99 read it:
      // of 400 steps, about 120, 140 and 140.
      const uint32_t pick = rng_() % 100;
      if (pick < 30)
        program_register();
      else if (pick < 65)
        write(offset(), byte());
      else
        read(offset());
    }
    bytes_.push_back(step::dump);
    return bytes_;
  }

 private:
  uint8_t byte() { return static_cast<uint8_t>(rng_()); }
  bool chance(uint32_t percent) { return rng_() % 100 < percent; }
  uint16_t offset() {
    return chance(75) ? pool_[rng_() % std::size(pool_)] : static_cast<uint16_t>(rng_());
  }
  // Mostly a plain four-plane value; about 15 in 100 keep random upper bits as well, so that both
  // sides must treat those alike.
  uint8_t planes() { return chance(85) ? static_cast<uint8_t>(byte() & 0x0F) : byte(); }

  void word(uint16_t w) {
    bytes_.push_back(static_cast<uint8_t>(w));
    bytes_.push_back(static_cast<uint8_t>(w >> 8));
  }
  void out(uint16_t port, uint8_t value) {
    bytes_.push_back(step::out);
    word(port);
    bytes_.push_back(value);
    ++stats_->port_writes;
  }
  void write(uint16_t o, uint8_t value) {
    bytes_.push_back(step::write);
    word(o);
    bytes_.push_back(value);
    ++stats_->writes;
  }
  void read(uint16_t o) {
    bytes_.push_back(step::read);
    word(o);
    ++stats_->reads;
  }
  // The index is written before every data byte, so the value reaches its register whatever index
  // an earlier step left selected.
  void gc(uint8_t index, uint8_t value) {
    out(gc_index_port, index);
    out(gc_data_port, value);
  }
  void seq(uint8_t index, uint8_t value) {
    out(seq_index_port, index);
    out(seq_data_port, value);
  }

  // The write modes a class uses, and whether it reads in read mode 1.
  uint8_t mode_value() {
    uint8_t write_mode = 0;
    bool compare = false;
    switch (class_) {
      case ProgramClass::write_mode_0:
      case ProgramClass::set_reset:
        break;
      case ProgramClass::write_mode_1:
        write_mode = chance(50) ? 1 : 0;
        break;
      case ProgramClass::write_mode_2:
        write_mode = chance(70) ? 2 : 0;
        break;
      case ProgramClass::write_mode_3:
        write_mode = chance(70) ? 3 : 0;
        break;
      case ProgramClass::read_mode_1:
        compare = chance(80);
        break;
      case ProgramClass::mixed:
        // The remainder is 0, 1 or 2, which keeps write mode 3 out of this class.
        write_mode = static_cast<uint8_t>(rng_() % 3);
        compare = chance(40);
        break;
      case ProgramClass::odd_even:
        write_mode = static_cast<uint8_t>(rng_() % 3);
        compare = chance(30);
        return static_cast<uint8_t>(write_mode | (compare ? read_mode_bit : 0) |
                                    (chance(60) ? mode_odd_even : 0));
      case ProgramClass::display_bits:
      case ProgramClass::shift_register:
        write_mode = static_cast<uint8_t>(rng_() % 3);
        compare = chance(30);
        // The mask picks the extra bits left to chance: 0xC4 is bits 2, 6 and 7, 0x20 is bit 5.
        // These must not overlap the write mode in the low two bits, or the mode drawn above would
        // change.
        return static_cast<uint8_t>(
            write_mode | (compare ? read_mode_bit : 0) |
            (byte() & (class_ == ProgramClass::display_bits ? 0xC4 : 0x20)));
    }
    return static_cast<uint8_t>(write_mode | (compare ? read_mode_bit : 0));
  }

  void program_register() {
    const bool set_reset =
        class_ == ProgramClass::set_reset || class_ == ProgramClass::mixed ||
        class_ == ProgramClass::write_mode_3 || class_ == ProgramClass::odd_even ||
        class_ == ProgramClass::display_bits || class_ == ProgramClass::shift_register;
    const bool compare = class_ == ProgramClass::read_mode_1 || class_ == ProgramClass::mixed ||
                         class_ == ProgramClass::odd_even || class_ == ProgramClass::display_bits ||
                         class_ == ProgramClass::shift_register;
    // A class that does not use a register falls through to one it does. Without set/reset, cases
    // 1 and 2 land on the function select, giving it 3 draws in 10 instead of 1; without colour
    // compare, cases 6 and 7 likewise land on the bit mask.
    switch (rng_() % 10) {
      case 0:
        seq(seq_map_mask, planes());
        break;
      case 1:
        if (set_reset) {
          gc(gc_set_reset, planes());
          break;
        }
        [[fallthrough]];
      case 2:
        if (set_reset) {
          gc(gc_enable_set_reset, planes());
          break;
        }
        [[fallthrough]];
      case 3:
        // 0x1F keeps the rotate count (bits 0 to 2) and the function (bits 3 and 4); the other
        // draws set the upper bits too.
        gc(gc_function_select, chance(85) ? static_cast<uint8_t>(byte() & 0x1F) : byte());
        break;
      case 4:
        gc(gc_read_map_select, chance(85) ? static_cast<uint8_t>(byte() & 0x03) : byte());
        break;
      case 5:
        gc(gc_mode, mode_value());
        break;
      case 6:
        if (compare) {
          gc(gc_color_compare, planes());
          break;
        }
        [[fallthrough]];
      case 7:
        if (compare) {
          // Every Don't Care value in turn, so that a program of a few
          // hundred steps compares with each of them.
          const auto planes_compared = static_cast<uint8_t>(dont_care_turn_++ & 0x0F);
          gc(gc_color_dont_care, chance(85)
                                     ? planes_compared
                                     : static_cast<uint8_t>((byte() & 0xF0) | planes_compared));
          break;
        }
        [[fallthrough]];
      case 8:
        // A full mask is favoured; under a random one, the bits that are 0 take their data from
        // the latches.
        gc(gc_bit_mask, chance(40) ? bit_mask_all : byte());
        break;
      default:
        if (class_ == ProgramClass::odd_even) {
          if (chance(50))
            seq(seq_memory_mode, static_cast<uint8_t>(byte() & 0x40));
          else  // memory at A000 for 64 KiB, chained or not, graphics or not
            gc(gc_miscellaneous, static_cast<uint8_t>(0x04 | (byte() & 0x03)));
        } else {
          seq(seq_map_mask, planes());
        }
        break;
    }
  }

  ProgramClass class_;
  std::mt19937 rng_;
  ProgramStats own_stats_;
  ProgramStats* stats_;
  uint16_t pool_[12];
  // Wraps at 256, a multiple of 16, so its low four bits go on cycling from 0 to 15 without a
  // jump.
  uint8_t dont_care_turn_ = 0;
  std::vector<uint8_t> bytes_;
};

// Low byte first, as word() stores it: 0x34, 0x12 gives 0x1234. Throws rather than read past the
// end.
uint16_t word_at(const std::vector<uint8_t>& s, size_t at) {
  if (at + 2 > s.size()) throw std::runtime_error("register program cut short");
  return static_cast<uint16_t>(s[at] | s[at + 1] << 8);
}

uint8_t byte_at(const std::vector<uint8_t>& s, size_t at) {
  if (at >= s.size()) throw std::runtime_error("register program cut short");
  return s[at];
}

}  // namespace

const char* class_name(ProgramClass c) {
  switch (c) {
    case ProgramClass::write_mode_0:
      return "write mode 0";
    case ProgramClass::set_reset:
      return "set/reset";
    case ProgramClass::write_mode_1:
      return "write mode 1";
    case ProgramClass::write_mode_2:
      return "write mode 2";
    case ProgramClass::read_mode_1:
      return "read mode 1";
    case ProgramClass::mixed:
      return "mixed";
    case ProgramClass::write_mode_3:
      return "write mode 3";
    case ProgramClass::odd_even:
      return "odd/even";
    case ProgramClass::display_bits:
      return "display bits";
    case ProgramClass::shift_register:
      return "shift register";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

std::vector<uint8_t> generate_program(ProgramClass c, uint32_t seed, int steps,
                                      ProgramStats* stats) {
  return Builder(c, seed, stats).build(steps);
}

// One machine runs the whole stream, so whatever a mode set does not reset carries over from one
// program to the next.
std::vector<ProgramOutcome> run_on_model(const std::vector<uint8_t>& s) {
  Machine pc;
  std::vector<ProgramOutcome> outcomes;
  std::string reads;
  // The loop has no bound of its own: it ends at step::end, and a stream without one makes byte_at
  // throw. After the increment, `at` points to the step's operands.
  for (size_t at = 0;;) {
    switch (byte_at(s, at++)) {
      case step::end:
        return outcomes;
      case step::mode_set:
        pc.bios.set_mode(0x0F);
        // A read loads the latches, so each program starts with them filled from offset 0; the
        // value is not recorded.
        pc.adapter.read(0);
        // Cleared here and not at the dump, so every program must open with a mode set to keep
        // earlier reads out of its outcome.
        reads.clear();
        break;
      case step::out:
        pc.adapter.out(word_at(s, at), byte_at(s, at + 2));
        at += 3;
        break;
      case step::write:
        pc.adapter.write(word_at(s, at), byte_at(s, at + 2));
        at += 3;
        break;
      case step::read:
        reads.push_back(static_cast<char>(pc.adapter.read(word_at(s, at))));
        at += 2;
        break;
      case step::dump: {
        ProgramOutcome outcome{reads, std::string(4 * kPlaneBytes, '\0')};
        for (int p = 0; p < 4; ++p)
          for (uint32_t o = 0; o < kPlaneBytes; ++o)
            outcome.planes[p * kPlaneBytes + o] =
                static_cast<char>(pc.adapter.plane_byte(p, static_cast<uint16_t>(o)));
        outcomes.push_back(std::move(outcome));
        break;
      }
      default:
        // `at` has already moved past the code, hence the 1 taken off.
        throw std::runtime_error("register program: unknown step at " + std::to_string(at - 1));
    }
  }
}

// Each record is a count word, that many read values, then the four planes; the count 0xFFFF ends
// the output, so a program can record at most 65,534 reads.
std::vector<ProgramOutcome> parse_probe_output(const std::string& bytes) {
  std::vector<ProgramOutcome> outcomes;
  size_t at = 0;
  const auto need = [&](size_t n) {
    if (at + n > bytes.size()) throw std::runtime_error("the probe's output is cut short");
  };
  for (;;) {
    need(2);
    // The casts matter where char is signed: a byte of 0x80 would otherwise widen to a negative
    // number and set every higher bit of the count.
    const auto count = static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                             static_cast<uint8_t>(bytes[at + 1]) << 8);
    at += 2;
    // The end word has no body, so this test must come before the size check for one.
    if (count == 0xFFFF) break;
    need(count + 4 * kPlaneBytes);
    outcomes.push_back({bytes.substr(at, count), bytes.substr(at + count, 4 * kPlaneBytes)});
    at += count + 4 * kPlaneBytes;
  }
  // Bytes left after the end word are refused as well, since they mean the records were not split
  // where the probe split them.
  if (at != bytes.size()) throw std::runtime_error("the probe's output runs on past its end");
  return outcomes;
}

// Reads are compared before planes, their number first, so the text names the earliest recorded
// read that went wrong rather than its later effect on memory.
std::string first_difference(const ProgramOutcome& got, const ProgramOutcome& expected) {
  char text[96];
  if (got.reads.size() != expected.reads.size()) {
    std::snprintf(text, sizeof text, "%zu reads vs %zu", got.reads.size(), expected.reads.size());
    return text;
  }
  for (size_t i = 0; i < got.reads.size(); ++i)
    if (got.reads[i] != expected.reads[i]) {
      std::snprintf(text, sizeof text, "read %zu: %02x vs %02x", i, uint8_t(got.reads[i]),
                    uint8_t(expected.reads[i]));
      return text;
    }
  for (size_t i = 0; i < got.planes.size() && i < expected.planes.size(); ++i)
    if (got.planes[i] != expected.planes[i]) {
      // Index 131,088 is 2 * 65,536 + 16 and prints as plane 2 offset 0010. The uint8_t casts keep
      // bytes from 0x80 up at two hex digits.
      std::snprintf(text, sizeof text, "plane %zu offset %04zx: %02x vs %02x", i / kPlaneBytes,
                    i % kPlaneBytes, uint8_t(got.planes[i]), uint8_t(expected.planes[i]));
      return text;
    }
  // The loop stops at the shorter of the two, so unequal lengths still have to be told from
  // equality here.
  return got.planes.size() == expected.planes.size() ? "equal" : "plane sizes differ";
}

}  // namespace egadrv::pcmodel

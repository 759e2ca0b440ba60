/*
 * Checks the emulated EGA adapter's CPU side and ports against results worked out by hand or by a
 * second adapter. Plane bytes are seeded directly, registers are programmed through index and data
 * ports, and a read then fills the latches that a following write may combine with, so the order
 * of read and write matters throughout. Runs and read-write pairs are compared with the same
 * accesses made singly. Later tests play short register programs from a table and check
 * display-side registers and refused ports.
 */
#include "pcmodel/ega_adapter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pcmodel/adapter_program.h"

namespace egadrv::pcmodel {
namespace {

// ega is constructed from trace, so trace must stay declared first.
struct AdapterFixture : ::testing::Test {
  Trace trace;
  EgaAdapter ega{trace};

  // The index port selects the register that the data port then writes, so the index has to go out
  // first.
  void seq(uint8_t index, uint8_t value) {
    ega.out(seq_index_port, index);
    ega.out(seq_data_port, value);
  }
  void gc(uint8_t index, uint8_t value) {
    ega.out(gc_index_port, index);
    ega.out(gc_data_port, value);
  }
  // Sets the bytes behind the write path, so a Map Mask left by an earlier case does not hold any
  // plane back. The array reference makes a table of any length but four fail to compile.
  void fill(uint16_t offset, const uint8_t (&planes)[4]) {
    for (int p = 0; p < 4; ++p)
      ega.set_plane_byte(p, offset, planes[p]);
  }
};

// Old plane contents at the written offset and at the offset the latches are
// loaded from; the write goes to `dst` after a read of `src`.
constexpr uint8_t kOld[4] = {0xF0, 0x0F, 0xAA, 0x55};
constexpr uint8_t kLatched[4] = {0x3C, 0xC3, 0x99, 0x66};
constexpr uint8_t kValue = 0xA5;

// Applies the rules in order of precedence: a plane the Map Mask leaves out keeps its old byte,
// write mode 1 stores the latch whatever the function, and only then does the function combine
// value and latch. For plane 0, with value A5 and latch 3C, AND gives 24, OR gives BD and XOR
// gives 99. It assumes no rotation and a full Bit Mask.
uint8_t expected_plane(int plane, uint8_t function, uint8_t map_mask, uint8_t write_mode) {
  if (!(map_mask & (1 << plane))) return kOld[plane];
  const uint8_t latch = kLatched[plane];
  if (write_mode == 1) return latch;
  switch (function) {
    case function_replace:
      return kValue;
    case function_and:
      return kValue & latch;
    case function_or:
      return kValue | latch;
    default:
      return kValue ^ latch;
  }
}

// The Bit Mask is not programmed here, so the expectations also need a new adapter to let all
// eight bits through. Map mask 0xFF must act like 0x0F, as there are only four planes.
TEST_F(AdapterFixture, WriteCombinesByFunctionMapMaskAndWriteMode) {
  for (uint8_t write_mode : {0, 1}) {
    for (uint8_t function : {function_replace, function_and, function_or, function_xor}) {
      for (uint8_t map_mask : {0x00, 0x03, 0x05, 0x0F, 0xFF}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(write_mode) << " function "
                                        << int(function) << " map mask " << int(map_mask));
        // Both offsets are filled again for each combination because the previous write changed
        // offset 200.
        fill(100, kLatched);
        fill(200, kOld);
        gc(gc_mode, write_mode);
        gc(gc_function_select, function);
        seq(seq_map_mask, map_mask);
        // Loads the latches from offset 100, so the write to 200 must combine with those bytes and
        // not with what 200 holds.
        ega.read(100);
        ega.write(200, kValue);
        for (int p = 0; p < 4; ++p)
          EXPECT_EQ(ega.plane_byte(p, 200),
                    expected_plane(p, function, map_mask & 0x0F, write_mode))
              << "plane " << p;
        // The latch source is untouched.
        for (int p = 0; p < 4; ++p)
          EXPECT_EQ(ega.plane_byte(p, 100), kLatched[p]);
      }
    }
  }
}

TEST_F(AdapterFixture, ReadLoadsAllLatchesAndReturnsTheSelectedPlane) {
  fill(7, kLatched);
  for (uint8_t plane = 0; plane < 4; ++plane) {
    gc(gc_read_map_select, plane);
    EXPECT_EQ(ega.read(7), kLatched[plane]);
  }
  // The latches pack plane 0 into the lowest byte and plane 3 into the highest: 3C, C3, 99, 66
  // reads as 6699C33C.
  EXPECT_EQ(ega.latches(), 0x6699C33Cu);
}

TEST_F(AdapterFixture, RotateAndBitMaskActAsOnTheAdapter) {
  fill(0, kOld);
  gc(gc_function_select, function_replace | 4);  // replace, rotate right by 4
  gc(gc_bit_mask, 0x0F);                         // only the low four bits take new data
  // Bits outside the Bit Mask come from the latches, so this read is what preserves the old high
  // halves. Plane 0 ends as 01 | F0 = F1, plane 2 as 01 | A0 = A1.
  ega.read(0);
  ega.write(0, 0x12);  // rotated: 0x21
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(ega.plane_byte(p, 0), static_cast<uint8_t>((0x21 & 0x0F) | (kOld[p] & 0xF0)));
}

TEST_F(AdapterFixture, RunMatchesIndividualReadsAndWrites) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    Trace other_trace;
    EgaAdapter reference(other_trace);
    ega.clear_memory();
    // Seeds both adapters sparsely but identically. As 97 and 80 share no factor, a run of stride
    // 80 still meets a seeded offset once in every 97 steps until it wraps.
    for (uint32_t o = 0; o < EgaAdapter::kOffsets; o += 97) {
      for (int p = 0; p < 4; ++p) {
        auto v = static_cast<uint8_t>(rng());
        ega.set_plane_byte(p, static_cast<uint16_t>(o), v);
        reference.set_plane_byte(p, static_cast<uint16_t>(o), v);
      }
    }
    // Write modes 0 and 1 with each function and no rotation; about a third of the rounds use a
    // random Bit Mask, the others a full one.
    const uint8_t mode = rng() % 2, function = static_cast<uint8_t>((rng() % 4) << function_shift),
                  mask = rng() % 16, bit_mask = rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : 0xFF;
    for (EgaAdapter* a : {&ega, &reference})
      program_adapter(*a, mode, function, bit_mask, mask);
    const auto start = static_cast<uint16_t>(rng());
    const auto count = static_cast<uint16_t>(rng() % 300);
    const uint16_t stride = rng() % 2 ? 1 : 80;
    const auto value = static_cast<uint8_t>(rng());
    ega.read_write_run(start, count, stride, value);
    // The 16-bit offset wraps past FFFF to 0, as the run itself must.
    uint16_t o = start;
    for (uint16_t i = 0; i < count; ++i, o = static_cast<uint16_t>(o + stride)) {
      reference.read(o);
      reference.write(o, value);
    }
    ASSERT_EQ(ega.packed_planes(), reference.packed_planes()) << "round " << round;
    ASSERT_EQ(ega.latches(), reference.latches());
  }
}

TEST_F(AdapterFixture, TracedRunRecordsEachReadAndWrite) {
  trace.set_enabled(true);
  ega.read_write_run(0xFFFF, 2, 1, 0x81);
  ASSERT_EQ(trace.events().size(), 4u);
  EXPECT_EQ(Trace::format(trace.events()[0]), "rd ffff");
  EXPECT_EQ(Trace::format(trace.events()[1]), "wr ffff 81");
  EXPECT_EQ(Trace::format(trace.events()[2]), "rd 0");  // offsets wrap at 64 KiB
  EXPECT_EQ(Trace::format(trace.events()[3]), "wr 0 81");
}

// The offset's parity p picks planes p and 2+p, whose bits are ORed; bit 7 is the leftmost pixel.
// At offset 0, 80 from plane 0 and 01 from plane 2 light pixels 0 and 7, while plane 1's 40 must
// not light pixel 1.
TEST_F(AdapterFixture, VisiblePixelComesFromPlanePOrTwoPlusPByParity) {
  ega.set_plane_byte(0, 0, 0x80);  // even offset: planes 0 and 2 count
  ega.set_plane_byte(1, 0, 0x40);  // ignored at an even offset
  ega.set_plane_byte(2, 0, 0x01);
  ega.set_plane_byte(1, 1, 0x80);  // odd offset: planes 1 and 3 count
  ega.set_plane_byte(3, 1, 0x01);
  ega.set_plane_byte(0, 1, 0x40);  // ignored at an odd offset
  EXPECT_TRUE(ega.pixel(0, 0));
  EXPECT_FALSE(ega.pixel(1, 0));
  EXPECT_TRUE(ega.pixel(7, 0));
  EXPECT_TRUE(ega.pixel(8, 0));
  EXPECT_FALSE(ega.pixel(9, 0));
  EXPECT_TRUE(ega.pixel(15, 0));
  auto rows = ega.visible_rows();
  // One byte per eight pixels: 80 bytes a row times 350 rows.
  ASSERT_EQ(rows.size(), 28000u);
  EXPECT_EQ(rows[0], 0x81);
  EXPECT_EQ(rows[1], 0x81);
}

// A register write leaves two events, index then data, while a memory write leaves one.
TEST_F(AdapterFixture, PortWritesAreTracedInOrder) {
  trace.set_enabled(true);
  seq(seq_map_mask, 0x0F);
  gc(gc_function_select, function_xor);
  ega.write(0x6D82, 0xFF);
  std::vector<std::string> lines;
  for (const auto& e : trace.events())
    lines.push_back(Trace::format(e));
  EXPECT_EQ(lines, (std::vector<std::string>{"out 3c4 02", "out 3c5 0f", "out 3ce 03", "out 3cf 18",
                                             "wr 6d82 ff"}));
}

}  // namespace
}  // namespace egadrv::pcmodel

namespace egadrv::pcmodel {
namespace {

// Covers write modes 0 to 2 with rotation. Registers change every 100 rounds, starting with round
// 0, so both adapters are programmed before their first access. Just 64 offsets are used, so bytes
// are revisited and a difference can carry into later rounds.
TEST(EgaAdapterPair, ReadWriteEqualsAReadThenAWrite) {
  std::mt19937 rng(11);
  Trace trace_a, trace_b;
  EgaAdapter pair(trace_a), separate(trace_b);
  for (int round = 0; round < 2000; ++round) {
    if (round % 100 == 0) {
      const uint8_t mode = rng() % 3, function = static_cast<uint8_t>(rng() % 32),
                    mask = static_cast<uint8_t>(rng()), bit_mask = rng() % 2 ? 0xFF : rng() & 0xFF;
      for (EgaAdapter* a : {&pair, &separate})
        program_adapter(*a, mode, function, bit_mask, mask);
    }
    const auto offset = static_cast<uint16_t>(rng() % 64);
    const auto value = static_cast<uint8_t>(rng());
    const auto plane = static_cast<int>(rng() % 4);
    const auto old = static_cast<uint8_t>(rng());
    pair.set_plane_byte(plane, offset, old);
    separate.set_plane_byte(plane, offset, old);
    pair.read_write(offset, value);
    separate.read(offset);
    separate.write(offset, value);
    ASSERT_EQ(pair.packed(offset), separate.packed(offset)) << "round " << round;
    ASSERT_EQ(pair.latches(), separate.latches());
  }
  // A pair has to count as the same number of accesses as its separate read and write.
  EXPECT_EQ(pair.accesses(), separate.accesses());
}

}  // namespace
}  // namespace egadrv::pcmodel

namespace egadrv::pcmodel {
namespace {

// Short register programs after a clear, each with the planes at offset 0
// and the values of its reads that the adapter's rules give. Each step is
// "gc I V" / "seq I V" (a register), "wr V" (a write at offset 0) or "rd"
// (a read at offset 0, whose value is recorded).
struct ProgramCase {
  const char* name;
  std::vector<std::string> steps;
  uint8_t planes[4];
  std::vector<uint8_t> reads;
};

// Numbers in the steps are hexadecimal. The reads come back through a parameter because ASSERT_EQ
// needs a function returning void; a failed assertion leaves only this function, and the caller
// still runs its own checks.
void run_steps(EgaAdapter& ega, const std::vector<std::string>& steps,
               std::vector<uint8_t>& reads) {
  for (const std::string& step : steps) {
    unsigned index = 0, value = 0;
    // sscanf returns how many numbers it converted, so a step of another kind fails on its first
    // letters and falls through to the next form.
    if (std::sscanf(step.c_str(), "gc %x %x", &index, &value) == 2) {
      ega.out(gc_index_port, static_cast<uint8_t>(index));
      ega.out(gc_data_port, static_cast<uint8_t>(value));
    } else if (std::sscanf(step.c_str(), "seq %x %x", &index, &value) == 2) {
      ega.out(seq_index_port, static_cast<uint8_t>(index));
      ega.out(seq_data_port, static_cast<uint8_t>(value));
    } else if (std::sscanf(step.c_str(), "wr %x", &value) == 1) {
      ega.write(0, static_cast<uint8_t>(value));
    } else {
      ASSERT_EQ(step, "rd");
      reads.push_back(ega.read(0));
    }
  }
}

TEST(EgaAdapterRegisters, ProgramsGiveTheAdaptersResult) {
  // Worked example for write mode 3: F0 rotated right by 2 is 3C, and ANDed with Bit Mask 3C stays
  // 3C. Set/Reset 05 gives plane 0 ones there, 3C | (F0 & C3) = FC, and plane 1 zeros, leaving C0.
  // For read mode 1 with planes C3 0F C3 0F and colour 05, even planes match in C3 and odd ones in
  // the complement of 0F, so the read returns C3 & F0 = C0.
  const ProgramCase cases[] = {
      {"set/reset replaces the CPU's byte on the enabled planes",
       {"gc 1 0f", "gc 0 05", "wr 00"},
       {0xFF, 0x00, 0xFF, 0x00},
       {}},
      {"set/reset only where enabled; the rest take the rotated byte",
       {"gc 1 03", "gc 0 01", "gc 3 04", "wr 12"},
       {0xFF, 0x00, 0x21, 0x21},
       {}},
      {"set/reset goes through the function and the bit mask",
       {"wr ff", "rd", "gc 1 0f", "gc 0 03", "gc 3 18", "gc 8 0f", "wr 00"},
       {0xF0, 0xF0, 0xFF, 0xFF},
       {0xFF}},
      {"write mode 2 goes through the function, not the rotation",
       {"wr ff", "rd", "gc 5 02", "gc 3 1b", "wr 05"},
       {0x00, 0xFF, 0x00, 0xFF},
       {0xFF}},
      {"write mode 2 ignores set/reset",
       {"gc 1 0f", "gc 0 00", "gc 5 02", "wr 0a"},
       {0x00, 0xFF, 0x00, 0xFF},
       {}},
      {"write mode 1 ignores the bit mask and the function",
       {"wr 3c", "rd", "wr 00", "gc 5 01", "gc 8 0f", "gc 3 18", "wr 55"},
       {0x3C, 0x3C, 0x3C, 0x3C},
       {0x3C}},
      {"write mode 3: set/reset under the bit mask ANDed with the rotated byte",
       {"wr f0", "rd", "gc 5 03", "gc 0 05", "gc 1 00", "gc 3 02", "gc 8 3c", "wr f0"},
       {0xFC, 0xC0, 0xFC, 0xC0},
       {0xF0}},
      {"read mode 1 compares the planes Don't Care selects",
       {"wr f0", "gc 5 08", "gc 2 00", "gc 7 0f", "rd", "gc 7 00", "rd", "gc 2 0f", "gc 7 01",
        "rd"},
       {0xF0, 0xF0, 0xF0, 0xF0},
       {0x0F, 0xFF, 0xF0}},
      {"read mode 1 with a colour the planes hold in some bits",
       {"seq 2 05", "wr c3", "seq 2 0a", "wr 0f", "gc 5 08", "gc 7 0f", "gc 2 05", "rd", "gc 2 0a",
        "rd", "gc 2 0f", "rd"},
       {0xC3, 0x0F, 0xC3, 0x0F},
       {0xC0, 0x0C, 0x03}},
      {"read mode 1 loads the latches as read mode 0 does",
       {"wr 81", "gc 5 08", "gc 7 0f", "rd", "wr 00", "gc 5 01", "wr 00"},
       {0x81, 0x81, 0x81, 0x81},
       {0x7E}},
      {"indices alias on the bits the adapter decodes",
       {"seq 0a 03", "gc 13 18", "wr ff", "rd", "gc 18 0f", "wr 0f"},
       {0xF0, 0xF0, 0x00, 0x00},
       {0xFF}},
      {"GC Mode's display-side bits change no CPU access",
       {"wr 3c", "rd", "gc 5 61", "wr 00", "gc 5 e4", "rd"},
       {0x3C, 0x3C, 0x3C, 0x3C},
       {0x3C, 0x3C}},
      {"odd/even bits are recorded and change no addressing",
       {"seq 4 02", "gc 5 10", "gc 6 07", "wr 5a", "rd"},
       {0x5A, 0x5A, 0x5A, 0x5A},
       {0x5A}},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    Trace trace;
    // A new adapter for each case keeps registers and latches from leaking into the next one.
    EgaAdapter ega(trace);
    std::vector<uint8_t> reads;
    run_steps(ega, c.steps, reads);
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(ega.plane_byte(p, 0), c.planes[p]) << "plane " << p;
    EXPECT_EQ(reads, c.reads);
  }
}

}  // namespace
}  // namespace egadrv::pcmodel

namespace egadrv::pcmodel {
namespace {

// Display-side registers are taken and kept, change no plane and no write
// path; Input Status 1 toggles its retrace bits and puts the Attribute
// Controller back to expecting an index; anything else is an error.
TEST(EgaAdapterPorts, DisplaySideIsRecordedAndOtherPortsAreErrors) {
  Trace trace;
  EgaAdapter ega(trace);
  ega.set_plane_byte(1, 9, 0x42);
  // Port 3C0 takes index and data in turn, so 31 selects and 07 is stored. The low five bits of 31
  // pick register 11h, yet the index is kept whole. The 3Bx and 3Dx addresses reach the same CRTC
  // registers.
  const std::pair<uint16_t, uint8_t> writes[] = {
      {0x3B4, 0x0C}, {0x3B5, 0x12}, {0x3D4, 0x2D}, {0x3D5, 0x34},  // CRTC 0Ch, then 0Dh
      {0x3C0, 0x31}, {0x3C0, 0x07}, {0x3C2, 0xA7}, {0x3BA, 0x01},  // Attribute 11h, Misc, Feature
      {0x3CC, 0x00}, {0x3CA, 0x01}, {0x3C4, 0x01}, {0x3C5, 0x21},  // positions, Clocking Mode
      {0x3CE, 0x06}, {0x3CF, 0x0D}};                               // GC Miscellaneous
  for (auto [port, value] : writes)
    ega.out(port, value);
  const EgaRegisters& r = ega.registers();
  EXPECT_EQ(r.crtc[0x0C], 0x12);
  EXPECT_EQ(r.crtc[0x0D], 0x34);
  EXPECT_EQ(r.attribute[0x11], 0x07);
  EXPECT_EQ(r.attribute_index, 0x31);
  EXPECT_EQ(r.misc_output, 0xA7);
  EXPECT_EQ(r.feature_control, 0x01);
  EXPECT_EQ(r.graphics_2_position, 0x01);
  EXPECT_EQ(r.sequencer[seq_clocking_mode], 0x21);
  EXPECT_EQ(r.graphics[gc_miscellaneous], 0x0D);
  EXPECT_EQ(ega.packed(9), 0x4200u);
  EXPECT_EQ(ega.port_writes(), std::size(writes));
  ega.write(9, 0x18);  // still plain write mode 0
  EXPECT_EQ(ega.packed(9), 0x18181818u);

  // A wait for the retrace to begin, then to end, each done in one read.
  EXPECT_EQ(ega.in(0x3DA) & input_status_vertical_retrace, input_status_vertical_retrace);
  EXPECT_EQ(ega.in(0x3BA) & input_status_vertical_retrace, 0);
  // 32 also selects register 12h. Without the reset, the next 12 would be stored there as data and
  // 0F taken as an index, so register 12h would hold 12 instead of 0F.
  ega.out(0x3C0, 0x32);  // odd number of Attribute writes: the next is data...
  ega.in(0x3DA);         // ...unless a status read resets the flip-flop
  ega.out(0x3C0, 0x12);
  ega.out(0x3C0, 0x0F);
  EXPECT_EQ(ega.registers().attribute[0x12], 0x0F);
  EXPECT_EQ(ega.in(0x3C2), 0x00);

  const struct {
    bool write;
    uint16_t port;
    const char* message;
  } errors[] = {
      {true, 0x3D9, "a write of 5ah to port 03d9h, which nothing on this PC answers"},
      {true, 0x0060, "a write of 5ah to port 0060h, which nothing on this PC answers"},
      {false, 0x0061, "a read of port 0061h, which nothing on this PC answers"},
      {false, 0x3CF, "a read of port 03cfh, a register of the adapter that can only be written"},
      {false, 0x3C5, "a read of port 03c5h, a register of the adapter that can only be written"},
  };
  for (const auto& e : errors) {
    try {
      if (e.write)
        ega.out(e.port, 0x5A);
      else
        ega.in(e.port);
      // Reached only when the access did not throw.
      ADD_FAILURE() << "no error: " << e.message;
    } catch (const PortError& error) {
      EXPECT_STREQ(error.what(), e.message);
    }
  }
  // The 3 are the Attribute writes made after the table.
  EXPECT_EQ(ega.port_writes(), std::size(writes) + 3);  // the refused writes are not counted
}

}  // namespace
}  // namespace egadrv::pcmodel

#include "pcmodel/ega_adapter.h"

#include <gtest/gtest.h>

#include <random>

#include "pcmodel/adapter_program.h"

namespace egadrv::pcmodel {
namespace {

struct AdapterFixture : ::testing::Test {
  Trace trace;
  EgaAdapter ega{trace};

  void seq(uint8_t index, uint8_t value) {
    ega.out(seq_index_port, index);
    ega.out(seq_data_port, value);
  }
  void gc(uint8_t index, uint8_t value) {
    ega.out(gc_index_port, index);
    ega.out(gc_data_port, value);
  }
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

TEST_F(AdapterFixture, WriteCombinesByFunctionMapMaskAndWriteMode) {
  for (uint8_t write_mode : {0, 1}) {
    for (uint8_t function : {function_replace, function_and, function_or, function_xor}) {
      for (uint8_t map_mask : {0x00, 0x03, 0x05, 0x0F, 0xFF}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(write_mode) << " function "
                                        << int(function) << " map mask " << int(map_mask));
        fill(100, kLatched);
        fill(200, kOld);
        gc(gc_mode, write_mode);
        gc(gc_function_select, function);
        seq(seq_map_mask, map_mask);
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
  EXPECT_EQ(ega.latches(), 0x6699C33Cu);
}

TEST_F(AdapterFixture, RotateAndBitMaskActAsOnTheAdapter) {
  fill(0, kOld);
  gc(gc_function_select, function_replace | 4);  // replace, rotate right by 4
  gc(gc_bit_mask, 0x0F);                         // only the low four bits take new data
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
    for (uint32_t o = 0; o < EgaAdapter::kOffsets; o += 97) {
      for (int p = 0; p < 4; ++p) {
        auto v = static_cast<uint8_t>(rng());
        ega.set_plane_byte(p, static_cast<uint16_t>(o), v);
        reference.set_plane_byte(p, static_cast<uint16_t>(o), v);
      }
    }
    const uint8_t mode = rng() % 2, function = static_cast<uint8_t>((rng() % 4) << function_shift),
                  mask = rng() % 16, bit_mask = rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : 0xFF;
    for (EgaAdapter* a : {&ega, &reference})
      program_adapter(*a, mode, function, bit_mask, mask);
    const auto start = static_cast<uint16_t>(rng());
    const auto count = static_cast<uint16_t>(rng() % 300);
    const uint16_t stride = rng() % 2 ? 1 : 80;
    const auto value = static_cast<uint8_t>(rng());
    ega.read_write_run(start, count, stride, value);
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
  ASSERT_EQ(rows.size(), 28000u);
  EXPECT_EQ(rows[0], 0x81);
  EXPECT_EQ(rows[1], 0x81);
}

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
  EXPECT_EQ(pair.accesses(), separate.accesses());
}

}  // namespace
}  // namespace egadrv::pcmodel

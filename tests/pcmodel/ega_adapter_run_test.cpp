#include <gtest/gtest.h>

#include <random>

#include "pcmodel/adapter_program.h"
#include "pcmodel/machine.h"

namespace egadrv::pcmodel {
namespace {

// A run has exactly the effect of its reads and writes one by one: the
// same planes everywhere and the same latches afterwards.
TEST(EgaAdapterRun, RunEqualsItsSingleAccesses) {
  struct Run {
    uint16_t offset, count, stride;
  };
  const Run runs[] = {{0, 28000, 1},      {100, 80, 1},    {65530, 20, 1}, {5, 350, 80},
                      {27999, 3, 0},      {7, 0, 1},       {3, 1, 1},      {0, 65535, 1},
                      {65000, 40, 65535}, {60000, 100, 80}};
  const uint8_t modes[] = {0, 1, 2};
  const uint8_t functions[] = {0x00, 0x08, 0x10, 0x18, 0x13};
  const uint8_t bit_masks[] = {0xFF, 0x5A};
  const uint8_t map_masks[] = {0x3, 0xF, 0x0, 0x5};
  Machine run_pc, single_pc;
  std::mt19937 rng(3);
  for (uint32_t o = 0; o < 65536; ++o)
    for (int p = 0; p < 4; ++p) {
      const auto v = static_cast<uint8_t>(rng());
      run_pc.adapter.set_plane_byte(p, static_cast<uint16_t>(o), v);
      single_pc.adapter.set_plane_byte(p, static_cast<uint16_t>(o), v);
    }
  for (uint8_t mode : modes)
    for (uint8_t function : functions)
      for (uint8_t bit_mask : bit_masks)
        for (uint8_t map_mask : map_masks) {
          program_adapter(run_pc.adapter, mode, function, bit_mask, map_mask);
          program_adapter(single_pc.adapter, mode, function, bit_mask, map_mask);
          for (const Run& r : runs) {
            const auto value = static_cast<uint8_t>(rng());
            run_pc.adapter.read(12345);  // some latch contents before the run
            single_pc.adapter.read(12345);
            run_pc.adapter.read_write_run(r.offset, r.count, r.stride, value);
            uint16_t o = r.offset;
            for (uint16_t i = 0; i < r.count; ++i, o = static_cast<uint16_t>(o + r.stride)) {
              single_pc.adapter.read(o);
              single_pc.adapter.write(o, value);
            }
            ASSERT_TRUE(run_pc.adapter.packed_planes() == single_pc.adapter.packed_planes())
                << "mode " << int{mode} << " function " << int{function} << " bit mask "
                << int{bit_mask} << " map mask " << int{map_mask} << " run at " << r.offset;
            ASSERT_EQ(run_pc.adapter.latches(), single_pc.adapter.latches());
          }
        }
}

// A write after a read, then a colour-compare read of the written byte,
// against the adapter's rules worked out here plane by plane and bit by
// bit: each plane's data is the rotated value, or Set/Reset where Enable
// Set/Reset has the plane (write mode 0), bit p of the value (write mode
// 2), or Set/Reset with the Bit Mask narrowed by the rotated value (write
// mode 3); the function combines it with the latch, the Bit Mask's bits
// take the result and the others the latch; write mode 1 stores the latch.
// Only the planes the Map Mask enables change. Read mode 1 sets a bit where
// every plane Colour Don't Care selects holds its Colour Compare bit.
TEST(EgaAdapterWrite, FollowsTheRegisterRules) {
  std::mt19937 rng(11);
  Machine pc;
  const auto random = [&] { return static_cast<uint8_t>(rng()); };
  const auto gc = [&](uint8_t index, uint8_t value) {
    pc.adapter.out(gc_index_port, index);
    pc.adapter.out(gc_data_port, value);
  };
  for (uint8_t mode : {0, 1, 2, 3})
    for (uint8_t function : {0x00, 0x08, 0x10, 0x18, 0x02, 0x1D})
      for (uint8_t bit_mask : {0xFF, 0x3C})
        for (uint8_t map_mask : {0x3, 0xF, 0x0, 0xA})
          for (int trial = 0; trial < 20; ++trial) {
            program_adapter(pc.adapter, mode, function, bit_mask, map_mask);
            const uint8_t set_reset = random() & 0x0F, enable = trial % 3 ? random() & 0x0F : 0;
            gc(gc_set_reset, set_reset);
            gc(gc_enable_set_reset, enable);
            const auto from = static_cast<uint16_t>(rng()),
                       to = static_cast<uint16_t>(trial % 2 ? from : rng());
            for (int p = 0; p < 4; ++p) {
              pc.adapter.set_plane_byte(p, from, random());
              pc.adapter.set_plane_byte(p, to, random());
            }
            const uint8_t value = random();
            pc.adapter.read(from);
            uint8_t latch[4], before[4];
            for (int p = 0; p < 4; ++p) {
              latch[p] = pc.adapter.plane_byte(p, from);
              before[p] = pc.adapter.plane_byte(p, to);
            }
            pc.adapter.write(to, value);
            const int rotate = function & 7;
            const auto rotated = static_cast<uint8_t>(
                rotate == 0 ? value : (value >> rotate) | (value << (8 - rotate)));
            uint8_t expected[4];
            for (int p = 0; p < 4; ++p) {
              const uint8_t set_reset_byte = (set_reset >> p) & 1 ? 0xFF : 0x00;
              uint8_t data = rotated, mask = bit_mask;
              if (mode == 0 && (enable >> p) & 1) data = set_reset_byte;
              if (mode == 2) data = (value >> p) & 1 ? 0xFF : 0x00;
              if (mode == 3) {
                data = set_reset_byte;
                mask = bit_mask & rotated;
              }
              switch ((function >> 3) & 3) {
                case 1:
                  data &= latch[p];
                  break;
                case 2:
                  data |= latch[p];
                  break;
                case 3:
                  data ^= latch[p];
                  break;
                default:
                  break;
              }
              const uint8_t result =
                  mode == 1 ? latch[p] : static_cast<uint8_t>((data & mask) | (latch[p] & ~mask));
              expected[p] = (map_mask >> p) & 1 ? result : before[p];
              ASSERT_EQ(pc.adapter.plane_byte(p, to), expected[p])
                  << "mode " << int{mode} << " function " << int{function} << " bit mask "
                  << int{bit_mask} << " map mask " << int{map_mask} << " set/reset "
                  << int{set_reset} << " enabled " << int{enable} << " plane " << p;
            }

            const uint8_t color = random() & 0x0F, dont_care = random() & 0x0F;
            gc(gc_color_compare, color);
            gc(gc_color_dont_care, dont_care);
            gc(gc_mode, static_cast<uint8_t>(mode | read_mode_bit));
            uint8_t matches = 0xFF;
            for (int p = 0; p < 4; ++p)
              if ((dont_care >> p) & 1)
                matches &= (color >> p) & 1 ? expected[p] : static_cast<uint8_t>(~expected[p]);
            ASSERT_EQ(pc.adapter.read(to), matches)
                << "colour " << int{color} << " don't care " << int{dont_care};
            ASSERT_EQ(pc.adapter.latches(), pc.adapter.packed(to));
          }
}

TEST(EgaAdapterRun, TracedRunRecordsEachReadAndWrite) {
  Machine pc;
  pc.trace.set_enabled(true);
  pc.adapter.read_write_run(65535, 2, 1, 0x81);
  std::vector<std::string> lines;
  for (const auto& e : pc.trace.events())
    lines.push_back(Trace::format(e));
  EXPECT_EQ(lines, (std::vector<std::string>{"rd ffff", "wr ffff 81", "rd 0", "wr 0 81"}));
}

}  // namespace
}  // namespace egadrv::pcmodel

namespace egadrv::pcmodel {
namespace {

// The fast paths (the plain write, the read-write pair, runs in all their
// shapes) against the plain path: with the trace on, the adapter carries
// out every access one by one through its general write. Random register
// programs over every register, biased towards the settings the fast
// paths take, with reads, writes, pairs and runs between them.
TEST(EgaAdapterFastPaths, EqualThePlainPathOnRandomPrograms) {
  std::mt19937 rng(2024);
  const auto byte = [&] { return static_cast<uint8_t>(rng()); };
  for (int program = 0; program < 40; ++program) {
    SCOPED_TRACE(testing::Message() << "program " << program);
    Trace fast_trace, plain_trace;
    EgaAdapter fast(fast_trace), plain(plain_trace);
    plain_trace.set_enabled(true);
    for (uint32_t o = 0; o < EgaAdapter::kOffsets; o += 1 + rng() % 5)
      for (int p = 0; p < 4; ++p) {
        const uint8_t v = byte();
        fast.set_plane_byte(p, static_cast<uint16_t>(o), v);
        plain.set_plane_byte(p, static_cast<uint16_t>(o), v);
      }
    for (int op = 0; op < 400; ++op) {
      const auto offset = static_cast<uint16_t>(rng() % 8 == 0 ? 65530 + rng() % 6 : rng());
      const uint8_t value = byte();
      switch (rng() % 6) {
        case 0: {  // a register, often one of the settings the fast paths need
          static constexpr uint8_t kIndices[] = {0, 1, 2, 3, 4, 5, 7, 8};
          const uint8_t index = kIndices[rng() % std::size(kIndices)];
          uint8_t v = byte();
          if (rng() % 2) {  // no rotation, a full Bit Mask, no Set/Reset
            if (index == gc_function_select) v &= function_xor;
            if (index == gc_bit_mask) v = bit_mask_all;
            if (index == gc_enable_set_reset || index == gc_mode) v &= 0xF0;
          }
          const bool map_mask_too = rng() % 3 == 0;
          for (EgaAdapter* a : {&fast, &plain}) {
            a->out(gc_index_port, index);
            a->out(gc_data_port, v);
            if (map_mask_too) {
              a->out(seq_index_port, seq_map_mask);
              a->out(seq_data_port, value);
            }
          }
          break;
        }
        case 1:
          ASSERT_EQ(fast.read(offset), plain.read(offset));
          break;
        case 2:
          fast.write(offset, value);
          plain.write(offset, value);
          break;
        case 3:
          fast.read_write(offset, value);
          plain.read_write(offset, value);
          break;
        default: {
          const auto count = static_cast<uint16_t>(rng() % 4 == 0 ? rng() % 3000 : rng() % 90);
          const uint16_t strides[] = {1, 80, 0, 65535, static_cast<uint16_t>(rng())};
          const uint16_t stride = strides[rng() % std::size(strides)];
          fast.read_write_run(offset, count, stride, value);
          plain.read_write_run(offset, count, stride, value);
          break;
        }
      }
      ASSERT_EQ(fast.latches(), plain.latches()) << "op " << op;
    }
    ASSERT_TRUE(fast.packed_planes() == plain.packed_planes());
    EXPECT_EQ(fast.accesses(), plain.accesses());
  }
}

}  // namespace
}  // namespace egadrv::pcmodel

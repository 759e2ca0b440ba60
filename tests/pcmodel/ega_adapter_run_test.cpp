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

// A write after a read, against the adapter's rules worked out here byte by
// byte: write mode 0 rotates the value, combines it with the latch by the
// function and takes the Bit Mask's bits from the result, the rest from the
// latch; write mode 1 stores the latch; write mode 2 spreads bit p of the
// value over plane p, through the function as in write mode 0. Only the
// planes the Map Mask enables change.
TEST(EgaAdapterWrite, FollowsTheRegisterRules) {
  std::mt19937 rng(11);
  Machine pc;
  for (uint8_t mode : {0, 1, 2})
    for (uint8_t function : {0x00, 0x08, 0x10, 0x18, 0x02, 0x1D})
      for (uint8_t bit_mask : {0xFF, 0x3C})
        for (uint8_t map_mask : {0x3, 0xF, 0x0, 0xA})
          for (int trial = 0; trial < 20; ++trial) {
            program_adapter(pc.adapter, mode, function, bit_mask, map_mask);
            const auto from = static_cast<uint16_t>(rng()),
                       to = static_cast<uint16_t>(trial % 2 ? from : rng());
            for (int p = 0; p < 4; ++p) {
              pc.adapter.set_plane_byte(p, from, static_cast<uint8_t>(rng()));
              pc.adapter.set_plane_byte(p, to, static_cast<uint8_t>(rng()));
            }
            const auto value = static_cast<uint8_t>(rng());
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
            for (int p = 0; p < 4; ++p) {
              uint8_t result;
              if (mode == 1) {
                result = latch[p];
              } else {
                uint8_t data = mode == 2 ? ((value >> p) & 1 ? 0xFF : 0x00) : rotated;
                if (mode == 2 || mode == 0) {  // the function acts in both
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
                }
                result = static_cast<uint8_t>((data & bit_mask) | (latch[p] & ~bit_mask));
              }
              const uint8_t expected = (map_mask >> p) & 1 ? result : before[p];
              ASSERT_EQ(pc.adapter.plane_byte(p, to), expected)
                  << "mode " << int{mode} << " function " << int{function} << " bit mask "
                  << int{bit_mask} << " map mask " << int{map_mask} << " plane " << p;
            }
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

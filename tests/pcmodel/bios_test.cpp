#include "pcmodel/bios.h"

#include <gtest/gtest.h>

namespace egadrv::pcmodel {
namespace {

// Mode 0x0F leaves every register as its table states and clears all four
// planes of every offset; the latches are not the mode set's to change.
// What the table's CPU-interface values mean for a program is checked by
// what it draws and reads next.
TEST(Bios, ModeSetClearsPlanesAndLeavesModeSetRegisters) {
  Trace trace;
  EgaAdapter ega(trace);
  Bios bios(ega, trace);
  for (uint16_t o : {0, 27999, 60000, 65535})
    for (int p = 0; p < 4; ++p)
      ega.set_plane_byte(p, o, 0x5A);
  const std::pair<uint8_t, uint8_t> scrambled[] = {{0, 0x0F}, {1, 0x0F}, {2, 0x0A}, {3, 0x1B},
                                                   {4, 3},    {5, 0x0B}, {7, 0x00}, {8, 0x11}};
  for (auto [index, value] : scrambled) {
    ega.out(gc_index_port, index);
    ega.out(gc_data_port, value);
  }
  ega.out(seq_index_port, seq_map_mask);
  ega.out(seq_data_port, 3);
  ega.read(60000);
  bios.set_mode(0x0F);

  EXPECT_TRUE(ega.registers() == Bios::mode_0f_registers());
  EXPECT_EQ(ega.map_mask(), 0x0F);
  EXPECT_EQ(ega.function_select(), 0);
  EXPECT_EQ(ega.read_map_select(), 0);
  EXPECT_EQ(ega.mode(), 0);
  EXPECT_EQ(ega.bit_mask(), 0xFF);
  EXPECT_EQ(ega.enable_set_reset(), 0);
  EXPECT_EQ(ega.color_dont_care(), 0x0F);
  EXPECT_EQ(ega.latches(), 0x5A5A5A5Au);
  for (uint32_t o = 0; o < EgaAdapter::kOffsets; ++o)
    ASSERT_EQ(ega.packed(static_cast<uint16_t>(o)), 0u) << o;
  EXPECT_EQ(bios.get_mode().mode, 0x0F);

  // A plain write reaches every plane unchanged; read mode 1 compares all
  // four planes.
  ega.write(0, 0xA5);
  EXPECT_EQ(ega.packed(0), 0xA5A5A5A5u);
  ega.out(gc_data_port, 0x0F);  // no index written: the Bit Mask, as the mode set left it
  EXPECT_EQ(ega.bit_mask(), 0x0F);
  ega.out(gc_data_port, 0xFF);
  ega.out(seq_index_port, seq_map_mask);
  ega.out(seq_data_port, 0x0A);
  ega.write(0, 0x0F);  // planes A5 0F A5 0F
  ega.out(gc_index_port, gc_mode);
  ega.out(gc_data_port, read_mode_bit);
  EXPECT_EQ(ega.read(0), 0x50);  // colour 0
  ega.out(gc_index_port, gc_color_compare);
  ega.out(gc_data_port, 0x05);
  EXPECT_EQ(ega.read(0), 0xA0);
}

TEST(Bios, BitSevenKeepsMemoryAndIsReportedBack) {
  Trace trace;
  EgaAdapter ega(trace);
  Bios bios(ega, trace);
  ega.set_plane_byte(0, 5, 0x77);
  bios.set_mode(0x83);
  EXPECT_EQ(ega.plane_byte(0, 5), 0x77);
  EXPECT_EQ(bios.get_mode().mode, 0x83);
}

TEST(Bios, CallsAreLoggedInOrder) {
  Trace trace;
  EgaAdapter ega(trace);
  Bios bios(ega, trace);
  trace.set_enabled(true);
  bios.get_mode();
  bios.set_mode(0x0F);
  bios.select_page(1);
  bios.set_cursor(1, 0, 0);
  EXPECT_EQ(bios.calls(),
            (std::vector<Bios::Call>{{0x0F}, {0x00, 0x0F}, {0x05, 1}, {0x02, 0, 1, 0, 0}}));
  EXPECT_EQ(Trace::format(trace.events()[1]), "int 10 00 0f");
  EXPECT_EQ(bios.page(), 1);
}

}  // namespace
}  // namespace egadrv::pcmodel

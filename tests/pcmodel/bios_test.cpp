#include "pcmodel/bios.h"

#include <gtest/gtest.h>

namespace egadrv::pcmodel {
namespace {

TEST(Bios, ModeSetClearsPlanesAndLeavesModeSetRegisters) {
  Trace trace;
  EgaAdapter ega(trace);
  Bios bios(ega, trace);
  ega.set_plane_byte(2, 60000, 0x5A);
  ega.out(gc_index_port, gc_mode);
  ega.out(gc_data_port, 1);
  ega.out(seq_index_port, seq_map_mask);
  ega.out(seq_data_port, 3);
  bios.set_mode(0x0F);
  EXPECT_EQ(ega.plane_byte(2, 60000), 0);
  EXPECT_EQ(ega.map_mask(), 0x0F);
  EXPECT_EQ(ega.function_select(), 0);
  EXPECT_EQ(ega.read_map_select(), 0);
  EXPECT_EQ(ega.mode(), 0);
  EXPECT_EQ(bios.get_mode().mode, 0x0F);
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

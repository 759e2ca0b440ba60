/*
 * Runs the display's open, close, acquire and release paths on an emulated PC and checks both the
 * state they leave and the exact DOS and BIOS calls they make. A test sets up free memory and the
 * BIOS mode, records a call through service_calls, and compares the text with sequences built by
 * at_top. The zoom table is requested before the work buffer, so the amount of free memory decides
 * which of the two is refused. Marks such as 0xBEEF and 0x55 are planted in the output words
 * beforehand, to tell a value that was written from one left alone.
 */
#include "driver/frame/lifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/interface/work_buffer.h"
#include "driver/raster/adapter_setup.h"
#include "driver/state/draw_state_ops.h"
#include "host/hex_text.h"
#include "support/driver_fixture.h"

namespace egadrv {
namespace {

using pcmodel::Bios;
using pcmodel::TraceEvent;
using testing::DriverFixture;

// "int 21 48 ff00": a DOS or BIOS call with its service and inputs in hex.
std::string describe(const TraceEvent& e) {
  // Any kind other than bios is labelled int 21, so callers must pass only DOS and BIOS events, as
  // service_calls does.
  std::string text = e.kind == TraceEvent::Kind::bios ? "int 10 " : "int 21 ";
  text += host::hex_digits(e.address);
  for (uint8_t i = 0; i < e.input_count; ++i)
    text += " " + host::hex_digits(e.inputs[i]);
  return text;
}

// The DOS and BIOS calls of `run`, in order.
template <typename Run>
std::vector<std::string> service_calls(DriverFixture& f, Run run) {
  f.start_trace();
  run();
  // Recording stops here so that DOS requests a test makes afterwards, such as largest_free, are
  // not traced.
  f.machine().trace.set_enabled(false);
  std::vector<std::string> out;
  for (const TraceEvent& e : f.machine().trace.events())
    if (e.kind == TraceEvent::Kind::dos || e.kind == TraceEvent::Kind::bios)
      out.push_back(describe(e));
  return out;
}

// The four calls of allocate_at_top when the largest free block has
// `largest` paragraphs and the spacer lands at `spacer`.
std::vector<std::string> at_top(uint16_t largest, uint16_t p, uint16_t spacer) {
  // The ff00 request is meant to fail and report the largest block. The spacer then fills the
  // bottom, the block lands above it, and the spacer is freed. The 2 covers two MCBs, the block's
  // own and that of the empty rest above it: with 1000 free and p = 321, 677 + 1 + 321 + 1 = 1000.
  return {"int 21 48 ff00", "int 21 48 " + host::hex_digits(static_cast<uint16_t>(largest - p - 2)),
          "int 21 48 " + host::hex_digits(p), "int 21 49 " + host::hex_digits(spacer)};
}

// Joins expected sequences in call order; the left side is taken by value, so the caller's list is
// not changed.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(AllocateAtTop, PutsTheBlockAtTheTopOfTheLargestFreeArea) {
  DriverFixture f;
  const uint16_t largest = f.largest_free();
  const uint16_t spacer = static_cast<uint16_t>(f.data + 0x10 + 1);  // first free paragraph
  DosResult r{};
  EXPECT_EQ(service_calls(f, [&] { r = allocate_at_top(f.d, 0x141); }),
            at_top(largest, 0x141, spacer));
  ASSERT_TRUE(r.ok);
  // The block ends where the free area ended, less the MCB of the empty rest.
  EXPECT_EQ(r.value + 0x141, pcmodel::Dos::kMemoryTop - 1);
  // What stays free is the released spacer, hence the same largest - p - 2.
  EXPECT_EQ(f.largest_free(), largest - 0x141 - 2);
}

TEST(AllocateAtTop, RefusesWhenTheAreaIsBelowTheBlockPlusTwo) {
  DriverFixture f;
  // One paragraph short: 0x142 - 0x141 - 2 is -1, so the spacer request wraps to ffff, which DOS
  // refuses with error 8. Neither the block nor a release is requested after that.
  f.leave_free(0x141 + 1);
  DosResult r{};
  const auto calls = service_calls(f, [&] { r = allocate_at_top(f.d, 0x141); });
  EXPECT_EQ(calls, (std::vector<std::string>{"int 21 48 ff00", "int 21 48 ffff"}));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.value, 8);
  EXPECT_EQ(f.largest_free(), 0x142);

  DriverFixture g;
  g.leave_free(0x141 + 2);  // a spacer of 0 paragraphs, then the block
  EXPECT_TRUE(allocate_at_top(g.d, 0x141).ok);
}

TEST(OpenDisplay, AtDivisorOneTakesOnlyTheWorkBuffer) {
  DriverFixture f;
  f.machine().bios.preset(0x83, 2);
  // XOR mode and a zoom of 7 are set first so that the reset to OR and divisor 1 is visible below.
  set_xor_mode(f.d);
  f.d.draw.zoom = 7;
  const uint16_t largest = f.largest_free();
  const uint16_t spacer = static_cast<uint16_t>(f.data + 0x11);
  const auto calls =
      service_calls(f, [&] { open_display(f.d, f.buffer_word(), 1, f.error_byte()); });
  // Service f reads the current mode and page and has to come before service 0 sets mode 0F;
  // otherwise the saved mode would be the graphics mode itself.
  const std::vector<std::string> mode_switch{"int 10 f", "int 10 0 f"};
  EXPECT_EQ(calls, at_top(largest, 0x400, spacer) + mode_switch);
  EXPECT_EQ(f.d.draw.zoom_table, 0);
  EXPECT_EQ(f.d.draw.table_zoom, table_zoom_none);
  EXPECT_EQ(f.d.screen.graphics_active, 0xFF);
  EXPECT_EQ(f.d.screen.saved_mode, 0x83);
  EXPECT_EQ(f.d.screen.saved_page, 2);
  EXPECT_EQ(f.machine().bios.mode(), 0x0F);
  EXPECT_EQ(f.d.draw.zoom, 1);
  EXPECT_EQ(f.d.raster.raster_op, raster_op_or);
  EXPECT_EQ(f.error_value(), 0);
  const uint16_t wb = f.d.screen.work_buffer.segment;
  EXPECT_NE(wb, 0);
  EXPECT_EQ(f.buffer_word_value(), wb);
  // The work buffer is 0x400 paragraphs, or 0x4000 bytes, so its upper half starts at offset
  // 0x2000.
  EXPECT_EQ(work_buffer_upper(f.d.screen.work_buffer), (FarPtr{0x2000, wb}));
  EXPECT_EQ(get_work_buffer(f.d), (FarPtr{0, wb}));
}

TEST(OpenDisplay, AtDivisorFourTakesTableThenWorkBuffer) {
  DriverFixture f;
  const uint16_t largest = f.largest_free();
  const uint16_t spacer = static_cast<uint16_t>(f.data + 0x11);
  const auto calls =
      service_calls(f, [&] { open_display(f.d, f.buffer_word(), 4, f.error_byte()); });
  // The table and its two MCBs come off the top of the free area, so the second allocation sees a
  // smaller block with the same start, and its spacer lands at the same segment.
  const uint16_t rest = static_cast<uint16_t>(largest - 321 - 2);
  const std::vector<std::string> mode_switch{"int 10 f", "int 10 0 f"};
  EXPECT_EQ(calls, at_top(largest, 321, spacer) + at_top(rest, 0x400, spacer) + mode_switch);
  EXPECT_EQ(f.d.draw.zoom_table + 321, pcmodel::Dos::kMemoryTop - 1);
  // Below the table: its MCB, and the empty rest the buffer left.
  EXPECT_EQ(f.d.screen.work_buffer.segment + 0x400 + 2, f.d.draw.zoom_table);
  EXPECT_EQ(f.error_value(), 0);
}

TEST(CloseDisplay, RestoresModeAndPageAndHomesTheCursor) {
  DriverFixture f;
  f.machine().bios.preset(0x83, 2);
  open_display(f.d, f.buffer_word(), 4, f.error_byte());
  const uint16_t table = f.d.draw.zoom_table, wb = f.d.screen.work_buffer.segment;
  // Moves the cursor of the saved page away from the corner, so that homing it can be seen.
  f.machine().bios.set_cursor(2, 5, 7);
  f.machine().bios.clear_calls();
  const auto calls = service_calls(f, [&] { close_display(f.d); });
  // The mode is restored before the page and the cursor, and memory is released last, work buffer
  // before table.
  EXPECT_EQ(calls, (std::vector<std::string>{"int 10 0 83", "int 10 5 2", "int 10 2 2 0 0",
                                             "int 21 49 " + host::hex_digits(wb),
                                             "int 21 49 " + host::hex_digits(table)}));
  EXPECT_EQ(f.machine().bios.calls(),
            (std::vector<Bios::Call>{{0x00, 0x83}, {0x05, 2}, {0x02, 0, 2, 0, 0}}));
  EXPECT_EQ(f.machine().bios.cursor_row(2), 0);
  EXPECT_EQ(f.machine().bios.cursor_col(2), 0);
  EXPECT_EQ(f.d.screen.graphics_active, 0);
  EXPECT_EQ(f.d.draw.zoom_table, 0);
  EXPECT_EQ(f.d.screen.work_buffer, (FarPtr{0, 0}));
  // Everything above the fixture's 0x10 paragraphs, less one MCB, is a single free block again, so
  // neither buffer leaked.
  EXPECT_EQ(f.largest_free(), pcmodel::Dos::kMemoryTop - f.data - 0x10 - 1);
}

TEST(CloseDisplay, OnAClosedScreenOnlyReleasesTheBuffers) {
  DriverFixture f;
  // With nothing open and nothing held, closing makes no DOS or BIOS call at all.
  EXPECT_TRUE(service_calls(f, [&] { close_display(f.d); }).empty());
  ASSERT_EQ(f.acquire(2), 0);
  const uint16_t table = f.d.draw.zoom_table, wb = f.d.screen.work_buffer.segment;
  // On this path the table is freed before the work buffer, the reverse of the order when a screen
  // is open.
  EXPECT_EQ(service_calls(f, [&] { close_display(f.d); }),
            (std::vector<std::string>{"int 21 49 " + host::hex_digits(table),
                                      "int 21 49 " + host::hex_digits(wb)}));
  EXPECT_TRUE(f.machine().bios.calls().empty());
}

TEST(OpenDisplay, OnAnOpenScreenTakesWhatIsMissingAndReportsZero) {
  DriverFixture f;
  open_display(f.d, f.buffer_word(), 4, f.error_byte());
  // Gives the buffers back but leaves the screen marked as open, so the next open must reacquire
  // them without any mode switch.
  release_buffers(f.d);
  set_xor_mode(f.d);
  f.machine().bios.clear_calls();
  f.machine().memory.write8(f.data, 2, 0x55);
  open_display(f.d, f.buffer_word(), 4, f.error_byte());
  EXPECT_TRUE(f.machine().bios.calls().empty());
  EXPECT_NE(f.d.draw.zoom_table, 0);
  EXPECT_NE(f.d.screen.work_buffer.segment, 0);
  EXPECT_EQ(f.error_value(), 0);
  EXPECT_EQ(f.d.raster.raster_op, raster_op_or);

  // Even a refused work buffer reads 0 here: the screen was already open.
  release_buffers(f.d);
  // 0x100 paragraphs cannot hold the work buffer, which needs 0x400 + 2; divisor 1 asks for no
  // table, so the buffer is the request that fails.
  f.leave_free(0x100);
  f.machine().memory.write16(f.data, 0, 0xBEEF);
  open_display(f.d, f.buffer_word(), 1, f.error_byte());
  EXPECT_EQ(f.error_value(), 0);
  EXPECT_EQ(f.buffer_word_value(), 0xBEEF);
  EXPECT_EQ(get_work_buffer(f.d), (FarPtr{0, 0}));
}

TEST(AcquireBuffers, ARefusedTableEndsWithErrorEightAndNothingElse) {
  DriverFixture f;
  f.leave_free(322);  // the table for 4 needs 321 + 2
  set_xor_mode(f.d);
  f.machine().memory.write16(f.data, 0, 0xBEEF);
  // A copy of the block chain, compared afterwards to show that the refused request left no spacer
  // or block behind.
  const auto blocks_before = *f.machine().dos.blocks();
  EXPECT_EQ(f.acquire(4), 8);
  EXPECT_EQ(*f.machine().dos.blocks(), blocks_before);
  EXPECT_EQ(f.d.draw.zoom_table, 0);
  EXPECT_EQ(f.d.screen.work_buffer.segment, 0);
  EXPECT_EQ(f.buffer_word_value(), 0xBEEF);
  EXPECT_EQ(f.d.raster.raster_op, raster_op_xor);  // not reset
}

TEST(AcquireBuffers, ARefusedWorkBufferLeavesTheDosErrorAndTheWordUnwritten) {
  DriverFixture f;
  // The table with its MCBs takes 323 and leaves 0x401, while the buffer needs 0x402. The table is
  // kept even though the call reports an error.
  f.leave_free(323 + 0x400 + 1);  // room for the table, one paragraph short for the buffer
  f.machine().memory.write16(f.data, 0, 0xBEEF);
  EXPECT_EQ(f.acquire(4), 8);
  EXPECT_NE(f.d.draw.zoom_table, 0);
  EXPECT_EQ(f.d.screen.work_buffer.segment, 0);
  EXPECT_EQ(f.buffer_word_value(), 0xBEEF);
  EXPECT_EQ(get_work_buffer(f.d), (FarPtr{0, 0}));
  EXPECT_EQ(f.d.raster.raster_op, raster_op_or);
}

TEST(AcquireBuffers, PassesOnWhateverErrorDosGives) {
  DriverFixture f;
  f.machine().memory.write8(pcmodel::Dos::kFirstMcb, 0, 'X');  // a damaged chain: error 7
  // Divisor 1 skips the table, so the code 7 comes from the work buffer's request.
  EXPECT_EQ(f.acquire(1), 7);
}

TEST(OpenDisplay, OpensWithoutATableWhenOnlyTheWorkBufferFits) {
  DriverFixture f;
  // 0x500 is 1280 paragraphs, enough for the work buffer's 1026. Unlike acquire_buffers, which
  // stops at a refused table, open_display goes on to take the buffer and reports 0.
  f.leave_free(0x500);  // no room for the 8161 paragraphs of divisor 102
  f.machine().bios.preset(0x03, 0);
  open_display(f.d, f.buffer_word(), 102, f.error_byte());
  EXPECT_EQ(f.error_value(), 0);
  EXPECT_EQ(f.d.draw.zoom_table, 0);
  EXPECT_NE(f.d.screen.work_buffer.segment, 0);
  EXPECT_EQ(f.machine().bios.mode(), 0x0F);
  // Drawing state without a table: any divisor but 1 is refused.
  set_zoom(f.d, 2);
  EXPECT_EQ(f.d.draw.zoom, 1);
}

TEST(AcquireBuffers, AnExistingTableStaysWhateverTheNewDivisor) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(2), 0);
  set_zoom(f.d, 2);
  const uint16_t table = f.d.draw.zoom_table;
  ASSERT_EQ(f.acquire(50), 0);
  EXPECT_EQ(f.d.draw.zoom_table, table);
  EXPECT_EQ(f.d.draw.table_zoom, 2);
  // 161 paragraphs of 16 bytes hold 161 * 8 two-byte entries, the size made for divisor 2;
  // acquiring for 50 succeeds without enlarging it.
  EXPECT_EQ(f.d.draw.zoom_table_entries, 161 * 8);
  set_zoom(f.d, 50);  // does not fit the old table
  EXPECT_EQ(f.d.draw.zoom, 2);
}

TEST(AcquireBuffers, ReleaseThenAcquireGivesAFreshTableAndKeepsTheZoom) {
  DriverFixture f;
  ASSERT_EQ(f.acquire(4), 0);
  set_zoom(f.d, 4);
  release_buffers(f.d);
  EXPECT_EQ(f.d.draw.zoom_table, 0);
  EXPECT_EQ(f.d.draw.table_zoom, table_zoom_none);
  EXPECT_EQ(f.d.draw.zoom, 4);
  ASSERT_EQ(f.acquire(4), 0);
  EXPECT_EQ(f.d.draw.table_zoom, table_zoom_none);
  EXPECT_EQ(f.d.draw.zoom, 4);
  // Entry 9 holds its own index although the zoom is still 4, so the new table has not been filled
  // for that divisor yet.
  EXPECT_EQ(f.entry(9), 9);
}

}  // namespace
}  // namespace egadrv

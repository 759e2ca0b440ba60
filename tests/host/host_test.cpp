/*
 * Loads the driver image through a Host, initialises it with a signature word and calls its slots
 * through the entry table. The handshake tests compare what init reports with the DOS calls it
 * makes, and the fixture tests look at driver state, memory or display planes after a call. The
 * last group damages the image or its table. Bad files end in ImageError at load, calls the host
 * itself rejects in HostError, and faults met in a slot's code in CpuFault.
 */
#include "host/host.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "host/image_layout.h"
#include "support/host_fixture.h"
#include "support/lockstep_marks.h"

namespace egadrv::host {
namespace {

using pcmodel::Trace;
using pcmodel::TraceEvent;

std::vector<std::string> service_calls(const Trace& trace) {
  std::vector<std::string> lines;
  for (const TraceEvent& e : trace.events())
    if (e.kind == TraceEvent::Kind::dos || e.kind == TraceEvent::Kind::bios)
      lines.push_back(Trace::format(e));
  return lines;
}

TEST(Handshake, SignaturesDecideWhatInitDoes) {
  // The two effects are independent: 0xA55A only sets the device word, 0xA55B also resizes and
  // prints, and the other two values tried resize and print but leave the device word alone.
  struct Case {
    uint16_t signature;
    bool device_word_written;
    bool resize_and_print;
  } cases[] = {
      {0xA55A, true, false}, {0xA55B, true, true}, {0x0000, false, true}, {0x1234, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    Host host = testing::make_host();
    host.machine().trace.set_enabled(true);
    const InitResult r = host.init(c.signature, 0x7777);
    EXPECT_EQ(r.paragraphs, 0x452);
    EXPECT_EQ(r.request[0], 13);
    EXPECT_EQ(r.request[1], 0x0073);
    EXPECT_EQ(r.request[2], host.load_segment());
    EXPECT_EQ(r.request[3], c.signature);
    // The request goes in with 0x7777 in this word, so finding it afterwards shows that init left
    // the word alone, while 2 shows a write.
    EXPECT_EQ(r.request[4], c.device_word_written ? 2 : 0x7777);
    char resize[32], print[32];
    std::snprintf(resize, sizeof resize, "int 21 4a %04x 0452", host.load_segment());
    std::snprintf(print, sizeof print, "int 21 09 %04x 0007", host.load_segment());
    const std::vector<std::string> expected =
        c.resize_and_print ? std::vector<std::string>{resize, print} : std::vector<std::string>{};
    EXPECT_EQ(service_calls(host.machine().trace), expected);
    const std::string& console = host.machine().dos.console();
    if (c.resize_and_print) {
      // The first line end must also be the last two characters, so the notice is a single line.
      EXPECT_EQ(console.find("\r\n"), console.size() - 2);
      EXPECT_GT(console.size(), 10u);
    } else {
      EXPECT_TRUE(console.empty());
    }
  }
}

TEST(Handshake, ResizeKeepsTheDriversBlockAtItsLoadParagraph) {
  EGADRV_SKIP_IN_LOCKSTEP(white_box);
  Host host = testing::make_host();
  host.init(0xA55B);
  auto blocks = host.machine().dos.blocks();
  ASSERT_TRUE(blocks.has_value());
  bool found = false;
  for (const auto& b : *blocks)
    if (b.segment == host.load_segment()) {
      found = true;
      EXPECT_EQ(b.size, 0x452);
    }
  EXPECT_TRUE(found);
}

TEST(Handshake, DescriptionPointerIsFixedUpToTheLoadedText) {
  Host host = testing::make_host();
  const auto& mem = host.machine().memory;
  // Bytes 3 to 6 of the loaded image hold a far pointer, offset word first. No init has run here,
  // so the segment has to be right from loading alone.
  const uint16_t off = mem.read16(host.load_segment(), 3), seg = mem.read16(host.load_segment(), 5);
  std::string text;
  // The bound of 100 ends the loop if the terminating zero is missing, and the cast makes the
  // offset wrap within the segment.
  for (uint16_t i = 0; mem.read8(seg, static_cast<uint16_t>(off + i)) != 0 && i < 100; ++i)
    text += static_cast<char>(mem.read8(seg, static_cast<uint16_t>(off + i)));
  EXPECT_EQ(text, "Enhanced Graphics Adapter 640x350 monochrome");
  EXPECT_EQ(seg, host.load_segment() + image_data_paragraph);
}

TEST(Handshake, ASecondInitWritesTheSameValues) {
  Host host = testing::make_host();
  const InitResult a = host.init(0xA55A), b = host.init(0xA55A);
  EXPECT_EQ(a.paragraphs, b.paragraphs);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(a.request[i], b.request[i]);
}

struct Initialised : testing::HostFixture, ::testing::Test {
  Initialised() : HostFixture(testing::Start::loaded) {}
};

TEST_F(Initialised, RasterOperationSlots) {
  Driver& d = host.driver();
  EXPECT_EQ(d.raster.raster_op, 0x10);
  host.call(Slot::set_xor_mode);
  EXPECT_EQ(d.raster.raster_op, 0x18);
  host.call(Slot::set_or_mode);
  EXPECT_EQ(d.raster.raster_op, 0x10);
  host.call(Slot::set_xor_mode_alt);
  EXPECT_EQ(d.raster.raster_op, 0x18);
  // They only store the byte: no port is written until something draws.
  host.machine().trace.set_enabled(true);
  // The byte is 0x18 before this call and goes back to 0x10, so the empty trace belongs to a call
  // that did change state.
  host.call(Slot::set_or_mode);
  EXPECT_TRUE(host.machine().trace.events().empty());
}

struct Drawing : testing::HostFixture, ::testing::Test {};

// The model CPU's call runs to its end; the host then stops the run when
// the records have passed their bound, naming the call.
TEST_F(Drawing, ACallThatFillsTheRecordsEndsTheRun) {
  pcmodel::Machine& m = host.machine();
  m.log_limit = 100'000;
  m.trace.set_enabled(true);
  EXPECT_NO_THROW(host.call(Slot::fill_rect, {0, 0, 10, 10}));
  try {
    host.call(Slot::fill_rect, {-1000, -1000, 1000, 1000});
    ADD_FAILURE() << "not stopped";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(),
                 "slot 44 (fill_rect): the run's records (trace, DOS and BIOS calls, printed "
                 "text) passed their bound of 100000 bytes");
  }
}

TEST_F(Initialised, CallsByNameTakeWordsAndFarPointers) {
  const FarPtr limits = host.reserve(4);
  host.call(Slot::get_screen_limits, {limits, far_add(limits, 2)});
  EXPECT_EQ(host.machine().memory.read16(limits.segment, limits.offset), 639);
  EXPECT_EQ(host.machine().memory.read16(limits.segment, limits.offset + 2), 349);
  host.call(Slot::set_origin, {-2, 0x8000});  // an int is taken modulo 2^16
  EXPECT_EQ(host.driver().draw.origin_x, -2);
  EXPECT_EQ(host.driver().draw.origin_y, -32768);
  // Too few, and more than any slot takes (which the call by name cannot
  // pack).
  const std::vector<CallArg> many(9, CallArg(1));
  const struct {
    std::span<const CallArg> args;
    const char* message;
  } wrong[] = {{std::span(many).first(2), "slot 18 (no_op): takes 3 arguments, got 2"},
               {many, "slot 18 (no_op): takes 3 arguments, got 9"}};
  for (const auto& w : wrong) {
    try {
      host.call(Slot::no_op, w.args);
      ADD_FAILURE() << "accepted: " << w.message;
    } catch (const HostError& e) {
      EXPECT_STREQ(e.what(), w.message);
    }
  }
}

TEST_F(Initialised, NoOpRemovesItsThreeWordsAndChangesNothing) {
  const std::vector<uint8_t> before = host.machine().memory.bytes();
  const auto planes = host.machine().adapter.packed_planes();
  host.call(Slot::no_op, {0xFFFF, 0x8000, 7});  // a stack mismatch would throw
  const std::vector<uint8_t>& after = host.machine().memory.bytes();
  // Only the stack block below the host's stack pointer (return address and
  // arguments) may differ.
  size_t differences = 0;
  for (size_t i = 0; i < before.size(); ++i)
    differences += before[i] != after[i];
  // A far call pushes 4 bytes of return address on top of 3 argument words: 4 + 6 = 10. Fewer may
  // differ, because a pushed byte can equal the one it replaces.
  EXPECT_LE(differences, 10u);
  EXPECT_EQ(host.machine().adapter.packed_planes(), planes);
}

TEST_F(Initialised, EverySlotRemovesExactlyItsArguments) {
  // Calls with harmless arguments; Host::call throws when the stack is off.
  for (uint8_t k = 0; k < slot_count; ++k) {
    const SlotInfo& info = slot_info(k);
    // One element per argument, not per stack word: a far pointer is a single packed 32-bit value.
    std::vector<uint32_t> args(info.arg_count, 0);
    for (uint8_t i = 0; i < info.arg_count; ++i)
      if (is_far(info.args[i].kind)) {
        // A slot may write through its pointer, so each one gets 64 reserved bytes instead of the
        // null address.
        const FarPtr p = host.reserve(64);
        args[i] = packed_far(p);
      }
    EXPECT_NO_THROW(host.call(k, args)) << slot_label(k);
    host.release_data();
  }
}

TEST_F(Initialised, RefusesWhatItCannotCall) {
  struct Case {
    uint8_t slot;
    std::vector<uint32_t> args;
    const char* message;
  };
  // A raw number can name a slot that does not exist, and the argument count is checked on this
  // path too.
  const std::vector<Case> cases = {{52, {}, "slot 52: no such slot"},
                                   {18, {1, 2}, "slot 18 (no_op): takes 3 arguments, got 2"}};
  for (const Case& c : cases) {
    try {
      host.call(c.slot, c.args);
      ADD_FAILURE() << "slot " << int(c.slot) << " accepted";
    } catch (const HostError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(HostErrors, CallsBeforeInitAndThroughADamagedTableFail) {
  Host host = testing::make_host();
  EXPECT_THROW(host.call(Slot::no_op, {1, 2, 3}), HostError);
  host.init(0xA55A);
  // Point slot 18's entry at a byte that holds no driver code.
  host.machine().memory.write16(host.load_segment(),
                                image_entry_table_offset + 2 * slot_number(Slot::no_op), 0x0101);
  // Entry 18 lies 2 * 18 = 36 bytes into the table. The write was made after init and still takes
  // effect, so the entry is read from memory at the call.
  EXPECT_THROW(host.call(Slot::no_op, {1, 2, 3}), CpuFault);
}

TEST(HostErrors, ATableEntryLeadingToAnotherSlotUnbalancesTheStack) {
  Host host = testing::make_host();
  host.init(0xA55A);
  // Slot 18's entry now leads to slot 47's code, which takes no arguments.
  host.machine().memory.write16(host.load_segment(),
                                image_entry_table_offset + 2 * slot_number(Slot::no_op),
                                slot_code_offset(slot_number(Slot::set_or_mode)));
  try {
    // The borrowed code is valid and returns, so no CpuFault arises; the host checks the stack
    // afterwards and finds the 3 words, 6 bytes, still there.
    host.call(Slot::no_op, {1, 2, 3});
    ADD_FAILURE() << "accepted";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "slot 18 (no_op) removed 0 bytes of arguments instead of 6");
  }
}

TEST(HostErrors, ACorruptImageIsRefusedAtLoad) {
  std::vector<uint8_t> file = build_driver_image().serialize();
  // 600 bytes keep the whole 512-byte header and 88 bytes of the module, so the header is intact
  // but promises more than follows.
  file.resize(600);
  EXPECT_THROW(testing::make_host(file), ImageError);
}

TEST(HostErrors, AnImageWhoseCodeDoesNotReturnIsCaught) {
  MzImage image = build_driver_image();
  image.module[slot_code_offset(slot_number(Slot::no_op))] =
      0x90;  // no far return in slot 18's cell
  Host host = testing::make_host(image.serialize());
  host.init(0xA55A);
  EXPECT_THROW(host.call(Slot::no_op, {1, 2, 3}), CpuFault);
}

TEST(HostErrors, AReturnThatRemovesTheWrongBytesIsCaught) {
  MzImage image = build_driver_image();
  // The operand's low byte is right behind the opcode; its high byte is already 0.
  image.module[slot_code_offset(slot_number(Slot::no_op)) + 1] = 4;  // RETF 4 where 6 are pushed
  Host host = testing::make_host(image.serialize());
  host.init(0xA55A);
  // A wrong count inside the slot's own cell is a CpuFault, unlike the redirected entry above,
  // where another slot's valid return gives a HostError.
  EXPECT_THROW(host.call(Slot::no_op, {1, 2, 3}), CpuFault);
}

}  // namespace
}  // namespace egadrv::host

#include "host/x86_cpu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/frame/entry_table.h"
#include "host/genuine_image.h"
#include "host/hex_text.h"
#include "host/host.h"

namespace egadrv::host {
namespace {

using pcmodel::Trace;
using pcmodel::TraceEvent;

// tests/host/x86_test_image.asm as an MZ file; its slots are named by what
// the procedure behind them does.
enum TestSlot : uint8_t {
  kUnknownDos = 7,
  kOtherInterrupt = 9,
  kClobber = 10,
  kShortReturn = 12,
  kGood = 18,
  kCountedLoop = 20,
  kWaitRetrace = 24,
  kEndless = 25,
  kServices = 28,
  kDivide = 29,
  kInvalid = 30,
  kJumpOut = 31,
  kFarJumpOut = 32,
  kReadUnmapped = 33,
  kHalt = 34,
  kPrintForever = 35,
  kAskModeForever = 36,
  kWriteVideoForever = 37,
  kSelfModify = 46,
  kWriteBesideCode = 47,
  kWordAccess = 44,
};

std::vector<uint8_t> test_image_file() {
  std::ifstream in(EGADRV_X86_TEST_IMAGE, std::ios::binary);
  MzImage image;
  image.module.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  image.relocations = {{5, 0}};
  return image.serialize();
}

std::vector<std::string> trace_lines(const Trace& trace) {
  std::vector<std::string> lines;
  for (const TraceEvent& e : trace.events())
    lines.push_back(Trace::format(e));
  return lines;
}

struct TestImage : ::testing::Test {
  Host host{CpuKind::x86, test_image_file()};
  void SetUp() override {
    ASSERT_NE(host.x86_cpu(), nullptr);
    host.init(0xA55A);
  }
  std::string code_at() const { return hex_digits(host.load_segment(), 4) + ":"; }
  uint16_t slot_offset(uint8_t slot) {
    return host.machine().memory.read16(
        host.load_segment(), static_cast<uint16_t>(host.entry_table().offset + 2 * slot));
  }
  // The message of the CpuFault a call of `slot` (with zero arguments)
  // ends in, or "" when it ends otherwise.
  std::string fault_of(uint8_t slot) {
    try {
      host.call(slot, std::vector<uint32_t>(slot_info(slot).arg_count, 0));
    } catch (const CpuFault& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(TestImage, InitAndAWellBehavedSlotKeepTheConvention) {
  const InitResult r = host.init(0xA55A);
  EXPECT_EQ(r.request[0], 13);
  EXPECT_EQ(r.request[2], host.load_segment());
  EXPECT_EQ(r.paragraphs, (host.image().module.size() + 15) / 16);
  EXPECT_NO_THROW(host.call(kGood, {1, 2, 3}));
}

TEST_F(TestImage, PortsVideoMemoryAndServicesReachTheMachine) {
  host.machine().trace.set_enabled(true);
  const CallResult r = host.call(kServices, {0x0F, 0xA5, 0x0123, 0x0456});
  const std::vector<std::string> expected = {"out 3c4 02", "out 3c5 0f", "wr 123 a5",
                                             "rd 456",     "int 10 0f",  "int 21 48 ffff"};
  EXPECT_EQ(trace_lines(host.machine().trace), expected);
  EXPECT_EQ(r.ax, pcmodel::Dos::kErrorNoMemory);
  EXPECT_EQ(r.dx, 1) << "the carry flag signals DOS's refusal";
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(host.machine().adapter.plane_byte(p, 0x0123), 0xA5);
  EXPECT_EQ(host.x86_cpu()->video_accesses(), 2u);
}

TEST_F(TestImage, WordAccessesReachTheAdapterAsBytesInOrder) {
  host.machine().trace.set_enabled(true);
  host.call(kWordAccess, {0x0200, 0x1234, 0x3C4, 0x0302});
  const std::vector<std::string> expected = {"wr 200 34", "wr 201 12", "out 3c4 02", "out 3c5 03"};
  EXPECT_EQ(trace_lines(host.machine().trace), expected);
  EXPECT_EQ(host.machine().adapter.map_mask(), 0x03);
}

// Ports beyond the CPU interface: display-side writes are taken and
// recorded, a retrace wait ends, and any port nothing answers stops the
// call with a fault naming the port and the value.
TEST_F(TestImage, PortsBeyondTheCpuInterface) {
  host.call(kWordAccess, {0x0200, 0x1234, 0x3D4, 0x5A0C});  // CRT Controller 0Ch := 5Ah
  EXPECT_EQ(host.machine().adapter.registers().crtc[0x0C], 0x5A);
  for (uint16_t port : {0x3DA, 0x3BA})
    EXPECT_EQ(host.call(kWaitRetrace, {port, 0}).ax & 0x08, 0) << port;

  const struct {
    uint8_t slot;
    std::vector<uint32_t> args;
    std::string message;
  } cases[] = {
      {kWordAccess, {0, 0, 0x3D8, 0x0029}, "a write of 29h to port 03d8h"},
      {kWaitRetrace, {0x60, 0}, "a read of port 0060h, which nothing on this PC answers"},
      {kWaitRetrace, {0x3CF, 0}, "a read of port 03cfh, a register of the adapter that"},
  };
  for (const auto& c : cases) {
    try {
      host.call(c.slot, c.args);
      ADD_FAILURE() << "no fault for " << c.message;
    } catch (const CpuFault& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
      EXPECT_NE(std::string(e.what()).find(" at " + code_at()), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(host.call(kGood, {1, 2, 3}));
}

TEST_F(TestImage, FaultsNameWhatHappenedAndWhere) {
  host.x86_cpu()->set_instruction_limit(10000);
  const struct {
    uint8_t slot;
    std::vector<uint32_t> args;
    std::string message_start;
  } cases[] = {
      {kDivide, {0, 0}, "divide error (exception 0) at " + code_at()},
      {kInvalid, {0, 0}, "invalid opcode (exception 6) at " + code_at()},
      {kJumpOut, {0, 0}, "jumped outside the image, to 9000:0000"},
      {kOtherInterrupt, {}, "int 33h at " + code_at()},
      {kUnknownDos, {}, "int 21h function 30h at " + code_at()},
      {kEndless, {0}, "code called at " + code_at()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message_start);
    try {
      host.call(c.slot, c.args);
      ADD_FAILURE() << "no fault";
    } catch (const CpuFault& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.message_start)) << e.what();
      if (c.slot == kEndless) {
        EXPECT_NE(std::string(e.what()).find("did not return within 10000 instructions"),
                  std::string::npos)
            << e.what();
      }
    }
    // The next call starts afresh.
    EXPECT_NO_THROW(host.call(kGood, {1, 2, 3}));
  }
}

// Where a fault happened, as CS:IP with IP the offset in CS, whatever
// stopped the code: a jump out of the image, a read of memory the PC does
// not have, the instruction bound, a HLT.
TEST_F(TestImage, FaultsNameTheTrueSegmentAndOffset) {
  host.x86_cpu()->set_instruction_limit(10000);
  const struct {
    uint8_t slot;
    uint16_t bytes_in;  // from the slot's first byte to the place named
    std::string message;
  } cases[] = {
      {kFarJumpOut, 0, "jumped outside the image, to 1234:0005"},
      {kReadUnmapped, 6, "read memory the PC does not have at @"},
      {kEndless, 0, "did not return within 10000 instructions (stopped at @)"},
      {kHalt, 0, "HLT at @: the code halted instead of returning"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const uint16_t procedure = static_cast<uint16_t>(slot_offset(c.slot) + c.bytes_in);
    std::string expected = c.message;
    if (const size_t at = expected.find('@'); at != std::string::npos)
      expected.replace(at, 1, code_at() + hex_digits(procedure, 4));
    EXPECT_NE(fault_of(c.slot).find(expected), std::string::npos) << fault_of(c.slot);
    EXPECT_NO_THROW(host.call(kGood, {1, 2, 3}));
  }
}

TEST_F(TestImage, TheHostNamesEveryRegisterTheCodeDidNotRestore) {
  // The clobber procedure's cases, in its order; BX and CX are the
  // driver's to use.
  const char* changed[] = {"SI (",
                           "DI (",
                           "BP (",
                           "DS (",
                           "ES (",
                           nullptr,
                           nullptr,
                           "the direction flag (set before the call)",
                           "the high half of ESI (",
                           "FS (",
                           "GS ("};
  for (uint16_t which = 0; which < std::size(changed); ++which) {
    SCOPED_TRACE(which);
    if (changed[which] == nullptr) {
      EXPECT_NO_THROW(host.call(kClobber, {which}));
      continue;
    }
    try {
      host.call(kClobber, {which});
      ADD_FAILURE() << changed[which] << " not caught";
    } catch (const HostError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(std::string("slot 10 (set_zoom) changed ") +
                                                    changed[which]))
          << e.what();
    }
  }
  EXPECT_NO_THROW(host.call(kClobber, {11}));  // changes nothing
  try {
    host.call(kShortReturn, {1, 2});
    ADD_FAILURE() << "short return not caught";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "slot 12 (set_origin) removed 2 bytes of arguments instead of 4");
  }
}

// A slot that loops on a service, or on video memory while the trace
// records, is stopped by a bound long before the instruction bound: one on
// the services of one call, one on all the records of a run.
TEST_F(TestImage, ServicesAndRecordsAreBounded) {
  pcmodel::Machine& m = host.machine();
  const struct {
    uint8_t slot;
    size_t log_limit;
    bool trace;
    std::string message;
  } cases[] = {
      {kPrintForever, pcmodel::Machine::kDefaultLogLimit, false,
       "more than 1000 DOS calls in one call"},
      {kAskModeForever, pcmodel::Machine::kDefaultLogLimit, false,
       "more than 1000 BIOS calls in one call"},
      {kPrintForever, 4000, false, "passed their bound of 4000 bytes"},
      {kWriteVideoForever, 4000, true, "passed their bound of 4000 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    host.restart();
    host.init(0xA55A);
    m.log_limit = c.log_limit;
    m.trace.set_enabled(c.trace);
    const size_t dos_before = m.dos.calls().size(), bios_before = m.bios.calls().size();
    EXPECT_NE(fault_of(c.slot).find(c.message), std::string::npos) << fault_of(c.slot);
    EXPECT_LE(m.dos.calls().size() - dos_before, X86Cpu::kServiceLimit);
    EXPECT_LE(m.bios.calls().size() - bios_before, X86Cpu::kServiceLimit);
    // The records stop within a few entries of the bound: the callback that
    // found them full stopped the emulation.
    EXPECT_LE(m.log_bytes(), c.log_limit + 64);
    m.log_limit = pcmodel::Machine::kDefaultLogLimit;
    m.trace.clear();
    EXPECT_NO_THROW(host.call(kGood, {1, 2, 3}));
  }
}

TEST_F(TestImage, CountsInstructionsOnlyWhenAsked) {
  X86Cpu& cpu = *host.x86_cpu();
  host.call(kCountedLoop, {100, 0});
  EXPECT_EQ(cpu.last_call_instructions(), 0u);
  cpu.set_instruction_counting(true);
  for (uint16_t n : {1, 100, 5000}) {
    host.call(kCountedLoop, {n, 0});
    EXPECT_EQ(cpu.last_call_instructions(), n + 7u) << n;
  }
  EXPECT_EQ(cpu.counted_instructions(), 1u + 100 + 5000 + 3 * 7);
  cpu.set_instruction_counting(false);
  host.call(kCountedLoop, {100, 0});
  EXPECT_EQ(cpu.last_call_instructions(), 0u);
}

// The emulator sees the guest's own writes to its code.
TEST_F(TestImage, CodeTheGuestWritesRunsAsWritten) {
  EXPECT_NO_THROW(host.call(kSelfModify, {}));
  EXPECT_NO_THROW(host.call(kSelfModify, {}));
}

// Data beside the code, written over and over (the byte after the
// procedure's RETF ends as the loop's last count, 1). Under the sanitizers
// this is the case of the emulator's one known leak, which is suppressed by
// name.
TEST_F(TestImage, DataBesideTheCodeIsWritten) {
  host.call(kWriteBesideCode, {});
  const uint16_t at = slot_offset(kWriteBesideCode);
  const auto& memory = host.machine().memory;
  uint16_t retf = at;
  while (memory.read8(host.load_segment(), retf) != 0xCB)
    ++retf;
  EXPECT_EQ(memory.read8(host.load_segment(), static_cast<uint16_t>(retf + 1)), 1);
}

TEST_F(TestImage, CodeTheHostChangesBetweenCallsRunsAsChanged) {
  // The entry of slot 18 leads to `retf 6`; make it `retf 4` after it ran.
  const uint16_t table = host.entry_table().offset;
  const uint16_t good = host.machine().memory.read16(host.load_segment(), table + 2 * kGood);
  host.call(kGood, {1, 2, 3});
  host.machine().memory.write8(host.load_segment(), static_cast<uint16_t>(good + 1), 4);
  EXPECT_THROW(host.call(kGood, {1, 2, 3}), HostError);
}

TEST(GenuineImageOnX86, InitReportsTheImagesOwnSizeAndTheStackIsItsOwn) {
  Host host(CpuKind::x86);
  EXPECT_EQ(host.cpu_kind(), CpuKind::x86);
  const InitResult r = host.init(0xA55B);
  const GenuineImageLayout layout = genuine_image_layout();
  EXPECT_EQ(r.paragraphs, (layout.stack_top + 15) / 16);
  EXPECT_GT(r.paragraphs, 0x452);
  const auto& calls = host.machine().dos.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().ah, 0x09);
  EXPECT_NE(host.machine().dos.console().find("\r\n"), std::string::npos);

  const std::span<const uint8_t> stack = host.x86_cpu()->private_stack();
  ASSERT_EQ(stack.size(), layout.stack_top - layout.stack_bottom);
  EXPECT_TRUE(std::any_of(stack.begin(), stack.end(), [](uint8_t b) { return b != 0; }))
      << "init ran on the private stack";
  EXPECT_THROW(host.driver(), HostError);
}

// On an 8086 or an 80286 the genuine image's init prints one line through
// DOS and returns 0 without touching the LoadRequest or anything else; on
// a 386 it runs as ever.
TEST(GenuineImageOnX86, InitOnAnOlderProcessorPrintsANoticeAndTouchesNothingElse) {
  for (const X86Cpu::FlagsOf processor : {X86Cpu::FlagsOf::i8086, X86Cpu::FlagsOf::i80286}) {
    SCOPED_TRACE(processor == X86Cpu::FlagsOf::i8086 ? "8086" : "80286");
    Host host(CpuKind::x86);
    host.x86_cpu()->emulate_flags_of(processor);
    pcmodel::Machine& m = host.machine();
    m.trace.set_enabled(true);
    const std::vector<uint8_t> before = m.memory.bytes();
    const InitResult r = host.init(0xA55B, 0x1234);
    EXPECT_EQ(r.paragraphs, 0);
    const uint16_t untouched[5] = {0, 0, 0, 0xA55B, 0x1234};
    EXPECT_TRUE(std::equal(std::begin(r.request), std::end(r.request), untouched));
    ASSERT_EQ(m.trace.events().size(), 1u) << "one DOS print and nothing else";
    EXPECT_EQ(Trace::format(m.trace.events()[0]).substr(0, 9), "int 21 09");
    const std::string& console = m.dos.console();
    EXPECT_NE(console.find("386"), std::string::npos) << console;
    EXPECT_TRUE(console.ends_with("\r\n")) << console;
    EXPECT_EQ(console.find('\n'), console.size() - 1) << "one line: " << console;
    // Memory is as it was but for the host's stack, where the call's
    // return address and the driver's saves lie, the LoadRequest the host
    // reserved and the HLT the CPU returns to.
    const uint32_t stack_begin = uint32_t{host.stack_segment()} << 4;
    const uint32_t stack_end = stack_begin + Host::kStackParagraphs * 16;
    const uint32_t data_begin = uint32_t{host.data_segment()} << 4;
    for (uint32_t a = 0; a < before.size(); ++a) {
      if ((a >= stack_begin && a < stack_end) || (a >= data_begin && a < data_begin + 10) ||
          a == pcmodel::Memory::linear(kReturnSegment, kReturnOffset))
        continue;
      ASSERT_EQ(m.memory.bytes()[a], before[a]) << "at linear " << a;
    }
  }
  Host host(CpuKind::x86);
  host.x86_cpu()->emulate_flags_of(X86Cpu::FlagsOf::i386);
  EXPECT_EQ(host.init(0xA55A).request[0], 13);
}

}  // namespace
}  // namespace egadrv::host

// The calling convention as the host interface promises it, held against the
// genuine image on the x86 CPU: every slot and driver_init, called with
// registers the host chose itself (the direction and interrupt flags set and
// clear, distinctive segment registers, high halves), must give back what is
// promised kept, remove exactly its arguments, write no more of the caller's
// stack below the return address than promised, and leave at least the
// promised room free on its private stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "host/genuine_image.h"
#include "host/host.h"
#include "host/x86_cpu.h"
#include "host_interface/convention.h"

namespace egadrv::host {
namespace {

using host_interface::caller_stack_bytes;
using host_interface::private_stack_bytes;
using host_interface::private_stack_free_bytes;

// A watched byte counts as used once it no longer holds this value, so both stack measurements
// rest on filling with it before each call.
constexpr uint8_t kPattern = 0xA5;
// How much of the caller's stack below the return address is watched.
constexpr uint16_t kWatched = 256;

// One slot call. The arguments stand in push order, and for one that is not a far pointer only the
// low 16 bits are pushed.
struct Call {
  uint8_t slot;
  std::vector<uint32_t> args;  // a far pointer as (segment << 16) | offset
};

// Segment 0x5000 with offset 0x0010 becomes 0x50000010; call() splits it into two words again.
uint32_t far(FarPtr p) {
  return (uint32_t{p.segment} << 16) | p.offset;
}

// A single loaded driver serves all the calls of a test, so what one call changes in it is there
// for the next. far_call() does the checking; call() turns a slot number and its arguments into
// the address and words far_call() needs.
class CallingConvention : public ::testing::Test {
 protected:
  CallingConvention() : host_(CpuKind::x86) {
    host_.init(signature_quiet);
    layout_ = genuine_image_layout();
  }

  // The registers of call `n`: every promised register distinctive, the
  // flags varied, the rest noise the driver may overwrite.
  Registers registers(uint16_t sp, unsigned n) const {
    Registers r;
    r.ax = 0xA1A1;
    r.bx = 0xB1B1;
    r.cx = 0xC1C1;
    r.dx = 0xD1D1;
    // Adding n gives each call its own values, so a register left over from the call before cannot
    // pass for one that was kept.
    r.si = static_cast<uint16_t>(0x5150 + n);
    r.di = static_cast<uint16_t>(0xD150 + n);
    r.bp = static_cast<uint16_t>(0xB950 + n);
    r.ds = static_cast<uint16_t>(0x3D00 + n);
    r.es = static_cast<uint16_t>(n % 3 == 0 ? 0 : 0x3E00 + n);  // ES need hold nothing
    r.fs = static_cast<uint16_t>(0x3F00 + n);
    r.gs = static_cast<uint16_t>(0x4000 + n);
    r.ss = host_.stack_segment();
    r.sp = sp;
    // Bit 1 of the x86 flags always reads as set. The two low bits of n run through the four
    // combinations: n = 0 has both flags clear, 1 sets direction, 2 sets interrupt, 3 sets both.
    r.flags = static_cast<uint16_t>(0x0002 | (n & 1 ? Registers::kDirectionFlag : 0) |
                                    (n & 2 ? Registers::kInterruptFlag : 0));
    // Entries 4 to 7 are ESI, EDI, EBP and ESP, as the table in far_call() reads them, which is
    // not the processor's register numbering. With n = 0, ESI's high half is 0x5555.
    for (uint16_t i = 0; i < 8; ++i)
      r.high[i] = static_cast<uint16_t>(0x1111 * (i + 1) + n);
    return r;
  }

  // Pushes the arguments as a host does, fills the watched stack and the
  // private stack with a pattern, makes the far call and checks every
  // promise; returns the private stack's depth the call reached.
  void far_call(const std::string& label, uint16_t cs, uint16_t ip,
                const std::vector<uint16_t>& words) {
    pcmodel::Memory& memory = host_.machine().memory;
    const uint16_t ss = host_.stack_segment();
    // The offset just past the stack's end: each call starts on an empty stack, and SP must come
    // back to exactly this value.
    const uint16_t top = Host::kStackParagraphs * 16;
    uint16_t sp = top;
    for (uint16_t w : words) {
      sp = static_cast<uint16_t>(sp - 2);
      memory.write16(ss, sp, w);
    }
    // A far call pushes CS and then IP, 4 bytes under the last argument. With five argument words
    // SP is top - 10 and the return address lies at top - 14; the watched bytes start just below
    // it.
    const uint16_t return_address = static_cast<uint16_t>(sp - 4);
    for (uint16_t i = 1; i <= kWatched; ++i)
      memory.write8(ss, static_cast<uint16_t>(return_address - i), kPattern);
    // The private stack lies in the driver's own load segment. Refilling it wipes the traces of
    // earlier calls, so the depth found is this call's alone.
    const uint16_t segment = host_.load_segment();
    for (uint16_t o = layout_.stack_bottom; o < layout_.stack_top; ++o)
      memory.write8(segment, o, kPattern);

    const Registers before = registers(sp, calls_);
    // The CPU takes its registers from this copy and leaves the results in it, while `before`
    // stays as the reference.
    Registers after = before;
    ++calls_;
    host_.x86_cpu()->far_call(cs, ip, after);

    EXPECT_EQ(after.sp, top) << label << ": not exactly its arguments removed";
    // AX, BX, CX, DX and their high halves are absent because the driver may overwrite them.
    const struct {
      const char* name;
      uint16_t was, is;
    } kept[] = {{"SS", before.ss, after.ss},
                {"DS", before.ds, after.ds},
                {"ES", before.es, after.es},
                {"FS", before.fs, after.fs},
                {"GS", before.gs, after.gs},
                {"BP", before.bp, after.bp},
                {"SI", before.si, after.si},
                {"DI", before.di, after.di},
                {"ESI high", before.high[4], after.high[4]},
                {"EDI high", before.high[5], after.high[5]},
                {"EBP high", before.high[6], after.high[6]},
                {"ESP high", before.high[7], after.high[7]}};
    for (const auto& k : kept)
      EXPECT_EQ(k.is, k.was) << label << " changed " << k.name;
    // Only these two flags are compared; the arithmetic flags may come back changed.
    constexpr uint16_t kFlags = Registers::kDirectionFlag | Registers::kInterruptFlag;
    EXPECT_EQ(after.flags & kFlags, before.flags & kFlags) << label << " changed DF or IF";

    uint16_t below = 0;
    // There is no break, so the last hit wins: if bytes 1, 2 and 6 changed, the result is 6, with
    // the untouched gap counted as used.
    for (uint16_t i = 1; i <= kWatched; ++i)
      if (memory.read8(ss, static_cast<uint16_t>(return_address - i)) != kPattern) below = i;
    EXPECT_LE(below, caller_stack_bytes)
        << label << ": caller's stack used below the return address";
    most_below_ = std::max(most_below_, below);

    uint16_t depth = 0;
    // The stack grows down, so the first changed byte from the bottom marks the deepest use. If
    // that is 64 bytes under stack_top, the depth is 64; if nothing changed it stays 0.
    for (uint16_t o = layout_.stack_bottom; o < layout_.stack_top; ++o)
      if (memory.read8(segment, o) != kPattern) {
        depth = static_cast<uint16_t>(layout_.stack_top - o);
        break;
      }
    EXPECT_GE(private_stack_bytes - depth, private_stack_free_bytes)
        << label << ": private stack used " << depth << " bytes";
    deepest_ = std::max(deepest_, depth);
  }

  // A wrong argument count ends only this call, not the test; the slot then stays unmarked unless
  // another call reaches it.
  void call(const Call& c) {
    const SlotInfo& info = slot_info(c.slot);
    ASSERT_EQ(c.args.size(), info.arg_count) << info.name;
    std::vector<uint16_t> words;  // in push order
    for (size_t i = 0; i < c.args.size(); ++i) {
      // The segment goes first so that the offset ends at the lower address, the layout of a far
      // pointer in memory.
      if (is_far(info.args[i].kind)) words.push_back(static_cast<uint16_t>(c.args[i] >> 16));
      words.push_back(static_cast<uint16_t>(c.args[i]));
    }
    const FarPtr table = host_.entry_table();
    // The table holds one 16-bit offset per slot, so slot 21 is read 42 bytes in. The code shares
    // the table's segment, which becomes CS.
    const uint16_t offset = host_.machine().memory.read16(
        table.segment, static_cast<uint16_t>(table.offset + 2 * c.slot));
    far_call(std::string("slot ") + std::to_string(c.slot) + " (" + info.name + ")", table.segment,
             offset, words);
    slots_seen_[c.slot] = true;
  }

  Host host_;
  GenuineImageLayout layout_{};
  // Counts driver_init calls as well as slot calls, and varies the registers through registers().
  unsigned calls_ = 0;
  uint16_t most_below_ = 0;
  uint16_t deepest_ = 0;
  bool slots_seen_[slot_count] = {};
};

TEST_F(CallingConvention, TheGenuineImageKeepsEveryPromiseInEverySlot) {
  // Depth is measured from the image's layout but judged against the interface's constant, so the
  // two sizes must agree first.
  ASSERT_EQ(layout_.stack_top - layout_.stack_bottom, private_stack_bytes);

  // driver_init, quiet and announcing (which calls DOS).
  for (uint16_t signature : {signature_quiet, signature_announce, uint16_t{0}}) {
    const FarPtr request = host_.reserve(2 * load_request_words);
    host_.machine().memory.write16(
        request.segment, static_cast<uint16_t>(request.offset + load_request_signature), signature);
    // The entry is the module's first byte, and the request's address is pushed like any far
    // pointer, segment first.
    far_call("driver_init", host_.load_segment(), 0, {request.segment, request.offset});
  }

  const uint32_t buffer = far(host_.reserve(2)), error = far(host_.reserve(1));
  const uint32_t max_x = far(host_.reserve(2)), max_y = far(host_.reserve(2));
  const uint8_t hello[] = "Hello, host";
  const uint32_t text = far(host_.place(hello));
  const uint8_t counted_bytes[] = {5, 'H', 'e', 'l', 'l', 'o'};
  const uint32_t counted = far(host_.place(counted_bytes));
  // Slot 39 gets this in place of the counted text: a zero where the count would stand, then 0xFF.
  const uint8_t marker_bytes[] = {0, 0xFF};
  const uint32_t marker = far(host_.place(marker_bytes));
  // Three pairs of little-endian words: (100, 100), (5, 0) and (0, 5). The 3 passed with them to
  // slot 27 is their number.
  const uint8_t points_bytes[] = {100, 0, 100, 0, 5, 0, 0, 0, 0, 0, 5, 0};
  const uint32_t points = far(host_.place(points_bytes));
  std::vector<uint8_t> image_bytes(32);
  for (size_t i = 0; i < image_bytes.size(); ++i)
    image_bytes[i] = static_cast<uint8_t>(0x5A ^ i);
  const uint32_t image = far(host_.place(image_bytes));
  const uint32_t info = far(host_.reserve(6));

  // The order matters because driver state carries over, so slots 1 and 3 come last. Some slots
  // repeat with other arguments to reach different paths. Words such as 0xFFF6 are negative
  // coordinates, here -10.
  const std::vector<Call> calls = {
      {0, {buffer, 4, error}},
      {2, {buffer, 4, error}},
      {4, {}},
      {5, {}},
      {6, {max_x, max_y}},
      {7, {}},
      {8, {1}},
      {9, {}},
      {11, {0, 0, 639, 349}},
      {12, {0, 0}},
      {13, {1, 100, 100}},
      {13, {1, 632, 340}},
      {14, {1, 10}},
      {13, {1, 200, 200}},
      {14, {0, 10}},
      {15, {}},
      {17, {300, 200, 300, 150, 300, 250, 40, 11}},
      {17, {0, 0, 30, 40, 40, 0xFFE2, 10, 3}},
      {18, {1, 2, 3}},
      {19, {10, 10, 100, 50}},
      {20, {20, 20}},
      {21, {200, 100, 60, 20, 1}},
      {21, {200, 100, 40, 40, 1}},
      {22, {10, 10, 30, 30, 0}},
      {23, {0, 300, 639, 310}},
      {24, {0xFFF6, 20}},
      {25, {25}},
      {26, {30, 10, 10}},
      {27, {3, points}},
      {28, {0, 0, 639, 349}},
      {29, {0xFFCE, 0xFFD8}},
      {30, {320, 175}},
      {31, {5, 5}},
      {32, {image, 16, 2, 10, 10, 15, 15, 1}},
      {32, {image, 16, 2, 40, 0, 15, 15, 0}},
      {33, {20, text, 8, 20}},
      {34, {20, text, 0, 10}},
      {35, {20, text, 100, 150, 3}},
      {36, {20, text, 0, 30, 0xFFFE}},
      {39, {marker, 0, 0, 1}},
      {37, {counted, 300, 20}},
      {38, {counted, 0, 10}},
      {39, {counted, 300, 250, 2}},
      {40, {counted, 0, 30, 1}},
      {41, {60, 200, 300, 300, 15, 2}},
      {41, {400, 50, 500, 150, 9, 1}},
      {42, {50, 0xFFEC, 9, 0}},
      {43, {10, 10, 50, 50}},
      {44, {60, 60, 90, 90}},
      {45, {70, 70, 120, 120}},
      {46, {}},
      {21, {320, 175, 50, 50, 1}},
      {48, {}},
      {47, {}},
      {49, {0, 0, 639, 349}},
      {50, {}},
      {51, {0, 204, info}},
      {10, {4}},
      {21, {320, 175, 100, 100, 1}},
      {17, {320, 175, 320, 50, 320, 300, 40, 30}},
      {41, {0, 0, 600, 300, 41, 2}},
      {35, {20, text, 100, 300, 1}},
      {16, {}},
      {10, {1}},
      {3, {}},
      {1, {}},
  };
  for (const Call& c : calls)
    call(c);
  // Makes the list above complete: a slot added to the table without a call here fails the test.
  for (uint8_t k = 0; k < slot_count; ++k)
    EXPECT_TRUE(slots_seen_[k]) << "slot " << int(k) << " not called";
  std::printf(
      "caller's stack below the return address: at most %u bytes; private stack: at most %u of %u "
      "bytes\n",
      most_below_, deepest_, private_stack_bytes);
}

}  // namespace
}  // namespace egadrv::host

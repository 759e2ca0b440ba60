/*
 * Finds stray writes by comparing two images of memory: a copy taken before a call and the
 * machine's memory after it. The constructor takes the copy and the DOS chain, so it must run
 * before the call; after_call or after_init then gathers the ranges that may differ and passes
 * them to first_change. That sorts them, compares the gaps between them, and words the first
 * difference with the help of region_of. The comparison is by value, so a byte rewritten with what
 * it already held counts as unchanged.
 */
#include "egadrv/run/write_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "driver/interface/argument_stack.h"
#include "egadrv/run/host_data.h"
#include "host/cpu.h"
#include "host/hex_text.h"
#include "pcmodel/memory.h"

namespace egadrv::tool {
namespace {

// Half open, in linear addresses, so two ranges that touch share no byte and leave no gap.
struct Range {
  uint32_t begin;
  uint32_t end;  // exclusive
};

uint32_t linear(uint16_t segment, uint16_t offset) {
  return pcmodel::Memory::linear(segment, offset);
}

// A paragraph is 16 bytes, hence the shifts: segment 0x1000 with 2 paragraphs gives 0x10000 up to,
// not including, 0x10020.
Range block_range(uint16_t segment, uint32_t paragraphs) {
  return {uint32_t{segment} << 4, (uint32_t{segment} + paragraphs) << 4};
}

// Where the host's call puts the lowest argument word (its stack's top
// less the arguments).
uint16_t lowest_argument(const host::Host&, uint8_t slot) {
  return static_cast<uint16_t>(host::Host::kStackParagraphs * 16 - 2 * slot_info(slot).words);
}

// The name of the place a linear address lies in, for the message.
std::string region_of(uint32_t a, const host::Host& host,
                      const std::vector<pcmodel::Dos::Block>& blocks) {
  if (a < 0x400) return "the interrupt vector table";
  if (a < 0x500) return "the BIOS data area";
  // Stack and data are tested before the chain, so an address in them gets the more telling name
  // even where a DOS block also covers it.
  const Range stack = block_range(host.stack_segment(), host::Host::kStackParagraphs);
  if (a >= stack.begin && a < stack.end) return "the caller's stack at or above the arguments";
  const Range data = block_range(host.data_segment(), host::Host::kDataParagraphs);
  if (a >= data.begin && a < data.end) return "the host's data";
  for (const pcmodel::Dos::Block& b : blocks) {
    const Range r = block_range(b.segment, b.size);
    if (a >= r.begin && a < r.end)
      return b.owner == 0 ? "a free DOS block" : "the DOS block at " + host::hex_text(b.segment, 4);
  }
  if (a < uint32_t{pcmodel::Dos::kFirstMcb} << 4) return "DOS's own memory";
  if (a >= 0xA0000) return "memory above the video window";
  return "memory outside DOS's chain";
}

}  // namespace

WriteCheck::WriteCheck(host::Host& host)
    : memory_(host.machine().memory.bytes()),
      blocks_(host.machine().dos.blocks().value_or(std::vector<pcmodel::Dos::Block>{})) {}

// The copy is patched with the arguments as the host will push them. Without that, the host's own
// pushes would show up as changes; with it, a slot that alters its arguments is still caught.
WriteCheck::WriteCheck(host::Host& host, uint8_t slot, std::span<const uint32_t> args)
    : WriteCheck(host) {
  const SlotInfo& info = slot_info(slot);
  const uint16_t sp = lowest_argument(host, slot);
  // Writes to the copy, not to the machine, low byte first as the CPU stores a word.
  const auto put16 = [&](uint16_t offset, uint16_t value) {
    const uint32_t a = linear(host.stack_segment(), offset);
    memory_[a] = static_cast<uint8_t>(value);
    memory_[a + 1] = static_cast<uint8_t>(value >> 8);
  };
  for (uint8_t i = 0; i < info.arg_count && i < args.size(); ++i) {
    const auto at = static_cast<uint16_t>(sp + slot_argument_offset(info, i));
    // A far argument packs the segment in its high half: 0x12340010 becomes offset 0010 and
    // segment 1234, each in its own word.
    if (is_far(info.args[i].kind)) {
      put16(static_cast<uint16_t>(at + far_offset_word), static_cast<uint16_t>(args[i]));
      put16(static_cast<uint16_t>(at + far_segment_word), static_cast<uint16_t>(args[i] >> 16));
    } else {
      put16(at, static_cast<uint16_t>(args[i]));
    }
  }
}

std::optional<std::string> WriteCheck::after_call(
    host::Host& host, uint8_t slot, std::span<const std::pair<SlotArg, FarPtr>> outs) const {
  std::vector<std::pair<uint32_t, uint32_t>> extra;
  for (const auto& [arg, at] : outs)
    for (uint16_t i = 0; i < out_storage_bytes(arg.kind); ++i) {
      // The offset is cut to 16 bits for each byte, so storage starting at offset FFFF goes on at
      // 0000 of the same segment. One range per byte keeps this right where a single range would
      // not.
      const uint32_t a = linear(at.segment, static_cast<uint16_t>(at.offset + i));
      extra.emplace_back(a, a + 1);
    }
  return first_change(host, extra, lowest_argument(host, slot));
}

// The host pushes driver_init's argument and writes the LoadRequest inside
// its init call, so the whole of its stack and the request's words are
// allowed besides the driver's places.
std::optional<std::string> WriteCheck::after_init(host::Host& host) const {
  const FarPtr request = host.last_request();
  std::vector<std::pair<uint32_t, uint32_t>> extra;
  for (uint16_t i = 0; i < 2 * load_request_words; ++i) {
    const uint32_t a = linear(request.segment, static_cast<uint16_t>(request.offset + i));
    extra.emplace_back(a, a + 1);
  }
  return first_change(host, extra, host::Host::kStackParagraphs * 16);
}

std::optional<std::string> WriteCheck::first_change(
    host::Host& host, const std::vector<std::pair<uint32_t, uint32_t>>& extra,
    uint32_t stack_end) const {
  const std::vector<uint8_t>& now = host.machine().memory.bytes();
  const std::vector<pcmodel::Dos::Block> after =
      host.machine().dos.blocks().value_or(std::vector<pcmodel::Dos::Block>{});

  std::vector<Range> allowed;
  const uint16_t stack = host.stack_segment(), data = host.data_segment();
  // Both chains count, so a block the call freed and one it allocated are each allowed. A free
  // block (owner 0) adds its control block but not its contents.
  for (const auto* chain : {&blocks_, &after})
    for (const pcmodel::Dos::Block& b : *chain) {
      allowed.push_back(block_range(b.mcb, 1));
      if (b.owner != 0 && b.segment != stack && b.segment != data)
        allowed.push_back(block_range(b.segment, b.size));
    }
  for (const auto& [begin, end] : extra)
    allowed.push_back({begin, end});
  allowed.push_back({linear(stack, 0), linear(stack, 0) + stack_end});
  const uint32_t back = linear(host::kReturnSegment, host::kReturnOffset);
  allowed.push_back({back, back + 1});
  // The sweep below needs the ranges by rising start; they may overlap or repeat.
  std::sort(allowed.begin(), allowed.end(),
            [](const Range& a, const Range& b) { return a.begin < b.begin; });

  // Compare everything outside the allowed ranges, in address order.
  uint32_t from = 0;
  const auto changed_in = [&](uint32_t begin, uint32_t end) -> std::optional<uint32_t> {
    // A range may reach past the end of memory, so the end is cut to its size and an empty span
    // returns before anything is indexed.
    end = std::min<uint32_t>(end, static_cast<uint32_t>(now.size()));
    if (begin >= end || std::memcmp(&now[begin], &memory_[begin], end - begin) == 0)
      return std::nullopt;
    for (uint32_t a = begin; a < end; ++a)
      if (now[a] != memory_[a]) return a;
    return std::nullopt;
  };
  std::optional<uint32_t> first;
  for (const Range& r : allowed) {
    if (r.begin > from && (first = changed_in(from, r.begin))) break;
    // The maximum keeps `from` from moving back on overlap: after 10..20 and 18..30 it stands at
    // 30, and nothing between them is compared.
    from = std::max(from, r.end);
  }
  if (!first) first = changed_in(from, static_cast<uint32_t>(now.size()));
  if (!first) return std::nullopt;
  char place[40];
  // The segment shown is the address divided by 16, whatever segment the driver used: 0x12345
  // prints as 1234:0005 (linear 12345).
  std::snprintf(place, sizeof place, "%04x:%04x (linear %05x)", *first >> 4, *first & 0xF, *first);
  return std::string("wrote ") + place + ", in " + region_of(*first, host, blocks_) +
         ", where a call may not write";
}

}  // namespace egadrv::tool

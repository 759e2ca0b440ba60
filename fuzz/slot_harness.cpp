#include "fuzz/slot_harness.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "driver/driver.h"
#include "driver/frame/entry_table.h"
#include "host/host.h"

namespace egadrv::fuzz {
namespace {

using host::Host;
using pcmodel::AccessLog;
using pcmodel::Dos;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr uint16_t kSpecialWords[] = {0,      1,      2,     3,     4,    7,      8,      15,
                                      16,     51,     52,    102,   103,  204,    205,    255,
                                      256,    349,    350,   639,   640,  0x7FFF, 0x8000, 0xFFFF,
                                      0xFFFE, 0xFF00, 28000, 32767, 1000, 0xFC18, 0xFF9C, 0x00FF};

uint16_t argument_word(Bytes& in) {
  switch (in.u8() & 3) {
    case 0:
      return static_cast<uint16_t>(static_cast<int16_t>(in.u16() % 800) - 100);
    case 1:
      return in.u16();
    case 2:
      return kSpecialWords[in.u8() % (sizeof kSpecialWords / sizeof kSpecialWords[0])];
    default:
      return in.u8() & 0x0F;
  }
}

uint32_t linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}

struct Range {
  uint32_t begin;
  uint32_t end;  // exclusive
};

// The first logged address outside every range, or nothing.
std::optional<uint32_t> first_outside(const std::vector<Range>& ranges, const AccessLog& log) {
  for (const AccessLog::Run& run : log.runs) {
    uint32_t a = run.begin;
    while (a < run.end) {
      const Range* holder = nullptr;
      for (const Range& r : ranges)
        if (a >= r.begin && a < r.end) {
          holder = &r;
          break;
        }
      if (!holder) return a;
      a = holder->end;  // the rest of the run may lie in a neighbouring range
    }
  }
  return std::nullopt;
}

// Adapter offsets no slot may change: between the cursor's save-under and
// the area save, and above the area save.
constexpr uint32_t kGapBegin = 28031;
constexpr uint32_t kGapEnd = 28034;
constexpr uint32_t kAboveAreaSave = 56034;

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%05x", value);
  return text;
}

class Checker {
 public:
  explicit Checker(Host& host) : host_(host) {}

  std::optional<std::string> call(uint8_t slot, Bytes& in, SlotFuzzStats* stats);

 private:
  std::optional<std::string> check_memory(const AccessLog& writes,
                                          const std::vector<Dos::Block>& chain_before,
                                          const std::vector<Range>& outs);
  std::optional<std::string> check_chain(const std::vector<Dos::Block>& chain);
  std::optional<std::string> check_reads(const AccessLog& reads,
                                         const std::vector<Dos::Block>& chain_before,
                                         const std::vector<Dos::Block>& chain_after);
  std::optional<std::string> check_adapter(const std::vector<uint32_t>& before);
  std::vector<uint32_t> protected_planes() const;

  Host& host_;
  uint16_t zoom_table_before_ = 0;
  uint16_t work_buffer_before_ = 0;
};

std::optional<std::string> Checker::call(uint8_t slot, Bytes& in, SlotFuzzStats* stats) {
  const SlotInfo& info = slot_info(slot);
  pcmodel::Machine& m = host_.machine();
  const uint16_t data_segment = host_.data_segment();
  std::vector<uint32_t> args;
  std::vector<Range> outs;
  for (uint8_t i = 0; i < info.arg_count; ++i) {
    const ArgKind kind = info.args[i].kind;
    if (!is_far(kind)) {
      args.push_back(argument_word(in));
      continue;
    }
    // Host data anywhere in the host's 64 KiB block, wrapping within it.
    const uint16_t offset = in.u16();
    if (is_out(kind)) {
      const uint16_t size = kind == ArgKind::word_out ? 2 : kind == ArgKind::byte_out ? 1 : 6;
      for (uint16_t b = 0; b < size; ++b) {
        const uint32_t at = linear(data_segment, static_cast<uint16_t>(offset + b));
        outs.push_back({at, at + 1});
      }
    } else {
      const uint16_t length =
          kind == ArgKind::data_in ? static_cast<uint16_t>(in.u8() * 8) : in.u8();
      for (uint16_t b = 0; b < length; ++b)
        m.memory.write8(data_segment, static_cast<uint16_t>(offset + b), in.u8());
    }
    args.push_back(host::packed_far(FarPtr{offset, data_segment}));
  }

  AccessLog writes;
  const std::vector<uint32_t> planes_before = protected_planes();
  zoom_table_before_ = host_.driver().draw.zoom_table;
  work_buffer_before_ = host_.driver().screen.work_buffer.segment;
  const auto chain_before = m.dos.blocks();
  if (!chain_before) return "DOS memory chain damaged before the call";
  const uint64_t accesses_before = m.adapter.accesses();
  const auto started = std::chrono::steady_clock::now();
  AccessLog reads;
  m.memory.set_write_log(&writes);
  m.memory.set_read_log(&reads);
  try {
    host_.call(slot, args);
  } catch (const std::exception& e) {
    m.memory.set_write_log(nullptr);
    m.memory.set_read_log(nullptr);
    return host::slot_label(slot) + ": " + e.what();
  }
  m.memory.set_write_log(nullptr);
  m.memory.set_read_log(nullptr);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const uint64_t accesses = m.adapter.accesses() - accesses_before;
  if (stats) {
    ++stats->calls;
    if (accesses > stats->max_accesses) {
      stats->max_accesses = accesses;
      stats->max_accesses_slot = slot;
    }
    if (seconds > stats->max_call_seconds) {
      stats->max_call_seconds = seconds;
      stats->max_call_slot = slot;
    }
  }
  if (accesses > kMaxAccessesPerCall)
    return host::slot_label(slot) + " made " + std::to_string(accesses) +
           " video-memory accesses in one call";
  const auto chain_after = m.dos.blocks();
  if (!chain_after) return host::slot_label(slot) + ": left the DOS memory chain damaged";
  if (auto fault = check_reads(reads, *chain_before, *chain_after))
    return host::slot_label(slot) + ": " + *fault;
  if (auto fault = check_memory(writes, *chain_before, outs))
    return host::slot_label(slot) + ": " + *fault;
  if (auto fault = check_adapter(planes_before)) return host::slot_label(slot) + ": " + *fault;
  return std::nullopt;
}

std::optional<std::string> Checker::check_chain(const std::vector<Dos::Block>& chain) {
  const Driver& d = host_.driver();
  size_t owned = 0, expected = 3;  // the host's stack, data and image blocks
  if (d.draw.zoom_table != 0) ++expected;
  if (d.screen.work_buffer.segment != 0) ++expected;
  for (const Dos::Block& b : chain) {
    if (b.owner == 0) continue;
    ++owned;
    if (b.segment == d.screen.work_buffer.segment && b.size != 0x400)
      return "the WorkBuffer block has " + std::to_string(b.size) + " paragraphs";
  }
  if (owned != expected)
    return std::to_string(owned) + " DOS blocks in use, expected " + std::to_string(expected);
  return std::nullopt;
}

// The driver reads host data and its own two blocks (as they were before the
// call or are after it) and nothing else; the host and the CPU read the
// stack and the image. DOS's own walks of its chain are not logged.
std::optional<std::string> Checker::check_reads(const AccessLog& reads,
                                                const std::vector<Dos::Block>& chain_before,
                                                const std::vector<Dos::Block>& chain_after) {
  std::vector<Range> allowed;
  for (const auto* chain : {&chain_before, &chain_after})
    for (const Dos::Block& b : *chain) {
      const bool readable =
          b.segment == host_.stack_segment() || b.segment == host_.data_segment() ||
          b.segment == host_.load_segment() || (b.owner != 0 && b.segment == zoom_table_before_) ||
          (b.owner != 0 && b.segment == work_buffer_before_) ||
          (b.owner != 0 && b.segment == host_.driver().draw.zoom_table) ||
          (b.owner != 0 && b.segment == host_.driver().screen.work_buffer.segment);
      if (readable)
        allowed.push_back({linear(b.segment, 0), linear(b.segment, 0) + uint32_t{b.size} * 16});
    }
  if (const auto a = first_outside(allowed, reads)) return "read memory at " + hex(*a);
  return std::nullopt;
}

std::optional<std::string> Checker::check_memory(const AccessLog& writes,
                                                 const std::vector<Dos::Block>& chain_before,
                                                 const std::vector<Range>& outs) {
  pcmodel::Machine& m = host_.machine();
  const auto chain = m.dos.blocks();
  if (!chain) return "left the DOS memory chain damaged";
  if (auto fault = check_chain(*chain)) return fault;
  for (uint16_t segment : {host_.stack_segment(), host_.data_segment(), host_.load_segment()}) {
    auto same = [segment](const std::vector<Dos::Block>& c) -> const Dos::Block* {
      for (const auto& b : c)
        if (b.segment == segment) return &b;
      return nullptr;
    };
    const Dos::Block *was = same(chain_before), *is = same(*chain);
    if (!was || !is || !(*was == *is)) return "a host block changed in the DOS chain";
  }

  // Bytes the call may write: the stack, the out-pointers and the driver's
  // own blocks. DOS's own chain updates are not logged.
  const Driver& d = host_.driver();
  std::vector<Range> allowed = outs;
  allowed.push_back({linear(host_.stack_segment(), 0),
                     linear(host_.stack_segment(), Host::kStackParagraphs * 16)});
  for (const auto* c : {&chain_before, &*chain})
    for (const Dos::Block& b : *c)
      if (b.owner != 0 &&
          (b.segment == d.draw.zoom_table || b.segment == d.screen.work_buffer.segment ||
           b.segment == zoom_table_before_ || b.segment == work_buffer_before_))
        allowed.push_back({linear(b.segment, 0), linear(b.segment, 0) + uint32_t{b.size} * 16});
  if (const auto a = first_outside(allowed, writes)) return "wrote host memory at " + hex(*a);
  return std::nullopt;
}

std::vector<uint32_t> Checker::protected_planes() const {
  const auto& planes = host_.machine().adapter.packed_planes();
  std::vector<uint32_t> kept(planes.begin() + kGapBegin, planes.begin() + kGapEnd);
  kept.insert(kept.end(), planes.begin() + kAboveAreaSave, planes.end());
  return kept;
}

std::optional<std::string> Checker::check_adapter(const std::vector<uint32_t>& before) {
  if (protected_planes() == before) return std::nullopt;
  const auto& planes = host_.machine().adapter.packed_planes();
  size_t k = 0;
  for (uint32_t o = kGapBegin; o < planes.size(); ++o) {
    if (o == kGapEnd) o = kAboveAreaSave;
    if (planes[o] != before[k++]) return "wrote adapter memory at offset " + std::to_string(o);
  }
  return "wrote protected adapter memory";
}

}  // namespace

std::optional<std::string> run_slot_input(const uint8_t* data, size_t size, SlotFuzzStats* stats) {
  constexpr int kMaxCalls = 24;
  Bytes in(data, size);
  // One machine serves every input, powered on afresh each time.
  static Host host;
  host.restart();
  const uint8_t signature = in.u8();
  try {
    host.init(signature % 3 == 0 ? 0xA55B : 0xA55A);
  } catch (const std::exception& e) {
    return std::string("init: ") + e.what();
  }
  if (stats) ++stats->inputs;
  Checker checker(host);
  for (int n = 0; n < kMaxCalls && !in.empty(); ++n) {
    const uint8_t slot = in.u8() % slot_count;
    if (!slot_info(slot).built) continue;
    if (auto fault = checker.call(slot, in, stats)) return fault;
  }
  return std::nullopt;
}

}  // namespace egadrv::fuzz

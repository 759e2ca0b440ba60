#include "fuzz/slot_harness.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "driver/driver.h"
#include "driver/frame/entry_table.h"
#include "driver/raster/spare_memory.h"
#include "fuzz/genuine_image_data.h"
#include "host/genuine_image.h"
#include "host/hex_text.h"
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
constexpr uint32_t kGapBegin = arrow_save_end;
constexpr uint32_t kGapEnd = area_save_base;
constexpr uint32_t kAboveAreaSave = area_save_end;

// One machine's state before a call, for the checks that compare it with
// the state after: the parts of the adapter's memory no slot may change,
// and, for the x86 CPU's machine, all of its memory.
struct Before {
  std::vector<uint32_t> planes;
  std::vector<Dos::Block> chain;
  std::vector<uint8_t> memory;
  uint64_t accesses = 0;
};

// The first byte that changed outside every allowed range, or nothing.
std::optional<uint32_t> first_change_outside(std::vector<Range> allowed,
                                             const std::vector<uint8_t>& before,
                                             const uint8_t* after) {
  std::sort(allowed.begin(), allowed.end(),
            [](const Range& a, const Range& b) { return a.begin < b.begin; });
  uint32_t at = 0;
  const auto size = static_cast<uint32_t>(before.size());
  auto compare_to = [&](uint32_t end) -> std::optional<uint32_t> {
    end = std::min(end, size);
    if (at < end && std::memcmp(before.data() + at, after + at, end - at) != 0)
      for (uint32_t a = at; a < end; ++a)
        if (before[a] != after[a]) return a;
    return std::nullopt;
  };
  for (const Range& r : allowed) {
    if (auto a = compare_to(r.begin)) return a;
    at = std::max(at, r.end);
  }
  return compare_to(size);
}

// The genuine image's private stack is filled with this before each input;
// what of it is no longer the pattern afterwards has been used.
constexpr uint8_t kStackPattern = 0x5A;

// Memory that nothing of the driver's may read: the interrupt table, the
// BIOS data area and DOS's own memory below the first block, and the upper
// memory above video memory. In differential mode it holds varied bytes
// rather than zeros, on both machines alike (the lockstep carries the
// model's memory over to the x86 machine before every call): a read on the
// x86 CPU from there instead of from where the model CPU read then most
// likely gives other bytes, and the lockstep sees it in what the call did.
constexpr Range kUnreadableLow{0x00000, 0x004F0};  // up to the CPUs' return address
constexpr Range kUnreadableDos{0x00500, uint32_t{Dos::kFirstMcb} << 4};
constexpr Range kUnreadableHigh{0xB0000, pcmodel::Memory::kSize};

void fill_unreadable(pcmodel::Memory& memory) {
  for (const Range& r : {kUnreadableLow, kUnreadableDos, kUnreadableHigh})
    for (uint32_t a = r.begin; a < r.end; ++a)
      memory.data()[a] = static_cast<uint8_t>(0xC3 ^ (a * 0x9E) ^ (a >> 8));
}

class Checker {
 public:
  // `twin`: the x86-CPU host that runs in step with `host`, or nullptr.
  // `was`, `twin_was`: room for the state before each call, kept from input
  // to input so that their buffers are reused.
  Checker(Host& host, Host* twin, Before& was, Before& twin_was);

  std::optional<std::string> call(uint8_t slot, Bytes& in, SlotFuzzStats* stats);

 private:
  void take(Host& h, Before& b, bool memory) const;
  std::optional<std::string> check_memory(const AccessLog& writes,
                                          const std::vector<Dos::Block>& chain_before,
                                          const std::vector<Range>& outs);
  std::optional<std::string> check_chain(const std::vector<uint16_t>& host_blocks,
                                         const std::vector<Dos::Block>& chain,
                                         const std::vector<Dos::Block>& chain_before);
  std::optional<std::string> check_reads(const AccessLog& reads,
                                         const std::vector<Dos::Block>& chain_before,
                                         const std::vector<Dos::Block>& chain_after);
  std::optional<std::string> check_snapshot(Host& h, const Before& was,
                                            const std::vector<Range>& outs);
  std::optional<std::string> check_adapter(Host& h, const std::vector<uint32_t>& before);
  std::optional<std::string> check_accesses(Host& h, const Before& was, uint8_t slot,
                                            SlotFuzzStats* stats, double seconds);
  std::vector<Range> driver_blocks(const std::vector<Dos::Block>& chain) const;
  static std::vector<uint32_t> protected_planes(Host& h);

  Host& host_;
  Host* twin_;
  // The blocks each host owns once the driver is initialised: its stack,
  // its data and the image's block.
  std::vector<uint16_t> host_blocks_, twin_blocks_;
  uint16_t zoom_table_before_ = 0;
  uint16_t work_buffer_before_ = 0;
  Before& was_;
  Before& twin_was_;
};

std::vector<uint16_t> owned_blocks(Host& h) {
  std::vector<uint16_t> owned;
  if (const auto chain = h.machine().dos.blocks())
    for (const Dos::Block& b : *chain)
      if (b.owner != 0) owned.push_back(b.segment);
  return owned;
}

Checker::Checker(Host& host, Host* twin, Before& was, Before& twin_was)
    : host_(host), twin_(twin), host_blocks_(owned_blocks(host)), was_(was), twin_was_(twin_was) {
  if (twin) twin_blocks_ = owned_blocks(*twin);
}

void Checker::take(Host& h, Before& b, bool memory) const {
  b.planes = protected_planes(h);
  b.chain.clear();
  if (auto chain = h.machine().dos.blocks()) b.chain = std::move(*chain);
  if (memory) {
    const uint8_t* bytes = h.machine().memory.data();
    b.memory.assign(bytes, bytes + pcmodel::Memory::kSize);
  }
  b.accesses = h.machine().adapter.accesses();
}

std::optional<std::string> Checker::call(uint8_t slot, Bytes& in, SlotFuzzStats* stats) {
  const SlotInfo& info = slot_info(slot);
  pcmodel::Machine& m = host_.machine();
  const uint16_t data_segment = host_.data_segment();
  const auto write_data = [&](uint16_t offset, uint8_t byte) {
    m.memory.write8(data_segment, offset, byte);
    if (twin_) twin_->machine().memory.write8(twin_->data_segment(), offset, byte);
  };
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
        write_data(static_cast<uint16_t>(offset + b), in.u8());
    }
    args.push_back(host::packed_far(FarPtr{offset, data_segment}));
  }

  zoom_table_before_ = host_.driver().draw.zoom_table;
  work_buffer_before_ = host_.driver().screen.work_buffer.segment;
  if (!m.dos.blocks()) return "DOS memory chain damaged before the call";
  take(host_, was_, false);
  if (twin_) take(*twin_, twin_was_, true);
  const Before& was = was_;
  const Before* twin_was = twin_ ? &twin_was_ : nullptr;
  const auto started = std::chrono::steady_clock::now();
  AccessLog writes, reads;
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

  const std::string label = host::slot_label(slot);
  if (auto fault = check_accesses(host_, was, slot, stats, seconds)) return label + ": " + *fault;
  const auto chain_after = m.dos.blocks();
  if (!chain_after) return label + ": left the DOS memory chain damaged";
  if (auto fault = check_reads(reads, was.chain, *chain_after)) return label + ": " + *fault;
  if (auto fault = check_memory(writes, was.chain, outs)) return label + ": " + *fault;
  if (auto fault = check_adapter(host_, was.planes)) return label + ": " + *fault;
  if (!twin_) return std::nullopt;

  // Every check again on the x86 CPU's machine, whose memory accesses are
  // not logged: its writes by comparing all its memory with the snapshot;
  // its reads only through what they lead to (see fill_unreadable).
  const std::string x86 = label + " (x86 CPU): ";
  if (auto fault = check_accesses(*twin_, *twin_was, slot, nullptr, seconds)) return x86 + *fault;
  const auto twin_chain = twin_->machine().dos.blocks();
  if (!twin_chain) return x86 + "left the DOS memory chain damaged";
  if (auto fault = check_chain(twin_blocks_, *twin_chain, twin_was->chain)) return x86 + *fault;
  if (auto fault = check_snapshot(*twin_, *twin_was, outs)) return x86 + *fault;
  if (auto fault = check_adapter(*twin_, twin_was->planes)) return x86 + *fault;
  return std::nullopt;
}

std::optional<std::string> Checker::check_accesses(Host& h, const Before& was, uint8_t slot,
                                                   SlotFuzzStats* stats, double seconds) {
  const uint64_t accesses = h.machine().adapter.accesses() - was.accesses;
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
    return "made " + std::to_string(accesses) + " video-memory accesses in one call";
  return std::nullopt;
}

// The driver's own blocks, as they were before the call or are after it. On
// the x86 CPU they lie at the same paragraphs as on the model (the lockstep
// compares the chains), so the model's driver names them for both.
std::vector<Range> Checker::driver_blocks(const std::vector<Dos::Block>& chain) const {
  const Driver& d = host_.driver();
  std::vector<Range> blocks;
  for (const Dos::Block& b : chain)
    if (b.owner != 0 &&
        (b.segment == d.draw.zoom_table || b.segment == d.screen.work_buffer.segment ||
         b.segment == zoom_table_before_ || b.segment == work_buffer_before_))
      blocks.push_back({linear(b.segment, 0), linear(b.segment, 0) + uint32_t{b.size} * 16});
  return blocks;
}

std::optional<std::string> Checker::check_chain(const std::vector<uint16_t>& host_blocks,
                                                const std::vector<Dos::Block>& chain,
                                                const std::vector<Dos::Block>& chain_before) {
  const Driver& d = host_.driver();
  size_t owned = 0, expected = host_blocks.size();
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
  for (uint16_t segment : host_blocks) {
    auto same = [segment](const std::vector<Dos::Block>& c) -> const Dos::Block* {
      for (const auto& b : c)
        if (b.segment == segment) return &b;
      return nullptr;
    };
    const Dos::Block *was = same(chain_before), *is = same(chain);
    if (!was || !is || !(*was == *is)) return std::string("a host block changed in the DOS chain");
  }
  return std::nullopt;
}

// The driver reads host data and its own two blocks (as they were before the
// call or are after it) and nothing else; the host and the CPU read the
// stack and the image. DOS's own walks of its chain are not logged.
std::optional<std::string> Checker::check_reads(const AccessLog& reads,
                                                const std::vector<Dos::Block>& chain_before,
                                                const std::vector<Dos::Block>& chain_after) {
  std::vector<Range> allowed = driver_blocks(chain_before);
  for (const Range& r : driver_blocks(chain_after))
    allowed.push_back(r);
  for (const auto* chain : {&chain_before, &chain_after})
    for (const Dos::Block& b : *chain)
      if (b.segment == host_.stack_segment() || b.segment == host_.data_segment() ||
          b.segment == host_.load_segment())
        allowed.push_back({linear(b.segment, 0), linear(b.segment, 0) + uint32_t{b.size} * 16});
  if (const auto a = first_outside(allowed, reads))
    return "read memory at " + host::hex_digits(*a, 5);
  return std::nullopt;
}

// Bytes the call may write: the stack, the out-pointers and the driver's
// own blocks. DOS's own chain updates are not logged.
std::optional<std::string> Checker::check_memory(const AccessLog& writes,
                                                 const std::vector<Dos::Block>& chain_before,
                                                 const std::vector<Range>& outs) {
  pcmodel::Machine& m = host_.machine();
  const auto chain = m.dos.blocks();
  if (!chain) return "left the DOS memory chain damaged";
  if (auto fault = check_chain(host_blocks_, *chain, chain_before)) return fault;
  std::vector<Range> allowed = outs;
  allowed.push_back({linear(host_.stack_segment(), 0),
                     linear(host_.stack_segment(), Host::kStackParagraphs * 16)});
  for (const auto* c : {&chain_before, &*chain})
    for (const Range& r : driver_blocks(*c))
      allowed.push_back(r);
  if (const auto a = first_outside(allowed, writes))
    return "wrote host memory at " + host::hex_digits(*a, 5);
  return std::nullopt;
}

// The write check for a CPU whose writes are not logged: every byte of the
// 1 MiB outside the places the call may write is as it was. Besides the
// places of check_memory, those are DOS's memory control blocks (before and
// after the call) and, for the genuine image, its own data and stack.
std::optional<std::string> Checker::check_snapshot(Host& h, const Before& was,
                                                   const std::vector<Range>& outs) {
  pcmodel::Machine& m = h.machine();
  const auto chain = m.dos.blocks();
  if (!chain) return "left the DOS memory chain damaged";
  std::vector<Range> allowed = outs;
  allowed.push_back(
      {linear(h.stack_segment(), 0), linear(h.stack_segment(), Host::kStackParagraphs * 16)});
  for (const auto* c : {&was.chain, &*chain}) {
    for (const Range& r : driver_blocks(*c))
      allowed.push_back(r);
    for (const Dos::Block& b : *c)
      allowed.push_back({uint32_t{b.mcb} << 4, (uint32_t{b.mcb} + 1) << 4});
  }
  if (h.cpu_kind() == host::CpuKind::x86)
    allowed.push_back({linear(h.load_segment(), genuine_image_data_begin),
                       linear(h.load_segment(), 0) + h.image().load_paragraphs() * 16});
  if (const auto a = first_change_outside(allowed, was.memory, m.memory.data()))
    return "changed memory at " + host::hex_digits(*a, 5);
  return std::nullopt;
}

std::vector<uint32_t> Checker::protected_planes(Host& h) {
  const auto& planes = h.machine().adapter.packed_planes();
  std::vector<uint32_t> kept(planes.begin() + kGapBegin, planes.begin() + kGapEnd);
  kept.insert(kept.end(), planes.begin() + kAboveAreaSave, planes.end());
  return kept;
}

std::optional<std::string> Checker::check_adapter(Host& h, const std::vector<uint32_t>& before) {
  if (protected_planes(h) == before) return std::nullopt;
  const auto& planes = h.machine().adapter.packed_planes();
  size_t k = 0;
  for (uint32_t o = kGapBegin; o < planes.size(); ++o) {
    if (o == kGapEnd) o = kAboveAreaSave;
    if (planes[o] != before[k++]) return "wrote adapter memory at offset " + std::to_string(o);
  }
  return "wrote protected adapter memory";
}

// The hosts for the mode, made once for all inputs and powered on afresh
// for each: the model host and, in differential mode, its x86 twin.
struct Session {
  std::unique_ptr<Host> host;
  Host* twin = nullptr;
  Before was, twin_was;
};

Session& session(SlotFuzzMode mode) {
  if (mode == SlotFuzzMode::model) {
    static Session alone = [] {
      Session s;
      s.host = std::make_unique<Host>(host::CpuKind::model);
      return s;
    }();
    return alone;
  }
  static Session in_step = [] {
    Session s;
    s.host = std::make_unique<Host>(host::CpuKind::model);
    auto twin = std::make_unique<Host>(host::CpuKind::x86);
    s.twin = twin.get();
    s.host->run_in_step_with(std::move(twin));
    return s;
  }();
  return in_step;
}

}  // namespace

std::optional<std::string> run_slot_input(const uint8_t* data, size_t size, SlotFuzzStats* stats,
                                          SlotFuzzMode mode) {
  constexpr int kMaxCalls = 24;
  Bytes in(data, size);
  Session& s = session(mode);
  Host& host = *s.host;
  Host* twin = s.twin;
  host.restart();
  host::GenuineImageLayout stack{};
  if (twin) {
    if (twin->data_segment() != host.data_segment())
      return std::string("the two hosts' data blocks lie at different paragraphs");
    fill_unreadable(host.machine().memory);
    fill_unreadable(twin->machine().memory);
    stack = host::genuine_image_layout(twin->image().module);
    for (uint16_t o = stack.stack_bottom; o < stack.stack_top; ++o)
      twin->machine().memory.write8(twin->load_segment(), o, kStackPattern);
  }
  const uint8_t signature = in.u8();
  try {
    host.init(signature % 3 == 0 ? 0xA55B : 0xA55A);
  } catch (const std::exception& e) {
    return std::string("init: ") + e.what();
  }
  if (stats) ++stats->inputs;
  Checker checker(host, twin, s.was, s.twin_was);
  std::optional<std::string> fault;
  for (int n = 0; n < kMaxCalls && !in.empty() && !fault; ++n) {
    const uint8_t slot = in.u8() % slot_count;
    fault = checker.call(slot, in, stats);
  }
  if (twin && stats) {
    uint16_t o = stack.stack_bottom;
    while (o < stack.stack_top &&
           twin->machine().memory.read8(twin->load_segment(), o) == kStackPattern)
      ++o;
    stats->stack_high_water =
        std::max(stats->stack_high_water, static_cast<uint16_t>(stack.stack_top - o));
  }
  return fault;
}

}  // namespace egadrv::fuzz

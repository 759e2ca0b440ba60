#include "workloads/x86_workloads.h"

#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/text/bitmap_font.h"
#include "host/host.h"
#include "host/x86_cpu.h"

namespace egadrv::bench {
namespace {

using host::Host;
using pcmodel::TraceEvent;

// One slot call of a workload and its argument words. A call with a text
// (draw_text) takes it as its second argument: the text is placed in host
// data before the call and passed as a far pointer after words[0].
struct Call {
  Slot slot;
  std::vector<uint16_t> words;
  std::string text;
};

// The kernels' places in the offset table at the start of their image.
constexpr uint8_t kFillKernel = 0, kLineKernel = 1, kTextKernel = 2, kNoOpKernel = 3;
constexpr uint16_t kFontEntry = 8;

struct Line {
  uint16_t x1, y1, x2, y2;
};
struct Text {
  std::string chars;
  uint16_t x, y;
};

// Ends on the screen, neither horizontal, vertical nor at 45 degrees, so
// every line goes through the driver's general walk.
std::vector<Line> slanted_lines() {
  std::mt19937 rng(1000);
  std::vector<Line> lines;
  while (lines.size() < 1000) {
    const int x1 = int(rng() % 640), y1 = int(rng() % 350);
    const int x2 = int(rng() % 640), y2 = int(rng() % 350);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx == 0 || dy == 0 || dx == dy) continue;
    lines.push_back({uint16_t(x1), uint16_t(y1), uint16_t(x2), uint16_t(y2)});
  }
  return lines;
}

// 40 texts of 25 characters, each starting at a column that is not a
// multiple of 8 and lying wholly on the screen.
std::vector<Text> unaligned_texts() {
  std::mt19937 rng(33);
  std::vector<Text> texts;
  for (int i = 0; i < 40; ++i) {
    Text t;
    for (int c = 0; c < 25; ++c)
      t.chars += char(0x20 + rng() % 95);
    t.x = uint16_t(8 * (rng() % 50) + 1 + rng() % 7);
    t.y = uint16_t(7 + rng() % 343);
    texts.push_back(t);
  }
  return texts;
}

std::vector<Call> driver_calls(Workload w) {
  std::vector<Call> calls;
  switch (w) {
    case Workload::fill:
      calls.push_back({Slot::fill_rect, {0, 0, 639, 349}, {}});
      break;
    case Workload::lines:
      for (const Line& l : slanted_lines())
        calls.push_back({Slot::line, {l.x1, l.y1, l.x2, l.y2}, {}});
      break;
    case Workload::circles: {
      std::mt19937 rng(21);
      for (int i = 0; i < 100; ++i) {
        const int r = 20 + int(rng() % 41);
        const int x = r + int(rng() % unsigned(640 - 2 * r));
        const int y = r + int(rng() % unsigned(350 - 2 * r));
        calls.push_back({Slot::oval, {uint16_t(x), uint16_t(y), uint16_t(r), uint16_t(r), 1}, {}});
      }
      break;
    }
    case Workload::text:
      for (const Text& t : unaligned_texts())
        calls.push_back({Slot::draw_text, {255, t.x, t.y}, t.chars});
      break;
    case Workload::no_op:
      for (int i = 0; i < 1000; ++i)
        calls.push_back({Slot::no_op, {1, 2, 3}, {}});
      break;
  }
  return calls;
}

class AccessHash {
 public:
  void add(uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001b3u; }
  void add16(uint16_t word) {
    add(uint8_t(word));
    add(uint8_t(word >> 8));
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325u;
};

// The hash and number of the video accesses in the trace.
void count_accesses(const pcmodel::Trace& trace, WorkloadCount& count) {
  AccessHash hash;
  for (const TraceEvent& e : trace.events()) {
    if (e.kind == TraceEvent::Kind::vram_read) {
      hash.add('r');
      hash.add16(e.address);
    } else if (e.kind == TraceEvent::Kind::vram_write) {
      hash.add('w');
      hash.add16(e.address);
      hash.add(uint8_t(e.value));
    } else {
      continue;
    }
    ++count.accesses;
  }
  count.access_hash = hash.value();
}

void set_up_adapter_for_colour_1_or(pcmodel::EgaAdapter& adapter) {
  adapter.out(0x3C4, 0x02);  // Map Mask: the planes of colour 1
  adapter.out(0x3C5, 0x03);
  adapter.out(0x3CE, 0x03);  // Function Select: OR
  adapter.out(0x3CF, 0x10);
}

// The kernels in a machine of their own: code at 1000:0000, the caller's
// stack in segment 2000, texts in segment 3000.
class KernelMachine {
 public:
  static constexpr uint16_t kCode = 0x1000, kStack = 0x2000, kData = 0x3000;

  KernelMachine() {
    const auto image = anchor_kernels_image();
    machine_.memory.load(pcmodel::Memory::linear(kCode, 0), image.data(), image.size());
    const uint16_t font = machine_.memory.read16(kCode, kFontEntry);
    machine_.memory.load(pcmodel::Memory::linear(kCode, font), bitmap_font.bytes,
                         sizeof bitmap_font.bytes);
    cpu_ = std::make_unique<host::X86Cpu>(
        machine_, host::X86CodeRegion{kCode, static_cast<uint32_t>(image.size())});
    set_up_adapter_for_colour_1_or(machine_.adapter);
  }

  pcmodel::Machine& machine() { return machine_; }
  host::X86Cpu& cpu() { return *cpu_; }

  void call(uint8_t kernel, const std::vector<uint16_t>& words) {
    host::Registers regs;
    regs.ss = kStack;
    regs.sp = 0xFFF0;
    for (uint16_t word : words) {
      regs.sp = uint16_t(regs.sp - 2);
      machine_.memory.write16(regs.ss, regs.sp, word);
    }
    cpu_->far_call(kCode, machine_.memory.read16(kCode, uint16_t(2 * kernel)), regs);
    if (regs.sp != 0xFFF0) throw std::runtime_error("a kernel left the stack unbalanced");
  }

 private:
  pcmodel::Machine machine_;
  std::unique_ptr<host::X86Cpu> cpu_;
};

std::vector<host::CallArg> place_arguments(Host& host, const Call& call) {
  host.release_data();
  std::vector<host::CallArg> args;
  for (size_t i = 0; i < call.words.size(); ++i) {
    if (!call.text.empty() && i == 1) {
      std::vector<uint8_t> bytes(call.text.begin(), call.text.end());
      bytes.push_back(0);
      args.push_back(host.place(bytes));
    }
    args.push_back(call.words[i]);
  }
  return args;
}

}  // namespace

bool has_anchor(Workload w) {
  return w != Workload::circles;
}

WorkloadCount run_driver_workload(Workload w, bool count_instructions) {
  Host host(host::CpuKind::x86);
  host.init(0xA55A);
  host.call(Slot::open_display, {host.reserve(2), 4, host.reserve(1)});
  host.call(Slot::set_clip_window, {0, 0, 639, 349});
  host.call(Slot::set_color, {1});

  host::X86Cpu& cpu = *host.x86_cpu();
  pcmodel::Trace& trace = host.machine().trace;
  cpu.set_instruction_counting(count_instructions);
  trace.clear();
  trace.set_enabled(true);
  WorkloadCount count;
  for (const Call& call : driver_calls(w)) {
    const std::vector<host::CallArg> args = place_arguments(host, call);
    host.call(call.slot, args);
    if (count_instructions) count.instructions += cpu.last_call_instructions();
    ++count.calls;
  }
  trace.set_enabled(false);
  count_accesses(trace, count);
  return count;
}

WorkloadCount run_anchor_workload(Workload w, bool count_instructions) {
  WorkloadCount count;
  if (!has_anchor(w)) return count;
  KernelMachine k;
  std::vector<std::pair<uint8_t, std::vector<uint16_t>>> calls;
  switch (w) {
    case Workload::fill:
      calls.push_back({kFillKernel, {0, 350, 80}});
      break;
    case Workload::lines:
      for (const Line& l : slanted_lines())
        calls.push_back({kLineKernel, {l.x1, l.y1, l.x2, l.y2}});
      break;
    case Workload::text: {
      uint16_t at = 0;
      for (const Text& t : unaligned_texts()) {
        for (size_t i = 0; i <= t.chars.size(); ++i)
          k.machine().memory.write8(KernelMachine::kData, uint16_t(at + i),
                                    i < t.chars.size() ? uint8_t(t.chars[i]) : 0);
        // A far pointer is pushed segment first, so that its offset lies below.
        calls.push_back({kTextKernel, {KernelMachine::kData, at, t.x, t.y}});
        at = uint16_t(at + 32);
      }
      break;
    }
    case Workload::no_op:
      for (int i = 0; i < 1000; ++i)
        calls.push_back({kNoOpKernel, {1, 2, 3}});
      break;
    case Workload::circles:
      break;
  }

  pcmodel::Trace& trace = k.machine().trace;
  k.cpu().set_instruction_counting(count_instructions);
  trace.set_enabled(true);
  for (const auto& [kernel, words] : calls) {
    k.call(kernel, words);
    if (count_instructions) count.instructions += k.cpu().last_call_instructions();
    ++count.calls;
  }
  trace.set_enabled(false);
  count_accesses(trace, count);
  return count;
}

}  // namespace egadrv::bench

/*
 * Makes the same drawing in two ways, through the driver's slots and through small kernels in a
 * machine of their own, and returns the same counts for both. The driver side hands a catalogue
 * entry to the common runner and keeps part of its result. The kernel side lists its calls first
 * and then replays them with the trace on. Lines and texts come from the catalogue on both sides,
 * so the access hashes can be compared.
 */
#include "workloads/x86_workloads.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/text/bitmap_font.h"
#include "host/host.h"
#include "host/x86_cpu.h"
#include "workloads/fnv1a.h"
#include "workloads/workload_catalogue.h"

namespace egadrv::bench {
namespace {

using host::Host;
using pcmodel::TraceEvent;

// The kernels' places in the offset table at the start of their image.
constexpr uint8_t kFillKernel = 0, kLineKernel = 1, kTextKernel = 2, kNoOpKernel = 3;
// Byte offset of the word after the four 2-byte kernel entries (0, 2, 4, 6); it holds the font's
// offset in the code segment.
constexpr uint16_t kFontEntry = 8;

const NamedWorkload& catalogue_entry(Workload w) {
  switch (w) {
    case Workload::fill:
      return workload_named("fill");
    case Workload::lines:
      return workload_named("lines");
    case Workload::circles:
      return workload_named("circles");
    case Workload::text:
      return workload_named("text");
    case Workload::no_op:
      break;
  }
  // Reached for no_op, and for any value outside the enumeration.
  return workload_named("no_op");
}

// The hash and number of the video accesses in the trace.
void count_accesses(const pcmodel::Trace& trace, WorkloadCount& count) {
  // Must feed the hash byte for byte as count_trace feeds its video hash; otherwise equal access
  // sequences would give different values.
  Fnv1a hash;
  for (const TraceEvent& e : trace.events()) {
    if (e.kind == TraceEvent::Kind::vram_read) {
      hash.add('r');
      hash.add16(e.address);
    } else if (e.kind == TraceEvent::Kind::vram_write) {
      hash.add('w');
      hash.add16(e.address);
      hash.add(uint8_t(e.value));
    } else {
      // Port writes and other events are skipped before the increment below, so they do not count
      // as accesses.
      continue;
    }
    ++count.accesses;
  }
  count.access_hash = hash.value();
}

// Does by direct port writes what the driver run gets from its colour and mode slots.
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
  // The segments lie 0x1000 paragraphs, or 64 KiB, apart, so offsets in one never reach another.
  static constexpr uint16_t kCode = 0x1000, kStack = 0x2000, kData = 0x3000;

  KernelMachine() {
    const auto image = anchor_kernels_image();
    machine_.memory.load(pcmodel::Memory::linear(kCode, 0), image.data(), image.size());
    // The image must be loaded first, since it says where the font goes.
    const uint16_t font = machine_.memory.read16(kCode, kFontEntry);
    machine_.memory.load(pcmodel::Memory::linear(kCode, font), bitmap_font.bytes,
                         sizeof bitmap_font.bytes);
    cpu_ = std::make_unique<host::X86Cpu>(
        machine_, host::X86CodeRegion{kCode, static_cast<uint32_t>(image.size())});
    set_up_adapter_for_colour_1_or(machine_.adapter);
  }

  pcmodel::Machine& machine() { return machine_; }
  host::X86Cpu& cpu() { return *cpu_; }

  // Pushes the words in order, so the first has the highest address: three words take SP from FFF0
  // to FFEA, with the first at FFEE. The kernel must remove them itself on return, or the check at
  // the end throws.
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

}  // namespace

bool has_anchor(Workload w) {
  return w != Workload::circles;
}

// Port writes, the combined hash and the profile of the full run are dropped here.
WorkloadCount run_driver_workload(Workload w, bool count_instructions) {
  const WorkloadRun run = run_workload(catalogue_entry(w), host::CpuKind::x86, count_instructions);
  WorkloadCount count;
  count.calls = run.calls;
  count.instructions = run.instructions;
  count.accesses = run.accesses();
  count.access_hash = run.access_hash;
  return count;
}

WorkloadCount run_anchor_workload(Workload w, bool count_instructions) {
  WorkloadCount count;
  if (!has_anchor(w)) return count;
  KernelMachine k;
  std::vector<std::pair<uint8_t, std::vector<uint16_t>>> calls;
  switch (w) {
    case Workload::fill:
      // 350 scan lines of 80 bytes, 640 / 8, the area of the catalogue's full-screen fill.
      calls.push_back({kFillKernel, {0, 350, 80}});
      break;
    case Workload::lines:
      for (const WorkloadCall& c : catalogue_entry(w).calls)
        calls.push_back(
            {kLineKernel, {c.args[0].word, c.args[1].word, c.args[2].word, c.args[3].word}});
      break;
    case Workload::text: {
      // draw_text (limit, text, x, y): the text goes into the kernels' data
      // segment, zero-terminated as placed for the driver.
      uint16_t at = 0;
      for (const WorkloadCall& c : catalogue_entry(w).calls) {
        const std::vector<uint8_t>& text = c.args[1].bytes;
        for (size_t i = 0; i < text.size(); ++i)
          k.machine().memory.write8(KernelMachine::kData, uint16_t(at + i), text[i]);
        // A far pointer is pushed segment first, so that its offset lies below.
        calls.push_back({kTextKernel, {KernelMachine::kData, at, c.args[2].word, c.args[3].word}});
        // Each text takes 26 bytes with its zero, so steps of 32 keep them apart; 32 or more
        // characters would run into the next.
        at = uint16_t(at + 32);
      }
      break;
    }
    case Workload::no_op:
      // Same number of calls and same words as the catalogue's no_op entry.
      for (int i = 0; i < 1000; ++i)
        calls.push_back({kNoOpKernel, {1, 2, 3}});
      break;
    case Workload::circles:
      break;
  }

  pcmodel::Trace& trace = k.machine().trace;
  k.cpu().set_instruction_counting(count_instructions);
  // Switched on only now, so neither the adapter set-up nor the placing of texts is recorded.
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

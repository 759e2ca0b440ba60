/*
 * Runs each driver call on two machines, one with the model CPU and one with an x86 CPU, and
 * throws HostError at the first difference found. init() and call() take the same path:
 * before_call() copies the model machine's state into the twin and marks both logs, the model runs
 * first and the twin second, then the results, the logs and finally the machines are compared. The
 * log comparison counts from the marks, so before_call() must precede every run. init() also lines
 * up the ends of the two image blocks between the last two comparisons. The caller gets the
 * model's result.
 */
#include "host/lockstep.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "host/hex_text.h"
#include "pc/dos_services.h"

namespace egadrv::host {
namespace {

std::string pair(uint32_t model, uint32_t x86, int digits) {
  return " (model " + hex_text(model, digits) + ", x86 " + hex_text(x86, digits) + ")";
}

// The paragraph just past the DOS block the image was loaded into.
std::optional<uint16_t> image_block_end(Host& host) {
  // Empty both when DOS gives no block list and when no block starts at the load segment;
  // before_call() and difference() report either as damage. A block at 0x1000 of 0x200 paragraphs
  // gives 0x1200.
  const auto blocks = host.machine().dos.blocks();
  if (!blocks) return std::nullopt;
  for (const pcmodel::Dos::Block& b : *blocks)
    if (b.segment == host.load_segment()) return static_cast<uint16_t>(b.segment + b.size);
  return std::nullopt;
}

// Where a linear address of conventional memory lies, in DOS's terms.
std::string place_of(Host& host, uint32_t address) {
  const auto blocks = host.machine().dos.blocks();
  if (blocks)
    for (const pcmodel::Dos::Block& b : *blocks) {
      if (address >> 4 == b.mcb) return "in the memory control block at " + hex_text(b.mcb, 4);
      const uint32_t begin = uint32_t{b.segment} << 4, end = begin + (uint32_t{b.size} << 4);
      if (address >= begin && address < end)
        return "in the " + std::string(b.owner == 0 ? "free" : "allocated") + " DOS block at " +
               hex_text(b.segment, 4) + ", offset " + hex_text(address - begin, 4);
    }
  return "at linear " + hex_text(address, 5);
}

// The window runs from 0xA0000 up to but not including 0xB0000. before_call() copies no bytes
// inside it, because the planes behind it travel with the adapter's state.
constexpr uint32_t kVideoStart = 0xA0000;
constexpr uint32_t kVideoEnd = 0xB0000;

std::optional<size_t> first_difference(const uint8_t* a, const uint8_t* b, size_t size) {
  if (std::memcmp(a, b, size) == 0) return std::nullopt;
  return static_cast<size_t>(std::mismatch(a, a + size, b).first - a);
}

}  // namespace

Lockstep::Lockstep(std::unique_ptr<Host> twin) : twin_(std::move(twin)) {}

uint16_t Lockstep::twin_image_paragraphs() const {
  return static_cast<uint16_t>(twin_->image().load_paragraphs());
}

// Throws, so nothing after a call to it runs: init() and call() need no early returns, and
// calls_compared_ counts only calls that passed every comparison.
void Lockstep::report(const std::string& label, const std::string& what) {
  throw HostError("lockstep: after " + label + ": " + what);
}

Lockstep::Marks Lockstep::marks(Host& host) {
  const pcmodel::Machine& m = host.machine();
  return {m.dos.calls().size(), m.bios.calls().size(), m.dos.console().size()};
}

// Everything outside the driver is the host's and the test's: the twin
// takes it over as the model machine has it before each call, whatever
// changed it there (host data, a screen drawn by a test, memory a test
// allocated, a BIOS mode preset). As the machines are compared after every
// call, this only carries over what changed between calls.
void Lockstep::before_call(Host& model) {
  const auto end = image_block_end(model);
  // The copies below use the model's load segment and block end for both machines, so the twin's
  // image must occupy the same paragraphs; with differing ends they would overwrite part of its
  // image or leave stale memory behind it.
  if (!end || end != image_block_end(*twin_))
    report("the last call", "the DOS memory chain around the image is damaged");
  const pcmodel::Machine& from = model.machine();
  pcmodel::Machine& to = twin_->machine();
  const uint8_t* source = model.machine().memory.data();
  uint8_t* target = to.memory.data();
  // The first copy stops short of the image's memory control block, one paragraph below the load
  // segment, so the twin keeps its own image and that block. For a load segment of 0x1000 the last
  // byte copied is 0xFFEF.
  const uint32_t image_mcb = (uint32_t{model.load_segment()} - 1) << 4;
  std::memcpy(target, source, image_mcb);
  const uint32_t after_image = uint32_t{*end} << 4;
  std::memcpy(target + after_image, source + after_image, kVideoStart - after_image);
  std::memcpy(target + kVideoEnd, source + kVideoEnd, pcmodel::Memory::kSize - kVideoEnd);
  to.adapter.copy_state_from(from.adapter);
  to.bios.copy_state_from(from.bios);
  to.dos.set_owner(from.dos.owner());
  twin_->data_used_ = model.data_used_;
  // Each machine gets its own marks because the logs may differ in length: regrow_image_blocks()
  // adds a DOS call on one machine only.
  model_marks_ = marks(model);
  twin_marks_ = marks(*twin_);
}

InitResult Lockstep::init(Host& model, uint16_t signature, uint16_t device_word_before) {
  before_call(model);
  const InitResult mine = model.init_alone(signature, device_word_before);
  InitResult theirs{};
  try {
    theirs = twin_->init_alone(signature, device_word_before);
  } catch (const std::exception& e) {
    report("driver_init", std::string("the x86 CPU failed: ") + e.what());
  }
  for (const LoadRequestField& field : load_request_fields) {
    const uint16_t i = field.offset / 2;
    if (mine.request[i] != theirs.request[i])
      report("driver_init", std::string("the LoadRequest's ") + field.name + " differs" +
                                pair(mine.request[i], theirs.request[i], 4));
  }
  // The logs must be compared before the image blocks are lined up, since the host's own resize
  // would count as an extra DOS call on one machine. The memory comparison has to come after it,
  // since it demands equal block ends.
  if (auto d = call_logs_difference(model, true)) report("driver_init", *d);
  regrow_image_blocks(model);
  if (auto d = difference(model, 4)) report("driver_init", *d);
  ++calls_compared_;
  return mine;
}

CallResult Lockstep::call(Host& model, uint8_t slot, std::span<const uint32_t> args) {
  before_call(model);
  const CallResult mine = model.call_alone(slot, args);
  const std::string label = slot_label(slot);
  CallResult theirs{};
  try {
    theirs = twin_->call_alone(slot, args);
  } catch (const std::exception& e) {
    report(label, std::string("the x86 CPU failed: ") + e.what());
  }
  const SlotInfo& info = slot_info(slot);
  const bool ax_counts = info.result != ResultKind::none;
  // For a byte result only AL counts: 0x1241 against 0x0041 XORs to 0x1200, which the mask reduces
  // to 0, so they agree. AX is not checked for a slot that returns nothing, and DX is checked only
  // for far results.
  const uint16_t ax_mask = info.result == ResultKind::byte ? 0x00FF : 0xFFFF;
  if (ax_counts && ((mine.ax ^ theirs.ax) & ax_mask) != 0)
    report(label, "the result differs" + pair(mine.ax & ax_mask, theirs.ax & ax_mask, 4));
  if (info.result == ResultKind::far && mine.dx != theirs.dx)
    report(label, "the result's segment differs" + pair(mine.dx, theirs.dx, 4));
  if (auto d = call_logs_difference(model, false)) report(label, *d);
  if (auto d = difference(model, static_cast<uint16_t>(2 * info.words))) report(label, *d);
  ++calls_compared_;
  return mine;
}

// The host's own resize, between calls: no comparison sees it.
void Lockstep::regrow_image_blocks(Host& model) {
  const auto model_end = image_block_end(model), twin_end = image_block_end(*twin_);
  if (!model_end || !twin_end || *model_end == *twin_end) return;
  Host& smaller = *model_end < *twin_end ? model : *twin_;
  // The shorter block is grown to reach the farther end: with both images at 0x1000 and ends at
  // 0x1180 and 0x1200, the first is resized to 0x200 paragraphs.
  const uint16_t paragraphs =
      static_cast<uint16_t>(std::max(*model_end, *twin_end) - smaller.load_segment());
  pcmodel::Machine& m = smaller.machine();
  const bool tracing = m.trace.enabled();
  // Keeps the host's own resize out of the trace. The earlier setting is put back before the
  // result is tested, so a refused resize does not leave tracing off.
  m.trace.set_enabled(false);
  const pcmodel::Dos::Result regrown = m.dos.resize(smaller.load_segment(), paragraphs);
  m.trace.set_enabled(tracing);
  if (!regrown.ok)
    report("driver_init", "the image blocks cannot be lined up (they end at " +
                              hex_text(*model_end, 4) + " and " + hex_text(*twin_end, 4) + ")");
}

std::optional<std::string> Lockstep::call_logs_difference(Host& model, bool init) const {
  const auto& mine = model.machine().dos.calls();
  const auto& theirs = twin_->machine().dos.calls();
  const size_t my_count = mine.size() - model_marks_.dos_calls;
  const size_t their_count = theirs.size() - twin_marks_.dos_calls;
  if (my_count != their_count)
    return "it made " + std::to_string(my_count) + " DOS calls on the model CPU, " +
           std::to_string(their_count) + " on the x86 CPU";
  for (size_t i = 0; i < my_count; ++i) {
    // These are copies, because the fields allowed to differ are blanked before the comparison and
    // the logs themselves must stay as recorded. Whatever is not blanked must still match.
    pcmodel::Dos::Call a = mine[model_marks_.dos_calls + i];
    pcmodel::Dos::Call b = theirs[twin_marks_.dos_calls + i];
    // Each image resizes its block to its own size; the text printed is
    // compared below, wherever it lies.
    if (init && a.ah == dos_resize_memory && b.ah == dos_resize_memory)
      a.inputs[1] = b.inputs[1] = 0;
    if (a.ah == dos_print_string && b.ah == dos_print_string)
      a.inputs[0] = a.inputs[1] = b.inputs[0] = b.inputs[1] = 0;
    if (!(a == b))
      return "DOS call " + std::to_string(i + 1) + " differs: model AH=" + hex_text(a.ah, 2) + " " +
             hex_text(a.inputs[0], 4) + " " + hex_text(a.inputs[1], 4) +
             ", x86 AH=" + hex_text(b.ah, 2) + " " + hex_text(b.inputs[0], 4) + " " +
             hex_text(b.inputs[1], 4);
  }
  const std::string printed = model.machine().dos.console().substr(model_marks_.console);
  if (printed != twin_->machine().dos.console().substr(twin_marks_.console))
    return "the text printed through DOS differs";

  const auto& my_bios = model.machine().bios.calls();
  const auto& their_bios = twin_->machine().bios.calls();
  if (my_bios.size() - model_marks_.bios_calls != their_bios.size() - twin_marks_.bios_calls)
    return "it made " + std::to_string(my_bios.size() - model_marks_.bios_calls) +
           " BIOS calls on the model CPU, " +
           std::to_string(their_bios.size() - twin_marks_.bios_calls) + " on the x86 CPU";
  for (size_t i = 0; i < my_bios.size() - model_marks_.bios_calls; ++i) {
    const pcmodel::Bios::Call& a = my_bios[model_marks_.bios_calls + i];
    const pcmodel::Bios::Call& b = their_bios[twin_marks_.bios_calls + i];
    if (!(a == b))
      return "BIOS call " + std::to_string(i + 1) + " differs: model AH=" + hex_text(a.ah, 2) +
             ", x86 AH=" + hex_text(b.ah, 2);
  }
  return std::nullopt;
}

std::optional<std::string> Lockstep::difference(Host& model, uint16_t argument_bytes) const {
  const pcmodel::Machine& a = model.machine();
  const pcmodel::Machine& b = twin_->machine();

  const auto& planes_a = a.adapter.packed_planes();
  const auto& planes_b = b.adapter.packed_planes();
  if (planes_a != planes_b) {
    // An element of the packed planes holds the four planes' bytes at one offset, so the index of
    // the first differing element is the offset to search plane by plane.
    const size_t at = static_cast<size_t>(
        std::mismatch(planes_a.begin(), planes_a.end(), planes_b.begin()).first - planes_a.begin());
    for (int p = 0; p < 4; ++p) {
      const auto offset = static_cast<uint16_t>(at);
      if (a.adapter.plane_byte(p, offset) != b.adapter.plane_byte(p, offset))
        return "plane " + std::to_string(p) + " differs at offset " + hex_text(offset, 4) +
               pair(a.adapter.plane_byte(p, offset), b.adapter.plane_byte(p, offset), 2);
    }
  }
  const struct {
    const char* name;
    uint32_t model, x86;
  } adapter[] = {{"Map Mask", a.adapter.map_mask(), b.adapter.map_mask()},
                 {"Function Select", a.adapter.function_select(), b.adapter.function_select()},
                 {"Read Map Select", a.adapter.read_map_select(), b.adapter.read_map_select()},
                 {"Mode", a.adapter.mode(), b.adapter.mode()},
                 {"Bit Mask", a.adapter.bit_mask(), b.adapter.bit_mask()},
                 {"latches", a.adapter.latches(), b.adapter.latches()},
                 {"BIOS mode", a.bios.mode(), b.bios.mode()},
                 {"BIOS page", a.bios.page(), b.bios.page()}};
  // Both values are printed at the same width: 0x12 against 0x34 takes two digits, 0x12 against
  // 0x3400 takes eight, so that the four-byte latches are shown whole.
  for (const auto& r : adapter)
    if (r.model != r.x86)
      return std::string("the adapter's ") + r.name + " differs" +
             pair(r.model, r.x86, r.model > 0xFF || r.x86 > 0xFF ? 8 : 2);
  if (a.adapter.port_writes() != b.adapter.port_writes())
    return "the port writes differ: " + std::to_string(a.adapter.port_writes()) +
           " on the model CPU, " + std::to_string(b.adapter.port_writes()) + " on the x86 CPU";
  if (a.adapter.port_write_digest() != b.adapter.port_write_digest())
    return "the port writes differ in their ports, values or order";

  const uint8_t* mem_a = model.machine().memory.data();
  const uint8_t* mem_b = twin_->machine().memory.data();
  // The model's segments serve for both machines, so the two hosts must have their data and stack
  // at the same paragraphs.
  const uint32_t data = uint32_t{model.data_segment()} << 4;
  if (auto at = first_difference(mem_a + data, mem_b + data, uint32_t{Host::kDataParagraphs} << 4))
    return "the host's data differs at offset " + hex_text(static_cast<uint32_t>(*at), 4) +
           pair(mem_a[data + *at], mem_b[data + *at], 2);
  const uint32_t stack_top = (uint32_t{model.stack_segment()} << 4) + Host::kStackParagraphs * 16;
  // The arguments are taken to start at the very top of the stack, with the 4-byte far return
  // address below them. With 6 bytes of arguments the top 10 bytes are compared.
  const uint32_t stack_from = stack_top - argument_bytes - 4;
  if (auto at = first_difference(mem_a + stack_from, mem_b + stack_from, argument_bytes + 4u))
    return "the host's stack differs at offset " +
           hex_text(
               static_cast<uint32_t>(stack_from + *at - (uint32_t{model.stack_segment()} << 4)),
               4) +
           pair(mem_a[stack_from + *at], mem_b[stack_from + *at], 2);

  const auto end_a = image_block_end(model), end_b = image_block_end(*twin_);
  if (!end_a || !end_b) return std::string("the DOS memory chain is damaged");
  if (*end_a != *end_b)
    return "the image blocks end at different paragraphs" + pair(*end_a, *end_b, 4);
  // One start serves both machines now that the ends are known to be equal. The test below skips
  // an image block that reaches the top of memory, where to - from would be zero or wrap.
  const uint32_t from = uint32_t{*end_a} << 4, to = uint32_t{pcmodel::Dos::kMemoryTop} << 4;
  if (from < to)
    if (auto at = first_difference(mem_a + from, mem_b + from, to - from))
      return "memory differs " + place_of(model, from + static_cast<uint32_t>(*at)) +
             pair(mem_a[from + *at], mem_b[from + *at], 2);
  return std::nullopt;
}

}  // namespace egadrv::host

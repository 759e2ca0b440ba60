/*
 * Plays the program that loads the driver into an emulated PC and calls it. The constructors build
 * or parse an image, load places it in DOS memory and fixes it up, and make_cpu attaches the CPU.
 * After that, init passes the driver a request block and reads the entry table's address back from
 * it, and later calls find their code through that table. Both build a stack frame and go through
 * far_call, which checks the convention on return. With a lockstep attached, init and call hand
 * over to it instead.
 */
#include "host/host.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "driver/interface/argument_stack.h"
#include "host/calling_convention.h"
#include "host/data_layout.h"
#include "host/genuine_image.h"
#include "host/lockstep.h"
#include "host/model_cpu.h"
#include "host/x86_cpu.h"
#include "pc/dos_services.h"

namespace egadrv::host {

// A number outside the slot table gets no name, so slot_info is not asked about it and a message
// can still be built.
std::string slot_label(uint8_t slot) {
  std::string label = "slot " + std::to_string(slot);
  if (slot < slot_count) label += std::string(" (") + slot_info(slot).name + ")";
  return label;
}

const char* cpu_name(CpuKind cpu) {
  return cpu == CpuKind::x86 ? "x86" : "model";
}

namespace {

MzImage built_in_image(CpuKind cpu) {
  return cpu == CpuKind::x86 ? MzImage::parse(genuine_image_file()) : build_driver_image();
}

// Only the exact text "1" turns lockstep on; unset or any other value leaves it off.
bool lockstep_requested() {
  const char* value = std::getenv("EGADRV_LOCKSTEP");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

Host::Host() : Host(CpuKind::model) {}

Host::Host(CpuKind cpu)
    : image_(built_in_image(cpu)), cpu_kind_(cpu), machine_(std::make_unique<pcmodel::Machine>()) {
  load(image_);
  // The twin is made with the x86 kind, so its own constructor fails this test and does not make a
  // further twin.
  if (cpu == CpuKind::model && lockstep_requested())
    run_in_step_with(std::make_unique<Host>(CpuKind::x86));
}

Host::Host(std::span<const uint8_t> image_file) : Host(CpuKind::model, image_file) {}

Host::Host(CpuKind cpu, std::span<const uint8_t> image_file)
    : image_(MzImage::parse(image_file)),
      cpu_kind_(cpu),
      machine_(std::make_unique<pcmodel::Machine>()) {
  load(image_);
}

void Host::restart() {
  if (lockstep_) lockstep_->twin().restart();
  // The CPU was built on this machine and the old load segment, so it goes before power_on and
  // load makes a new one. The two raw pointers alias it and must be cleared with it.
  cpu_.reset();
  model_cpu_ = nullptr;
  x86_cpu_ = nullptr;
  machine_->power_on();
  data_used_ = 0;
  entry_table_ = FarPtr{0, 0};
  initialised_ = false;
  load(image_, lockstep_ ? lockstep_->twin_image_paragraphs() : 0);
}

// Defined here because the header only forward-declares Lockstep, and unique_ptr needs the
// complete type to delete it.
Host::~Host() = default;

void Host::run_in_step_with(std::unique_ptr<Host> twin) {
  if (cpu_kind_ != CpuKind::model || twin->cpu_kind_ != CpuKind::x86)
    throw HostError("lockstep runs a model-CPU host beside an x86-CPU host");
  if (initialised_ || twin->initialised_)
    throw HostError("lockstep must start before the first init");
  // Set before restart, which reads it to restart the twin and to size the image's block.
  lockstep_ = std::make_unique<Lockstep>(std::move(twin));
  restart();  // lays the image out as the twin's lies
}

void Host::load(const MzImage& image, uint16_t min_paragraphs) {
  pcmodel::Dos& dos = machine_->dos;
  // Stack and data are allocated before the image on either CPU, so the order of DOS blocks does
  // not depend on the kind of host.
  auto stack = dos.allocate(kStackParagraphs);
  auto data = dos.allocate(kDataParagraphs);
  if (!stack.ok || !data.ok) throw HostError("no memory for the host's own stack and data");
  stack_segment_ = stack.value;
  data_segment_ = data.value;

  // init_alone calls the load segment at offset 0, so no other entry point would be honoured.
  if (image.initial_cs != 0 || image.initial_ip != 0)
    throw ImageError("image entry point is not 0000:0000");
  // In lockstep the model image takes at least the twin's paragraphs; otherwise the minimum is 0.
  // The sum stays 32-bit so that a size over 0xFFFF is refused below instead of being cut to 16
  // bits.
  const uint32_t paragraphs = std::max<uint32_t>(image.load_paragraphs(), min_paragraphs);
  auto block = paragraphs <= 0xFFFF ? dos.allocate(static_cast<uint16_t>(paragraphs))
                                    : pcmodel::Dos::Result{false, dos_error_insufficient_memory, 0};
  if (!block.ok) throw ImageError("not enough memory to load the image");
  load_segment_ = block.value;
  machine_->memory.load(pcmodel::Memory::linear(load_segment_, 0), image.module.data(),
                        image.module.size());
  // Each fix-up adds the load segment to a word that holds a paragraph relative to the image: the
  // model image's 0x0324 at offset 5, loaded at 0x1000, becomes 0x1324.
  for (const Relocation& r : image.relocations) {
    const uint16_t segment = static_cast<uint16_t>(load_segment_ + r.segment);
    machine_->memory.write16(
        segment, r.offset,
        static_cast<uint16_t>(machine_->memory.read16(segment, r.offset) + load_segment_));
  }
  make_cpu();
}

void Host::make_cpu() {
  if (cpu_kind_ == CpuKind::model) {
    auto cpu = std::make_unique<ModelCpu>(*machine_, load_segment_);
    // cpu_ owns the object; the typed pointer is taken before the move empties the local one.
    model_cpu_ = cpu.get();
    cpu_ = std::move(cpu);
    return;
  }
  auto cpu = std::make_unique<X86Cpu>(
      *machine_, X86CodeRegion{load_segment_, static_cast<uint32_t>(image_.module.size())});
  try {
    const GenuineImageLayout layout = genuine_image_layout(image_.module);
    cpu->set_private_stack(layout.stack_bottom, layout.stack_top);
  } catch (const ImageError&) {
    // Not laid out as the genuine image: its stack is unknown.
  }
  x86_cpu_ = cpu.get();
  cpu_ = std::move(cpu);
}

Driver& Host::driver() {
  if (model_cpu_ == nullptr)
    throw HostError("the driver's own state is there only behind the model CPU, not the " +
                    std::string(cpu_name(cpu_kind_)) + " CPU");
  return model_cpu_->driver();
}

Registers Host::caller_registers(uint16_t sp) const {
  return host::caller_registers(calls_made_, stack_segment_, sp);
}

void Host::far_call(std::optional<uint8_t> slot, uint16_t cs, uint16_t ip, Registers& regs,
                    uint16_t sp_after) {
  // Copied once SP already lies below the arguments, so the check can tell how many bytes the
  // driver removed.
  const Registers before = regs;
  // Counted before the call runs, so a call that throws still uses up its number and the next one
  // gets different register values.
  ++calls_made_;
  cpu_->far_call(cs, ip, regs);
  // The x86 CPU stops a call whose records fill up as it runs; the model
  // CPU's driver makes a bounded number of them in one call, and this stops
  // the run after it.
  if (machine_->logs_full())
    throw HostError(call_label(slot) + ": " + logs_full_message(machine_->log_limit));
  check_convention(slot, before, regs, sp_after);
}

InitResult Host::init(uint16_t signature, uint16_t device_word_before) {
  if (!lockstep_) return init_alone(signature, device_word_before);
  return lockstep_->init(*this, signature, device_word_before);
}

InitResult Host::init_alone(uint16_t signature, uint16_t device_word_before) {
  pcmodel::Memory& memory = machine_->memory;
  const FarPtr request = reserve(2 * load_request_words);
  memory.write16(request.segment, request.offset + load_request_signature, signature);
  memory.write16(request.segment, request.offset + load_request_device_word, device_word_before);

  // The stack is empty at its top, 0x20 * 16 = 0x200. The request's far pointer takes 4 bytes, so
  // the driver starts from SP 0x1FC, before the return address is pushed, and must come back with
  // 0x200.
  const uint16_t sp_before = kStackParagraphs * 16;
  Registers regs = caller_registers(static_cast<uint16_t>(sp_before - 4));
  memory.write16(regs.ss, static_cast<uint16_t>(regs.sp + far_offset_word), request.offset);
  memory.write16(regs.ss, static_cast<uint16_t>(regs.sp + far_segment_word), request.segment);
  far_call(std::nullopt, load_segment_, 0, regs, sp_before);

  last_request_ = request;
  InitResult result{regs.ax, {}};
  for (uint16_t i = 0; i < load_request_words; ++i)
    result.request[i] =
        memory.read16(request.segment, static_cast<uint16_t>(request.offset + 2 * i));
  // The driver writes its table's address into the request block. The constants are byte offsets,
  // hence the halving to index words. This is reached only if far_call did not throw.
  entry_table_ = FarPtr{result.request[load_request_table_offset / 2],
                        result.request[load_request_table_segment / 2]};
  initialised_ = true;
  return result;
}

CallResult Host::call(uint8_t slot, std::span<const uint32_t> args) {
  if (!lockstep_) return call_alone(slot, args);
  return lockstep_->call(*this, slot, args);
}

void Host::check_call(uint8_t slot, size_t arg_count) const {
  if (!initialised_) throw HostError("the driver is not initialised: run init first");
  // Tested before slot_info is used, which is indexed by the slot.
  if (slot >= slot_count) throw HostError("slot " + std::to_string(slot) + ": no such slot");
  const SlotInfo& info = slot_info(slot);
  if (arg_count != info.arg_count)
    throw HostError(slot_label(slot) + ": takes " + std::to_string(info.arg_count) +
                    " arguments, got " + std::to_string(arg_count));
}

CallResult Host::call_alone(uint8_t slot, std::span<const uint32_t> args) {
  check_call(slot, args.size());
  const SlotInfo& info = slot_info(slot);

  pcmodel::Memory& memory = machine_->memory;
  const uint16_t sp_before = kStackParagraphs * 16;
  // A slot with 3 argument words starts at SP 0x200 - 6 = 0x1FA and must return with 0x200, having
  // removed them itself.
  Registers regs = caller_registers(static_cast<uint16_t>(sp_before - 2 * info.words));
  for (uint8_t i = 0; i < info.arg_count; ++i) {
    const uint16_t at = static_cast<uint16_t>(regs.sp + slot_argument_offset(info, i));
    // A far pointer arrives packed, so 0x12345678 is stored as offset 0x5678 and segment 0x1234. A
    // plain word keeps only its low 16 bits.
    if (is_far(info.args[i].kind)) {
      memory.write16(regs.ss, static_cast<uint16_t>(at + far_offset_word),
                     static_cast<uint16_t>(args[i]));
      memory.write16(regs.ss, static_cast<uint16_t>(at + far_segment_word),
                     static_cast<uint16_t>(args[i] >> 16));
    } else {
      memory.write16(regs.ss, at, static_cast<uint16_t>(args[i]));
    }
  }
  // Table entries are near offsets, one word per slot, and the code is called in the table's own
  // segment. The table is read from emulated memory on each call.
  const uint16_t offset =
      memory.read16(entry_table_.segment, static_cast<uint16_t>(entry_table_.offset + 2 * slot));
  far_call(slot, entry_table_.segment, offset, regs, sp_before);
  return {regs.ax, regs.dx};
}

FarPtr Host::reserve(uint32_t bytes) {
  const std::optional<uint32_t> at =
      next_datum_offset(data_used_, bytes, uint32_t{kDataParagraphs} * 16);
  if (!at) throw HostError("host data does not fit in its 64 KiB block");
  const uint32_t start = *at;
  // The end is kept unrounded; the next reservation rounds it up. After 20 bytes used, a datum
  // starts at 32.
  data_used_ = start + bytes;
  // release_data only resets the count, so reused room may still hold old bytes until cleared
  // here.
  for (uint32_t i = 0; i < bytes; ++i)
    machine_->memory.write8(data_segment_, static_cast<uint16_t>(start + i), 0);
  return FarPtr{static_cast<uint16_t>(start), data_segment_};
}

FarPtr Host::place(std::span<const uint8_t> bytes) {
  const FarPtr at = reserve(static_cast<uint32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i)
    machine_->memory.write8(at.segment, static_cast<uint16_t>(at.offset + i), bytes[i]);
  return at;
}

}  // namespace egadrv::host

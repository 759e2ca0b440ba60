#include "host/host.h"

#include <cstring>

#include "driver/frame/entry_table.h"
#include "driver/frame/load_request.h"
#include "host/data_layout.h"
#include "host/model_cpu.h"

namespace egadrv::host {

std::string slot_label(uint8_t slot) {
  std::string label = "slot " + std::to_string(slot);
  if (slot < slot_count) label += std::string(" (") + slot_info(slot).name + ")";
  return label;
}

Host::Host() : image_(build_driver_image()), machine_(std::make_unique<pcmodel::Machine>()) {
  load(image_);
}

Host::Host(std::span<const uint8_t> image_file)
    : image_(MzImage::parse(image_file)), machine_(std::make_unique<pcmodel::Machine>()) {
  load(image_);
}

void Host::restart() {
  cpu_.reset();
  model_cpu_ = nullptr;
  machine_->power_on();
  data_used_ = 0;
  entry_table_ = FarPtr{0, 0};
  initialised_ = false;
  load(image_);
}

Host::~Host() = default;

void Host::load(const MzImage& image) {
  pcmodel::Dos& dos = machine_->dos;
  auto stack = dos.allocate(kStackParagraphs);
  auto data = dos.allocate(kDataParagraphs);
  if (!stack.ok || !data.ok) throw HostError("no memory for the host's own stack and data");
  stack_segment_ = stack.value;
  data_segment_ = data.value;

  if (image.initial_cs != 0 || image.initial_ip != 0)
    throw ImageError("image entry point is not 0000:0000");
  const uint32_t paragraphs = (static_cast<uint32_t>(image.module.size()) + 15) / 16;
  auto block = paragraphs <= 0xFFFF ? dos.allocate(static_cast<uint16_t>(paragraphs))
                                    : pcmodel::Dos::Result{false, 8, 0};
  if (!block.ok) throw ImageError("not enough memory to load the image");
  load_segment_ = block.value;
  machine_->memory.load(pcmodel::Memory::linear(load_segment_, 0), image.module.data(),
                        image.module.size());
  for (const Relocation& r : image.relocations) {
    const uint16_t segment = static_cast<uint16_t>(load_segment_ + r.segment);
    machine_->memory.write16(
        segment, r.offset,
        static_cast<uint16_t>(machine_->memory.read16(segment, r.offset) + load_segment_));
  }
  auto cpu = std::make_unique<ModelCpu>(*machine_, load_segment_);
  model_cpu_ = cpu.get();
  cpu_ = std::move(cpu);
}

Driver& Host::driver() {
  return model_cpu_->driver();
}

InitResult Host::init(uint16_t signature, uint16_t device_word_before) {
  pcmodel::Memory& memory = machine_->memory;
  const FarPtr request = reserve(2 * load_request_words);
  memory.write16(request.segment, request.offset + load_request_signature, signature);
  memory.write16(request.segment, request.offset + load_request_device_word, device_word_before);

  Registers regs;
  regs.ss = stack_segment_;
  regs.sp = kStackParagraphs * 16;
  const uint16_t sp_before = regs.sp;
  regs.sp = static_cast<uint16_t>(regs.sp - 4);
  memory.write16(regs.ss, regs.sp, request.offset);
  memory.write16(regs.ss, static_cast<uint16_t>(regs.sp + 2), request.segment);
  cpu_->far_call(load_segment_, 0, regs);
  if (regs.sp != sp_before) throw HostError("driver_init left the stack unbalanced");

  InitResult result{regs.ax, {}};
  for (uint16_t i = 0; i < load_request_words; ++i)
    result.request[i] =
        memory.read16(request.segment, static_cast<uint16_t>(request.offset + 2 * i));
  entry_table_ = FarPtr{result.request[1], result.request[2]};
  initialised_ = true;
  return result;
}

CallResult Host::call(uint8_t slot, std::span<const uint32_t> args) {
  if (!initialised_) throw HostError("the driver is not initialised: run init first");
  if (slot >= slot_count) throw HostError("slot " + std::to_string(slot) + ": no such slot");
  const SlotInfo& info = slot_info(slot);
  if (!info.built) throw HostError(slot_label(slot) + ": not built yet");
  if (args.size() != info.arg_count)
    throw HostError(slot_label(slot) + ": takes " + std::to_string(info.arg_count) +
                    " arguments, got " + std::to_string(args.size()));

  pcmodel::Memory& memory = machine_->memory;
  Registers regs;
  regs.ss = stack_segment_;
  regs.sp = kStackParagraphs * 16;
  const uint16_t sp_before = regs.sp;
  for (size_t i = 0; i < args.size(); ++i) {
    if (is_far(info.args[i].kind)) {
      regs.sp = static_cast<uint16_t>(regs.sp - 4);
      memory.write16(regs.ss, regs.sp, static_cast<uint16_t>(args[i]));
      memory.write16(regs.ss, static_cast<uint16_t>(regs.sp + 2),
                     static_cast<uint16_t>(args[i] >> 16));
    } else {
      regs.sp = static_cast<uint16_t>(regs.sp - 2);
      memory.write16(regs.ss, regs.sp, static_cast<uint16_t>(args[i]));
    }
  }
  const uint16_t sp_pushed = regs.sp;
  const uint16_t offset =
      memory.read16(entry_table_.segment, static_cast<uint16_t>(entry_table_.offset + 2 * slot));
  cpu_->far_call(entry_table_.segment, offset, regs);
  if (regs.sp != sp_before)
    throw HostError(slot_label(slot) + " removed " +
                    std::to_string(static_cast<int16_t>(regs.sp - sp_pushed)) +
                    " bytes of arguments instead of " + std::to_string(2 * info.words));
  return {regs.ax, regs.dx};
}

FarPtr Host::reserve(uint32_t bytes) {
  const std::optional<uint32_t> at =
      next_datum_offset(data_used_, bytes, uint32_t{kDataParagraphs} * 16);
  if (!at) throw HostError("host data does not fit in its 64 KiB block");
  const uint32_t start = *at;
  data_used_ = start + bytes;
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

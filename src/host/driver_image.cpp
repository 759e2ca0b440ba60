#include <cstring>

#include "driver/frame/entry_table.h"
#include "driver/interface/adapter_description.h"
#include "host/image_layout.h"
#include "host/mz_image.h"

namespace egadrv::host {
namespace {

constexpr uint8_t kNearJump = 0xE9;
constexpr uint8_t kFarReturn = 0xCB;
constexpr uint8_t kFarReturnPopping = 0xCA;
constexpr uint8_t kNop = 0x90;

void put_word(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A code cell: the far return that removes `bytes` of arguments, padded.
void put_return(std::vector<uint8_t>& module, uint16_t at, uint16_t bytes) {
  module[at] = kFarReturn;
  if (bytes != 0) {
    module[at] = kFarReturnPopping;
    put_word(module, at + 1u, bytes);
  }
}

}  // namespace

// In this build the driver's code runs natively beside the emulated PC, so
// each code cell of the image holds just the far return its slot ends with;
// the model CPU runs the driver's operation behind the cell, then that
// return. Everything the host reads (the jump, the description pointer, the
// notice, the entry table) is laid out as in a genuine image.
MzImage build_driver_image() {
  MzImage image;
  image.module.assign(image_module_size, 0);
  std::vector<uint8_t>& m = image.module;

  m[image_jump_offset] = kNearJump;
  put_word(m, image_jump_offset + 1, static_cast<uint16_t>(image_init_code_offset - 3));

  put_word(m, image_description_ptr_offset, image_description_data_offset);
  put_word(m, image_description_ptr_offset + 2, image_data_paragraph);
  image.relocations.push_back({image_description_ptr_offset + 2, 0});

  std::memcpy(&m[image_sign_on_offset], sign_on_notice, sizeof sign_on_notice - 1);

  for (uint16_t at = image_init_code_offset; at < slot_code_offset(slot_count); ++at)
    m[at] = kNop;
  put_return(m, image_init_code_offset, 4);
  for (uint8_t k = 0; k < slot_count; ++k) {
    const uint8_t owner = slot_code_owner(k);
    put_word(m, image_entry_table_offset + 2u * k, slot_code_offset(owner));
    if (owner == k) put_return(m, slot_code_offset(k), 2 * slot_info(k).words);
  }

  std::memcpy(&m[image_data_offset + image_description_data_offset], adapter_description,
              sizeof adapter_description);
  std::memcpy(&m[image_data_offset + image_version_data_offset], version_text, sizeof version_text);
  return image;
}

}  // namespace egadrv::host

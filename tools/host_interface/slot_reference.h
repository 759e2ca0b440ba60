#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace egadrv::host_interface {

// The description of slot `number` (src/driver/interface/slot_descriptions.h),
// or nullptr when it has none or more than one.
const char* slot_description(uint8_t number);

// Words in a text, as a reader counts them: runs of characters between
// spaces and line ends.
size_t word_count(std::string_view text);

// The reference section of one slot: a heading naming it ("### 21 oval"),
// its call with the arguments' kinds, words and result, then its description.
std::string slot_section(uint8_t number);

}  // namespace egadrv::host_interface

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/frame/load_request.h"
#include "egadrv/dos/dos_formats.h"

namespace egadrv::tool {

// RESULTS.BIN, as the DOS host program writes it.
struct DosCallResult {
  uint16_t slot = 0;
  uint16_t ax = 0;
  uint16_t dx = 0;
  uint16_t faults = 0;  // DosFault bits
  uint32_t console_position = 0;
  std::vector<uint8_t> data;  // the host data block after the call
};

struct DosResults {
  uint16_t init_result = 0;
  uint16_t request[load_request_words] = {};
  uint16_t load_segment = 0;
  uint16_t data_segment = 0;
  uint16_t init_faults = 0;
  uint32_t init_console_position = 0;
  std::vector<DosCallResult> calls;  // as many as completed
};

// "SP, DS": the registers a fault mask names.
std::string fault_names(uint16_t faults);

// Reads RESULTS.BIN; a call record cut short ends the list. Throws
// std::runtime_error when the file does not start with a whole first record.
DosResults parse_results(std::string_view bytes);

// The position in standard output the DOS host records when it is no file.
inline constexpr uint32_t kNoConsole = 0xFFFFFFFF;

}  // namespace egadrv::tool

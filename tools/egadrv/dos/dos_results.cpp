/*
 * Decodes the DOS host's results from raw bytes and turns fault masks into register names. The
 * parser demands a whole first record with the right tag and version, then walks the call records
 * until the rest cannot hold another. The integer readers rely on it to have checked the length
 * beforehand.
 */
#include "egadrv/dos/dos_results.h"

#include <stdexcept>

namespace egadrv::tool {
namespace {

uint16_t get16(std::string_view bytes, size_t at) {
  // The casts to uint8_t come first because char may be signed: 0xFF would widen to -1 and set the
  // other byte's bits too.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t get32(std::string_view bytes, size_t at) {
  return get16(bytes, at) | (uint32_t{get16(bytes, at + 2)} << 16);
}

}  // namespace

std::string fault_names(uint16_t faults) {
  std::string names;
  for (const host::KeptRegister& k : host::kept_registers)
    if (faults & k.fault_bit) names += std::string(names.empty() ? "" : ", ") + k.name;
  return names;
}

DosResults parse_results(std::string_view bytes) {
  if (bytes.size() < dos_init_record_bytes || bytes.substr(0, 4) != dos_results_tag ||
      get16(bytes, 4) != dos_format_version)
    throw std::runtime_error("the DOS host wrote no results");
  DosResults r;
  r.init_result = get16(bytes, 6);
  for (int i = 0; i < load_request_words; ++i)
    r.request[i] = get16(bytes, 8 + 2 * i);
  r.load_segment = get16(bytes, 18);
  r.data_segment = get16(bytes, 20);
  r.init_faults = get16(bytes, 22);
  r.init_console_position = get32(bytes, 24);
  size_t at = dos_init_record_bytes;
  // at never passes the size, so this unsigned subtraction cannot wrap.
  while (bytes.size() - at >= dos_call_record_bytes) {
    DosCallResult c;
    c.slot = get16(bytes, at);
    c.ax = get16(bytes, at + 2);
    c.dx = get16(bytes, at + 4);
    c.faults = get16(bytes, at + 6);
    c.console_position = get32(bytes, at + 8);
    const uint16_t length = get16(bytes, at + 12);
    at += dos_call_record_bytes;
    if (bytes.size() - at < length) break;
    c.data.assign(bytes.begin() + at, bytes.begin() + at + length);
    at += length;
    r.calls.push_back(std::move(c));
  }
  return r;
}

}  // namespace egadrv::tool

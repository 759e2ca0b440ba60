#pragma once

// The formats the tool and the DOS host program share: CALLS.BIN, which the
// tool writes and the DOS host reads, and RESULTS.BIN, which the DOS host
// writes and the tool reads (docs/dos-host.md). The DOS host's NASM include
// of these values (dos_host_formats.inc) is generated from this file.

#include <cstddef>
#include <cstdint>

#include "host/kept_registers.h"

namespace egadrv::tool {

inline constexpr uint16_t dos_format_version = 1;
inline constexpr const char dos_calls_tag[] = "EGCL";
inline constexpr const char dos_results_tag[] = "EGRS";

// RESULTS.BIN's first record: tag, version, driver_init's AX, the
// LoadRequest's five words, the load and host data paragraphs, init's
// faults, the console position.
inline constexpr size_t dos_init_record_bytes = 4 + 2 + 2 + 10 + 2 + 2 + 2 + 4;
// Each call's record: slot, AX, DX, faults, console position (two words),
// data length; the host data block's bytes follow.
inline constexpr size_t dos_call_record_bytes = 14;

// What a call failed to give back as the DOS host found it after the call,
// one bit each in a record's faults word: host::kept_registers gives each
// register's bit and name. The bits the tests name:
enum DosFault : uint16_t {
  kFaultSp = 0x01,
  kFaultSs = 0x02,
  kFaultDs = 0x04,
  kFaultEs = 0x08,
  kFaultBp = 0x10,
  kFaultSi = 0x20,
  kFaultDi = 0x40,
  kFaultDirection = 0x80,
  kFaultFs = 0x100,
  kFaultGs = 0x200,
  kFaultEsiHigh = 0x400,
  kFaultEdiHigh = 0x800,
  kFaultEbpHigh = 0x1000,
  kFaultEspHigh = 0x2000,
};

}  // namespace egadrv::tool

#pragma once

// Every drawing workload of the cost model, as lists of slot calls with
// their host data, and one way of running any of them on either CPU that
// records what reached the adapter: port writes and video-memory accesses,
// counted and hashed in order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/interface/slot_id.h"
#include "host/host.h"

namespace egadrv::bench {

// One argument of a workload call: a word, host data the slot reads through
// a far pointer, or zeroed room the slot writes through one.
struct WorkloadArg {
  enum class Kind : uint8_t { word, data, out };
  Kind kind = Kind::word;
  uint16_t word = 0;           // Kind::word
  std::vector<uint8_t> bytes;  // Kind::data
  uint16_t out_bytes = 0;      // Kind::out

  WorkloadArg(int w) : word(uint16_t(w)) {}
  static WorkloadArg data(std::vector<uint8_t> b);
  static WorkloadArg out(uint16_t n);
  static WorkloadArg text(std::string_view s);  // zero-terminated
};

struct WorkloadCall {
  Slot slot;
  std::vector<WorkloadArg> args;
  // A measured call counts towards calls and instructions; an unmeasured
  // one (a move_to before an image) only prepares the next. Both are traced.
  bool measured = true;
};

struct NamedWorkload {
  std::string name;  // short, for tables and benchmark names: "track_flat"
  std::string what;  // one line for the cost-model table
  // After open_display (maximum zoom 4), a full-screen clip window, origin
  // (0, 0) and colour 1 in OR mode; not recorded.
  std::vector<WorkloadCall> setup;
  std::vector<WorkloadCall> calls;  // recorded
};

// The cost model's workloads, in the order of its table, each built from a
// fixed seed.
const std::vector<NamedWorkload>& workload_catalogue();
// The workload of that name; std::out_of_range when there is none.
const NamedWorkload& workload_named(std::string_view name);

struct WorkloadRun {
  uint64_t calls = 0;         // measured calls
  uint64_t instructions = 0;  // guest instructions of the measured calls (x86 CPU, counting)
  uint64_t video_reads = 0;
  uint64_t video_writes = 0;
  uint64_t port_writes = 0;
  // FNV-1a over the video accesses in order: each read's offset, each
  // write's offset and value.
  uint64_t access_hash = 0;
  // FNV-1a over the port writes and video accesses together, in order:
  // each port write's port and value as well.
  uint64_t sequence_hash = 0;
  // When instructions are counted: how often each byte offset of the image
  // began an instruction during the measured calls, and the image's bytes as
  // loaded (fix-ups applied), for the cost model.
  std::vector<uint64_t> profile;
  std::vector<uint8_t> code;

  uint64_t accesses() const { return video_reads + video_writes; }
  double per_call() const { return calls ? double(instructions) / double(calls) : 0; }
  double per_access() const { return accesses() ? double(instructions) / double(accesses()) : 0; }
};

// Runs the workload on a fresh host with the given CPU's built-in image.
// Before recording, the adapter is put explicitly into the standing state the
// driver relies on between slots (write mode 0, Bit Mask 0xFF, Enable
// Set/Reset 0, no rotation). Instructions are counted only on the x86 CPU
// and only when asked (a hook on every guest instruction).
WorkloadRun run_workload(const NamedWorkload& w, host::CpuKind cpu, bool count_instructions);

// The standing adapter state above, written to the adapter's ports.
void set_standing_adapter_state(pcmodel::EgaAdapter& adapter);

}  // namespace egadrv::bench

#pragma once

// The genuine image's drawing workloads on the x86 CPU, counted in guest
// instructions and video-memory accesses, and the hand-written kernels that
// make the same accesses, run the same way.

#include <cstdint>
#include <span>

namespace egadrv::bench {

enum class Workload {
  fill,     // one full-screen fill_rect (slot 44)
  lines,    // 1,000 random slanted lines (slot 28)
  circles,  // 100 filled circles of radius 20..60 (slot 21); no kernel
  text,     // 1,000 bitmap characters at unaligned columns (slot 33), 40 texts of 25
  no_op,    // 1,000 no_op calls (slot 18)
};

struct WorkloadCount {
  uint64_t calls = 0;
  uint64_t instructions = 0;  // guest instructions, entry to return, summed over the calls
  uint64_t accesses = 0;      // video-memory reads and writes
  // FNV-1a over the video accesses in order: each read's offset, each
  // write's offset and value. Equal hashes: the same access sequence.
  uint64_t access_hash = 0;

  double per_access() const { return accesses ? double(instructions) / double(accesses) : 0; }
  double per_call() const { return calls ? double(instructions) / double(calls) : 0; }
};

// The workload through the genuine image's slots, after open_display, a
// full-screen clip window and colour 1 (not counted). Counting instructions
// runs every guest instruction through a hook; without it `instructions`
// stays 0.
WorkloadCount run_driver_workload(Workload w, bool count_instructions = true);

// The workload by the hand-written kernel; Workload::circles has none and
// gives an empty count.
WorkloadCount run_anchor_workload(Workload w, bool count_instructions = true);
bool has_anchor(Workload w);

// The assembled kernels (bench/anchors), as one flat binary.
std::span<const uint8_t> anchor_kernels_image();

}  // namespace egadrv::bench

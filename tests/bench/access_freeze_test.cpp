// What every workload of the cost model does to the adapter is fixed: the
// port writes and video-memory accesses, with their offsets and values, in
// their order. Faster drawing code changes the instructions between them,
// never them. Each row holds the count and hash of the sequence the image
// made when the row was written; the genuine image and the model driver
// must both still make it, from the same standing adapter state.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "workloads/workload_catalogue.h"

namespace egadrv::bench {
namespace {

struct FrozenSequence {
  const char* workload;
  uint64_t port_writes;
  uint64_t video_reads;
  uint64_t video_writes;
  uint64_t sequence_hash;
};

// clang-format off
constexpr FrozenSequence frozen[] = {
    {"fill", 4, 28000, 28000, 0xd40905e699244bff},
    {"rectangles", 440, 24118, 24118, 0x5a5220a96860bf8a},
    {"lines", 4000, 238041, 238041, 0x6fef8c8a457bb0a1},
    {"dashed_lines", 4000, 238041, 238041, 0x4b1c54b74032af83},
    {"bus_lines", 2400, 67598, 67598, 0x57db7462c33a3c58},
    {"grids", 12, 6336, 6336, 0x545f0d28a21f88ef},
    {"dot_patterns", 40, 1000, 1000, 0x78889aa4dd1ee654},
    {"circles", 32912, 78454, 78454, 0xf73d8ccee1743acd},
    {"circles_zoom2", 16460, 21559, 21559, 0x12dda379bac2a2fa},
    {"outlined_circles", 400, 24104, 24104, 0x8af8ac88c88e60d5},
    {"track_flat", 14408, 9327, 9327, 0x4b844cc63184b35c},
    {"track_round", 23400, 13737, 13737, 0xdfbca8d877e999b2},
    {"thick_arcs", 23680, 13298, 13298, 0x0aed8dffb66efc0e},
    {"text", 4000, 16000, 16000, 0x1b2353ea16a51b9e},
    {"stroke_text", 8120, 9635, 9635, 0x74e440a693bff217},
    {"image_0", 40, 5760, 5760, 0x9a6459c35dbd5fa4},
    {"image_1", 40, 5760, 5760, 0x9565a509999e57e5},
    {"image_2", 40, 5760, 5760, 0x226361bc8c235806},
    {"image_3", 40, 5760, 5760, 0xfaa035277c5d5a5e},
    {"image_4", 40, 5760, 5760, 0xbbd483bf56c9c6d8},
    {"image_5", 40, 5760, 5760, 0xab574f1663770119},
    {"image_6", 40, 5760, 5760, 0xdc5faf2c25c0431e},
    {"image_7", 40, 5760, 5760, 0xb006cd04fbd59f38},
    {"save_restore", 320, 22040, 22040, 0xff5c1dc8659ea79f},
    {"capture", 112060, 56000, 0, 0x8b6345d49a0625ed},
    {"arrow_cursor", 1176, 5728, 5728, 0xea5a803c34ce5ee2},
    {"crosshair_cursor", 1600, 8594, 8594, 0x8fa146b01d7fce23},
    {"no_op", 0, 0, 0, 0xcbf29ce484222325},
};
// clang-format on

std::string row_of(const std::string& name, const WorkloadRun& run) {
  char row[160];
  std::snprintf(row, sizeof row,
                "{\"%s\", %" PRIu64 ", %" PRIu64 ", %" PRIu64 ", 0x%016" PRIx64 "},", name.c_str(),
                run.port_writes, run.video_reads, run.video_writes, run.sequence_hash);
  return row;
}

const FrozenSequence* frozen_row(const std::string& name) {
  for (const FrozenSequence& f : frozen)
    if (name == f.workload) return &f;
  return nullptr;
}

void expect_frozen(host::CpuKind cpu) {
  for (const NamedWorkload& w : workload_catalogue()) {
    SCOPED_TRACE(w.name);
    const WorkloadRun run = run_workload(w, cpu, false);
    const FrozenSequence* f = frozen_row(w.name);
    ASSERT_NE(f, nullptr) << "no frozen sequence; today's: " << row_of(w.name, run);
    EXPECT_EQ(run.port_writes, f->port_writes);
    EXPECT_EQ(run.video_reads, f->video_reads);
    EXPECT_EQ(run.video_writes, f->video_writes);
    EXPECT_EQ(run.sequence_hash, f->sequence_hash) << "now: " << row_of(w.name, run);
  }
}

TEST(AccessFreeze, TheGenuineImageMakesEveryWorkloadsFrozenSequence) {
  expect_frozen(host::CpuKind::x86);
}

TEST(AccessFreeze, TheModelDriverMakesEveryWorkloadsFrozenSequence) {
  expect_frozen(host::CpuKind::model);
}

TEST(AccessFreeze, EveryFrozenRowNamesAWorkload) {
  EXPECT_EQ(std::size(frozen), workload_catalogue().size());
  for (const FrozenSequence& f : frozen) {
    SCOPED_TRACE(f.workload);
    EXPECT_NO_THROW(workload_named(f.workload));
  }
}

// A workload whose calls were refused would freeze an empty sequence and
// protect nothing.
TEST(AccessFreeze, EveryDrawingWorkloadReachesTheAdapter) {
  for (const FrozenSequence& f : frozen) {
    if (std::string(f.workload) == "no_op") continue;
    SCOPED_TRACE(f.workload);
    EXPECT_GT(f.port_writes, 0u);
    EXPECT_GT(f.video_reads, 0u);
  }
}

}  // namespace
}  // namespace egadrv::bench

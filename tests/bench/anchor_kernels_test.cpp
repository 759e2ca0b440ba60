// The hand-written kernels the instruction-count benchmarks are read
// against make exactly the driver's video-memory accesses for the same
// workload: the same reads and writes of the same offsets and values, in the
// same order.
#include <gtest/gtest.h>

#include "support/lockstep_marks.h"
#include "workloads/x86_workloads.h"

namespace egadrv::bench {
namespace {

TEST(AnchorKernels, MakeTheDriversAccessSequence) {
  EGADRV_SKIP_IN_LOCKSTEP(slow);
  for (Workload w : {Workload::fill, Workload::lines, Workload::text, Workload::no_op}) {
    SCOPED_TRACE(static_cast<int>(w));
    const WorkloadCount driver = run_driver_workload(w, false);
    const WorkloadCount anchor = run_anchor_workload(w, false);
    EXPECT_EQ(driver.calls, anchor.calls);
    EXPECT_EQ(driver.accesses, anchor.accesses);
    EXPECT_EQ(driver.access_hash, anchor.access_hash);
    if (w != Workload::no_op) {
      EXPECT_GT(driver.accesses, 0u);
    }
  }
}

}  // namespace
}  // namespace egadrv::bench

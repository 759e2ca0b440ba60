#pragma once

// Marks for the tests the lockstep pass leaves out. That pass (the CTest
// entries Lockstep.HostSuites.*) runs the whole test binary again with
// EGADRV_LOCKSTEP=1, every test Host then running the genuine image on the
// x86 CPU in step with the model; a test that cannot or need not run so says
// so where it is written, and the pass reports it as skipped with the reason.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace egadrv::testing {

enum class LockstepSkip {
  // Reaches into the C++ driver behind the model CPU (its functions or
  // fields): the genuine image's twin would not see the change.
  white_box,
  // Too long for a lockstep pass, or compares the two CPUs itself.
  slow,
};

inline bool in_lockstep_pass() {
  const char* value = std::getenv("EGADRV_LOCKSTEP");
  return value != nullptr && std::string_view(value) == "1";
}

inline const char* lockstep_skip_reason(LockstepSkip kind) {
  return kind == LockstepSkip::white_box
             ? "white-box: reaches into the C++ driver, which the genuine image cannot follow"
             : "slow: too long for the lockstep pass, or runs both CPUs itself";
}

}  // namespace egadrv::testing

// First in a test's body, or in a fixture's SetUp for all of its tests:
// EGADRV_SKIP_IN_LOCKSTEP(white_box) or EGADRV_SKIP_IN_LOCKSTEP(slow).
#define EGADRV_SKIP_IN_LOCKSTEP(kind)        \
  if (::egadrv::testing::in_lockstep_pass()) \
  GTEST_SKIP() << ::egadrv::testing::lockstep_skip_reason(::egadrv::testing::LockstepSkip::kind)

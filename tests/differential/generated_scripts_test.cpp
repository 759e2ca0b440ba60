// Generated host sessions over every group of slots, run on the model CPU
// and, in step, the genuine image on the x86 CPU, the two machines compared
// after every call (planes, adapter state and port writes, host data and
// stack, the driver's blocks, results, DOS and BIOS calls).
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "differential/script_generator.h"
#include "driver/frame/entry_table.h"
#include "host/lockstep.h"
#include "support/lockstep_marks.h"

namespace egadrv::differential {
namespace {

constexpr uint32_t kScripts = 200;
constexpr int kCallsPerScript = 30;

TEST(GeneratedScripts, AgreeOnBothCpus) {
  EGADRV_SKIP_IN_LOCKSTEP(slow);
  host::Host host(host::CpuKind::model);
  host.run_in_step_with(std::make_unique<host::Host>(host::CpuKind::x86));
  std::set<uint8_t> slots_called;
  size_t calls = 0;
  for (uint32_t seed = 0; seed < kScripts; ++seed) {
    const Script script = generate_script(seed, kCallsPerScript);
    host.restart();
    try {
      host.init(script.signature);
    } catch (const std::exception& e) {
      FAIL() << "seed " << seed << ", init: " << e.what();
    }
    for (size_t i = 0; i < script.calls.size(); ++i) {
      const ScriptCall& call = script.calls[i];
      try {
        host.call(call.slot, place_arguments(host, call));
      } catch (const std::exception& e) {
        FAIL() << "seed " << seed << ", call " << i << " (" << describe(call) << "): " << e.what();
      }
      slots_called.insert(call.slot);
      ++calls;
    }
  }
  // The generator reaches every slot, and every call was compared.
  EXPECT_EQ(slots_called.size(), size_t{slot_count});
  EXPECT_EQ(host.lockstep()->calls_compared(), calls + kScripts);  // the inits too
  RecordProperty("calls", static_cast<int>(calls));
}

}  // namespace
}  // namespace egadrv::differential

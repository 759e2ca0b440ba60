/*
 * Runs a model-CPU host and an x86 host side by side: a call made on the model host is repeated on
 * its twin, and a difference comes back as a HostError naming that call. One test counts matching
 * calls, two damage the genuine image to provoke a report, and the last checks which pairs are
 * refused.
 */
#include "host/lockstep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/interface/slot_id.h"
#include "host/genuine_image.h"
#include "host/image_layout.h"

namespace egadrv::host {
namespace {

// The model image from its file, so that EGADRV_LOCKSTEP does not pair it
// already.
std::unique_ptr<Host> in_step(std::unique_ptr<Host> twin) {
  auto host = std::make_unique<Host>(CpuKind::model, build_driver_image().serialize());
  host->run_in_step_with(std::move(twin));
  return host;
}

MzImage genuine() {
  return MzImage::parse(genuine_image_file());
}

TEST(Lockstep, TheBuffersLieAtTheSameParagraphsOnBothMachines) {
  auto host = in_step(std::make_unique<Host>(CpuKind::x86));
  ASSERT_TRUE(host->in_lockstep());
  host->init(0xA55B);  // both images resize their blocks, each to its own size
  const FarPtr buffer = host->reserve(2), error = host->reserve(1);
  host->call(Slot::open_display, {buffer, 4, error});
  const CallResult work = host->call(Slot::get_work_buffer);
  EXPECT_NE(work.dx, 0);
  host->call(Slot::set_clip_window, {0, 0, 639, 349});
  host->call(Slot::fill_rect, {10, 10, 100, 50});
  host->call(Slot::close_display);
  host->restart();
  host->init(0xA55A);
  // Both inits count, with the five slot calls between them: 1 + 5 + 1 = 7. Reserving memory and
  // restarting add nothing.
  EXPECT_EQ(host->lockstep()->calls_compared(), 7u);
}

TEST(Lockstep, ADifferenceIsReportedAtTheCallThatMadeIt) {
  MzImage image = genuine();
  // The genuine image with another sign-on notice: init prints it.
  const auto notice = image.module.begin() + image_sign_on_offset;
  *std::find(notice, notice + 80, '$') = '!';
  auto host = in_step(std::make_unique<Host>(CpuKind::x86, image.serialize()));
  EXPECT_NO_THROW(host->init(0xA55A));  // prints nothing
  try {
    // This signature prints. With its '$' gone the altered notice runs on to the next one in
    // memory, so the two texts differ.
    host->init(0xA55B);
    ADD_FAILURE() << "not reported";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "lockstep: after driver_init: the text printed through DOS differs");
  }
}

TEST(Lockstep, AFaultOnTheX86CpuIsADifference) {
  MzImage image = genuine();
  image.module[0] = 0x0F;  // the jump to init becomes an invalid opcode
  image.module[1] = 0x0B;
  auto host = in_step(std::make_unique<Host>(CpuKind::x86, image.serialize()));
  try {
    host->init(0xA55A);
    ADD_FAILURE() << "not reported";
  } catch (const HostError& e) {
    // Only the start is compared, since the address that follows depends on where the image was
    // loaded.
    EXPECT_TRUE(std::string(e.what()).starts_with(
        "lockstep: after driver_init: the x86 CPU failed: invalid opcode (exception 6) at "))
        << e.what();
  }
}

TEST(Lockstep, PairsOnlyAModelHostBeforeInitWithAnX86Host) {
  Host model(CpuKind::model, build_driver_image().serialize());
  EXPECT_THROW(model.run_in_step_with(std::make_unique<Host>(CpuKind::model)), HostError);
  // The refused pairing leaves the model host usable: it can still be initialised, and after that
  // even an x86 twin comes too late.
  model.init(0xA55A);
  EXPECT_THROW(model.run_in_step_with(std::make_unique<Host>(CpuKind::x86)), HostError);
}

}  // namespace
}  // namespace egadrv::host

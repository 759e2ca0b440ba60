#pragma once

// The set-up every driver test starts from. Two fixtures, one picture:
//
// - DriverFixture (this file), white-box: a Driver over a Pc over a
//   pcmodel::Machine, no host; the test calls the driver's functions
//   directly and reads its records.
// - HostFixture (host_fixture.h): the driver loaded by the model host and
//   called through its entry slots with the stack convention, by name
//   (Slot::oval) with far pointers as FarPtr.
//
// Both start as Start::loaded (the driver just loaded, for a host also
// initialised) or Start::drawing (also drawing on a window that is the
// whole screen at divisor 1, origin (0, 0), colour 1, OR; a host opens the
// screen first). Both are a MachineView (machine_view.h): picture(x, y, w,
// h) gives w x h pixels of the visible screen from device (x, y) as text
// rows ending in '\n', '#' lit; art({...}) writes the expected picture the
// same way; lit() the lit points, lit_box() their extent, planes(), the
// trace and DOS memory likewise.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "driver/frame/lifecycle.h"
#include "driver/state/draw_state_ops.h"
#include "pcmodel/machine.h"
#include "support/machine_view.h"

namespace egadrv::testing {

enum class Start {
  loaded,   // straight after load: no window, colour 0x0F, OR
  drawing,  // the whole screen as the window at divisor 1, origin (0, 0), colour 1, OR
};

namespace detail {
// Holds the machine so that it is built before the view on it.
struct OwnMachine {
  pcmodel::Machine owned_machine;
};
}  // namespace detail

// One driver on its own emulated PC. Host data lives in two places: a small
// DOS block at the bottom of memory for out-words (at(), buffer_word(),
// error_byte()), and a segment in the middle of free memory, away from the
// DOS blocks, for texts and images (put()); the driver's buffers come from
// the top.
struct DriverFixture : detail::OwnMachine, MachineView {
  static constexpr uint16_t host_data_segment = 0x5000;

  Pc pc{owned_machine};
  Driver d{pc};
  uint16_t data = 0;

  explicit DriverFixture(Start start = Start::loaded) : MachineView(owned_machine) {
    data = machine().dos.allocate(0x10).value;
    if (start == Start::drawing) {
      set_clip_window(d, 0, 0, 639, 349);
      set_color(d, 1);
    }
  }
  DriverFixture(const DriverFixture&) = delete;
  DriverFixture& operator=(const DriverFixture&) = delete;

  // The out-words block.
  FarPtr at(uint16_t offset) const { return FarPtr{offset, data}; }
  FarPtr buffer_word() const { return at(0); }
  FarPtr error_byte() const { return at(2); }
  uint16_t buffer_word_value() const { return memory().read16(data, 0); }
  uint8_t error_value() const { return memory().read8(data, 2); }

  // acquire_buffers with the fixture's out-pointers; returns the error byte.
  uint8_t acquire(uint16_t max_zoom) {
    acquire_buffers(d, buffer_word(), max_zoom, error_byte());
    return error_value();
  }
  // The buffers for divisors up to max_zoom, which must be granted.
  void acquire_granted(uint16_t max_zoom) {
    ASSERT_EQ(acquire(max_zoom), 0) << "acquire_buffers refused";
  }
  void give_work_buffer() { acquire_granted(1); }
  uint16_t work_segment() const { return d.screen.work_buffer.segment; }
  // The buffers for divisor z, then set_zoom(z): mapping looks up the table.
  void use_zoom(uint16_t z) {
    acquire_granted(z);
    set_zoom(d, z);
    ASSERT_EQ(d.draw.zoom, z);
  }

  // The ZoomTable's words.
  uint16_t entry(uint16_t i) const {
    return memory().read16(d.draw.zoom_table, static_cast<uint16_t>(i << 1));
  }
  void set_entry(uint16_t i, uint16_t value) {
    memory().write16(d.draw.zoom_table, static_cast<uint16_t>(i << 1), value);
  }

  // Texts and images at host_data_segment.
  FarPtr put(const std::vector<uint8_t>& bytes, uint16_t offset = 0) {
    for (size_t i = 0; i < bytes.size(); ++i)
      memory().write8(host_data_segment, static_cast<uint16_t>(offset + i), bytes[i]);
    return FarPtr{offset, host_data_segment};
  }
  FarPtr put_text(const std::string& text, uint16_t offset = 0) {
    return put(std::vector<uint8_t>(text.begin(), text.end()), offset);
  }
  // A CountedString: the count, then the characters.
  FarPtr put_counted(const std::string& text, uint16_t offset = 0) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return put(bytes, offset);
  }
};

}  // namespace egadrv::testing

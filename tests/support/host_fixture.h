#pragma once

// The driver behind the model host, called through its entry slots; see
// driver_fixture.h for the two fixtures and their picture convention.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "host/host.h"
#include "support/driver_fixture.h"
#include "support/machine_view.h"

namespace egadrv::testing {

// The one place where the tests construct a Host: a test that is to run on
// another CPU (the x86 one, in lockstep with the model) gets it chosen here.
inline host::Host make_host() {
  return host::Host();
}
inline host::Host make_host(std::span<const uint8_t> image_file) {
  return host::Host(image_file);
}

namespace detail {
// Holds the host so that it is built before the view on its machine.
struct OwnHost {
  host::Host host = make_host();
};
}  // namespace detail

// A host with the driver loaded and initialised (signature 0xA55A). With
// Start::drawing, also the screen opened through open_display with the
// buffers for divisors up to `max_zoom`, then the window the whole screen
// at divisor 1, origin (0, 0), colour 1, OR; every setting goes through the
// entry slots. The buffer word and error byte the screen slots write to
// are reserved first in the host's data block.
class HostFixture : public detail::OwnHost, public MachineView {
 public:
  explicit HostFixture(Start start = Start::drawing, uint16_t max_zoom = 16)
      : MachineView(host.machine()) {
    host.init(0xA55A);
    out_ = host.reserve(4);
    if (start == Start::drawing) {
      open(max_zoom);
      window(0, 0, 639, 349);
      color(1);
    }
  }
  HostFixture(const HostFixture&) = delete;
  HostFixture& operator=(const HostFixture&) = delete;

  // The driver behind the model CPU, for white-box checks.
  Driver& d() { return host.driver(); }

  host::CallResult call(Slot slot, std::initializer_list<host::CallArg> args = {}) {
    return host.call(slot, args);
  }

  // The screen and its buffers, with the fixture's out-pointers; open and
  // acquire_buffers return the error byte.
  FarPtr buffer_out() const { return out_; }
  FarPtr error_out() const { return far_add(out_, 2); }
  uint16_t buffer_word() const { return memory().read16(out_.segment, out_.offset); }
  uint8_t error_byte() const {
    return memory().read8(out_.segment, static_cast<uint16_t>(out_.offset + 2));
  }
  uint8_t open(int max_zoom) {
    call(Slot::open_display, {buffer_out(), max_zoom, error_out()});
    return error_byte();
  }
  uint8_t acquire_buffers(int max_zoom) {
    call(Slot::acquire_buffers, {buffer_out(), max_zoom, error_out()});
    return error_byte();
  }
  void release_buffers() { call(Slot::release_buffers); }

  // The drawing state.
  void window(int xmin, int ymin, int xmax, int ymax) {
    call(Slot::set_clip_window, {xmin, ymin, xmax, ymax});
  }
  void origin(int x, int y) { call(Slot::set_origin, {x, y}); }
  void zoom(int n) { call(Slot::set_zoom, {n}); }
  void color(int i) { call(Slot::set_color, {i}); }
  void xor_mode() { call(Slot::set_xor_mode); }
  void or_mode() { call(Slot::set_or_mode); }
  void move(int x, int y) { call(Slot::move_to, {x, y}); }
  std::pair<int, int> current() { return {d().draw.current_x, d().draw.current_y}; }

  // The shapes.
  void oval(int x, int y, int rx, int ry, int filled) { call(Slot::oval, {x, y, rx, ry, filled}); }
  void track(int x1, int y1, int x2, int y2, int width, int kind) {
    call(Slot::draw_track, {x1, y1, x2, y2, width, kind});
  }
  void arc(int cx, int cy, int x1, int y1, int x2, int y2, int r, int width) {
    call(Slot::thick_arc, {cx, cy, x1, y1, x2, y2, r, width});
  }

  // Host data, in the host's data block.
  FarPtr place(const std::vector<uint8_t>& bytes) { return host.place(bytes); }
  FarPtr place(const std::string& bytes) {
    return place(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  // Zero-terminated text.
  FarPtr place_text(const std::string& text) { return place(text + '\0'); }
  // A CountedString: the count, then the characters.
  FarPtr place_counted(const std::vector<uint8_t>& chars) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(chars.size())};
    bytes.insert(bytes.end(), chars.begin(), chars.end());
    return place(bytes);
  }
  FarPtr place_counted(const std::string& chars) {
    return place_counted(std::vector<uint8_t>(chars.begin(), chars.end()));
  }
  FarPtr reserve(uint32_t bytes) { return host.reserve(bytes); }

 private:
  FarPtr out_{0, 0};
};

}  // namespace egadrv::testing

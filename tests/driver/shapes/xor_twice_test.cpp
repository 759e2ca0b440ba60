#include <gtest/gtest.h>

#include <random>

#include "support/host_fixture.h"

namespace egadrv::testing {
namespace {

// Drawing any shape twice in XOR gives back every plane, whatever was on
// the screen: circles and obrounds outlined and filled, tracks of each kind,
// including shapes cut by the window and the screen.
TEST(XorTwice, OvalsAndTracksRestoreThePlanes) {
  HostFixture s;
  std::mt19937 rng(23);
  for (uint16_t o = 0; o < 28000; ++o) {
    const uint8_t v = static_cast<uint8_t>(rng() & rng());
    s.adapter().set_plane_byte(0, o, v);
    s.adapter().set_plane_byte(1, o, v);
  }
  s.window(-40, -30, 599, 319);  // the screen, world (-40, -30) at its corner
  s.origin(0, 0);
  s.xor_mode();
  const auto before = s.planes();
  std::uniform_int_distribution<int> px(-100, 740), py(-100, 450), radius(0, 90), width(0, 45);
  std::uniform_int_distribution<int> kind(0, 3), filled(0, 1);
  for (int i = 0; i < 300; ++i) {
    const int x = px(rng), y = py(rng), rx = radius(rng), ry = i % 3 == 0 ? rx : radius(rng);
    const int f = filled(rng);
    s.oval(x, y, rx, ry, f);
    s.oval(x, y, rx, ry, f);
    ASSERT_EQ(s.planes(), before) << "oval " << x << "," << y << " " << rx << "x" << ry << " " << f;
  }
  for (int i = 0; i < 300; ++i) {
    const int x1 = px(rng), y1 = py(rng), w = width(rng), k = kind(rng);
    int x2 = px(rng), y2 = py(rng);
    if (i % 4 == 0) y2 = y1 + (x2 - x1);  // 45 degrees
    if (i % 4 == 1) x2 = x1;              // vertical
    s.track(x1, y1, x2, y2, w, k);
    s.track(x1, y1, x2, y2, w, k);
    ASSERT_EQ(s.planes(), before) << "track " << x1 << "," << y1 << " " << x2 << "," << y2 << " w "
                                  << w << " kind " << k;
  }
}

}  // namespace
}  // namespace egadrv::testing

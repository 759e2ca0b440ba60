// Turned and mirrored images of every size class, through the host: each
// drawn pixel is where the orientation's formula puts its source pixel.
// Under the lockstep run the genuine image draws them too, and both
// machines (the WorkBuffer included) must agree.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace egadrv {
namespace {

// Where source pixel (x, y) of a w x h image lands, for each orientation.
std::pair<int, int> landing(int o, int x, int y, int w, int h) {
  switch (o) {
    case 0:
      return {x, y};
    case 1:
      return {y, w - 1 - x};
    case 2:
      return {w - 1 - x, h - 1 - y};
    case 3:
      return {h - 1 - y, x};
    case 4:
      return {w - 1 - x, y};
    case 5:
      return {y, x};
    case 6:
      return {x, h - 1 - y};
    default:
      return {h - 1 - y, w - 1 - x};
  }
}

TEST(ImageTurns, EveryPixelLandsWhereItsOrientationPutsIt) {
  std::mt19937 rng(532);
  for (int n = 0; n < 40; ++n) {
    const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 40);
    const int o = 1 + n % 7;
    const int row_bytes = (w - 1) / 8 + 1;
    std::vector<uint8_t> bits(size_t(h) * row_bytes);
    for (uint8_t& b : bits)
      b = uint8_t(rng());
    SCOPED_TRACE("w " + std::to_string(w) + " h " + std::to_string(h) + " o " + std::to_string(o));

    // The bits past the width in each row's last byte are drawn only as
    // stored (orientation 6) and never once turned.
    const bool quarter = (o & 1) != 0;
    const int drawn_w = quarter ? h : w, drawn_h = quarter ? w : h;
    const int drawn_bytes = (drawn_w - 1) / 8 + 1;
    std::vector<std::string> expected(size_t(drawn_h), std::string(size_t(8 * drawn_bytes), '.'));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 8 * row_bytes; ++x) {
        if (!(bits[size_t(y) * row_bytes + x / 8] & (0x80 >> (x % 8)))) continue;
        if (x >= w) {
          if (o == 6) expected[size_t(h - 1 - y)][size_t(x)] = '#';
          continue;
        }
        const auto [tx, ty] = landing(o, x, y, w, h);
        expected[size_t(ty)][size_t(tx)] = '#';
      }
    std::string picture;
    for (const std::string& row : expected)
      picture += row + "\n";

    testing::HostFixture f;
    const int at_x = 101 + n, at_y = 60;
    f.move(at_x, at_y);
    f.call(Slot::draw_image_rel, {f.place(bits), drawn_h, drawn_bytes, 0, 0, w - 1, h - 1, o});
    EXPECT_EQ(f.picture(at_x, at_y, 8 * drawn_bytes, drawn_h), picture);
  }
}

}  // namespace
}  // namespace egadrv

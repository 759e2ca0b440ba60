/*
 * Puts known bytes into a model EGA adapter's planes and checks what the PBM, raw plane, PNG and
 * trace writers make of them. The picture tests share one pattern of corner pixels, so the bit
 * order, the row length of 80 bytes and the choice of plane by even or odd offset are all pinned
 * by a few bytes. PNG output is decoded through libpng and compared as pixels, not as file bytes.
 * The row stretching is tested by itself first, then through the PNG writer.
 */
#include "egadrv/output/screen_outputs.h"

#include <gtest/gtest.h>
#include <png.h>

namespace egadrv::tool {
namespace {

using pcmodel::EgaAdapter;

// A picture with a lit pixel at three corners: (0,0) through plane 0 at an
// even offset, (15,0) through plane 3 at an odd offset, (639,349) through
// plane 1; plane 1 at an even offset is not shown.
void light_corners(EgaAdapter& adapter) {
  adapter.set_plane_byte(0, 0, 0x80);
  // Offset 1 covers x 8 to 15 with the high bit leftmost, so 0x01 lights x 15.
  adapter.set_plane_byte(3, 1, 0x01);
  // 27999 is 349 * 80 + 79, the last byte of the last row; its low bit is x 639.
  adapter.set_plane_byte(1, 27999, 0x01);
  adapter.set_plane_byte(1, 2, 0xFF);
}

struct DecodedPng {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> grey;  // one byte per pixel
};

// A failed read is recorded as a test failure and returns zero sizes, so callers assert the size
// before they index pixels.
DecodedPng decode_png(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  DecodedPng decoded;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << "libpng cannot read the file: " << image.message;
    return decoded;
  }
  image.format = PNG_FORMAT_GRAY;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.grey.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs the rows without padding, which lets callers index by y * 640 + x.
  if (!png_image_finish_read(&image, nullptr, decoded.grey.data(), 0, nullptr))
    ADD_FAILURE() << "libpng cannot decode the file: " << image.message;
  return decoded;
}

TEST(ScreenOutputs, PbmIsTheVisiblePictureWithOneForLit) {
  pcmodel::Trace trace;
  EgaAdapter adapter(trace);
  light_corners(adapter);
  const std::string pbm = pbm_output(adapter);
  const std::string header = "P4\n640 350\n";
  ASSERT_EQ(pbm.size(), header.size() + 28000);
  EXPECT_EQ(pbm.substr(0, header.size()), header);
  const std::string rows = pbm.substr(header.size());
  EXPECT_EQ(static_cast<uint8_t>(rows[0]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(rows[1]), 0x01);
  EXPECT_EQ(static_cast<uint8_t>(rows[2]), 0x00);
  // Odd offsets may come from plane 1 as well as plane 3.
  EXPECT_EQ(static_cast<uint8_t>(rows[27999]), 0x01);
}

TEST(ScreenOutputs, PlanesArePlaneZeroToThreeEachOverAllOffsets) {
  pcmodel::Trace trace;
  EgaAdapter adapter(trace);
  adapter.set_plane_byte(0, 0x0000, 0x11);
  adapter.set_plane_byte(1, 0x0001, 0x22);
  adapter.set_plane_byte(2, 0x8000, 0x33);
  adapter.set_plane_byte(3, 0xFFFF, 0x44);
  const std::string planes = planes_output(adapter);
  ASSERT_EQ(planes.size(), 262144u);
  EXPECT_EQ(planes[0x00000], 0x11);
  EXPECT_EQ(planes[0x10001], 0x22);
  // Each plane takes 0x10000 bytes, so offset 0x8000 of plane 2 lands at 2 * 0x10000 + 0x8000.
  EXPECT_EQ(planes[0x28000], 0x33);
  EXPECT_EQ(planes[0x3FFFF], 0x44);
  EXPECT_EQ(std::count(planes.begin(), planes.end(), '\0'), 262144 - 4);
}

TEST(ScreenOutputs, PngShowsLitPixelsWhiteOnBlack) {
  pcmodel::Trace trace;
  EgaAdapter adapter(trace);
  light_corners(adapter);
  const DecodedPng png = decode_png(png_output(adapter, false));
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 350u);
  const auto at = [&](int x, int y) { return png.grey[size_t(y) * 640 + x]; };
  EXPECT_EQ(at(0, 0), 255);
  EXPECT_EQ(at(1, 0), 0);
  EXPECT_EQ(at(15, 0), 255);
  EXPECT_EQ(at(16, 0), 0);
  EXPECT_EQ(at(639, 349), 255);
  // The count catches stray pixels, such as the eight that plane 1's 0xFF at offset 2 would light.
  EXPECT_EQ(std::count(png.grey.begin(), png.grey.end(), 255), 3);

  // An empty screen is still a valid picture.
  EgaAdapter blank(trace);
  const DecodedPng empty = decode_png(png_output(blank, false));
  EXPECT_EQ(empty.height, 350u);
  EXPECT_EQ(std::count(empty.grey.begin(), empty.grey.end(), 0), 640 * 350);
}

TEST(ScreenOutputs, AspectRepeatsRowsTo480InOrder) {
  std::vector<uint8_t> rows(350 * 80);
  for (int y = 0; y < 350; ++y) {
    // Each row carries its own number in two bytes, since 349 does not fit in one: it is stored as
    // 1 and 93.
    rows[y * 80] = static_cast<uint8_t>(y >> 8);
    rows[y * 80 + 1] = static_cast<uint8_t>(y);
  }
  const std::vector<uint8_t> stretched = aspect_rows(rows);
  ASSERT_EQ(stretched.size(), 480u * 80);
  std::vector<int> source;
  for (int y = 0; y < 480; ++y)
    source.push_back(stretched[y * 80] << 8 | stretched[y * 80 + 1]);
  EXPECT_EQ(source.front(), 0);
  EXPECT_EQ(source.back(), 349);
  for (int y = 1; y < 480; ++y) {
    // Every source row appears, in order, once or twice.
    EXPECT_TRUE(source[y] == source[y - 1] || source[y] == source[y - 1] + 1) << y;
    // Steps of 0 or 1 alone would let a row repeat three times; differing from the row two above
    // rules that out.
    if (y >= 2) {
      EXPECT_NE(source[y], source[y - 2]) << y;
    }
  }

  pcmodel::Trace trace;
  EgaAdapter adapter(trace);
  adapter.set_plane_byte(1, 27999, 0x01);
  const DecodedPng png = decode_png(png_output(adapter, true));
  ASSERT_EQ(png.height, 480u);
  EXPECT_EQ(png.grey[479 * 640 + 639], 255);
}

TEST(ScreenOutputs, TraceIsOneFormattedLinePerEventInOrder) {
  pcmodel::Trace trace;
  trace.set_enabled(true);
  EgaAdapter adapter(trace);
  adapter.out(0x3C4, 0x02);
  adapter.write(0x6D82, 0xFF);
  adapter.read(0x0000);
  // BIOS arguments print as two hex digits, so 24 becomes 18, while the DOS argument below prints
  // as four.
  trace.record_call(pcmodel::TraceEvent::Kind::bios, 0x02, {0, 24, 0});
  trace.record_call(pcmodel::TraceEvent::Kind::bios, 0x0F, {});
  trace.record_call(pcmodel::TraceEvent::Kind::dos, 0x48, {0x400});
  EXPECT_EQ(trace_output(trace),
            "out 3c4 02\nwr 6d82 ff\nrd 0\nint 10 02 00 18 00\nint 10 0f\nint 21 48 0400\n");
}

}  // namespace
}  // namespace egadrv::tool

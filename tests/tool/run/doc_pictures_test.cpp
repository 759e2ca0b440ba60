// The pictures in docs/ must be what their scripts draw today, so a change
// to the driver (a font, the mapping) that is not redrawn there is caught.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "egadrv/output/screen_outputs.h"
#include "egadrv/run/run_script.h"

namespace egadrv::tool {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The picture's pixels, one byte each (0 dark, 255 lit), or nothing when the
// file is not a readable PNG.
std::vector<uint8_t> decode_grey(const std::string& file, uint32_t& width, uint32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_GRAY;
  width = image.width;
  height = image.height;
  std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return {};
  return grey;
}

TEST(DocPictures, EachCheckedInPictureIsWhatItsScriptDraws) {
  const struct {
    const char* script;
    const char* picture;
  } pictures[] = {{"examples/font-specimen.egs", "docs/font-specimen.png"},
                  {"examples/host/coordinates.egs", "docs/coordinates.png"}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.picture);
    const std::filesystem::path script_path = std::filesystem::path(EGADRV_SOURCE_DIR) / p.script;
    const std::string script = read_file(script_path.string());
    ASSERT_FALSE(script.empty());
    const ScriptResult r = run_script(script, script_path.parent_path());
    ASSERT_TRUE(r.ok()) << r.error();

    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> grey =
        decode_grey(read_file(std::string(EGADRV_SOURCE_DIR) + "/" + p.picture), width, height);
    ASSERT_FALSE(grey.empty()) << p.picture << " is missing or unreadable";
    ASSERT_EQ(width, 640u);
    ASSERT_EQ(height, 350u);

    const std::string pbm = pbm_output(r.host->machine().adapter);
    const std::string rows = pbm.substr(pbm.size() - 28000);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) {
        const bool drawn = (static_cast<uint8_t>(rows[y * 80 + x / 8]) >> (7 - x % 8)) & 1;
        const bool shown = grey[y * width + x] != 0;
        ASSERT_EQ(shown, drawn) << "pixel (" << x << ", " << y
                                << ") differs; redraw the picture with: build/egadrv run "
                                << p.script << " -o " << p.picture;
      }
  }
}

}  // namespace
}  // namespace egadrv::tool

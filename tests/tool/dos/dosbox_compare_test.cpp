// Scripts run by the DOS host program under DOSBox, the genuine image loaded
// by DOS's own loader and drawing into DOSBox's EGA, against the same
// scripts run natively: the planes, the results and the out-pointer words
// must be the same byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "egadrv/dos/call_list.h"
#include "egadrv/dos/dos_results.h"
#include "egadrv/dos/dos_script.h"
#include "egadrv/dos/dosbox_run.h"
#include "egadrv/output/screen_outputs.h"
#include "egadrv/run/run_script.h"
#include "egadrv/script/script_file.h"
#include "host/genuine_image.h"
#include "host/hex_text.h"
#include "host/mz_image.h"
#include "pcmodel/dos.h"
#include "tool/dos/dosbox_skip.h"

namespace egadrv::tool {
namespace {

// DOSBox's DOS ends its memory chain a paragraph lower than the model's
// (and MS-DOS's on a 640 KiB PC): its last block ends at 0x9FFE, the model's
// at 0x9FFF. The driver places its buffers at the top of the largest free
// block, so every buffer paragraph DOSBox reports is that much lower.
constexpr uint16_t kDosboxMemoryTop = 0x9FFF;
constexpr uint16_t kBufferShift = pcmodel::Dos::kMemoryTop - kDosboxMemoryTop;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Replaces the value after each `field` in a line by `rewrite(value)`.
template <typename F>
std::string rewrite_field(std::string line, const std::string& field, F rewrite) {
  for (size_t at = line.find(field); at != std::string::npos; at = line.find(field, at + 1)) {
    const size_t value = at + field.size();
    line.replace(value, 6,
                 rewrite(static_cast<uint16_t>(std::stoul(line.substr(value, 6), nullptr, 16))));
  }
  return line;
}

// A DOS run's line as the native run would print it: buffer paragraphs
// moved up to the model's memory top, and the init line's load paragraph,
// which each loader chooses, named instead of compared.
std::string as_native(std::string line, bool dos) {
  const auto buffer = [dos](uint16_t v) {
    return host::hex_text(static_cast<uint16_t>(v && dos ? v + kBufferShift : v), 4);
  };
  if (line.starts_with("init -> "))
    return rewrite_field(line, "table_segment=", [](uint16_t) { return std::string("LOAD"); });
  line = rewrite_field(line, "buffer=", buffer);
  line = rewrite_field(line, " segment=", buffer);
  if (line.starts_with("get_work_buffer -> "))
    line.replace(19, 6, buffer(std::stoul(line.substr(19, 6), nullptr, 16)));
  return line;
}

// Where two byte strings first differ (in planes, byte 0x10000 * P + offset).
std::string first_difference(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      char text[64];
      std::snprintf(text, sizeof text, "byte 0x%05zx: 0x%02x vs 0x%02x", i, uint8_t(a[i]),
                    uint8_t(b[i]));
      return text;
    }
  return a.size() == b.size() ? "none" : "sizes differ";
}

class DosboxCompare : public ::testing::TestWithParam<const char*> {};

TEST_P(DosboxCompare, DrawsAndReturnsWhatTheNativeRunDoes) {
  SKIP_WITHOUT_DOSBOX();
  const std::string path = std::string(EGADRV_SOURCE_DIR) + "/" + GetParam();

  // Native: the same genuine image on the x86 CPU, in the model PC.
  RunOptions options;
  options.script_name = path;
  options.cpu = host::CpuKind::x86;
  const ScriptResult native =
      run_script(read_text(path), std::filesystem::path(path).parent_path(), options);
  ASSERT_TRUE(native.ok()) << native.failure->what();

  const auto image = host::genuine_image_file();
  const DosScriptResult dos =
      run_dos_script(compile_calls(read_script_file(path)),
                     std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                     path, "built-in image");
  ASSERT_FALSE(dos.failure) << dos.failure->what();
  EXPECT_EQ(dos.run.status_line, "0 ok");

  const std::string native_planes = planes_output(native.host->machine().adapter);
  EXPECT_TRUE(dos.run.planes == native_planes)
      << "first difference: " << first_difference(dos.run.planes, native_planes);

  const std::vector<std::string> dos_lines = lines_of(dos.output);
  const std::vector<std::string> native_lines = lines_of(native.output);
  ASSERT_EQ(dos_lines.size(), native_lines.size()) << dos.output << "---\n" << native.output;
  for (size_t i = 0; i < dos_lines.size(); ++i)
    EXPECT_EQ(as_native(dos_lines[i], true), as_native(native_lines[i], false))
        << "DOS: " << dos_lines[i] << "\nnative: " << native_lines[i];

  // DOS's loader left the load module as ours takes it apart, with the load
  // paragraph added to every word the header lists and nothing else changed.
  const host::MzImage parsed = host::MzImage::parse(image);
  std::vector<uint8_t> expected = parsed.module;
  for (const host::Relocation& reloc : parsed.relocations) {
    const uint32_t at = host::MzImage::target(reloc);
    const uint16_t word = static_cast<uint16_t>((expected[at] | expected[at + 1] << 8) +
                                                dos.run.results.load_segment);
    expected[at] = static_cast<uint8_t>(word);
    expected[at + 1] = static_cast<uint8_t>(word >> 8);
  }
  ASSERT_GE(dos.run.loaded.size(), expected.size());
  EXPECT_TRUE(dos.run.loaded.compare(0, expected.size(),
                                     std::string(expected.begin(), expected.end())) == 0)
      << "first difference: "
      << first_difference(dos.run.loaded.substr(0, expected.size()),
                          std::string(expected.begin(), expected.end()));

  // The table segment a handshake reports is where each loader put the image.
  const DosResults& r = dos.run.results;
  EXPECT_EQ(r.request[2], r.load_segment);
  EXPECT_GE(r.init_result * 16u, parsed.module.size()) << "init reports fewer paragraphs than "
                                                          "the module takes";
}

INSTANTIATE_TEST_SUITE_P(Scripts, DosboxCompare,
                         ::testing::Values("examples/demo.egs", "examples/font-specimen.egs",
                                           "tests/tool/dos/dos_scripts/lifecycle.egs",
                                           "tests/tool/dos/dos_scripts/state.egs",
                                           "tests/tool/dos/dos_scripts/cursor_area.egs",
                                           "tests/tool/dos/dos_scripts/announce.egs"),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace egadrv::tool

// The slot list's groups and the pages of docs/driver/ tell the same story:
// each group's slots are the ones its folder's page lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace egadrv {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path source_dir(EGADRV_SOURCE_DIR);

// Each group of slot_list.h, `/* folder/: ... */` and the rows under it, as
// folder -> slot names.
std::map<std::string, std::set<std::string>> slot_list_groups() {
  const std::string list = read_file(source_dir / "src/driver/interface/slot_list.h");
  const std::regex group(R"(/\* (\w+)/:)"), row(R"(SLOT\(\d+, (\w+),)");
  std::map<std::string, std::set<std::string>> groups;
  std::string folder;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, group)) folder = m[1];
    if (std::regex_search(line, m, row)) groups[folder].insert(m[1]);
  }
  return groups;
}

// The backquoted names of a page's "Slots:" paragraph.
std::set<std::string> page_slots(const std::string& folder) {
  const std::string page = read_file(source_dir / "docs/driver" / (folder + ".md"));
  const size_t start = page.find("\nSlots:");
  if (start == std::string::npos) return {"(no Slots: paragraph)"};
  const std::string paragraph = page.substr(start, page.find("\n\n", start + 1) - start);
  std::set<std::string> names;
  const std::regex name(R"(`(\w+)`)");
  for (auto it = std::sregex_iterator(paragraph.begin(), paragraph.end(), name);
       it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "Driver") names.insert((*it)[1]);
  return names;
}

TEST(FolderPages, EachPageListsTheSlotsOfItsGroup) {
  const auto groups = slot_list_groups();
  ASSERT_EQ(groups.size(), 6u) << "frame, raster, state, shapes, text, cursor";
  for (const auto& [folder, slots] : groups) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(page_slots(folder), slots);
  }
  for (const char* folder : {"base", "platform", "interface"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(page_slots(folder), std::set<std::string>{});
  }
}

}  // namespace
}  // namespace egadrv

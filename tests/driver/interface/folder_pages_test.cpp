// The slot list's groups and the pages of docs/driver/ tell the same story:
// each group's slots are the ones its folder's page lists.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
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

// The word at `at` on: letters, digits and underscores.
std::string word_at(const std::string& text, size_t at) {
  size_t end = at;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
    ++end;
  return text.substr(at, end - at);
}

// Each group of slot_list.h, `/* folder/: ... */` and the rows under it, as
// folder -> slot names.
std::map<std::string, std::set<std::string>> slot_list_groups() {
  const std::string list = read_file(source_dir / "src/driver/interface/slot_list.h");
  std::map<std::string, std::set<std::string>> groups;
  std::string folder;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    if (const size_t at = line.find("/* ");
        at != std::string::npos && line.find("/:") != std::string::npos)
      folder = word_at(line, at + 3);
    // A row starts its line: SLOT(number, name, ...
    const size_t at = line.find_first_not_of(' ');
    if (at != std::string::npos && line.compare(at, 5, "SLOT(") == 0) {
      const size_t comma = line.find(", ", at);
      if (comma != std::string::npos) groups[folder].insert(word_at(line, comma + 2));
    }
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
  for (size_t open = paragraph.find('`'); open != std::string::npos;) {
    const size_t close = paragraph.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string name = paragraph.substr(open + 1, close - open - 1);
    if (!name.empty() && word_at(name, 0) == name && name != "Driver") names.insert(name);
    open = paragraph.find('`', close + 1);
  }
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

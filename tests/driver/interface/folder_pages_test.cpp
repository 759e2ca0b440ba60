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

// The word (letters, digits, '_') that starts at `at`, or "". (Plain
// searches rather than <regex>, whose code GCC 12 warns about under the
// sanitizers.)
std::string word_at(const std::string& text, size_t at) {
  size_t end = at;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
    ++end;
  return text.substr(at, end - at);
}

// The first word in `line` between `before` and `after`, or "".
std::string word_between(const std::string& line, const std::string& before,
                         const std::string& after) {
  for (size_t p = line.find(before); p != std::string::npos; p = line.find(before, p + 1)) {
    const std::string word = word_at(line, p + before.size());
    if (!word.empty() && line.compare(p + before.size() + word.size(), after.size(), after) == 0)
      return word;
  }
  return "";
}

// Each group of slot_list.h, `/* folder/: ... */` and the rows under it, as
// folder -> slot names; a row is `SLOT(number, name, ...`.
std::map<std::string, std::set<std::string>> slot_list_groups() {
  const std::string list = read_file(source_dir / "src/driver/interface/slot_list.h");
  std::map<std::string, std::set<std::string>> groups;
  std::string folder;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    if (const std::string group = word_between(line, "/* ", "/:"); !group.empty()) folder = group;
    for (size_t p = line.find("SLOT("); p != std::string::npos; p = line.find("SLOT(", p + 1)) {
      const std::string number = word_at(line, p + 5);
      if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
      const size_t name_at = p + 5 + number.size();
      if (line.compare(name_at, 2, ", ") != 0) continue;
      const std::string name = word_at(line, name_at + 2);
      if (!name.empty() && line.compare(name_at + 2 + name.size(), 1, ",") == 0) {
        groups[folder].insert(name);
        break;
      }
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
  for (size_t p = paragraph.find('`'); p != std::string::npos;) {
    const std::string name = word_at(paragraph, p + 1);
    if (!name.empty() && paragraph.compare(p + 1 + name.size(), 1, "`") == 0) {
      if (name != "Driver") names.insert(name);
      p = paragraph.find('`', p + 2 + name.size());
    } else {
      p = paragraph.find('`', p + 1);
    }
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

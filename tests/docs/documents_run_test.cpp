// The documents' command examples, run: README.md, docs/*.md and the
// examples' READMEs are read as they are, and every example in them is
// executed with the built tool, so that a line a document shows cannot drift
// from what the tool does.
//
// What a document may hold, in fenced blocks:
// - ```console: commands after "$ " (continued on lines starting "> "),
//   each followed by the output it prints, standard output and standard
//   error together. A last output line "[N]" expects exit status N (else
//   0). A line ending in " (glob)" matches with * and ? as wildcards.
// - ```sh: commands without their output: each is run and must succeed.
//   Only the tool's own commands (`egadrv ...`, `build/egadrv ...`) are
//   run; a block with any other command says why it is not run.
// Markers, in an HTML comment on a line of their own before a block:
// - <!-- doc-test file: NAME -->  the block is a file NAME for the commands
//   after it in the same document;
// - <!-- doc-test skip: REASON --> the block is not run (commands that
//   install packages, build or run the whole suite, timings);
// - <!-- doc-test needs: dosbox --> run only where DOSBox is installed.
// Each document runs in a fresh folder of its own, where `egadrv` and
// `build/egadrv` are the built tool and `examples/` and `docs/` the
// source tree's.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "egadrv/dos/dosbox_run.h"
#include "tool/tool_test_support.h"

namespace egadrv::docs {
namespace {

namespace fs = std::filesystem;
using tool::testing::TempDir;

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The documents: README.md, docs/*.md and the examples' READMEs.
std::vector<std::string> documents() {
  std::vector<std::string> names = {"README.md"};
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(fs::path(EGADRV_SOURCE_DIR) / "docs"))
    if (entry.path().extension() == ".md")
      found.push_back("docs/" + entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(fs::path(EGADRV_SOURCE_DIR) / "examples"))
    if (entry.is_directory() && fs::exists(entry.path() / "README.md"))
      found.push_back("examples/" + entry.path().filename().string() + "/README.md");
  std::sort(found.begin(), found.end());
  names.insert(names.end(), found.begin(), found.end());
  return names;
}

struct Block {
  int line = 0;  // of the opening fence, from 1
  std::string info;
  std::vector<std::string> body;
  std::optional<std::string> file, skip, needs;
};

std::string trimmed(std::string_view text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  const size_t b = text.find_last_not_of(" \t");
  return std::string(text.substr(a, b - a + 1));
}

// "<!-- doc-test KEY: VALUE -->" on a line of its own.
bool marker(const std::string& line, std::string& key, std::string& value) {
  const std::string t = trimmed(line);
  const std::string open = "<!-- doc-test ", close = "-->";
  if (!t.starts_with(open) || !t.ends_with(close)) return false;
  const std::string inner = t.substr(open.size(), t.size() - open.size() - close.size());
  const size_t colon = inner.find(':');
  if (colon == std::string::npos) return false;
  key = trimmed(inner.substr(0, colon));
  value = trimmed(inner.substr(colon + 1));
  return true;
}

std::vector<Block> blocks_of(const std::vector<std::string>& lines) {
  std::vector<Block> blocks;
  Block next;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string key, value;
    if (marker(lines[i], key, value)) {
      if (key == "file") next.file = value;
      if (key == "skip") next.skip = value;
      if (key == "needs") next.needs = value;
      continue;
    }
    if (!lines[i].starts_with("```")) continue;
    Block b = next;
    next = {};
    b.line = static_cast<int>(i + 1);
    b.info = trimmed(lines[i].substr(3));
    for (++i; i < lines.size() && !lines[i].starts_with("```"); ++i)
      b.body.push_back(lines[i]);
    blocks.push_back(b);
  }
  return blocks;
}

// A shell in the document's folder; returns the output and the status.
std::string run_shell(const fs::path& dir, const std::string& command, int& status) {
  const std::string script =
      "cd '" + dir.string() + "' && PATH='" + (dir / ".bin").string() + "':\"$PATH\" && " + command;
  const std::string quoted_path = (dir / ".command").string();
  std::ofstream(quoted_path, std::ios::binary) << script << "\n";
  FILE* pipe = popen(("bash '" + quoted_path + "' 2>&1 </dev/null").c_str(), "r");
  std::string out;
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

bool glob_match(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*')
    return glob_match(pattern.substr(1), text) ||
           (!text.empty() && glob_match(pattern, text.substr(1)));
  return !text.empty() && (pattern[0] == '?' || pattern[0] == text[0]) &&
         glob_match(pattern.substr(1), text.substr(1));
}

bool line_matches(const std::string& expected, const std::string& actual) {
  const std::string suffix = " (glob)";
  if (expected.ends_with(suffix))
    return glob_match(expected.substr(0, expected.size() - suffix.size()), actual);
  return expected == actual;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + "\n";
  return text;
}

bool is_tool_command(const std::string& command) {
  return command.starts_with("egadrv ") || command.starts_with("build/egadrv ");
}

class Document {
 public:
  explicit Document(std::string name) : name_(std::move(name)) {
    fs::create_directories(dir_.path() / ".bin");
    fs::create_directories(dir_.path() / "build");
    fs::create_symlink(EGADRV_TOOL_PATH, dir_.path() / ".bin" / "egadrv");
    fs::create_symlink(EGADRV_TOOL_PATH, dir_.path() / "build" / "egadrv");
    fs::create_symlink(fs::path(EGADRV_SOURCE_DIR) / "examples", dir_.path() / "examples");
    fs::create_symlink(fs::path(EGADRV_SOURCE_DIR) / "docs", dir_.path() / "docs");
  }

  void run(const Block& b) {
    const std::string where = name_ + ":" + std::to_string(b.line);
    if (b.file) {
      std::ofstream(dir_.path() / *b.file, std::ios::binary) << joined(b.body);
      return;
    }
    const bool commands = b.info == "console" || b.info == "sh";
    if (!commands) return;
    if (b.skip) {
      if (b.skip->empty()) ADD_FAILURE() << where << ": a skipped block must say why";
      return;
    }
    if (b.needs && *b.needs == "dosbox" && !tool::dosbox_available()) {
      std::printf("%s: not run: DOSBox is not installed\n", where.c_str());
      return;
    }
    if (b.info == "console")
      run_console(b);
    else
      run_commands(b, where);
  }

 private:
  // $ commands, each with the output it prints.
  void run_console(const Block& b) {
    size_t i = 0;
    while (i < b.body.size()) {
      const int line = b.line + 1 + static_cast<int>(i);
      if (!b.body[i].starts_with("$ ")) {
        ADD_FAILURE() << name_ << ":" << line << ": expected a command after \"$ \", got \""
                      << b.body[i] << "\"";
        return;
      }
      std::string command = b.body[i].substr(2);
      for (++i; i < b.body.size() && b.body[i].starts_with("> "); ++i)
        command += "\n" + b.body[i].substr(2);
      std::vector<std::string> expected;
      for (; i < b.body.size() && !b.body[i].starts_with("$ "); ++i)
        expected.push_back(b.body[i]);
      int want_status = 0;
      if (!expected.empty() && expected.back().size() > 2 && expected.back().front() == '[' &&
          expected.back().back() == ']') {
        want_status = std::atoi(expected.back().substr(1).c_str());
        expected.pop_back();
      }
      int status = 0;
      const std::vector<std::string> actual = split_lines(run_shell(dir_.path(), command, status));
      bool same = actual.size() == expected.size() && status == want_status;
      for (size_t k = 0; same && k < actual.size(); ++k)
        same = line_matches(expected[k], actual[k]);
      EXPECT_TRUE(same) << name_ << ":" << line << ": $ " << command << "\n--- the document shows"
                        << (want_status ? " (status " + std::to_string(want_status) + ")" : "")
                        << ":\n"
                        << joined(expected) << "--- the tool prints (status " << status << "):\n"
                        << joined(actual);
    }
  }

  // Commands without their output: each must succeed.
  void run_commands(const Block& b, const std::string& where) {
    std::vector<std::string> commands;
    std::string pending;
    for (const std::string& raw : b.body) {
      std::string text = trimmed(raw);
      if (pending.empty() && (text.empty() || text.starts_with("#"))) continue;
      const bool continued = text.ends_with("\\");
      if (continued) text.pop_back();
      pending += text + " ";
      if (!continued) {
        commands.push_back(trimmed(pending));
        pending.clear();
      }
    }
    for (const std::string& c : commands)
      if (!is_tool_command(c)) {
        ADD_FAILURE() << where << ": this block has commands the documents' test does not run ('"
                      << c << "'); put <!-- doc-test skip: REASON --> on the line before it";
        return;
      }
    for (const std::string& c : commands) {
      int status = 0;
      const std::string out = run_shell(dir_.path(), c, status);
      EXPECT_EQ(status, 0) << where << ": " << c << "\n" << out;
    }
  }

  std::string name_;
  TempDir dir_;
};

class DocumentsRun : public ::testing::TestWithParam<std::string> {};

TEST_P(DocumentsRun, EveryCommandExamplePrintsWhatTheDocumentShows) {
  const std::string name = GetParam();
  const std::vector<std::string> lines = lines_of(std::string(EGADRV_SOURCE_DIR) + "/" + name);
  ASSERT_FALSE(lines.empty()) << name;
  Document doc(name);
  for (const Block& b : blocks_of(lines))
    doc.run(b);
}

// The check itself, on a small document: a line that no longer matches and
// a command block it cannot run are each reported at their line; a glob, an
// expected status and a file fixture pass.
TEST(DocumentsRunCheck, ReportsAStaleLineAndAnUnmarkedCommandAtTheirLines) {
  const std::vector<std::string> good = {"<!-- doc-test file: x.egs -->",
                                         "```",
                                         "get_zoom",
                                         "```",
                                         "```console",
                                         "$ egadrv run x.egs",
                                         "get_zoom -> 0x0001",
                                         "$ egadrv run --cpu model x.egs",
                                         "get_* -> 0x000? (glob)",
                                         "$ egadrv frobnicate 2>/dev/null",
                                         "[2]",
                                         "```",
                                         "<!-- doc-test skip: builds -->",
                                         "```sh",
                                         "cmake --build build",
                                         "```"};
  Document fine("good.md");
  for (const Block& b : blocks_of(good))
    fine.run(b);

  const std::vector<std::string> stale = {"```console", "$ egadrv run /dev/null", "init -> 0x0452",
                                          "```"};
  EXPECT_NONFATAL_FAILURE(
      {
        Document doc("stale.md");
        for (const Block& b : blocks_of(stale))
          doc.run(b);
      },
      "stale.md:2: $ egadrv run /dev/null");
  const std::vector<std::string> unmarked = {"```sh", "scripts/test.sh", "```"};
  EXPECT_NONFATAL_FAILURE(
      {
        Document doc("unmarked.md");
        for (const Block& b : blocks_of(unmarked))
          doc.run(b);
      },
      "unmarked.md:1: this block has commands the documents' test does not run");
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Docs, DocumentsRun, ::testing::ValuesIn(documents()), test_name);

}  // namespace
}  // namespace egadrv::docs

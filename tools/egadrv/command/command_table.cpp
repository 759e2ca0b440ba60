/*
 * Holds the table that drives the tool: each row joins a command's name, its usage lines, the
 * options it allows and its handler. Lookup, the usage text and option parsing all read the same
 * rows. A handler is passed its own row, so when it parses its arguments through that row it
 * accepts just what the row lists.
 */
#include "egadrv/command/command_table.h"

#include <ostream>

#include "egadrv/tool_error.h"

namespace egadrv::tool {
namespace {

// run and demo: the screen outputs, the CPU and another image.
constexpr ValueOption kRunValues[] = {
    "-o", "--pbm", "--planes", "--trace", "--capture", {"--cpu", "x86 or model"}, "--image"};
// An option missing from these lists is refused as unknown during parsing, so a new option needs
// an entry here as well as code that reads it.
constexpr std::string_view kRunFlags[] = {"--aspect"};
constexpr ValueOption kImageValues[] = {"-o"};
constexpr std::string_view kImageFlags[] = {"--model", "--info"};
constexpr ValueOption kCompileValues[] = {"-o"};
constexpr ValueOption kDosboxValues[] = {"-o", "--pbm", "--planes", "--image"};
constexpr std::string_view kDosboxFlags[] = {"--aspect"};
// Only -o replaces the default wording "a file name" in the missing-value error, because it names
// a directory.
constexpr ValueOption kInterfaceValues[] = {
    {"-o", "a directory name"}, "--nasm", "--reference", "--guide"};
constexpr std::string_view kHelpSpellings[] = {"-h", "--help"};

// The rows keep spans over the arrays above rather than copies, so those arrays must live as long
// as the table. Row order is also the order of the usage text.
constexpr Command kCommands[] = {
    {"run", "egadrv run [OUTPUTS] [CPU] SCRIPT            run a host script\n", kRunValues,
     kRunFlags, run_command},
    {"demo", "egadrv demo [OUTPUTS] [CPU]                  run the built-in demo (-o demo.png)\n",
     kRunValues, kRunFlags, demo_command},
    {"image",
     "egadrv image [--model] -o FILE               write the genuine (or the model) image\n"
     "egadrv image [--model] --info                its size, and what built the genuine one\n",
     kImageValues, kImageFlags, image_command},
    {"slots",
     "egadrv slots                                 list the entry slots\n",
     {},
     {},
     slots_command},
    {"interface",
     "egadrv interface -o DIR                      the NASM include, the reference and the guide\n"
     "egadrv interface --nasm|--reference|--guide FILE\n"
     "                                             one of them alone (or several)\n",
     kInterfaceValues,
     {},
     interface_command},
    {"compile",
     "egadrv compile SCRIPT -o FILE                the call list the DOS host runs\n",
     kCompileValues,
     {},
     compile_command},
    {"dosbox",
     "egadrv dosbox [-o|--pbm|--planes FILE] [--image FILE] SCRIPT\n"
     "                                             run a script under DOSBox\n",
     kDosboxValues, kDosboxFlags, dosbox_command},
    {"help",
     "egadrv help                                  show this text\n",
     {},
     {},
     help_command,
     kHelpSpellings},
};

constexpr std::string_view kSharedOptions =
    "OUTPUTS: -o FILE.png  the screen as PNG (--aspect: stretched to 640 x 480)\n"
    "         --pbm FILE   the screen as binary PBM, 640 x 350\n"
    "         --planes FILE  the adapter's four 64 KiB planes\n"
    "         --trace FILE   every port write, video access and BIOS/DOS call\n"
    "         --capture FILE  the scan lines of the last capture_rows, as PBM\n"
    "         (FILE - is standard output; SCRIPT - and --image - are standard input)\n"
    "CPU:     --cpu x86|model  the x86 CPU (genuine image, the default) or the model CPU\n"
    "                          (model image)\n"
    "         --image FILE     run this image file instead, on the CPU chosen\n";

// Both prefixes are seven characters wide, so the commands line up: "usage: " goes before the very
// first line and spaces before the others.
std::string make_usage_text() {
  std::string text;
  for (const Command& c : kCommands) {
    for (size_t at = 0; at < c.usage.size();) {
      // Relies on each row's text ending in '\n'. Without it, find would return npos, npos + 1
      // would wrap to 0, and the loop would start the row again without end.
      const size_t end = c.usage.find('\n', at) + 1;
      text += text.empty() ? "usage: " : "       ";
      text += c.usage.substr(at, end - at);
      at = end;
    }
  }
  return text += kSharedOptions;
}

}  // namespace

std::span<const Command> commands() {
  return kCommands;
}

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const Command* find_command(std::string_view name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;
    for (std::string_view other : c.also_called)
      if (other == name) return &c;
  }
  return nullptr;
}

// The text is built on the first call and kept, so later calls return the same string.
const std::string& usage_text() {
  static const std::string text = make_usage_text();
  return text;
}

int help_command(const Command&, const std::vector<std::string>&, std::ostream& out,
                 std::ostream&) {
  out << usage_text();
  return kExitOk;
}

}  // namespace egadrv::tool

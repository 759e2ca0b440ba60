#include "egadrv/command/cli.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "driver/frame/entry_table.h"
#include "egadrv/command/command_options.h"
#include "egadrv/command/compile_command.h"
#include "egadrv/command/demo_script.h"
#include "egadrv/command/dosbox_command.h"
#include "egadrv/file_input.h"
#include "egadrv/output/output_files.h"
#include "egadrv/output/screen_outputs.h"
#include "egadrv/run/run_script.h"
#include "egadrv/script/script_file.h"
#include "egadrv/tool_error.h"
#include "host/genuine_image.h"
#include "host/host.h"
#include "host/mz_image.h"

namespace egadrv::tool {
namespace {

constexpr const char* kUsage =
    "usage: egadrv run [OUTPUTS] [CPU] SCRIPT            run a host script\n"
    "       egadrv demo [OUTPUTS] [CPU]                  run the built-in demo (-o demo.png)\n"
    "       egadrv image [--model] -o FILE               write the genuine (or the model) image\n"
    "       egadrv image [--model] --info                its size, and what built the genuine one\n"
    "       egadrv slots                                 list the entry slots\n"
    "       egadrv compile SCRIPT -o FILE                the call list the DOS host runs\n"
    "       egadrv dosbox [-o|--pbm|--planes FILE] [--image FILE] SCRIPT\n"
    "                                                    run a script under DOSBox\n"
    "       egadrv help                                  show this text\n"
    "OUTPUTS: -o FILE.png  the screen as PNG (--aspect: stretched to 640 x 480)\n"
    "         --pbm FILE   the screen as binary PBM, 640 x 350\n"
    "         --planes FILE  the adapter's four 64 KiB planes\n"
    "         --trace FILE   every port write, video access and BIOS/DOS call\n"
    "         --capture FILE  the scan lines of the last capture_rows, as PBM\n"
    "         (FILE - is standard output; SCRIPT - and --image - are standard input)\n"
    "CPU:     --cpu x86|model  the x86 CPU (genuine image, the default) or the model CPU\n"
    "                          (model image)\n"
    "         --image FILE     run this image file instead, on the CPU chosen\n";

// Inputs larger than this are refused rather than read (a script or image
// path may name a device that never ends).
constexpr size_t kLargestInput = 64u << 20;

struct Options {
  std::optional<std::string> png, pbm, planes, trace, capture, image;
  std::optional<host::CpuKind> cpu;
  bool aspect = false;
  bool model_image = false;
  bool info = false;
  std::vector<std::string> positional;
};

enum Allowed : unsigned {
  kOutputs = 1,  // -o --pbm --planes --trace --capture --aspect
  kImageIn = 2,  // --image
  kPngOnly = 4,  // -o
  kCpu = 8,      // --cpu
  kModel = 16,   // --model
  kInfo = 32,    // --info
};

Options parse_options(const std::vector<std::string>& args, unsigned allowed) {
  std::vector<ValueOption> values;
  std::vector<std::string_view> flags;
  if (allowed & (kOutputs | kPngOnly)) values.push_back("-o");
  if (allowed & kOutputs) {
    values.insert(values.end(), {"--pbm", "--planes", "--trace", "--capture"});
    flags.push_back("--aspect");
  }
  if (allowed & kImageIn) values.push_back("--image");
  if (allowed & kCpu) values.push_back({"--cpu", "x86 or model"});
  if (allowed & kModel) flags.push_back("--model");
  if (allowed & kInfo) flags.push_back("--info");
  const CommandOptions c = parse_command_options(args, values, flags);

  Options o;
  const auto take = [&](std::string_view option, std::optional<std::string>& into) {
    if (const std::string* value = c.file(option)) into = *value;
  };
  take("-o", o.png);
  take("--pbm", o.pbm);
  take("--planes", o.planes);
  take("--trace", o.trace);
  take("--capture", o.capture);
  take("--image", o.image);
  o.aspect = c.flag("--aspect");
  o.model_image = c.flag("--model");
  o.info = c.flag("--info");
  if (const std::string* cpu = c.file("--cpu")) {
    if (*cpu != "model" && *cpu != "x86") throw ToolError::usage("option --cpu needs x86 or model");
    o.cpu = *cpu == "x86" ? host::CpuKind::x86 : host::CpuKind::model;
  }
  o.positional = c.positional;
  return o;
}

// The files the outputs asked for go to, in the order they are written.
std::vector<std::string> output_paths(const Options& o) {
  std::vector<std::string> paths;
  for (const auto* path : {&o.png, &o.pbm, &o.planes, &o.trace, &o.capture})
    if (*path) paths.push_back(**path);
  return paths;
}

// A script or image file, whole.
std::string read_input(const std::string& path) {
  std::string bytes;
  if (const std::string why = read_file(path, kLargestInput, bytes); !why.empty())
    throw ToolError::cannot_read(input_name(path), why);
  return bytes;
}

// run and demo: the script, then the outputs asked for.
int run_command(const Options& o, std::string_view script, const RunOptions& base_options,
                const std::optional<std::filesystem::path>& base_dir, bool print_output,
                std::ostream& out, std::ostream& err) {
  RunOptions options = base_options;
  options.trace = o.trace.has_value();
  options.cpu = o.cpu.value_or(host::CpuKind::x86);
  if (o.image) {
    const std::string bytes = read_input(*o.image);
    options.image = std::vector<uint8_t>(bytes.begin(), bytes.end());
    options.image_name = input_name(*o.image);
  }
  const ScriptResult result = run_script(script, base_dir, options);
  const bool output_on_stdout = has_standard_output(output_paths(o));
  std::ostream& lines = output_on_stdout ? err : out;
  if (print_output) lines << result.output << std::flush;
  if (!result.ok) throw *result.failure;
  if (!output_on_stdout) finish_standard_output(out);

  const pcmodel::Machine& machine = result.host->machine();
  std::vector<OutputFile> files;
  try {
    if (o.png) files.push_back({*o.png, png_output(machine.adapter, o.aspect)});
  } catch (const std::runtime_error& e) {
    throw ToolError::cannot_write(*o.png, e.what());
  }
  if (o.pbm) files.push_back({*o.pbm, pbm_output(machine.adapter)});
  if (o.planes) files.push_back({*o.planes, planes_output(machine.adapter)});
  if (o.trace) files.push_back({*o.trace, trace_output(machine.trace)});
  if (o.capture) {
    // Checked before anything is written: a run without usable rows writes
    // no file at all.
    const char* why = !result.capture                ? "the script made no capture_rows call"
                      : result.capture->segment == 0 ? "capture_rows had no WorkBuffer to fill"
                      : result.capture->rows == 0    ? "capture_rows captured no scan lines"
                                                     : nullptr;
    if (why) throw ToolError::in_file(*o.capture, why);
    files.push_back({*o.capture, capture_pbm_output(machine.memory, *result.capture)});
  }
  write_output_files(files, out);
  return kExitOk;
}

void check_outputs(const Options& o) {
  check_output_names(output_paths(o));
  if (o.aspect && !o.png) throw ToolError::usage("--aspect needs -o FILE.png");
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options o = parse_options(args, kOutputs | kImageIn | kCpu);
  if (o.positional.size() != 1)
    throw ToolError::usage(o.positional.empty() ? "run needs a SCRIPT" : "run takes one SCRIPT");
  check_outputs(o);
  const std::string& path = o.positional[0];
  refuse_two_standard_inputs(path, o.image ? &*o.image : nullptr);
  const std::string text = read_input(path);
  RunOptions options;
  options.script_name = input_name(path);
  return run_command(o, text, options, script_folder(path), true, out, err);
}

int demo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o = parse_options(args, kOutputs | kImageIn | kCpu);
  if (!o.positional.empty()) throw ToolError::usage("demo takes no SCRIPT");
  if (!o.png) o.png = "demo.png";
  check_outputs(o);
  RunOptions options;
  options.script_name = "demo.egs";
  return run_command(o, demo_script(), options, std::nullopt, false, out, err);
}

// What `image --info` prints: the file's size and the paragraphs it occupies
// loaded, and for the genuine image the compiler and linker that made its
// bytes.
void print_image_info(bool model, const std::vector<uint8_t>& file, std::ostream& out) {
  const host::MzImage image = host::MzImage::parse(file);
  out << (model ? "model" : "genuine") << " image: " << file.size() << " bytes, load module "
      << image.module.size() << " bytes, " << image.load_paragraphs() << " paragraphs loaded\n";
  if (model) return;
  out << "compiler: " << host::genuine_image_compiler() << "\n"
      << "linker: " << host::genuine_image_linker() << "\n";
}

int image(const std::vector<std::string>& args, std::ostream& out) {
  const Options o = parse_options(args, kPngOnly | kModel | kInfo);
  if (!o.positional.empty())
    throw ToolError::usage("image takes no arguments besides [--model] -o FILE or --info");
  if (o.info && o.png) throw ToolError::usage("image takes -o FILE or --info, not both");
  if (!o.png && !o.info) throw ToolError::usage("image needs -o FILE");
  const std::span<const uint8_t> genuine = host::genuine_image_file();
  const std::vector<uint8_t> file = o.model_image
                                        ? host::build_driver_image().serialize()
                                        : std::vector<uint8_t>(genuine.begin(), genuine.end());
  if (o.info) {
    print_image_info(o.model_image, file, out);
    return kExitOk;
  }
  write_output_files({{*o.png, std::string(file.begin(), file.end())}}, out);
  return kExitOk;
}

int slots(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 1) throw ToolError::usage("slots takes no arguments");
  for (uint8_t k = 0; k < slot_count; ++k) {
    const SlotInfo& info = slot_info(k);
    out << static_cast<int>(k) << " " << info.name;
    for (uint8_t i = 0; i < info.arg_count; ++i)
      out << " " << info.args[i].name << ":" << arg_kind_name(info.args[i].kind);
    if (info.result != ResultKind::none) out << " -> " << result_kind_name(info.result);
    out << "\n";
  }
  return kExitOk;
}

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) throw ToolError::usage("no command");
  const std::string& command = args[0];
  if (command == "run") return run(args, out, err);
  if (command == "demo") return demo(args, out, err);
  if (command == "image") return image(args, out);
  if (command == "slots") return slots(args, out);
  if (command == "compile") return compile_command(args, out);
  if (command == "dosbox") return dosbox_command(args, out, err);
  if (command == "help" || command == "-h" || command == "--help") {
    out << kUsage;
    return kExitOk;
  }
  throw ToolError::usage("unknown command '" + command + "'");
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const int status = run_command_line(args, out, err);
    finish_standard_output(out);
    return status;
  } catch (const ToolError& e) {
    return report(e, kUsage, err);
  } catch (const std::exception& e) {
    return report(ToolError::internal(e.what()), kUsage, err);
  } catch (...) {
    return report(ToolError::internal("an exception of unknown type"), kUsage, err);
  }
}

}  // namespace egadrv::tool

/*
 * The shared body of `run` and `demo`. A caller converts its parsed options, calls check_outputs,
 * and then calls run_script_command, which does not repeat that check. The script's lines are
 * printed and any failure thrown before the output contents are built; these are all held in
 * memory and written together at the end.
 */
#include "egadrv/command/script_command.h"

#include <ostream>

#include "egadrv/file_input.h"
#include "egadrv/output/output_files.h"
#include "egadrv/output/screen_outputs.h"
#include "egadrv/tool_error.h"

namespace egadrv::tool {
namespace {

// Inputs larger than this are refused rather than read (a script or image
// path may name a device that never ends).
constexpr size_t kLargestInput = 64u << 20;

// The files the outputs asked for go to, in the order they are written.
std::vector<std::string> output_paths(const ScriptCommandOptions& o) {
  // This list feeds both the check of output names and the test for standard output, so a new
  // output must be added here as well as where its contents are built.
  std::vector<std::string> paths;
  for (const auto* path : {&o.png, &o.pbm, &o.planes, &o.trace, &o.capture})
    if (*path) paths.push_back(**path);
  return paths;
}

}  // namespace

ScriptCommandOptions script_command_options(const CommandOptions& c) {
  ScriptCommandOptions o;
  // An absent option leaves its optional empty, which later code reads as "not asked for".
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
  if (const std::string* cpu = c.file("--cpu")) {
    // Without --cpu the field stays empty, and run_script_command then falls back to x86.
    if (*cpu != "model" && *cpu != "x86") throw ToolError::usage("option --cpu needs x86 or model");
    o.cpu = *cpu == "x86" ? host::CpuKind::x86 : host::CpuKind::model;
  }
  o.positional = c.positional;
  return o;
}

void check_outputs(const ScriptCommandOptions& o) {
  check_output_names(output_paths(o));
  if (o.aspect && !o.png) throw ToolError::usage("--aspect needs -o FILE.png");
}

// A script or image file, whole.
std::string read_input(const std::string& path) {
  std::string bytes;
  // read_file reports failure as a reason in text; an empty string means success.
  if (const std::string why = read_file(path, kLargestInput, bytes); !why.empty())
    throw ToolError::cannot_read(input_name(path), why);
  return bytes;
}

int run_script_command(const ScriptCommandOptions& o, std::string_view script,
                       const RunOptions& base_options,
                       const std::optional<std::filesystem::path>& base_dir, bool print_output,
                       std::ostream& out, std::ostream& err) {
  // Works on a copy, so the caller's script_name is kept while the trace, CPU and image settings
  // come from the command line.
  RunOptions options = base_options;
  options.trace = o.trace.has_value();
  options.cpu = o.cpu.value_or(host::CpuKind::x86);
  if (o.image) {
    const std::string bytes = read_input(*o.image);
    options.image = std::vector<uint8_t>(bytes.begin(), bytes.end());
    options.image_name = input_name(*o.image);
  }
  const ScriptResult result = run_script(script, base_dir, options);
  // When one output goes to standard output, the printed lines move to `err` so that they do not
  // mix with the file's bytes.
  const bool output_on_stdout = has_standard_output(output_paths(o));
  std::ostream& lines = output_on_stdout ? err : out;
  if (print_output) lines << result.output << std::flush;
  // Thrown after the lines are printed but before any output is built, so a failed script shows
  // how far it got and reaches no file writing.
  if (result.failure) throw *result.failure;
  if (!output_on_stdout) finish_standard_output(out);

  const pcmodel::Machine& machine = result.host->machine();
  std::vector<OutputFile> files;
  // A runtime_error from making the picture is reported as a failure to write the PNG, under the
  // path the user gave.
  try {
    if (o.png) files.push_back({*o.png, png_output(machine.adapter, o.aspect)});
  } catch (const std::runtime_error& e) {
    throw ToolError::cannot_write(*o.png, e.what());
  }
  if (o.pbm) files.push_back({*o.pbm, pbm_output(machine.adapter)});
  if (o.planes) files.push_back({*o.planes, planes_output(machine.adapter)});
  if (o.trace) files.push_back({*o.trace, trace_output(machine.trace)});
  // The order of the tests matters: the first finds an absent capture, so the later ones
  // dereference it only when it is there.
  if (o.capture) {
    // Checked before anything is written: a run without usable rows writes
    // no file at all.
    const char* why = !result.capture                ? "the script made no capture_rows call"
                      : result.capture->segment == 0 ? "capture_rows had no WorkBuffer to fill"
                      : result.capture->rows == 0    ? "capture_rows captured no scan lines"
                                                     : nullptr;
    if (why) throw ToolError::in_file(*o.capture, why);
    files.push_back({*o.capture, capture_pbm_output(*result.capture)});
  }
  write_output_files(files, out);
  return kExitOk;
}

}  // namespace egadrv::tool

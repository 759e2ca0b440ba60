/*
 * Runs a script under DOSBox and turns the planes it leaves into the outputs asked for. The
 * arguments, the script and any image file are checked before DOSBox is started. The plane dump
 * that comes back is loaded into a model adapter, from which the PNG and PBM are made, and the
 * finished contents are written in one call at the end.
 */
#include <ostream>

#include "egadrv/command/command_table.h"
#include "egadrv/dos/call_list.h"
#include "egadrv/dos/dos_script.h"
#include "egadrv/file_input.h"
#include "egadrv/output/output_files.h"
#include "egadrv/output/screen_outputs.h"
#include "egadrv/run/run_script.h"
#include "egadrv/script/script_file.h"
#include "egadrv/tool_error.h"
#include "host/genuine_image.h"
#include "pcmodel/ega_adapter.h"
#include "pcmodel/trace.h"

namespace egadrv::tool {
namespace {

// 64 MiB, that is 64 * 1,048,576 = 67,108,864 bytes: the limit given to read_file for an --image
// file.
constexpr size_t kLargestImage = 64u << 20;

// The adapter as DOSBox's EGA was left, rebuilt from its four planes.
void load_planes(pcmodel::EgaAdapter& adapter, const std::string& planes) {
  // The planes lie one after another, 0x10000 bytes each, so plane 2 at offset 0x10 is read from
  // index 0x20010. Nothing here checks the length; the caller must do so first.
  for (int p = 0; p < 4; ++p)
    for (uint32_t o = 0; o < 0x10000; ++o)
      adapter.set_plane_byte(p, static_cast<uint16_t>(o),
                             static_cast<uint8_t>(planes[p * 0x10000 + o]));
}

}  // namespace

int dosbox_command(const Command& self, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
  const CommandOptions o = self.parse(args);
  if (o.positional.size() != 1)
    throw ToolError::usage(o.positional.empty() ? "dosbox needs a SCRIPT"
                                                : "dosbox takes one SCRIPT");
  const std::string* png = o.file("-o");
  const std::string* pbm = o.file("--pbm");
  const std::string* planes = o.file("--planes");
  if (o.flag("--aspect") && !png) throw ToolError::usage("--aspect needs -o FILE.png");
  std::vector<std::string> output_paths;
  for (const std::string* path : {png, pbm, planes})
    if (path) output_paths.push_back(*path);
  check_output_names(output_paths);
  const bool output_on_stdout = has_standard_output(output_paths);

  const std::string& path = o.positional[0];
  // Comes before the script is compiled, because standard input can be consumed only once and the
  // script and the image cannot both come from it.
  refuse_two_standard_inputs(path, o.file("--image"));
  const CallList list = compile_script_file(path);
  std::string image;
  std::string image_name = "built-in image";
  if (const std::string* file = o.file("--image")) {
    if (const std::string why = read_file(*file, kLargestImage, image); !why.empty())
      throw ToolError::cannot_read(input_name(*file), why);
    image_name = input_name(*file);
    // The image passes the check `run` makes before DOSBox is started: a
    // malformed one would leave DOS's loader or the driver hanging until
    // the timeout, or run where `run` refuses it.
    if (const std::optional<ToolError> refused = check_image(image, image_name)) throw *refused;
  } else {
    const auto genuine = host::genuine_image_file();
    image.assign(genuine.begin(), genuine.end());
  }

  const DosScriptResult result = run_dos_script(list, image, input_name(path), image_name);
  (output_on_stdout ? err : out) << result.output << std::flush;
  // Thrown after the output is printed, so the lines gathered before the failure are still shown.
  if (result.failure) throw *result.failure;
  if (!output_on_stdout) finish_standard_output(out);
  // Four planes of 65,536 bytes make 262,144. load_planes indexes exactly that many bytes, so any
  // other size must stop here.
  if (result.run.planes.size() != 4 * 0x10000)
    throw ToolError::in_file("dosbox", "the DOS host program wrote no planes");

  // Declared before the adapter that is constructed with it, so it is destroyed after the adapter.
  pcmodel::Trace trace;
  pcmodel::EgaAdapter adapter(trace);
  load_planes(adapter, result.run.planes);
  std::vector<OutputFile> files;
  try {
    if (png) files.push_back({*png, png_output(adapter, o.flag("--aspect"))});
  } catch (const std::runtime_error& e) {
    throw ToolError::cannot_write(*png, e.what());
  }
  if (pbm) files.push_back({*pbm, pbm_output(adapter)});
  // The dump goes out as it was received, without a round trip through the adapter.
  if (planes) files.push_back({*planes, result.run.planes});
  write_output_files(files, out);
  return kExitOk;
}

}  // namespace egadrv::tool

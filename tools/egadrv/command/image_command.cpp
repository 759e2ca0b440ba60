/*
 * Writes the genuine or the model driver image to a file, or prints a description of it. Either
 * image is first turned into the same kind of byte vector, so the writing and describing steps are
 * shared. Describing parses those bytes as an MZ image to find the size of the load module and the
 * paragraphs it needs.
 */
#include <ostream>

#include "egadrv/command/command_table.h"
#include "egadrv/output/output_files.h"
#include "egadrv/tool_error.h"
#include "host/genuine_image.h"
#include "host/host.h"
#include "host/mz_image.h"

namespace egadrv::tool {
namespace {

// What `image --info` prints: the file's size and the paragraphs it occupies
// loaded, and for the genuine image the compiler and linker that made its
// bytes.
void print_image_info(bool model, const std::vector<uint8_t>& file, std::ostream& out) {
  const host::MzImage image = host::MzImage::parse(file);
  out << (model ? "model" : "genuine") << " image: " << file.size() << " bytes, load module "
      << image.module.size() << " bytes, " << image.load_paragraphs() << " paragraphs loaded\n";
  // The compiler and linker names describe the genuine image alone, so the model's report ends
  // after its first line.
  if (model) return;
  out << "compiler: " << host::genuine_image_compiler() << "\n"
      << "linker: " << host::genuine_image_linker() << "\n";
}

}  // namespace

int image_command(const Command& self, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream&) {
  const CommandOptions o = self.parse(args);
  const std::string* file_name = o.file("-o");
  const bool model = o.flag("--model");
  const bool info = o.flag("--info");
  if (!o.positional.empty())
    throw ToolError::usage("image takes no arguments besides [--model] -o FILE or --info");
  // Together with the next check this leaves exactly one of -o and --info, which is why file_name
  // can be dereferenced once the info branch has returned.
  if (info && file_name) throw ToolError::usage("image takes -o FILE or --info, not both");
  if (!file_name && !info) throw ToolError::usage("image needs -o FILE");
  const std::span<const uint8_t> genuine = host::genuine_image_file();
  // The model image is built and serialized on demand; the genuine one is copied from its span.
  const std::vector<uint8_t> file = model ? host::build_driver_image().serialize()
                                          : std::vector<uint8_t>(genuine.begin(), genuine.end());
  if (info) {
    print_image_info(model, file, out);
    return kExitOk;
  }
  write_output_files({{*file_name, std::string(file.begin(), file.end())}}, out);
  return kExitOk;
}

}  // namespace egadrv::tool

/*
 * Takes a script from text to printed lines in three stages: parse, load the image, run the
 * statements. The first stage to fail with one of the errors caught here ends the run, and its
 * message is prefixed with the script's place or the image's name. The result keeps what earlier
 * stages made.
 */
#include "egadrv/run_script.h"

#include "egadrv/script_parser.h"
#include "egadrv/script_runner.h"

namespace egadrv::tool {
namespace {

std::string located(const std::string& file, const ScriptError& e) {
  return file + ":" + std::to_string(e.at.line) + ":" + std::to_string(e.at.column) + ": " +
         e.what();
}

}  // namespace

ScriptResult run_script(std::string_view text, const std::optional<std::filesystem::path>& base_dir,
                        const RunOptions& options) {
  ScriptResult result;
  Script script;
  try {
    // Parsing comes first, so a script with a syntax error is refused before a host is built.
    script = parse_script(text, base_dir);
  } catch (const ScriptError& e) {
    result.error = located(options.script_name, e);
    return result;
  }

  const std::string image_name = options.image ? options.image_name : "built-in image";
  try {
    result.host = options.image ? std::make_unique<host::Host>(*options.image)
                                : std::make_unique<host::Host>();
  } catch (const host::ImageError& e) {
    result.error = image_name + ": " + e.what();
    return result;
  } catch (const host::HostError& e) {
    result.error = image_name + ": " + e.what();
    return result;
  }

  // Set before run_statements, so that the handshake it performs is traced too.
  result.host->machine().trace.set_enabled(options.trace);
  try {
    // Output is appended straight into the result, so lines printed before a failing statement are
    // kept.
    run_statements(script, *result.host, result.output, &result.capture);
  } catch (const ScriptError& e) {
    result.error = located(options.script_name, e);
    return result;
  } catch (const host::ImageError& e) {
    result.error = image_name + ": " + e.what();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace egadrv::tool

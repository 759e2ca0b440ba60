#include "egadrv/run/run_script.h"

#include "egadrv/run/script_runner.h"
#include "egadrv/script/script_parser.h"

namespace egadrv::tool {
namespace {

ScriptResult failed(ScriptResult result, const ToolError& failure) {
  result.error = failure.what();
  result.failure = failure;
  return result;
}

}  // namespace

ScriptResult run_script(std::string_view text, const std::optional<std::filesystem::path>& base_dir,
                        const RunOptions& options) {
  ScriptResult result;
  Script script;
  try {
    script = parse_script(text, base_dir);
  } catch (const ScriptError& e) {
    return failed(std::move(result), located(options.script_name, e));
  }

  const std::string image_name =
      options.image ? options.image_name
                    : std::string("built-in ") +
                          (options.cpu == host::CpuKind::x86 ? "genuine" : "model") + " image";
  try {
    result.host = options.image ? std::make_unique<host::Host>(options.cpu, *options.image)
                                : std::make_unique<host::Host>(options.cpu);
  } catch (const host::ImageError& e) {
    return failed(std::move(result), ToolError::in_file(image_name, e.what()));
  } catch (const host::HostError& e) {
    return failed(std::move(result), ToolError::in_file(image_name, e.what()));
  }

  result.host->machine().trace.set_enabled(options.trace);
  try {
    run_statements(script, *result.host, result.output, &result.capture);
  } catch (const ScriptError& e) {
    return failed(std::move(result), located(options.script_name, e));
  } catch (const host::ImageError& e) {
    return failed(std::move(result), ToolError::in_file(image_name, e.what()));
  }
  result.ok = true;
  return result;
}

}  // namespace egadrv::tool

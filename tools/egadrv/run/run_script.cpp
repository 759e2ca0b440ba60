/*
 * Runs a script against a model host and collects its printed lines, its latest row capture and
 * any failure. run_script parses the text, builds the host and hands both to run_statements, which
 * performs the handshake if the script does not start with one and then takes the statements in
 * order. run_call places the data, calls the slot and reads the results back before the host's
 * data block is released for the next statement. Errors travel as exceptions up to run_script,
 * which turns them into a ToolError naming either the script or the image.
 */
#include "egadrv/run/run_script.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <vector>

#include "driver/frame/load_request.h"
#include "driver/raster/row_capture.h"
#include "ega/screen.h"
#include "egadrv/run/call_placement.h"
#include "egadrv/run/host_data.h"
#include "egadrv/run/write_check.h"
#include "egadrv/script/script_parser.h"
#include "host/hex_text.h"

namespace egadrv::tool {
namespace {

// A RowCaptureInfo's words, as a capture_rows line names them.
constexpr const char* kCaptureFields[] = {"offset", "segment", "bytes_per_row"};
constexpr int kCaptureWords = sizeof(RowCaptureInfo) / 2;
// out_fields pairs word i with name i, and read_out reads word i at byte 2 * i, so both rely on
// this layout.
static_assert(std::size(kCaptureFields) == kCaptureWords && offsetof(RowCaptureInfo, offset) == 0 &&
              offsetof(RowCaptureInfo, segment) == 2 &&
              offsetof(RowCaptureInfo, bytes_per_row) == 4);

// Formats one out value with a leading space, ready to append to a result line. A capture gives
// three named fields in place of the argument's own name.
std::string out_fields(const OutValue& out) {
  switch (out.arg.kind) {
    case ArgKind::byte_out:
      return std::string(" ") + out.arg.name + "=" +
             host::hex_text(static_cast<uint8_t>(out.words[0]), 2);
    case ArgKind::capture_out: {
      std::string fields;
      for (int i = 0; i < kCaptureWords; ++i)
        fields += std::string(" ") + kCaptureFields[i] + "=" + host::hex_text(out.words[i], 4);
      return fields;
    }
    default:
      return std::string(" ") + out.arg.name + "=" + host::hex_text(out.words[0], 4);
  }
}

}  // namespace

// Must run before release_data, while the out storage still belongs to the call. A byte is read
// alone because only one byte was reserved for it.
OutValue read_out(const pcmodel::Memory& memory, const SlotArg& arg, FarPtr at) {
  OutValue out{arg};
  if (arg.kind == ArgKind::byte_out) {
    out.words[0] = memory.read8(at.segment, at.offset);
  } else {
    const int words = arg.kind == ArgKind::capture_out ? kCaptureWords : 1;
    // The offset wraps within the segment: from FFFE the second word is read at 0000.
    for (int i = 0; i < words; ++i)
      out.words[i] = memory.read16(at.segment, static_cast<uint16_t>(at.offset + 2 * i));
  }
  return out;
}

// Appends the console text from `from` on, one prefixed line for each console line. "a\r\n\r\nb"
// gives "dos: a", "dos: " and "dos: b"; a last line without a newline is still shown, and a
// closing newline adds no empty line.
void console_lines(const std::string& console, size_t from, std::string& out) {
  size_t start = from;
  while (start < console.size()) {
    size_t end = console.find('\n', start);
    if (end == std::string::npos) end = console.size();
    std::string line = console.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += "dos: " + line + "\n";
    start = end + 1;
  }
}

namespace {

// The rows a capture holds: as many as the call asked for, up to what the
// WorkBuffer takes. The slot list gives the count as the word just before
// the RowCaptureInfo pointer.
uint16_t captured_row_count(const Statement& s, const SlotInfo& info) {
  // Starts at 1 because each step looks at the argument before it.
  for (uint8_t i = 1; i < info.arg_count; ++i)
    if (info.args[i].kind == ArgKind::capture_out && info.args[i - 1].kind == ArgKind::word)
      return std::min<uint16_t>(s.args[i - 1].value, max_capture_rows);
  return 0;
}

// The model host's data block.
class ModelHostData : public HostDataBlock {
 public:
  explicit ModelHostData(host::Host& host) : host_(host) {}
  FarPtr place(std::span<const uint8_t> bytes) override { return host_.place(bytes); }
  FarPtr reserve(uint32_t bytes) override { return host_.reserve(bytes); }

 private:
  host::Host& host_;
};

// Performs one slot call from placing its data to printing its result. When `capture` is given, a
// later capturing call replaces the rows an earlier one left there.
void run_call(const Statement& s, host::Host& host, std::string& out,
              std::optional<CapturedRows>* capture, bool check_writes) {
  const SlotInfo& info = slot_info(s.slot);
  ModelHostData block(host);
  const PlacedCall placed = place_call(s, block);
  std::optional<WriteCheck> writes;
  // Made after the data are placed and before the call, so that the placing is over when the check
  // begins.
  if (check_writes) writes.emplace(host, s.slot, placed.values);
  const host::CallResult result = host.call(s.slot, placed.values);
  if (writes)
    if (const std::optional<std::string> bad = writes->after_call(host, s.slot, placed.outs))
      throw host::ImageError(host::slot_label(s.slot) + ": " + *bad);
  std::vector<OutValue> outs;
  for (const auto& [arg, at] : placed.outs) {
    outs.push_back(read_out(host.machine().memory, arg, at));
    if (capture && arg.kind == ArgKind::capture_out) {
      const OutValue& info_words = outs.back();
      CapturedRows rows{info_words.words[0],
                        info_words.words[1],
                        info_words.words[2],
                        captured_row_count(s, info),
                        {}};
      // With segment 0 nothing is read and the byte list stays empty, though the row count is
      // kept.
      if (rows.segment != 0) {
        rows.bytes.resize(size_t{rows.rows} * bytes_per_row);
        // The address wraps at 64 KiB: from offset FFF0, byte 16 comes from 0000 of the same
        // segment.
        for (size_t i = 0; i < rows.bytes.size(); ++i)
          rows.bytes[i] =
              host.machine().memory.read8(rows.segment, static_cast<uint16_t>(rows.offset + i));
      }
      *capture = std::move(rows);
    }
  }
  const std::string line = result_line(info, result, outs);
  if (!line.empty()) out += line + "\n";
}

}  // namespace

// Builds the line without its newline, the direct result first and the out values after it. A slot
// with neither gives an empty string, which run_call does not print.
std::string result_line(const SlotInfo& info, host::CallResult result,
                        std::span<const OutValue> outs) {
  if (info.result == ResultKind::none && outs.empty()) return {};
  std::string line = std::string(info.name) + " ->";
  switch (info.result) {
    case ResultKind::none:
      break;
    case ResultKind::word:
      line += " " + host::hex_text(result.ax, 4);
      break;
    case ResultKind::byte:
      line += " " + host::hex_text(static_cast<uint8_t>(result.ax), 2);
      break;
    case ResultKind::far:
      // A far result comes back in two registers, the segment in dx and the offset in ax.
      line += " " + host::hex_text(result.dx, 4) + ":" + host::hex_text(result.ax, 4);
      break;
  }
  for (const OutValue& o : outs)
    line += out_fields(o);
  return line;
}

std::string init_line(const host::InitResult& init) {
  std::string line = "init -> " + host::hex_text(init.paragraphs, 4);
  // Field offsets count bytes while the request is an array of words, so offset 6 is word 3.
  for (const LoadRequestField& field : load_request_fields)
    line += std::string(" ") + field.name + "=" + host::hex_text(init.request[field.offset / 2], 4);
  return line;
}

// Throws ScriptError with the statement's place for a host error or CPU fault inside a statement,
// and ImageError when the handshake made here on the script's behalf fails. Lines already appended
// to `out` stay there in either case.
void run_statements(const Script& script, host::Host& host, std::string& out,
                    std::optional<CapturedRows>* capture, bool check_writes) {
  const std::string& console = host.machine().dos.console();
  // Starts past any text already on the console. It does not move after the handshake below, so
  // what the driver prints there appears with the first statement's console lines.
  size_t console_seen = console.size();
  if (script.statements.empty() || !script.statements.front().is_init) {
    try {
      // A driver that does not report interface code 13 refused the
      // handshake (the genuine image does so on a processor older than the
      // 386, after printing why); its entry table is not to be trusted.
      std::optional<WriteCheck> writes;
      if (check_writes) writes.emplace(host);
      const host::InitResult init = host.init(signature_quiet);
      if (writes)
        if (const std::optional<std::string> bad = writes->after_init(host))
          throw host::ImageError("driver_init: " + *bad);
      const uint16_t code = init.request[load_request_interface_code / 2];
      if (code != interface_code) {
        std::string why;
        console_lines(console, console_seen, why);
        // Keeps the first console line without its five-character "dos: " prefix: in "dos: Bad
        // CPU\n" the newline is at 12, so 12 - 5 = 7 characters are taken. The text ends in a
        // newline, so the search finds one.
        if (!why.empty()) why = ": " + why.substr(5, why.find('\n') - 5);
        throw host::ImageError("driver_init refused the handshake (interface code " +
                               host::hex_text(code, 4) + ", not " + std::to_string(interface_code) +
                               ")" + why);
      }
    } catch (const host::HostError& e) {
      throw host::ImageError(std::string("driver_init: ") + e.what());
    } catch (const host::CpuFault& e) {
      throw host::ImageError(std::string("driver_init: ") + e.what());
    }
    // Gives the first statement the data block free of anything the handshake placed.
    host.release_data();
  }
  for (const Statement& s : script.statements) {
    try {
      if (s.is_init) {
        std::optional<WriteCheck> writes;
        if (check_writes) writes.emplace(host);
        const host::InitResult init = host.init(s.signature);
        if (writes)
          if (const std::optional<std::string> bad = writes->after_init(host))
            throw host::ImageError("init: " + *bad);
        out += init_line(init) + "\n";
      } else {
        run_call(s, host, out, capture, check_writes);
      }
    } catch (const host::HostError& e) {
      throw ScriptError(s.at, e.what());
    } catch (const host::CpuFault& e) {
      throw ScriptError(
          s.at, (s.is_init ? std::string("init") : host::slot_label(s.slot)) + ": " + e.what());
    }
    // Console text follows the statement's own result line. Moving the mark afterwards keeps the
    // next statement from printing it again.
    console_lines(console, console_seen, out);
    console_seen = console.size();
    host.release_data();
  }
}

namespace {

// Takes the result by value, so the host, output and capture gathered before the failure are
// returned along with it.
ScriptResult failed(ScriptResult result, const ToolError& failure) {
  result.failure = failure;
  return result;
}

}  // namespace

// Reports script and image errors in the result's `failure` and does not throw them. The script is
// parsed before a host is built, so a syntax error is reported without loading an image.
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
  // The image is at fault when it does not load, or when the handshake
  // before the first statement fails.
  const auto image_failed = [&](const std::exception& e) {
    // Moves the result away, so each use must return at once.
    return failed(std::move(result), ToolError::in_file(image_name, e.what()));
  };
  try {
    result.host = options.image ? std::make_unique<host::Host>(options.cpu, *options.image)
                                : std::make_unique<host::Host>(options.cpu);
  } catch (const host::ImageError& e) {
    return image_failed(e);
  } catch (const host::HostError& e) {
    return image_failed(e);
  }

  // Set before the statements run, so that the trace setting covers the handshake too.
  result.host->machine().trace.set_enabled(options.trace);
  try {
    // Writes are checked just for an image the caller supplied; a built-in one runs without the
    // check.
    run_statements(script, *result.host, result.output, &result.capture, options.image.has_value());
  } catch (const ScriptError& e) {
    return failed(std::move(result), located(options.script_name, e));
  } catch (const host::ImageError& e) {
    return image_failed(e);
  }
  return result;
}

std::optional<ToolError> check_image(std::string_view image_file, const std::string& image_name) {
  RunOptions options;
  options.image = std::vector<uint8_t>(image_file.begin(), image_file.end());
  options.image_name = image_name;
  options.cpu = host::CpuKind::x86;
  // An empty script has no leading init, so run_statements makes the handshake itself and checks
  // its writes. An empty optional means that the image loaded and passed.
  return run_script("", std::nullopt, options).failure;
}

}  // namespace egadrv::tool

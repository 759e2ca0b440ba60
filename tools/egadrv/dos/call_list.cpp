#include "egadrv/dos/call_list.h"

#include <algorithm>
#include <stdexcept>

#include "driver/frame/load_request.h"
#include "egadrv/run/call_placement.h"
#include "egadrv/script/script_file.h"
#include "host/data_layout.h"

namespace egadrv::tool {
namespace {

struct DoesNotFit {};

// The data block a compiled call carries: the bytes placed so far, at the
// offsets the model host would use. Its segment is not known here; far
// pointers into it get segment 0 and their word is marked in the mask.
class CompiledData : public HostDataBlock {
 public:
  FarPtr place(std::span<const uint8_t> bytes) override {
    const FarPtr at = reserve(static_cast<uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + at.offset);
    return at;
  }
  FarPtr reserve(uint32_t bytes) override {
    const auto at =
        host::next_datum_offset(static_cast<uint32_t>(bytes_.size()), bytes, kCallListDataBytes);
    if (!at) throw DoesNotFit{};
    bytes_.resize(*at + bytes, 0);
    return FarPtr{static_cast<uint16_t>(*at), 0};
  }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

uint16_t get16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t get32(std::string_view bytes, size_t at) {
  return get16(bytes, at) | (uint32_t{get16(bytes, at + 2)} << 16);
}

constexpr uint16_t kFormatVersion = 1;
constexpr size_t kInitRecordBytes = 4 + 2 + 2 + 10 + 2 + 2 + 2 + 4;
constexpr size_t kCallRecordBytes = 14;
constexpr size_t kMostCalls = 0xFFFF;

}  // namespace

CallList compile_calls(const Script& script) {
  CallList list;
  list.signature = signature_quiet;
  for (const Statement& s : script.statements) {
    if (s.is_init) {
      list.signature = s.signature;
      list.printed_init = true;
      list.init_at = s.at;
      continue;
    }
    // The list counts its calls in one word.
    if (list.calls.size() == kMostCalls)
      throw ScriptError(
          s.at, "more calls than a call list holds (at most " + std::to_string(kMostCalls) + ")");
    CompiledCall call;
    call.at = s.at;
    call.slot = s.slot;
    CompiledData block;
    PlacedCall placed;
    try {
      placed = place_call(s, block);
    } catch (const DoesNotFit&) {
      throw ScriptError(s.at, "the data of this statement do not fit in a call list (at most " +
                                  std::to_string(kCallListDataBytes) + " bytes)");
    }
    const SlotInfo& info = slot_info(s.slot);
    for (size_t i = 0; i < placed.values.size(); ++i) {
      const uint32_t value = placed.values[i];
      if (is_far(info.args[i].kind)) {
        call.segment_mask |= static_cast<uint16_t>(1u << call.words.size());
        call.words.push_back(static_cast<uint16_t>(value >> 16));
        call.words.push_back(static_cast<uint16_t>(value));
      } else {
        call.words.push_back(static_cast<uint16_t>(value));
      }
    }
    for (const auto& [arg, at] : placed.outs)
      call.outs.emplace_back(arg, at.offset);
    call.data = block.take();
    list.calls.push_back(std::move(call));
  }
  return list;
}

std::string serialize_call_list(const CallList& list) {
  std::string out = "EGCL";
  put16(out, kFormatVersion);
  put16(out, list.signature);
  put16(out, static_cast<uint16_t>(list.calls.size()));
  for (const CompiledCall& call : list.calls) {
    put16(out, call.slot);
    put16(out, static_cast<uint16_t>(call.words.size()));
    put16(out, call.segment_mask);
    for (uint16_t w : call.words)
      put16(out, w);
    put16(out, static_cast<uint16_t>(call.data.size()));
    out.append(call.data.begin(), call.data.end());
  }
  return out;
}

std::string fault_names(uint16_t faults) {
  static constexpr std::pair<uint16_t, const char*> kNames[] = {
      {kFaultSp, "SP"}, {kFaultSs, "SS"}, {kFaultDs, "DS"}, {kFaultEs, "ES"},
      {kFaultBp, "BP"}, {kFaultSi, "SI"}, {kFaultDi, "DI"}, {kFaultDirection, "DF"},
  };
  std::string names;
  for (const auto& [bit, name] : kNames)
    if (faults & bit) names += std::string(names.empty() ? "" : ", ") + name;
  return names;
}

DosResults parse_results(std::string_view bytes) {
  if (bytes.size() < kInitRecordBytes || bytes.substr(0, 4) != "EGRS" ||
      get16(bytes, 4) != kFormatVersion)
    throw std::runtime_error("the DOS host wrote no results");
  DosResults r;
  r.init_result = get16(bytes, 6);
  for (int i = 0; i < 5; ++i)
    r.request[i] = get16(bytes, 8 + 2 * i);
  r.load_segment = get16(bytes, 18);
  r.data_segment = get16(bytes, 20);
  r.init_faults = get16(bytes, 22);
  r.init_console_position = get32(bytes, 24);
  size_t at = kInitRecordBytes;
  while (bytes.size() - at >= kCallRecordBytes) {
    DosCallResult c;
    c.slot = get16(bytes, at);
    c.ax = get16(bytes, at + 2);
    c.dx = get16(bytes, at + 4);
    c.faults = get16(bytes, at + 6);
    c.console_position = get32(bytes, at + 8);
    const uint16_t length = get16(bytes, at + 12);
    at += kCallRecordBytes;
    if (bytes.size() - at < length) break;
    c.data.assign(bytes.begin() + at, bytes.begin() + at + length);
    at += length;
    r.calls.push_back(std::move(c));
  }
  return r;
}

CallList compile_script_file(const std::string& path) {
  const Script script = read_script_file(path);
  try {
    return compile_calls(script);
  } catch (const ScriptError& e) {
    throw located(path, e);
  }
}

}  // namespace egadrv::tool

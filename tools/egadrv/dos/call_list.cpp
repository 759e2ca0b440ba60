/*
 * Turns a parsed script into the calls the DOS host is to make and packs them into bytes. For each
 * statement other than an init, place_call lays the data into a new CompiledData block and yields
 * argument values, which are spread over stack words and then reversed into push order.
 * Serialization writes the list as 16-bit words, with a length ahead of each variable part. A
 * block that overflows surfaces as a ScriptError at the statement, and the entry point that takes
 * a path adds the file name.
 */
#include "egadrv/dos/call_list.h"

#include "egadrv/dos/dos_formats.h"

#include <algorithm>

#include "driver/frame/load_request.h"
#include "driver/interface/argument_stack.h"
#include "egadrv/run/call_placement.h"
#include "egadrv/script/script_file.h"
#include "host/data_layout.h"

namespace egadrv::tool {
namespace {

// Carries a full block out through place_call to compile_calls, which turns it into an error at
// the statement's position.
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
  // Any gap between the old end and the chosen offset is filled with zeros, as is the datum until
  // place copies over it. Callers get offsets, not pointers, so later growth of the vector does
  // not invalidate them.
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

// Low byte first, whatever the tool's own machine uses: 0x1234 goes out as 0x34, then 0x12.
void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

constexpr size_t kMostCalls = 0xFFFF;

}  // namespace

CallList compile_calls(const Script& script) {
  CallList list;
  list.signature = signature_quiet;
  for (const Statement& s : script.statements) {
    if (s.is_init) {
      // An init adds no entry to calls; it only replaces the quiet signature set above.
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
    // The words as the slot finds them on the stack (driver/interface/
    // argument_stack.h), lowest first; the DOS host pushes them highest first.
    const SlotInfo& info = slot_info(s.slot);
    std::vector<uint16_t> stack(info.words);
    std::vector<bool> segment_word(info.words);
    for (uint8_t i = 0; i < placed.values.size(); ++i) {
      const uint32_t value = placed.values[i];
      // The offsets count bytes, hence the halving to index words. A far value holds its offset in
      // the low 16 bits and its segment in the high 16.
      const size_t at = slot_argument_offset(info, i) / 2;
      if (is_far(info.args[i].kind)) {
        stack[at + far_offset_word / 2] = static_cast<uint16_t>(value);
        stack[at + far_segment_word / 2] = static_cast<uint16_t>(value >> 16);
        segment_word[at + far_segment_word / 2] = true;
      } else {
        stack[at] = static_cast<uint16_t>(value);
      }
    }
    for (size_t k = stack.size(); k-- > 0;) {
      // The size before the push is the index this word is about to get. With three words and the
      // segment in stack[2], that word is pushed first as words[0], so bit 0 is set and the mask
      // is 0x0001.
      if (segment_word[k]) call.segment_mask |= static_cast<uint16_t>(1u << call.words.size());
      call.words.push_back(stack[k]);
    }
    for (const auto& [arg, at] : placed.outs)
      call.outs.emplace_back(arg, at.offset);
    call.data = block.take();
    list.calls.push_back(std::move(call));
  }
  return list;
}

std::string serialize_call_list(const CallList& list) {
  std::string out = dos_calls_tag;
  put16(out, dos_format_version);
  put16(out, list.signature);
  put16(out, static_cast<uint16_t>(list.calls.size()));
  for (const CompiledCall& call : list.calls) {
    put16(out, call.slot);
    put16(out, static_cast<uint16_t>(call.words.size()));
    put16(out, call.segment_mask);
    for (uint16_t w : call.words)
      put16(out, w);
    // kCallListDataBytes is 0xFFFF, the largest length this word can state.
    put16(out, static_cast<uint16_t>(call.data.size()));
    out.append(call.data.begin(), call.data.end());
  }
  return out;
}

CallList compile_script_file(const std::string& path) {
  const Script script = read_script_file(path);
  try {
    return compile_calls(script);
  } catch (const ScriptError& e) {
    // Positions from compile_calls lack the path, so it is added here; errors from
    // read_script_file arise outside the try and pass unchanged.
    throw located(path, e);
  }
}

}  // namespace egadrv::tool

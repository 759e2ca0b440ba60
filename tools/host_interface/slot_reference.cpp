/*
 * Builds the Markdown section for one slot. slot_section joins the call form, argument kinds and
 * result from the slot table with the prose from a separate description table. word_count stands
 * apart and measures any text.
 */
#include "host_interface/slot_reference.h"

#include <string_view>

#include "driver/frame/entry_table.h"
#include "driver/interface/slot_descriptions.h"

namespace egadrv::host_interface {
namespace {

const char* result_phrase(ResultKind kind) {
  switch (kind) {
    case ResultKind::none:
      return "no result";
    case ResultKind::word:
      return "result a word in AX";
    case ResultKind::byte:
      return "result a byte in AL";
    case ResultKind::far:
      return "result a far pointer in DX:AX";
  }
  return "?";
}

// `oval(x, y, rx, ry, filled)`: the call as a host would write it.
std::string call_form(const SlotInfo& info) {
  std::string text = std::string("`") + info.name + "(";
  for (uint8_t i = 0; i < info.arg_count; ++i)
    text += std::string(i ? ", " : "") + info.args[i].name;
  return text + ")`";
}

std::string argument_kinds(const SlotInfo& info) {
  std::string text;
  for (uint8_t i = 0; i < info.arg_count; ++i)
    text += std::string(i ? ", " : "") + "`" + info.args[i].name + "` " +
            arg_kind_name(info.args[i].kind);
  return text;
}

}  // namespace

// Returns null both when a slot has no text and when it has two, so a duplicate entry shows up as
// a missing description. The loop therefore runs on after the first match.
const char* slot_description(uint8_t number) {
  const char* found = nullptr;
  for (const SlotDescription& d : slot_descriptions)
    if (slot_number(d.slot) == number) {
      if (found != nullptr) return nullptr;  // two texts for one slot
      found = d.text;
    }
  return found;
}

// Counts the starts of words, so repeated separators add nothing: "a  b" gives 2. Only space, tab
// and line feed separate.
size_t word_count(std::string_view text) {
  size_t words = 0;
  bool in_word = false;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

std::string slot_section(uint8_t number) {
  const SlotInfo& info = slot_info(number);
  const char* text = slot_description(number);
  std::string section = "### " + std::to_string(number) + " " + info.name + "\n\n";
  // The bytes removed follow from the argument words, not from the number of arguments, because a
  // far pointer takes two words: three words make 6 bytes.
  section += call_form(info) + ": ";
  if (info.arg_count == 0)
    section += "no arguments, nothing removed";
  else
    section += argument_kinds(info) + " (push order); " + std::to_string(info.words) +
               " argument words, " + std::to_string(2 * info.words) + " bytes removed";
  section += std::string("; ") + result_phrase(info.result) + ".\n\n";
  section += text != nullptr ? text : "(no description)";
  return section + "\n";
}

}  // namespace egadrv::host_interface

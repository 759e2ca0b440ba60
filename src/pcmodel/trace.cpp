/*
 * Records service calls as trace events and renders events as single text lines. A call's service
 * number travels in the address field and its inputs in a fixed array, whose fill count tells the
 * formatter how many to print.
 */
#include "pcmodel/trace.h"

#include <cstdio>

namespace egadrv::pcmodel {

void Trace::record_call(TraceEvent::Kind kind, uint8_t service,
                        std::initializer_list<uint16_t> inputs) {
  if (!enabled_) return;
  TraceEvent event{kind};
  event.address = service;
  for (uint16_t input : inputs) {
    // The event has room for four inputs; further ones are dropped, which also keeps the
    // formatter's loop inside the array.
    if (event.input_count == 4) break;
    event.inputs[event.input_count++] = input;
  }
  events_.push_back(event);
}

std::string Trace::format(const TraceEvent& event) {
  char line[64];
  switch (event.kind) {
    case TraceEvent::Kind::port_out:
      std::snprintf(line, sizeof line, "out %x %02x", event.address, event.value);
      return line;
    case TraceEvent::Kind::vram_read:
      std::snprintf(line, sizeof line, "rd %x", event.address);
      return line;
    case TraceEvent::Kind::vram_write:
      std::snprintf(line, sizeof line, "wr %x %02x", event.address, event.value);
      return line;
    case TraceEvent::Kind::bios:
    case TraceEvent::Kind::dos: {
      std::string text = event.kind == TraceEvent::Kind::bios ? "int 10" : "int 21";
      std::snprintf(line, sizeof line, " %02x", event.address);
      text += line;
      // BIOS inputs are byte registers, DOS inputs word registers.
      const char* input_format = event.kind == TraceEvent::Kind::bios ? " %02x" : " %04x";
      // The widths are minimums, not limits: a BIOS input of 5 prints as 05, but one above 0xff
      // would print in full.
      for (uint8_t i = 0; i < event.input_count; ++i) {
        std::snprintf(line, sizeof line, input_format, event.inputs[i]);
        text += line;
      }
      return text;
    }
  }
  return "?";
}

}  // namespace egadrv::pcmodel

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace egadrv::pcmodel {

// Random register programs for the adapter: port writes to the Sequencer
// and the Graphics Controller, and reads and writes of video memory, in
// mode 0x0F. A program is a stream of steps in the format the adapter probe
// (ega_probe.asm) reads, so the same bytes run under DOS and on the model.
namespace step {
inline constexpr uint8_t end = 0x00;       // the end of the stream
inline constexpr uint8_t mode_set = 0x01;  // set mode 0x0F, then read offset 0
inline constexpr uint8_t out = 0x02;       // port (word), value
inline constexpr uint8_t write = 0x03;     // offset (word), value
inline constexpr uint8_t read = 0x04;      // offset (word): the value is recorded
inline constexpr uint8_t dump = 0x05;      // end of a program: its reads and planes
}  // namespace step

// What a program exercises. The first six draw only on what the adapters
// compared agree on with the adapter's documentation; the others on what
// the model decides where the adapter defines nothing or the adapters
// disagree (ega/registers.h).
enum class ProgramClass {
  write_mode_0,  // every function, rotate count, Bit Mask, Map Mask
  set_reset,     // write mode 0 with Set/Reset and Enable Set/Reset
  write_mode_1,  // latch copies between writes of write mode 0
  write_mode_2,  // with every function, rotate counts that must not matter
  read_mode_1,   // colour compares over every Compare and Don't Care value
  mixed,         // all of the above in one program
  write_mode_3,  // no such mode on this adapter: the model's documented choice
  odd_even,      // odd/even bits turned on: recorded, no change of addressing
  display_bits,  // GC Mode's bit 6 and unused bits 2 and 7 set at random
  // GC Mode bit 5 (the shift register's interleaved format) set at random:
  // display-side on this adapter, and so without effect on the model; DOSBox's
  // EGA changes how the CPU reaches memory while it is set.
  shift_register,
};
// The classes on which the model and DOSBox's EGA agree.
inline constexpr ProgramClass kDosboxClasses[] = {
    ProgramClass::write_mode_0, ProgramClass::set_reset,   ProgramClass::write_mode_1,
    ProgramClass::write_mode_2, ProgramClass::read_mode_1, ProgramClass::mixed,
    ProgramClass::write_mode_3, ProgramClass::odd_even,    ProgramClass::display_bits};

const char* class_name(ProgramClass c);

struct ProgramStats {
  uint32_t port_writes = 0, writes = 0, reads = 0;
};

// One program (from its mode set to its dump) of `steps` random steps after
// a few writes that give the planes distinct contents.
std::vector<uint8_t> generate_program(ProgramClass c, uint32_t seed, int steps,
                                      ProgramStats* stats = nullptr);

// What a program left: the values of its reads in order, and the four
// planes (plane p's byte at offset o at 65,536 * p + o).
struct ProgramOutcome {
  std::string reads;
  std::string planes;
  bool operator==(const ProgramOutcome&) const = default;
};

// Runs a stream of programs (ending with step::end) on a fresh model PC:
// its BIOS sets the mode, its adapter does the rest.
std::vector<ProgramOutcome> run_on_model(const std::vector<uint8_t>& stream);

// The probe's OUT.BIN taken apart; throws std::runtime_error when it is
// cut short or lacks the end word.
std::vector<ProgramOutcome> parse_probe_output(const std::string& bytes);

// Where two outcomes first differ, as text ("equal" when they do not).
std::string first_difference(const ProgramOutcome& got, const ProgramOutcome& expected);

}  // namespace egadrv::pcmodel

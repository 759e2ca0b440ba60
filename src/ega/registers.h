#pragma once

#include <stdint.h>

namespace egadrv {

// The adapter's registers: those of its CPU interface, which decide what a
// CPU read or write of video memory does and which the model carries out,
// and the display-side ones, which a program may write but which change no
// plane. Each group is reached through an index port and the data port
// after it: write the register's index to the first, then its value to the
// second. The registers of the CPU interface are write-only on this adapter.
//
// The adapter is one with 256 KiB: in mode 0x0F each of the 65,536 offsets
// at A000:0000 has four planes behind it, not chained.
inline constexpr uint16_t seq_index_port = 0x3C4;  // Sequencer
inline constexpr uint16_t seq_data_port = 0x3C5;
inline constexpr uint16_t gc_index_port = 0x3CE;  // Graphics Controller
inline constexpr uint16_t gc_data_port = 0x3CF;

// Sequencer indices: the model decodes the low three bits of the index, so
// 0x0A reaches the Map Mask as 0x02 does. The adapter's documentation does
// not say how many bits it decodes; of the emulated adapters the model is
// compared with, some decode more and let such an index reach nothing. The
// model takes the narrowest decoding, so an index that reaches a register
// on any of them reaches the same register on the model.
inline constexpr uint8_t seq_index_bits = 0x07;
inline constexpr uint8_t seq_reset = 0;          // display side
inline constexpr uint8_t seq_clocking_mode = 1;  // display side
inline constexpr uint8_t seq_map_mask = 2;
inline constexpr uint8_t seq_character_map = 3;  // display side
inline constexpr uint8_t seq_memory_mode = 4;
inline constexpr uint8_t seq_registers = 8;  // indices 5..7 reach nothing

// Map Mask (Sequencer 2): the planes a CPU write reaches; the others keep
// their byte.
//   7 6 5 4 | 3  2  1  0
//   unused  | P3 P2 P1 P0
inline constexpr uint8_t map_mask_planes = 0x0F;
inline constexpr uint8_t map_mask_plane(uint8_t plane) {
  return static_cast<uint8_t>(1u << plane);
}

// Memory Mode (Sequencer 4): recorded, not acted on.
//   7 6 5 4 3 | 2        | 1             | 0
//   unused    | odd/even | extended mem. | alphanumeric
// Bit 2 clear asks for odd/even addressing (even offsets to planes 0 and 2,
// odd ones to 1 and 3). Mode 0x0F on a 256 KiB adapter runs with the bit set
// (sequential). The model keeps the four planes behind every offset whatever
// the program writes here, into GC Mode bit 4 or into GC Miscellaneous bit
// 1: of the emulated adapters it is compared with, most ignore these bits in
// every case tried and none applies all three, so there is no one answer to
// follow.
inline constexpr uint8_t memory_mode_sequential = 0x04;

// Graphics Controller indices: the model decodes the low four bits of the
// index (as for the Sequencer); indices 9..15 reach nothing.
inline constexpr uint8_t gc_index_bits = 0x0F;
inline constexpr uint8_t gc_set_reset = 0;
inline constexpr uint8_t gc_enable_set_reset = 1;
inline constexpr uint8_t gc_color_compare = 2;
inline constexpr uint8_t gc_function_select = 3;
inline constexpr uint8_t gc_read_map_select = 4;
inline constexpr uint8_t gc_mode = 5;
inline constexpr uint8_t gc_miscellaneous = 6;
inline constexpr uint8_t gc_color_dont_care = 7;
inline constexpr uint8_t gc_bit_mask = 8;
inline constexpr uint8_t gc_registers = 16;

// Set/Reset (GC 0): the value, all ones or all zeros, that each plane
// enabled in Enable Set/Reset takes in place of the CPU's (rotated) byte in
// write mode 0; in write mode 3, the data of every plane.
// Enable Set/Reset (GC 1): the planes that take Set/Reset in write mode 0.
// Colour Compare (GC 2): the colour read mode 1 looks for.
// Colour Don't Care (GC 7): the planes that take part in that comparison
// (a bit of 1: the plane is compared; 0: any value matches).
// All four have one bit per plane:
//   7 6 5 4 | 3  2  1  0
//   unused  | P3 P2 P1 P0
inline constexpr uint8_t plane_bits = 0x0F;
inline constexpr uint8_t set_reset_planes = plane_bits;

// Data Rotate / Function Select (GC 3): in write mode 0 the CPU's byte is
// rotated right by the count (write mode 3 rotates it too, to make its bit
// mask; write mode 2 never rotates). The function then combines each
// plane's data with that plane's latch, in write modes 0, 2 and 3, before
// the Bit Mask and Map Mask apply.
//   7 6 5 | 4 3      | 2 1 0
//   unused| function | rotate count
inline constexpr uint8_t function_select_bits = 0x1F;
inline constexpr uint8_t rotate_count_bits = 0x07;
inline constexpr uint8_t function_shift = 3;
inline constexpr uint8_t function_replace = 0x00;
inline constexpr uint8_t function_and = 0x08;
inline constexpr uint8_t function_or = 0x10;
inline constexpr uint8_t function_xor = 0x18;
// The function as a number: 0 replace, 1 AND, 2 OR, 3 XOR.
inline constexpr uint8_t function_of(uint8_t function_select) {
  return static_cast<uint8_t>((function_select >> function_shift) & 0x03);
}
inline constexpr uint8_t rotate_count_of(uint8_t function_select) {
  return static_cast<uint8_t>(function_select & rotate_count_bits);
}

// Read Map Select (GC 4): the plane a CPU read returns in read mode 0.
//   7 6 5 4 3 2 | 1 0
//   unused      | plane
inline constexpr uint8_t read_map_bits = 0x03;

// Mode (GC 5): how CPU writes and reads act.
//   7      | 6 5            | 4        | 3         | 2      | 1 0
//   unused | display format | odd/even | read mode | unused | write mode
// Write mode 0: each plane's data is the rotated byte, or Set/Reset where
//   Enable Set/Reset has the plane; the function combines it with the
//   latch; the Bit Mask's bits take the result, the others the latch.
// Write mode 1: each plane takes its latch (the CPU's byte, the function
//   and the Bit Mask do not matter), which copies a byte of all planes.
// Write mode 2: plane p's data is bit p of the CPU's byte in all eight
//   bits, through the function and the Bit Mask as in write mode 0.
// Write mode 3: this adapter defines none. The model gives it the meaning
//   its successor gave it and every emulated adapter compared gives it: every
//   plane's data is Set/Reset (Enable Set/Reset does not matter), through
//   the function, and the Bit Mask ANDed with the rotated CPU byte decides
//   which bits take the result.
// Read mode 0 returns the Read Map Select plane; read mode 1 returns a
//   colour compare: bit b is 1 where, in every plane Colour Don't Care
//   selects, bit b of the latch equals that plane's Colour Compare bit.
// Every read, in either mode, loads all four latches.
// Bit 4 (odd/even) is recorded and not acted on (see Memory Mode); bits 5
// and 6 choose how the display side shifts pixels out of the planes, which
// the picture of mode 0x0F does not depend on: recorded, no effect. (The
// adapter documents bit 5 as the shift registers' format only; DOSBox's EGA
// reaches memory linearly while it is set, offset o as byte o / 4 of plane
// o % 4. The model follows the documentation.)
inline constexpr uint8_t write_mode_bits = 0x03;
inline constexpr uint8_t read_mode_bit = 0x08;
inline constexpr uint8_t mode_odd_even = 0x10;
inline constexpr uint8_t mode_write_0 = 0x00;  // write mode 0, read mode 0
inline constexpr uint8_t mode_write_1 = 0x01;  // write mode 1, read mode 0
inline constexpr uint8_t write_mode_of(uint8_t mode) {
  return static_cast<uint8_t>(mode & write_mode_bits);
}

// Miscellaneous (GC 6): where video memory appears and whether the display
// side reads it as graphics. Recorded; the model's memory is always the
// 64 KiB at A000:0000 that mode 0x0F maps.
//   7 6 5 4 | 3 2        | 1              | 0
//   unused  | memory map | chain odd/even | graphics
inline constexpr uint8_t misc_chain_odd_even = 0x02;

// Bit Mask (GC 8): the bits of each plane that take the combined value; the
// others take the latch. 0xFF lets the whole byte through.
//   7  6  5  4  3  2  1  0
//   b7 b6 b5 b4 b3 b2 b1 b0   (bit 7: the leftmost pixel)
inline constexpr uint8_t bit_mask_all = 0xFF;

// The display side: accepted, recorded, no plane changes.
//   3C0      Attribute Controller: index and data on one port, alternately
//            (a read of Input Status 1 makes the next write an index);
//            index bits 4..0 pick the register, bit 5 is kept with it.
//   3C2      write: Miscellaneous Output; read: Input Status 0.
//   3CA, 3CC Graphics 2 and Graphics 1 Position.
//   3B4/3B5, 3D4/3D5  CRT Controller index (bits 4..0) and data.
//   3BA, 3DA write: Feature Control; read: Input Status 1.
// The CRT Controller, Feature Control and Input Status 1 answer at both
// the monochrome (3Bx) and the colour (3Dx) addresses, whatever
// Miscellaneous Output bit 0 selects: a program that takes the other
// address still finds its retrace, and its writes are recorded.
inline constexpr uint16_t attribute_port = 0x3C0;
inline constexpr uint16_t misc_output_port = 0x3C2;     // write
inline constexpr uint16_t input_status_0_port = 0x3C2;  // read
inline constexpr uint16_t graphics_2_position_port = 0x3CA;
inline constexpr uint16_t graphics_1_position_port = 0x3CC;
inline constexpr uint16_t crtc_index_mono_port = 0x3B4;
inline constexpr uint16_t crtc_data_mono_port = 0x3B5;
inline constexpr uint16_t input_status_1_mono_port = 0x3BA;  // read; write: Feature Control
inline constexpr uint16_t crtc_index_color_port = 0x3D4;
inline constexpr uint16_t crtc_data_color_port = 0x3D5;
inline constexpr uint16_t input_status_1_color_port = 0x3DA;  // read; write: Feature Control
inline constexpr uint8_t crtc_index_bits = 0x1F;
inline constexpr uint8_t attribute_index_bits = 0x1F;
inline constexpr uint8_t crtc_registers = 32;
inline constexpr uint8_t attribute_registers = 32;

// Input Status 1: the retrace bits. Each read toggles both, so a program
// waiting for a retrace to begin, or to end, finds it at the next read.
//   7 6 | 5 4         | 3                | 2 1    | 0
//   --- | diagnostic  | vertical retrace | ------ | display disabled
inline constexpr uint8_t input_status_vertical_retrace = 0x08;
inline constexpr uint8_t input_status_display_disabled = 0x01;
// Input Status 0 reads 00h: no retrace interrupt pending, switch sense 0.
// A read of any other port of the adapter (its registers can only be
// written) is refused like a port the PC does not have.

}  // namespace egadrv

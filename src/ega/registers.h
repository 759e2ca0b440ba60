#pragma once

#include <stdint.h>

namespace egadrv {

// The adapter's registers that the driver programs and the model carries
// out. Each group is reached through an index port and the data port after
// it: write the register's index to the first, then its value to the second.
inline constexpr uint16_t seq_index_port = 0x3C4;  // Sequencer
inline constexpr uint16_t seq_data_port = 0x3C5;
inline constexpr uint16_t gc_index_port = 0x3CE;  // Graphics Controller
inline constexpr uint16_t gc_data_port = 0x3CF;

// Sequencer indices: the adapter decodes the low three bits.
inline constexpr uint8_t seq_index_bits = 0x07;
inline constexpr uint8_t seq_map_mask = 2;

// Map Mask (Sequencer 2): the planes a CPU write reaches; the others keep
// their byte.
//   7 6 5 4 | 3  2  1  0
//   unused  | P3 P2 P1 P0
inline constexpr uint8_t map_mask_planes = 0x0F;
inline constexpr uint8_t map_mask_plane(uint8_t plane) {
  return static_cast<uint8_t>(1u << plane);
}

// Graphics Controller indices: the adapter decodes the low four bits.
inline constexpr uint8_t gc_index_bits = 0x0F;
inline constexpr uint8_t gc_set_reset = 0;
inline constexpr uint8_t gc_enable_set_reset = 1;
inline constexpr uint8_t gc_function_select = 3;
inline constexpr uint8_t gc_read_map_select = 4;
inline constexpr uint8_t gc_mode = 5;
inline constexpr uint8_t gc_bit_mask = 8;

// Set/Reset (GC 0): in write mode 0, the value each plane enabled in
// Enable Set/Reset takes in every bit (all ones or all zeros) instead of the
// CPU's data. Enable Set/Reset (GC 1): the planes that take it. Neither is
// set by the driver, which leaves Enable Set/Reset at 0 as the BIOS mode set
// does; the model keeps no state for them.
//   7 6 5 4 | 3  2  1  0
//   unused  | P3 P2 P1 P0
inline constexpr uint8_t set_reset_planes = 0x0F;

// Data Rotate / Function Select (GC 3): in write mode 0 the CPU's byte is
// rotated right by the count, then combined with each plane's latch by the
// function before the Bit Mask and Map Mask apply.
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

// Read Map Select (GC 4): the plane a CPU read returns in read mode 0 (every
// read loads all four latches).
//   7 6 5 4 3 2 | 1 0
//   unused      | plane
inline constexpr uint8_t read_map_bits = 0x03;

// Mode (GC 5): how CPU writes and reads act. Write mode 0: the rotated byte
// through the function, Bit Mask and Map Mask; write mode 1: each plane
// takes its latch (the CPU's byte does not matter), which copies a byte of
// all planes at once; write mode 2: plane p takes bit p of the CPU's byte in
// every bit the Bit Mask lets through.
// Read mode 0 returns the Read Map Select plane; read mode 1 (a colour
// compare) is not used.
//   7 6 5 4 | 3         | 2      | 1 0
//   other   | read mode | unused | write mode
inline constexpr uint8_t write_mode_bits = 0x03;
inline constexpr uint8_t read_mode_bit = 0x08;
inline constexpr uint8_t mode_write_0 = 0x00;  // write mode 0, read mode 0
inline constexpr uint8_t mode_write_1 = 0x01;  // write mode 1, read mode 0
inline constexpr uint8_t write_mode_of(uint8_t mode) {
  return static_cast<uint8_t>(mode & write_mode_bits);
}

// Bit Mask (GC 8): the bits of each plane that take the combined value; the
// others take the latch. 0xFF lets the whole byte through.
//   7  6  5  4  3  2  1  0
//   b7 b6 b5 b4 b3 b2 b1 b0   (bit 7: the leftmost pixel)
inline constexpr uint8_t bit_mask_all = 0xFF;

}  // namespace egadrv

#pragma once

#include <cstdint>

namespace egadrv::host_interface {

// The calling convention's figures as the host interface promises them. The
// genuine image's entry code keeps them by design, with room to spare, and a
// test runs every slot on it to hold it to them.

// The most bytes a slot (or driver_init) writes below the far return address
// on the caller's stack: the entry saves DS, ES, FS and GS and makes one near
// call there (10 bytes) before it moves to its own stack.
inline constexpr uint16_t caller_stack_bytes = 16;

// The driver's private stack, and how much of it is at least free at any
// moment of a slot, for an interrupt that arrives while the driver runs on it
// (and for the BIOS and DOS services the driver calls there).
inline constexpr uint16_t private_stack_bytes = 2048;
inline constexpr uint16_t private_stack_free_bytes = 1024;

}  // namespace egadrv::host_interface

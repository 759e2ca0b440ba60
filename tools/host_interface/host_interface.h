#pragma once

#include <string>

namespace egadrv::host_interface {

// The host interface of the driver image, generated from the driver's one
// slot table: docs/host-interface.md, for people writing a host.
std::string markdown();

// The same facts for the DOS host program: a NASM include with the slot
// numbers, each slot's argument words and the LoadRequest's layout.
std::string nasm_include();

}  // namespace egadrv::host_interface

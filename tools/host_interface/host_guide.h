#pragma once

#include <cstdint>
#include <string>

namespace egadrv::host_interface {

// docs/host-guide.md: how to write a host, for people who write one.
std::string host_guide();

// How far the largest free DOS block shrinks when open_display (or
// acquire_buffers) takes the buffers for `max_zoom`: each block, its DOS
// header, and the header of the empty remainder its placement leaves.
uint16_t open_display_paragraphs(uint16_t max_zoom);

}  // namespace egadrv::host_interface

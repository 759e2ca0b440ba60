#pragma once

#include <cstdint>

#include "ega/registers.h"
#include "pcmodel/ega_adapter.h"

namespace egadrv::pcmodel {

// Programs the registers a CPU write depends on, in this order: Mode,
// Function Select, Bit Mask, Map Mask.
inline void program_adapter(EgaAdapter& a, uint8_t mode, uint8_t function, uint8_t bit_mask,
                            uint8_t map_mask) {
  a.out(gc_index_port, gc_mode);
  a.out(gc_data_port, mode);
  a.out(gc_index_port, gc_function_select);
  a.out(gc_data_port, function);
  a.out(gc_index_port, gc_bit_mask);
  a.out(gc_data_port, bit_mask);
  a.out(seq_index_port, seq_map_mask);
  a.out(seq_data_port, map_mask);
}

}  // namespace egadrv::pcmodel

#pragma once

#include <stdint.h>

namespace egadrv {

struct Drawing;

// The ZoomTable: a DOS block of 16-bit entries, entry v = floor(v / n) for
// the divisor n it was built for. Only one segment of it is ever addressed.
inline constexpr uint16_t zoom_table_addressable = 0x8000;  // entries in one 64 KB segment
inline constexpr uint16_t zoom_built_max = 32767;           // a built range never exceeds this

// Entries the table is sized for when the host's largest divisor is n (n > 1).
uint16_t zoom_table_size_entries(uint16_t max_zoom);
// Paragraphs of the table's block: the entries plus one spare paragraph.
uint16_t zoom_table_paragraphs(uint16_t max_zoom);

// Takes the block at `paragraph` as the ZoomTable and gives every entry it
// can address its own index, so it maps as divisor 1 would.
void adopt_zoom_table(Drawing& d, uint16_t paragraph, uint16_t paragraphs);
// Forgets the table (its block is the caller's to free).
void drop_zoom_table(Drawing& d);

// Runs of divisor n: 640 while n x 640 stays below 32768, else as many as
// fit in 32767 entries (none for a divisor above 32767).
uint16_t zoom_run_count(uint16_t divisor);
// Rebuilds the table for divisor n from entry 0, one block fill of n equal
// entries per run; false, with nothing written, when no table for n can be
// built: no table, a divisor of 0 or one that gives no run, or more entries
// than the table's block offers.
bool build_zoom_table(Drawing& d, uint16_t divisor);

}  // namespace egadrv

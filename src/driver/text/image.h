#pragma once

#include <stdint.h>

#include "driver/platform/far_ptr.h"

namespace egadrv {

class Pc;
struct Driver;
struct Raster;

// One call of draw_image_rel as the image routines see it. For orientations
// other than 0 the source is last_row + 1 rows of last_column / 8 + 1 bytes;
// rows and row_bytes always describe the image as drawn.
struct ImageCall {
  FarPtr image;
  uint16_t rows;
  uint16_t row_bytes;
  uint16_t last_column;
  uint16_t last_row;
  uint8_t orientation;  // bit 2: mirror left to right; bits 0-1: quarter turns counterclockwise
};

inline constexpr uint8_t last_orientation = 7;
// (W + 8) * (H + 8) may not exceed this for a transform: it keeps the
// cleared area and the turned image in the WorkBuffer's first half and the
// mirrored copy in its second.
inline constexpr uint32_t transform_size_limit = 65527;

// Moves the current point by (dx, dy) and draws the image there, its top-left
// pixel at the reference point, one image pixel per device pixel.
void draw_image_rel(Driver& d, ImageCall call, int16_t dx, int16_t dy);
// The same with the call's parts in the slot's argument order.
void draw_image_rel(Driver& d, FarPtr image, uint16_t rows, uint16_t row_bytes, int16_t dx,
                    int16_t dy, uint16_t last_column, uint16_t last_row, uint8_t orientation);

// Whether the call can be carried out without reading past the end of its
// image's segment or of the WorkBuffer and without writing outside the
// WorkBuffer; a call that fails is not drawn at all.
bool image_call_is_sound(const FarPtr& work_buffer, const ImageCall& call);

// Builds the turned or mirrored image in the WorkBuffer and points the call
// at it (offset 0, or offset 8,192 for orientation 6). Needs a call that
// image_call_is_sound accepts, with an orientation from 1 to 7.
void transform_image(Pc& pc, const FarPtr& work_buffer, ImageCall& call);

// The byte `offset` bytes on from p, the offset wrapping within p's segment.
uint8_t read_image_byte(Pc& pc, FarPtr p, uint16_t offset);

// Writes `rows` rows of `bytes` image bytes, one after another from
// `source`, the first byte's bit 7 at device pixel (dev_x, dev_y), each
// further row one scan line lower. Only what falls on the screen is written.
void blit_rows(Raster& r, FarPtr source, uint16_t rows, uint16_t bytes, int16_t dev_x,
               int16_t dev_y);

}  // namespace egadrv

/*
 * Holds the prose of the host interface document as constant data: an array of pairs, each joining
 * a slot's identifier to its Markdown text. There are no functions and no changing state; a reader
 * walks the array or searches it by slot and copies the text out. The texts lean on one another,
 * since many `_rel` forms and variants describe only what differs and name the slot that explains
 * the rest. They also restate limits and orders of steps found in the driver's code, with nothing
 * here to tie the two together, so a change in behaviour has to be carried into the texts by hand.
 */
#pragma once

#include <stdint.h>

#include "driver/interface/slot_id.h"

namespace egadrv {

// What each entry slot means to a host, one Markdown text per slot, for the
// host interface document (tools/host_interface) and nothing else: no part
// of the driver includes this file, so none of it reaches the image. The
// texts are keyed by slot, not by the slot list's rows, and the generator
// checks that every slot has exactly one.
//
// Each text says what the slot does, the space, units and range of its
// arguments and what happens outside that range, its results, what it
// leaves in the drawing state, what memory and adapter state it touches, how
// it behaves in XOR, and where this driver made a choice of its own.
struct SlotDescription {
  // The key that joins a text to its slot. It is the enumerator and not a bare number, so a text
  // that names a slot Slot does not have fails to compile. A slot named twice, or not at all, does
  // compile, because nothing in this header compares the entries. Slots that share one operation
  // still have separate keys: set_xor_mode and set_xor_mode_alt each carry a text, though both
  // table entries run the same code.
  Slot slot;
  // Points to a string literal, so it is zero-terminated, lives for the whole run and is never
  // freed. The line breaks of the source are part of the text: a single one only wraps a
  // paragraph, a blank line starts a new one. The texts begin directly after the opening
  // parenthesis and end directly before the closing one, without a line break at either end, so
  // whoever joins several has to put the separators in. Names in backquotes are slots, arguments
  // or literal values and should be changed together with what they name.
  const char* text;
};

// The raw strings, delimited by md, let quotes and parentheses stand unescaped; only a closing
// parenthesis followed by md and a quote would end one early. The array takes its length from its
// entries, so a forgotten slot is no compile error. The entries stand in slot order, set_xor_mode
// at index 46, but the key identifies them, not the position. Figures in the texts are worked out
// from sizes in the driver and must follow them: 204 captured lines of 80 bytes make 16,320 and
// fit the 16,384-byte WorkBuffer, while 205 would need 16,400.
inline constexpr SlotDescription slot_descriptions[] = {
    {Slot::open_display, R"md(Opens the graphics screen. It takes the driver's two
DOS blocks if they are missing (as `acquire_buffers` does, with the same three
arguments), asks the BIOS for the current video mode and display page and
keeps them, and switches the adapter to mode 0x0F, which clears the screen.
Then it sets the zoom divisor to 1 and the raster operation to OR. The colour,
clip window, origin and current point keep their values.

`max_zoom` is the largest zoom divisor the host will ever pass to `set_zoom`
while these blocks are held; it sizes the zoom table (see *Memory* in the
guide: no table for 1, a full 64 KiB segment for 0 and for anything above
102). `buffer` receives the WorkBuffer's paragraph and `error` the outcome: 0,
or the DOS error code (8: not enough memory). AX is always 0; only the error
byte tells success. When DOS refuses the zoom table on a closed screen the
mode switch still happens and the WorkBuffer is still tried, so the error
byte reports only the WorkBuffer: the screen is then open without a table,
and `set_zoom` refuses every divisor but 1.

Called on a screen that is already open it takes only what is missing,
switches no mode and writes 0 to `error` whatever that step met.)md"},

    {Slot::close_display, R"md(Closes the graphics screen. If `open_display`
switched the mode, this puts back the BIOS video mode and display page it
found then (mode byte as found, bit 7 included), sets the text cursor to row
0, column 0 of that page, and frees the WorkBuffer; then it frees the zoom
table as `release_buffers` does. On a screen that was never opened it makes
no BIOS call and only releases the blocks.

Nothing of the drawing state changes: colour, zoom divisor, clip window,
origin, current point and raster operation stay as they were, ready for the
next `open_display`. The mode change wipes the adapter's memory, and with it
a screen area saved by `save_screen_area` and the arrow cursor's save-under;
a cursor still counted as shown is not taken off first. No slot checks that
the screen is open: a drawing slot called after this writes into video
memory at segment 0xA000 whatever mode the adapter is in, so a host draws
nothing between `close_display` and the next `open_display`.)md"},

    {Slot::acquire_buffers, R"md(Takes the driver's two DOS blocks without
touching the screen: the zoom table sized for `max_zoom` (none when it is 1)
and the 16 KiB WorkBuffer. Each is placed at the top of the largest free
memory area by allocating a spacer block below it and freeing the spacer
again. A block that already exists is kept: a table made for a smaller
divisor stays as it is whatever `max_zoom` now says, so to resize it the host
releases and acquires again. A fresh table maps every value to itself until
`set_zoom` builds it.

`buffer` receives the WorkBuffer's paragraph, `error` 0 or a DOS error code;
AX is always 0. When the zoom table is refused, `error` becomes 8 and the slot
stops at once: no WorkBuffer is taken and the raster operation is left alone.
Otherwise the raster operation is set to OR. The zoom divisor itself is not
changed, so after `release_buffers` and this slot a divisor other than 1
maps through a table that holds its first fill until `set_zoom` is called
again with it.)md"},

    {Slot::release_buffers, R"md(Gives the zoom table and the WorkBuffer back
to DOS (int 21h AH=49h) and forgets them; the table's divisor is marked as
none. The screen stays in whatever mode it is in, so a host may release the
memory while the picture stays up and take it back later with
`acquire_buffers`.

The zoom divisor, colour, window, origin, current point and raster operation
keep their values. Until the blocks come back: world coordinates map as at
divisor 1 whatever `get_zoom` reports (there is no table to look up, and the
driver never reads one that is not there); `set_zoom` refuses every divisor
but 1; filled shapes that need the WorkBuffer (thick arcs, filled tracks at
an angle) draw nothing; filled circles at a divisor other than 1 draw the
widest world row of each scan line; turned or mirrored images are not drawn;
`capture_rows` captures nothing; `get_work_buffer` returns 0:0. Calling it
with nothing held does nothing.)md"},

    {Slot::get_work_buffer, R"md(Returns the far address of the WorkBuffer in
DX:AX, the segment in DX and the offset, always 0, in AX; 0:0 while the
driver holds no WorkBuffer (before the first `open_display` or
`acquire_buffers`, after `release_buffers` or `close_display`, or when DOS
refused it). The buffer is 16,384 bytes and belongs to the driver: its
contents are whatever the last slot that used it left there. Thick arcs and
filled tracks at an angle keep their per-row extents at its start, turned and
mirrored images build their copies in its two halves (offset 0 and offset
8192), and `capture_rows` puts the captured scan lines at its start. A host
may read it between calls; what it writes there may be overwritten by the
next such slot. The slot changes nothing.)md"},

    {Slot::show_banner, R"md(Writes the driver's banner with the 8 x 8
bitmap font: the adapter description "Enhanced Graphics Adapter 640x350
monochrome" from device column 0, followed at column 352 by the version text
"   V4.02   12-FEB-91". The characters stand on device scan line 28, so they
cover scan lines 21 to 28; the carriage return and line feed at the end of
the version text take a blank cell each.

The banner is placed in device pixels: it ignores the clip window, the zoom
divisor and the origin, so it looks the same whatever they are. It draws in
the current colour and raster operation (in XOR a second banner erases the
first; in colour 0 nothing appears), never with bars, and it leaves the
current point and every other setting alone. It writes only video memory.)md"},

    {Slot::get_screen_limits, R"md(Writes the largest device coordinates
through its two out pointers: 639 to the word at `max_x` and 349 to the word
at `max_y`. The screen is 640 pixels wide and 350 scan lines high, x growing
to the right and y growing downward, and these are the same values whatever
the drawing state, zoom or mode. Nothing else is written, no register but the
convention's changes, and nothing is returned in AX. A host uses the limits
to choose a clip window and origin that fit on the screen: the device point
of a world point is origin + (world - window minimum) / zoom on each axis, and
only device points within 0..639 and 0..349 are drawn.)md"},

    {Slot::get_color, R"md(Returns the current colour byte in AL: 0x0F
after `set_color` with any index from 1 to 15, 0x00 after `set_color 0`, and
0x0F right after loading, before any `set_color`. The byte is what the driver
keeps, not the index the host gave: after `set_color 1` this returns 0x0F.
The rest of AX is not part of the result. The slot reads nothing of the
host's and changes nothing; it does not report the raster operation (OR or
XOR), which has no query slot, nor the planes drawing writes into (planes 0
and 1 for a colour byte of 0x0F once `set_color` has run, all four before
it).)md"},

    {Slot::set_color, R"md(Chooses the colour of everything drawn after it.
Only the low byte of `index` counts. Index 0 makes drawing change nothing at
all, under OR and XOR alike (no plane is written), although `clear_rect` and
`invert_rect` still act, since they do not draw in the colour. Indices 1 to
15 are all the same colour on this monochrome screen: drawing then writes
planes 0 and 1, and `get_color` reports 0x0F. An index above 15 (16 to 255)
is ignored: colour and planes stay as they were, and nothing says so.

Before the first `set_color` the colour byte is 0x0F but drawing writes all
four planes; the picture is the same, the raw planes differ. The slot only
stores the choice: the adapter is programmed by the next drawing. It is saved
and restored by `save_state` and `restore_state`, and kept across
`open_display` and `close_display`.)md"},

    {Slot::get_zoom, R"md(Returns in AX the zoom divisor the drawing state
holds: 1 after loading and after every `open_display`, otherwise the last
divisor `set_zoom` accepted or `restore_state` brought back. The divisor is
in world units per device pixel. After `restore_state` it may differ from the
divisor the zoom table was last built for (the table is not rebuilt by a
restore), and after `release_buffers` there is no table at all: in both cases
mapping follows the table, or maps as at divisor 1 without one, and not
necessarily this value. A host that restores a state calls `set_zoom` with the
divisor it wants to be sure of. The slot changes nothing.)md"},

    {Slot::set_zoom, R"md(Sets the zoom divisor: world units per device
pixel, so a world distance d lands on floor(d / divisor) pixels measured from
the window's minimum corner, truncating toward that corner. Divisor 1 is
always taken and costs nothing; the zoom table is kept as it is, so going
back to the divisor it holds later needs no rebuild. Any other divisor needs
the zoom table that `open_display` or `acquire_buffers` made for the host's
largest divisor; the table is rebuilt when the divisor differs from the one
it holds.

This driver refuses, leaving the drawing state exactly as it was, a divisor
of 0, a divisor above 32767, any divisor other than 1 while there is no zoom
table, and a divisor whose table would not fit in the block that was
allocated (for example 3 after `open_display` with `max_zoom` 2). A refusal
is silent: `get_zoom` shows it. Bitmap text is drawn only at divisor 1; at
other divisors text slots only move the current point. Images keep one image
pixel per device pixel at every divisor.)md"},

    {Slot::set_clip_window, R"md(Sets the clip window, in world units, with
inclusive bounds: a point is inside when xmin <= x <= xmax and ymin <= y <=
ymax, compared as signed words. The four values are stored as given, without
sorting or checking. The window does two jobs: everything drawn in world
coordinates is cut to it, and its minimum corner (xmin, ymin) is the world
point drawn at the device origin set by `set_origin`.

After loading the window is the single point (0, 0), so a host sets a window
before drawing: with the initial window a line across the screen draws only
the pixel at the origin. A window whose minimum lies above its maximum on
either axis holds no point: lines, rectangles and shapes drawn over it draw
nothing (this driver refuses them rather than drawing clamped ends in the
wrong order). A window wider or taller than 32767 units draws no grid.
Nothing is drawn by this slot, and the current point does not move.)md"},

    {Slot::set_origin, R"md(Sets the device origin: the device pixel (x, y)
on which the clip window's minimum corner is drawn. World point (wx, wy)
lands on device column x + (wx - xmin) / zoom and scan line y + (wy - ymin) /
zoom, where xmin and ymin are the window's minimum. Both values are device
pixels, x 0..639 from the left and y 0..349 from the top, and are stored as
given. An origin or window that puts part of the picture off the screen is
allowed: what would fall off the screen is left out by every drawing slot
(lines and rectangles are cut at the screen's edges, characters and arrows
off the screen are dropped whole). At load the origin is (0, 0). Nothing is
drawn and the current point does not move.)md"},

    {Slot::show_cursor, R"md(Shows, moves or hides the graphics cursor. It
first takes off the cursor this slot last drew, if any; then, when the low
byte of `visible` is not 0, draws it at the world point (x, y) in the style
`set_cursor_style` chose. With `visible` 0 it only hides. Other slots never
take the cursor off: a host hides it before drawing where it stands.

The arrow (the default style) is 8 x 15 pixels with its tip on the device
point of (x, y): its pixels are set in planes 0 and 1 with an outline of
cleared pixels, and the bytes beneath are first copied to spare video memory
(offset 28000 or 28001), from where taking it off copies them back, undoing
anything drawn under it meanwhile. It is not drawn when x or y lies below the
window's minimum (the maximum is not tested), when its tip falls left of
column 0 or above row 0, when its eight columns would pass column 639, or on
scan line 349 and below; near the bottom it loses rows (at most 349 - y rows).

The crosshair inverts two bars through (x, y) with `invert_rect`, each arm
the style's size in world units, cut to the window; the centre pixel is
inverted twice and keeps its value. Taking it off inverts the same world bars
again with the window, zoom and origin then in force, so it restores the
screen only when those are unchanged.)md"},

    {Slot::set_cursor_style, R"md(Chooses the cursor's style: the low byte of
`style` is 0 for the arrow and anything else for the crosshair, and `size` is
the crosshair's arm length in world units (signed; 10 after loading). A
cursor on the screen is first taken off in the style it was drawn in, and the
new style shows nothing until the next `show_cursor` with `visible` not 0.

The size is used by the crosshair only, also when it is taken off, and is
cut and zoomed like any `invert_rect`: a size of 0 inverts nothing, and a
negative size inverts nothing either (both bars are rectangles with their
corners reversed), although such a crosshair still counts as shown and its
removal again inverts nothing. The arrow ignores the size. The cursor's style
and size are not part of `save_state`; the slot changes nothing else.)md"},

    {Slot::save_state, R"md(Copies the drawing settings into the driver's
one saved copy: the colour byte, the zoom divisor, the current point, the
clip window and the origin. A second `save_state` overwrites the first: there
is one copy, not a stack. Not saved are the raster operation (OR or XOR),
the zoom table and the divisor it was built for, the cursor and its style,
the pending alternate glyph of stroke text, and anything on the screen. The
slot draws nothing and touches neither the adapter nor host memory.

The saved copy starts as colour 0x0F, divisor 1 and zeros for everything
else, so `restore_state` without an earlier `save_state` gives a one-point
window at (0, 0).)md"},

    {Slot::restore_state, R"md(Puts back what `save_state` saved: the colour
(through `set_color`, so drawing writes planes 0 and 1 for a saved byte of
0x0F, or none for 0), the zoom divisor, the current point, the clip window
and the origin. The raster operation, the cursor and the screen are left as
they are.

The zoom divisor comes back without a rebuild of the zoom table. If the host
saved at divisor 4, changed to 2 and restored, `get_zoom` reports 4 while
coordinates still map through the table built for 2, until `set_zoom 4`
rebuilds it; a host that changed the divisor between save and restore calls
`set_zoom` after restoring. Restoring without a previous save gives colour
0x0F, divisor 1 and a window of the single point (0, 0) with origin and
current point at (0, 0). The saved copy itself is kept and may be restored
again.)md"},

    {Slot::thick_arc, R"md(Fills a ring sector: the part of the ring around
(cx, cy) between the inner radius and the outer radius inner_radius + w - 1,
where w is `width` made odd (width OR 1, so 0 and 1 give a ring one unit
thick, 2 and 3 three units), cut off by the two rays from the centre through
(x1, y1) and through (x2, y2). Only the rays' directions matter, not the
points' distances; a point equal to the centre acts as a ray along the x
axis. All values are world units.

A sector is drawn only when it lies in one half of the circle, left or right
of the vertical line through the centre: a point strictly left and the other
strictly right draws nothing, so an arc longer than a half circle takes
several calls. The half is the side of the points off the line; with both on
the line, the right half when the first point lies above the second, the left
half otherwise. The arc between the rays within that half is filled,
whichever order the points come in.

Nothing is drawn for an inner radius below 1, a negative width, a ring whose
outer box lies outside the window or beyond the range of world coordinates,
or while there is no WorkBuffer. The rows are collected at the start of the
WorkBuffer and each is drawn as a clipped horizontal line in the colour and
raster operation, top to bottom; at divisors other than 1 each scan line is
drawn once, so the sector does not cancel itself in XOR. The current point
ends at the right end of the last row drawn, and stays where it was when
nothing is drawn.)md"},

    {Slot::no_op, R"md(Does nothing: it removes its three argument words
from the stack (6 bytes) and returns, changing no drawing state, no memory
and no adapter register. Its arguments may be any values; they are not read.
It is a convenient first call for a host that wants to check its calling
sequence, since its only effect is the stack balance: after it SP must be
exactly 6 bytes above where it was before the arguments were pushed (the far
return address included, the stack is as it was before the pushes). Its
result registers hold nothing a host may use.)md"},

    {Slot::bus_line, R"md(Draws a bus line from (x1, y1) to (x2, y2) in world
units: at zoom divisors 1 and 2 a band three device pixels wide, at larger
divisors a plain line. The band is the centre line plus two side lines one
device pixel to either side across its main direction (one and two world
units at divisors 1 and 2); at 45 degrees the side lines are shifted along
one axis and lengthened or shortened by one diagonal step, so that the band
has no holes. Every piece is a clipped line in the colour and raster
operation, so the band is cut at the window like any line.

The current point is set to (x1, y1) first and ends at (x2, y2), also when
nothing is visible. The three lines lie side by side without sharing pixels,
so in XOR a bus looks as it does in OR, and drawn twice it disappears. A
zero-length bus draws three single pixels side by side, each where inside
the window.)md"},

    {Slot::bus_line_rel, R"md(Draws a bus line like `bus_line` from the
current point to the current point + (dx, dy), world units, and leaves the
current point at that end. The offsets are added with 16-bit wrap-around. At
zoom divisors 1 and 2 the bus is a band three device pixels wide (a centre
line and two side lines, one pixel to either side); from divisor 3 on it is
the plain line `line_rel` draws. Clipping, colour, raster operation and the
XOR behaviour are those of `bus_line`: the pieces are ordinary clipped lines
that share no pixels, so a bus drawn twice in XOR disappears. With (0, 0) it
draws three single pixels beside the current point where they lie inside the
window.)md"},

    {Slot::oval, R"md(Draws a circle or an obround around the centre (x, y)
with half extents `rx` and `ry`, world units. Equal radii give a circle;
otherwise two half circles of the smaller radius joined by two straight
sides, horizontal when `rx` is the larger, vertical otherwise. The shape fits
exactly in the box x - rx .. x + rx, y - ry .. y + ry. The low byte of
`filled` is 0 for the outline, anything else to fill it.

The current point is set to the centre first. An outline is plotted point by
point and its sides drawn as lines; a filled circle is drawn as horizontal
rows, a filled obround as a round-ended `draw_track`. Everything is clipped
to the window point by point or row by row. Nothing is drawn when a radius is
0 or negative, when the smaller radius exceeds 16383, when the box lies
outside the window (a box touching it along an edge still counts), or when
the box passes the range of world coordinates. After an outline the current
point is the centre; after a filled circle the right end of the last row
drawn; after a filled obround the end of its track.

In XOR, points the outline plots twice cancel (the four points on a circle's
axes, an obround's joins) and so does the centre row of a filled circle,
which is drawn twice; a filled obround's caps overlap its body and cancel
there. At a zoom divisor other than 1 a filled circle keeps its world radius,
the outline's, and each scan line is drawn once (this driver's choice).)md"},

    {Slot::oval_rel, R"md(Draws the oval of `oval` with its centre at the
current point + (dx, dy), world units, the offsets added with 16-bit
wrap-around; `rx`, `ry` and `filled` mean what they mean there. The centre
becomes the current point before anything is drawn, so after an outline, a
zero radius or a rejected oval the current point is that centre; after a
filled circle it is the right end of its last row, after a filled obround the
second end of its track. Clipping, the limits on the radii, the zoom and the
XOR behaviour (doubly drawn points, the centre row of a filled circle and the
caps of a filled obround cancel) are those of `oval`.)md"},

    {Slot::dashed_line, R"md(Draws a dashed line from (x1, y1) to (x2, y2) in
world units: along the line's main axis two pixels drawn, two skipped,
repeating. The current point is set to (x1, y1) and then to (x2, y2) before
anything is clipped, so it ends at (x2, y2) even when nothing is visible. The
line is clipped to the window like a solid one and gives the same visible
segment; the dash pattern then starts afresh at the visible segment's own
end with the smaller x (or, for lines steeper than 45 degrees, the smaller
y), whichever end the host gave first. So the dashes of a clipped line do not
line up with those of the same line unclipped.

It draws in the current colour and raster operation. Every pixel is written
at most once, so the same dashed line drawn twice in XOR leaves the screen as
it was. A line of zero length draws its one pixel when it is inside.)md"},

    {Slot::dashed_line_rel, R"md(Draws a dashed line from the current point to
the current point + (dx, dy), world units, and leaves the current point at
the end, whether anything was drawn or not. The offsets are added with 16-bit
wrap-around. Clipping, the two-on, two-off pattern that starts again at the
visible segment's end with the smaller x (smaller y for steep lines), the
colour, the raster operation and the XOR behaviour are those of
`dashed_line`: drawn twice in XOR, a dashed line leaves the screen as it was.
With (0, 0) it draws the single pixel at the current point when that lies in
the window.)md"},

    {Slot::draw_grid, R"md(Covers the clip window with a square grid of dots,
`spacing` world units apart, the first dot at the window's minimum corner
(the device origin). The dots are counted by the window: floor((xmax - xmin)
/ spacing) + 1 columns and as many rows by the height. They are placed from
the origin in steps of floor(spacing / zoom) device pixels, so when the
spacing is not a multiple of the zoom divisor they fall progressively short
of the exact world positions. Each dot is one pixel in the colour and raster
operation; dots off the screen are left out.

Nothing is drawn for a spacing of 0 or a negative one (as a signed word), or
for a window wider or taller than 32767 units or inverted. When the spacing
is smaller than the divisor every dot falls on the first: this driver draws
that pixel once (in XOR only when the number of dots is odd, which is what
drawing all of them would leave). The current point does not move. Drawn
twice in XOR, a grid disappears.)md"},

    {Slot::draw_grid_offset, R"md(Draws the grid of `draw_grid` with its first
dot `ox`, `oy` world units right of and below the window's minimum corner, so
that a host can put the dots on world multiples of the spacing (ox = the
distance from xmin up to the next multiple, and likewise for y). The width
and height that count the dots are the window's less the offsets. The first
dot lies at device origin + (floor(ox / zoom), floor(oy / zoom)), and the
dots follow floor(spacing / zoom) pixels apart.

Nothing is drawn when the spacing is 0 or negative as a signed word, when an
offset is negative, or when an offset exceeds the window's width or height.
Dots off the screen are left out; the current point does not move; in XOR a
grid drawn twice disappears, and coinciding dots (spacing below the divisor)
leave the first pixel inverted only for an odd number of dots.)md"},

    {Slot::dot_pattern, R"md(Plots a list of points. `points` is a far
pointer to (x, y) pairs of signed words, x first, four bytes a pair, in the
host's memory. Pair 0 is an absolute world point, the base; every later pair
is an offset from the base (not from the previous point). The list ends after
`count` pairs, the base included, or at the first later pair equal to (0, 0),
whichever comes first; a count of 0, 1 or any negative count plots the base
alone, and the pairs after the end are not read.

Each point is clipped to the window on its own and plotted as one pixel in
the colour and raster operation. The current point is the same after the
call as before it. In XOR a point listed twice cancels. The list is read
within the pointer's segment: offsets wrap past 0xFFFF as the host's own
16-bit addressing would. Nothing is written to host memory.)md"},

    {Slot::line, R"md(Draws a solid line from (x1, y1) to (x2, y2) in world
units, both ends included. The current point is set to (x1, y1) and then
moved to (x2, y2) before clipping, so it ends at (x2, y2) whether the line was
drawn, clipped or wholly outside. The line is clipped to the window in world
units (a crossing is computed with integer arithmetic that truncates toward
zero), both ends are mapped to device pixels through the zoom and origin, and
the pixels between them are set (OR) or inverted (XOR) in the current colour.
A line that maps to a single pixel draws that pixel.

A line and its reverse give the same pixels, and every pixel of a line is
written once, so the same line drawn twice in XOR leaves the screen as it was.
Lines longer than 32767 units on an axis are clipped exactly (this driver
uses wider arithmetic for them). Parts that the window, zoom and origin put
off the screen are left out, pixel for pixel.)md"},

    {Slot::line_rel, R"md(Draws a solid line from the current point to the
current point + (dx, dy), world units, the offsets added with 16-bit
wrap-around, and moves the current point to that end before anything is
clipped: it moves even when nothing is drawn. Clipping to the window,
mapping through the zoom and origin, the colour, the raster operation and the
XOR behaviour are those of `line` (drawn twice in XOR, a line disappears).
With (0, 0) it sets the one pixel at the current point when that lies in the
window. Many other slots draw through this one, so shapes made of lines
(stroke text, outlines of tracks) clip and zoom exactly as lines do.)md"},

    {Slot::move_to, R"md(Sets the current point to (x, y), world units, as
given: no clipping and no check, so it may lie outside the window or off the
screen. Nothing is drawn. The current point is where the relative slots
(`line_rel`, `oval_rel`, the `_rel` text, track and image slots) start, and
most drawing slots move it: lines and tracks leave it at their end, ovals and
text at their reference point, while rectangles, grids, dot patterns, the
banner and the cursor leave it alone. At load it is (0, 0); `save_state` and
`restore_state` keep and bring it back.)md"},

    {Slot::move_rel, R"md(Moves the current point by (dx, dy) world units
without drawing. The additions wrap modulo 65536: moving by 32767 from x = 1
gives x = -32768. The result is not clipped or checked, so the current point
may leave the window or the world's positive range and come back on the other
side. Nothing is drawn, and no other part of the drawing state changes. Use
it to position a relative slot such as `draw_image_rel`, whose position is
given only relative to the current point, or to step between strokes that
the host draws with `line_rel`.)md"},

    {Slot::draw_image_rel, R"md(Draws a one-bit image with its top-left pixel
at the current point + (dx, dy), world units; that point becomes the current
point first and stays so. `image` points to the rows in host memory, top row
first, each `row_bytes` bytes with no gap between rows, bit 7 of a byte its
leftmost pixel; `rows` and `row_bytes` describe the image as drawn. Set bits
are drawn in the colour and raster operation, clear bits leave the screen as
it is. One image pixel is always one device pixel: the zoom divisor decides
only where the image lands and how much of it the window cuts, an image
counting 8 x row_bytes x zoom world units wide and rows x zoom high.

The low byte of `orientation` chooses one of eight forms: 0 as stored, 1 a
quarter turn counterclockwise, 2 a half turn, 3 a quarter turn clockwise, and
4 to 7 the same after a left-to-right mirror. For 1 to 7, `last_column` and
`last_row` give the source's width and height less one (source rows are
last_column / 8 + 1 bytes), and `rows`, `row_bytes` must describe the turned
image; the turned copy is built in the WorkBuffer. At orientation 0 those two
arguments are not used.

Clipping is by whole image bytes: at a clipped left or right edge a partly
visible byte is dropped, so up to seven columns inside the window stay
undrawn. Nothing is drawn for an orientation above 7, a turned image too
large for the WorkBuffer ((last_column + 9) x (last_row + 9) above 65,527),
a turned image without a WorkBuffer, or an image whose rows pass the end of
its segment. In XOR an image drawn twice disappears.)md"},

    {Slot::draw_text, R"md(Draws text in the 8 x 8 bitmap font. `text` points
to zero-terminated bytes; at most `limit` + 1 of them are taken (`limit` 0
still takes one character, a negative `limit` none), never more than 255, and
the text ends at its zero byte. (x, y) is the first character's reference
point in world units: its cell's left column and its bottom row, the
baseline, so the cell covers scan lines y - 7 to y and characters advance 8
pixels to the right. A byte with bit 7 set draws its character (bit 7
cleared) with a bar over it, nine or ten scan lines above the baseline.

The current point is set to (x, y) and stays there. Bitmap text is drawn only
at zoom divisor 1; at any other divisor the slot only moves the current point
and reads nothing. Text is drawn only when all eight rows of its cells lie
inside the window; characters left of the window are skipped, and the first
character whose column + 8 passes the window's right edge ends the text.
Codes below 0x20 take a cell and show nothing. Characters the origin puts off
the screen are dropped whole, and a bar that would lie above scan line 0 is
left out. It draws in the colour and raster operation: in XOR a text drawn
twice disappears. The text is copied to the driver's own buffer first.)md"},

    {Slot::draw_text_rel, R"md(Draws zero-terminated text in the 8 x 8 bitmap
font with its reference point (the left end of the first character's
baseline) at the current point + (dx, dy), world units, and leaves the
current point there. `limit` and `text` mean what they mean for `draw_text`:
at most `limit` + 1 bytes up to the zero byte, at most 255, none for a
negative limit. At zoom divisors other than 1 only the current point moves.
Clipping by whole characters inside the window, bars for bytes with bit 7
set, blank cells for codes below 0x20, the colour, the raster operation and
the XOR behaviour are those of `draw_text`.)md"},

    {Slot::draw_stroke_text, R"md(Draws zero-terminated text in the scalable
stroke font, the first character's reference point (left end of its
baseline) at (x, y), world units. `limit` and `text` are read as for
`draw_text` (at most `limit` + 1 bytes, at most 255). Each glyph is a list of
pen moves scaled by |`scale`| and drawn with `line_rel`, so stroke text is
clipped, zoomed and coloured exactly like lines. A character advances 8 x
scale units; capitals rise 7 x scale units above the baseline, descenders go
2 x scale below. A negative scale stacks the characters downward, 10 x scale
units apart, each upright; scale 0 draws nothing.

At scale 1 and zoom divisor 1 the text is drawn by the bitmap font instead
(as `draw_text` would), unless it is one character of code 0x20 or less: a
single symbol goes to the stroke font. Codes 0x00 to 0x15 are line symbols;
the text of just the marker (a count of 0 then 0xFF, given through the
counted slot) selects their larger alternate forms for the next stroke
character. Bit 7 draws a bar 8 x scale units above the baseline.

The current point is (x, y) afterwards. In XOR, strokes that cross or meet
share pixels that cancel, and a text drawn twice disappears.)md"},

    {Slot::draw_stroke_text_rel, R"md(Draws zero-terminated text in the stroke
font like `draw_stroke_text`, with its reference point at the current point +
(dx, dy), world units, where the current point then stays. `limit` and
`text` are read as for `draw_text` and `scale` means what it means there:
size in multiples of the font's units, negative to stack the characters
downward, 0 for nothing. At scale 1 and zoom 1 the bitmap font draws the text
unless it is a single character of code 0x20 or less. Clipping, zoom, colour,
raster operation, bars and the XOR behaviour are those of lines, since every
stroke is drawn with `line_rel`.)md"},

    {Slot::draw_counted_text, R"md(Draws a CountedString in the 8 x 8 bitmap
font: `text` points to a count byte n (0 to 255) followed by n characters,
with no terminator, read where it lies and never written. (x, y), world
units, is the first character's reference point: the left column and the
bottom row (baseline) of its cell; cells are 8 pixels apart and cover scan
lines y - 7 to y. The current point is set to (x, y) and stays there.

As with `draw_text`: nothing is drawn at a zoom divisor other than 1 or for a
count of 0; text appears only when all eight rows lie inside the window;
characters left of the window are skipped and the first whose column + 8
passes its right edge ends the text; codes below 0x20 leave a blank cell; bit
7 adds a bar. A zero byte inside the count is a character like any other
below 0x20. In XOR a text drawn twice disappears.)md"},

    {Slot::draw_counted_text_rel, R"md(Draws a CountedString (a count byte,
then that many characters) in the 8 x 8 bitmap font with its reference point
at the current point + (dx, dy), world units, and leaves the current point
there; a following call with (0, 10) therefore draws ten units lower. The
text is drawn only at zoom divisor 1, whole characters inside the window,
with bars for bytes that have bit 7 set and blank cells for codes below
0x20, in the colour and raster operation, exactly as `draw_counted_text`
does. A count of 0 draws nothing but still moves the current point.)md"},

    {Slot::draw_counted_stroke_text, R"md(Draws a CountedString (count byte,
then the characters) in the stroke font with its reference point at (x, y),
world units, at size `scale`, as `draw_stroke_text` does for zero-terminated
text: each glyph is pen moves scaled by |scale| and drawn with `line_rel`, 8
x scale units per character, stacked downward 10 x scale apart for a
negative scale, nothing for 0; at scale 1 and zoom 1 the bitmap font draws
it unless it is one character of code 0x20 or less.

The two-byte text of count 0 followed by 0xFF is the marker: it draws
nothing, leaves the current point alone and makes the next stroke character
whose code is below 0x20 use its alternate, larger glyph. The marker stays
pending through other slots until the next stroke text uses or clears it; it
is cleared at the end of every stroke text and by the bitmap fallback. A
host selects an alternate symbol by sending the marker and then the one
character. Otherwise the current point ends at (x, y).)md"},

    {Slot::draw_counted_stroke_text_rel, R"md(Draws a CountedString in the
stroke font with its reference point at the current point + (dx, dy), world
units, at size `scale`, and leaves the current point there. Scaling,
stacking for a negative scale, the bitmap fallback at scale 1 and zoom 1
(except for a single character of code 0x20 or less), clipping, colour and
raster operation are those of `draw_counted_stroke_text`. The one difference:
this slot does not know the marker. A text of count 0 followed by 0xFF is
here simply an empty text: it draws nothing, moves the current point by (dx,
dy) and clears a pending alternate glyph.)md"},

    {Slot::draw_track, R"md(Draws a track: a straight band `width` world
units wide centred on the line from (x1, y1) to (x2, y2). The width is made
odd (width OR 1; 0 acts as 1), and the band reaches h = w / 2 (rounded down)
units either side of the centre line. The low byte of `kind` chooses: 0 the
outline, the four sides of the band with flat ends; 2 the band filled with a
filled circle of radius h on each end point (only when h is at least 2, so a
width of 3 gets no round ends); any other value the band filled with flat
ends.

A horizontal or vertical filled band is one `fill_rect`; one at exactly 45
degrees is a bundle of parallel lines at divisor 1; any other direction (and
45 degrees at other divisors) is filled row by row from the WorkBuffer,
placing world units as pixels at divisor 1 and cut there at the screen's
left and right edges rather than the window's. Nothing is drawn for a
negative width, for ends within h + 1 of the edge of world coordinates, for
slanted ends more than 32767 units apart, for a slanted track whose corners
lie wholly outside the window, or for a slanted filled track without a
WorkBuffer.

The current point ends at (x2, y2) in every case. In XOR the round ends
overlap the body (and, on a track shorter than its width, each other) and
cancel there; a zero-length track with round ends draws its disc twice, which
cancels.)md"},

    {Slot::draw_track_rel, R"md(Draws the track of `draw_track` from the
current point to the current point + (dx, dy), world units, the offsets added
with 16-bit wrap-around, `width` wide (made odd, 0 acting as 1) and of the
kind in the low byte of `kind`: 0 an outline with flat ends, 2 filled with
round ends of radius width / 2 when that is at least 2, anything else filled
with flat ends. The current point ends at the second end, also when nothing
was drawn, so consecutive calls chain into a path; in XOR the round ends of
consecutive tracks overlap and cancel. Clipping, the WorkBuffer use of
slanted filled tracks and the cases that draw nothing are those of
`draw_track`.)md"},

    {Slot::clear_rect, R"md(Clears a rectangle: every pixel becomes 0 in all
four planes, whatever the colour and raster operation (also in colour 0 and
in XOR). The corners (x1, y1) and (x2, y2) are world units and both belong to
the rectangle; x1 <= x2 and y1 <= y2 are required: a rectangle with its
corners the other way round draws nothing. The rectangle is cut to the clip
window, a rectangle that only touches the window keeps the strip they share,
and the corners are then mapped through the zoom and origin; parts off the
screen are left out. The current point does not move. The adapter is left in
write mode 0 with the OR function.)md"},

    {Slot::fill_rect, R"md(Fills a rectangle in the current colour and raster
operation: its pixels are set under OR and inverted under XOR, in the planes
of the colour (none for colour 0, which then changes nothing). Corners, both
included, are world units with x1 <= x2 and y1 <= y2; reversed corners draw
nothing. The rectangle is cut to the clip window and mapped through the zoom
and origin; at divisor 4 with the window's corner at the origin, (0, 0, 3, 3)
is one pixel and (0, 0, 4, 4) four. The current point does not move. A
rectangle filled twice in XOR leaves the screen as it was.)md"},

    {Slot::invert_rect, R"md(Inverts a rectangle: every pixel is flipped in
planes 0 and 1, whatever the colour and raster operation (also in colour 0
and in OR). Corners, both included, are world units with x1 <= x2 and y1 <=
y2; reversed corners draw nothing. The rectangle is cut to the clip window and
mapped through the zoom and origin, parts off the screen left out. Inverting
the same rectangle twice restores the screen; the crosshair cursor is drawn
this way. The current point does not move, and the adapter is left in write
mode 0 with the OR function.)md"},

    {Slot::set_xor_mode, R"md(Makes every later drawing in the current colour
invert the pixels it marks instead of setting them (the adapter's XOR
function), until `set_or_mode`, `open_display` or a successful
`acquire_buffers`. Only the choice is stored; the adapter is programmed by
the next drawing. `clear_rect`, `invert_rect`, the arrow cursor and screen
area copies work the same in either mode. In XOR, drawing the same thing
twice restores the screen, except where a drawing covers a pixel twice by
itself: the slot descriptions say where that happens by design (a filled
circle's centre row, the caps of tracks and filled obrounds, the crosshair's
centre). Slot 48 is the same operation.)md"},

    {Slot::set_or_mode, R"md(Makes every later drawing in the current colour
set the pixels it marks (the adapter's OR function), the mode after loading,
after every `open_display` and after a successful `acquire_buffers`, which
call this slot themselves. It undoes `set_xor_mode` (slot 46 or 48). Only the
choice is stored; the adapter is programmed by the next drawing. In OR a
pixel drawn several times stays set, so overlapping parts of shapes look the
same as single ones. The raster operation is not part of `save_state`, so a
restore does not change it.)md"},

    {Slot::set_xor_mode_alt, R"md(The same operation as slot 46,
`set_xor_mode`, reached through its own table entry, which holds the same
offset: later drawings in the current colour invert the pixels they mark
until `set_or_mode`, `open_display` or a successful `acquire_buffers`. Only
the choice is stored, and the next drawing programs the adapter. Calling slot
46 or slot 48 has the same effect, and slot 47 undoes either. A host may call
whichever it likes; the NASM include names this one `SLOT_SET_XOR_MODE_ALT`.)md"},

    {Slot::save_screen_area, R"md(Copies a rectangular screen area into the
adapter's spare memory (from video offset 28034 on), so that the host can
draw over it and put it back with `restore_screen_area`. The corners are
device pixels, not world units: the clip window, zoom, origin, colour and
raster operation play no part. Whole bytes move through the adapter's
latches, planes 0 and 1 being what comes back. The area's left edge is
rounded down to a multiple of 8 pixels and its width in bytes up to an even
number.

There is one saved area: a second save replaces the first. This driver takes
the corners in either order and clamps each to the screen (0..639, 0..349),
so the copy never leaves the visible picture or its 28,000-byte save region;
an even width that would pass the right edge starts one byte further left.
The drawing state is not changed. The save lives in video memory, so a mode
change (`open_display`, `close_display`) loses it.)md"},

    {Slot::restore_screen_area, R"md(Copies the area saved by
`save_screen_area` back to the place it came from, through the adapter's
latches, planes 0 and 1, and marks the save as used: a second restore does
nothing. Without a pending save it copies nothing. Either way the adapter is
left in write mode 0 with the OR function. The clip window, zoom, origin,
colour and raster operation play no part, and the drawing state does not
change. What was drawn over the area since the save is replaced; what was
drawn outside it stays. A mode change between save and restore loses the
saved bytes, and the restore then copies whatever the adapter's spare memory
holds.)md"},

    {Slot::capture_rows, R"md(Copies `count` scan lines from scan line `first`
on into the WorkBuffer, one bit per pixel, 80 bytes a line, bit 7 of each byte
the leftmost of its eight pixels, a bit set where the picture shows a lit
pixel. It writes a RowCaptureInfo through `info`: the data's offset (0), its
segment (the WorkBuffer's paragraph) and the bytes per line (80). The host
reads the lines there after the call; the next user of the WorkBuffer
overwrites them.

`first` is 0..349 and `count` 1..204 (204 lines fill the buffer). Lines past
scan line 349 are zeros. This driver cuts a larger count to 204, captures
nothing for a count of 0, and treats both as unsigned, so a negative `first`
gives all zeros. Without a WorkBuffer the record's segment is 0 and nothing
is captured. Device lines only: the window, zoom and origin play no part. The
adapter is left in write mode 0 with the Map Mask at planes 0 and 1.)md"},
};

}  // namespace egadrv

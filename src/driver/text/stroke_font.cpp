/*
 * Turns pen paths written by hand into the constant tables of the stroke font, all during
 * compilation. The paths are first encoded into one scratch stream of two-byte steps with a byte
 * offset for each entry, while mistakes are counted rather than reported on the spot. Static
 * assertions then require a count of zero, the declared data size, figures that stay within their
 * promised reach, and offsets small enough for the packed form. The last stage copies the stream
 * and shrinks each offset to one byte relative to its group's start, which loses nothing only
 * because those assertions hold.
 */
#include "driver/text/stroke_font.h"

namespace egadrv {
namespace {

// Glyphs are written as pen paths in absolute font units within the cell:
// M(x, y) moves the pen to (x, y), L(x, y) draws a line to it. The pen
// starts at (0, 0), the reference point on the baseline; y is negative above
// the baseline. The encoder below turns each path into relative steps.
struct PathPoint {
  // Coordinates are absolute within the cell, so one point can be edited without touching the
  // others; only the differences between neighbouring points reach the encoded data.
  int8_t x;
  int8_t y;
  // Unused has to be 0: points that a glyph leaves out of its list are zero-initialized, and the
  // encoder stops at the first of them.
  uint8_t kind;  // 0 unused, 1 move, 2 line
};

// Both arguments must lie in -128..127, because the casts to int8_t would change a larger value
// without any message of their own.
constexpr PathPoint M(int x, int y) {
  return PathPoint{static_cast<int8_t>(x), static_cast<int8_t>(y), 1};
}
// The line starts wherever the previous point left the pen. A path may therefore open with a line,
// as '/' does: its single L(4, -7) draws from the reference point (0, 0).
constexpr PathPoint L(int x, int y) {
  return PathPoint{static_cast<int8_t>(x), static_cast<int8_t>(y), 2};
}

// A longer path does not compile, since it has more initializers than the array has elements. A
// path of exactly 24 points would have no unused point behind it, and the encoder's loop then ends
// with the array. The longest path now, that of '8', has 16.
inline constexpr int max_path_points = 24;

// The order of these records within a table sets only the order of the encoded data. The entry
// number decides which character a path belongs to, so each number may appear once across all the
// tables.
struct GlyphPath {
  uint8_t entry;  // glyph table entry
  PathPoint points[max_path_points];
};

// The printable glyphs: 5 units wide (x 0..4) with 1-unit chamfers,
// capitals and digits 7 high, small letters 4, descenders 2 below. The
// encoder ends each with a pen-up move to (8, 0), the next reference point.
// clang-format off
constexpr GlyphPath printable_glyphs[] = {
    {' ', {}},
    {'!', {M(2, -7), L(2, -3), M(2, -1), L(2, 0)}},
    {'"', {M(1, -7), L(1, -5), M(3, -7), L(3, -5)}},
    {'#', {M(1, -7), L(1, 0), M(3, -7), L(3, 0), M(0, -5), L(4, -5), M(0, -2), L(4, -2)}},
    {'$', {M(4, -6), L(1, -6), L(0, -5), L(1, -4), L(3, -4), L(4, -3), L(4, -2), L(3, -1),
           L(0, -1), M(2, -7), L(2, 0)}},
    {'%', {M(0, -7), L(1, -7), L(1, -6), L(0, -6), L(0, -7), M(0, -1), L(4, -6), M(3, 0),
           L(4, 0), L(4, -1), L(3, -1), L(3, 0)}},
    {'&', {M(4, 0), L(1, -4), L(1, -6), L(2, -7), L(3, -6), L(3, -5), L(0, -2), L(0, -1),
           L(1, 0), L(2, 0), L(4, -2)}},
    {'\'', {M(2, -7), L(2, -5)}},
    {'(', {M(3, -7), L(1, -5), L(1, -2), L(3, 0)}},
    {')', {M(1, -7), L(3, -5), L(3, -2), L(1, 0)}},
    {'*', {M(2, -6), L(2, -2), M(0, -5), L(4, -3), M(0, -3), L(4, -5)}},
    {'+', {M(2, -5), L(2, -1), M(0, -3), L(4, -3)}},
    {',', {M(2, 0), L(1, 0), L(1, -1), L(2, -1), L(2, 0), L(1, 2)}},
    {'-', {M(0, -3), L(4, -3)}},
    {'.', {M(1, 0), L(2, 0), L(2, -1), L(1, -1), L(1, 0)}},
    {'/', {L(4, -7)}},
    {'0', {M(1, 0), L(0, -1), L(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -1), L(3, 0),
           L(1, 0), M(0, -2), L(4, -5)}},
    {'1', {M(1, -6), L(2, -7), L(2, 0), M(1, 0), L(3, 0)}},
    {'2', {M(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -4), L(0, 0), L(4, 0)}},
    {'3', {M(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -5), L(3, -4), L(4, -3), L(4, -1),
           L(3, 0), L(1, 0), L(0, -1), M(3, -4), L(1, -4)}},
    {'4', {M(3, 0), L(3, -7), L(0, -2), L(4, -2)}},
    {'5', {M(4, -7), L(0, -7), L(0, -4), L(3, -4), L(4, -3), L(4, -1), L(3, 0), L(1, 0),
           L(0, -1)}},
    {'6', {M(4, -6), L(3, -7), L(1, -7), L(0, -6), L(0, -1), L(1, 0), L(3, 0), L(4, -1),
           L(4, -3), L(3, -4), L(0, -4)}},
    {'7', {M(0, -7), L(4, -7), L(4, -6), L(2, -2), L(2, 0)}},
    {'8', {M(1, -4), L(0, -5), L(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -5), L(3, -4),
           L(1, -4), L(0, -3), L(0, -1), L(1, 0), L(3, 0), L(4, -1), L(4, -3), L(3, -4)}},
    {'9', {M(0, -1), L(1, 0), L(3, 0), L(4, -1), L(4, -6), L(3, -7), L(1, -7), L(0, -6),
           L(0, -4), L(1, -3), L(4, -3)}},
    {':', {M(1, 0), L(2, 0), L(2, -1), L(1, -1), L(1, 0), M(1, -3), L(2, -3), L(2, -4),
           L(1, -4), L(1, -3)}},
    {';', {M(1, -3), L(2, -3), L(2, -4), L(1, -4), L(1, -3), M(2, 0), L(1, 0), L(1, -1),
           L(2, -1), L(2, 0), L(1, 2)}},
    {'<', {M(4, -6), L(1, -3), L(4, 0)}},
    {'=', {M(0, -4), L(4, -4), M(0, -2), L(4, -2)}},
    {'>', {M(0, -6), L(3, -3), L(0, 0)}},
    {'?', {M(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -5), L(2, -3), L(2, -2), M(2, -1),
           L(2, 0)}},
    {'@', {M(3, 0), L(1, 0), L(0, -1), L(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -2),
           L(2, -2), L(2, -5), L(4, -5)}},
    {'A', {L(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, 0), M(4, -3), L(0, -3)}},
    {'B', {L(0, -7), L(3, -7), L(4, -6), L(4, -5), L(3, -4), L(4, -3), L(4, -1), L(3, 0),
           L(0, 0), M(0, -4), L(3, -4)}},
    {'C', {M(4, -6), L(3, -7), L(1, -7), L(0, -6), L(0, -1), L(1, 0), L(3, 0), L(4, -1)}},
    {'D', {L(0, -7), L(3, -7), L(4, -6), L(4, -1), L(3, 0), L(0, 0)}},
    {'E', {M(4, 0), L(0, 0), L(0, -7), L(4, -7), M(0, -4), L(3, -4)}},
    {'F', {L(0, -7), L(4, -7), M(0, -4), L(3, -4)}},
    {'G', {M(4, -6), L(3, -7), L(1, -7), L(0, -6), L(0, -1), L(1, 0), L(3, 0), L(4, -1),
           L(4, -3), L(2, -3)}},
    {'H', {L(0, -7), M(4, -7), L(4, 0), M(0, -4), L(4, -4)}},
    {'I', {M(1, -7), L(3, -7), M(2, -7), L(2, 0), M(1, 0), L(3, 0)}},
    {'J', {M(2, -7), L(4, -7), L(4, -1), L(3, 0), L(1, 0), L(0, -1), L(0, -2)}},
    {'K', {L(0, -7), M(4, -7), L(0, -3), M(1, -4), L(4, 0)}},
    {'L', {M(0, -7), L(0, 0), L(4, 0)}},
    {'M', {L(0, -7), L(2, -4), L(4, -7), L(4, 0)}},
    {'N', {L(0, -7), L(4, 0), L(4, -7)}},
    {'O', {M(1, 0), L(0, -1), L(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -1), L(3, 0),
           L(1, 0)}},
    {'P', {L(0, -7), L(3, -7), L(4, -6), L(4, -4), L(3, -3), L(0, -3)}},
    {'Q', {M(1, 0), L(0, -1), L(0, -6), L(1, -7), L(3, -7), L(4, -6), L(4, -2), L(2, 0),
           L(1, 0), M(2, -2), L(4, 0)}},
    {'R', {L(0, -7), L(3, -7), L(4, -6), L(4, -4), L(3, -3), L(0, -3), M(2, -3), L(4, 0)}},
    {'S', {M(4, -6), L(3, -7), L(1, -7), L(0, -6), L(0, -5), L(1, -4), L(3, -4), L(4, -3),
           L(4, -1), L(3, 0), L(1, 0), L(0, -1)}},
    {'T', {M(0, -7), L(4, -7), M(2, -7), L(2, 0)}},
    {'U', {M(0, -7), L(0, -1), L(1, 0), L(3, 0), L(4, -1), L(4, -7)}},
    {'V', {M(0, -7), L(0, -3), L(2, 0), L(4, -3), L(4, -7)}},
    {'W', {M(0, -7), L(0, 0), L(2, -3), L(4, 0), L(4, -7)}},
    {'X', {M(0, -7), L(0, -6), L(4, -1), L(4, 0), M(0, 0), L(0, -1), L(4, -6), L(4, -7)}},
    {'Y', {M(0, -7), L(0, -6), L(2, -4), L(4, -6), L(4, -7), M(2, -4), L(2, 0)}},
    {'Z', {M(0, -7), L(4, -7), L(4, -6), L(0, -1), L(0, 0), L(4, 0)}},
    {'[', {M(3, -7), L(1, -7), L(1, 0), L(3, 0)}},
    {'\\', {M(0, -7), L(4, 0)}},
    {']', {M(1, -7), L(3, -7), L(3, 0), L(1, 0)}},
    {'^', {M(0, -5), L(2, -7), L(4, -5)}},
    {'_', {L(8, 0)}},
    {'`', {M(1, -7), L(3, -5)}},
    {'a', {M(4, -3), L(3, -4), L(1, -4), L(0, -3), L(0, -1), L(1, 0), L(3, 0), L(4, -1),
           M(4, -4), L(4, 0)}},
    {'b', {M(0, -7), L(0, 0), L(3, 0), L(4, -1), L(4, -3), L(3, -4), L(0, -4)}},
    {'c', {M(4, -4), L(1, -4), L(0, -3), L(0, -1), L(1, 0), L(4, 0)}},
    {'d', {M(4, -7), L(4, 0), L(1, 0), L(0, -1), L(0, -3), L(1, -4), L(4, -4)}},
    {'e', {M(0, -2), L(4, -2), L(4, -3), L(3, -4), L(1, -4), L(0, -3), L(0, -1), L(1, 0),
           L(4, 0)}},
    {'f', {M(2, 0), L(2, -6), L(3, -7), L(4, -7), M(0, -4), L(4, -4)}},
    {'g', {M(4, 0), L(1, 0), L(0, -1), L(0, -3), L(1, -4), L(4, -4), L(4, 1), L(3, 2),
           L(0, 2)}},
    {'h', {M(0, -7), L(0, 0), M(0, -4), L(3, -4), L(4, -3), L(4, 0)}},
    {'i', {M(1, -4), L(2, -4), L(2, 0), M(1, 0), L(3, 0), M(2, -6), L(2, -7)}},
    {'j', {M(2, -4), L(3, -4), L(3, 1), L(2, 2), L(0, 2), M(3, -6), L(3, -7)}},
    {'k', {M(0, -7), L(0, 0), M(0, -1), L(3, -4), M(1, -2), L(3, 0)}},
    {'l', {M(1, -7), L(2, -7), L(2, 0), M(1, 0), L(3, 0)}},
    {'m', {L(0, -4), M(0, -3), L(1, -4), L(2, -3), L(2, 0), M(2, -3), L(3, -4), L(4, -3),
           L(4, 0)}},
    {'n', {L(0, -4), M(0, -3), L(1, -4), L(3, -4), L(4, -3), L(4, 0)}},
    {'o', {M(1, 0), L(0, -1), L(0, -3), L(1, -4), L(3, -4), L(4, -3), L(4, -1), L(3, 0),
           L(1, 0)}},
    {'p', {M(0, 2), L(0, -4), L(3, -4), L(4, -3), L(4, -1), L(3, 0), L(0, 0)}},
    {'q', {M(4, 2), L(4, -4), L(1, -4), L(0, -3), L(0, -1), L(1, 0), L(4, 0)}},
    {'r', {L(0, -4), M(0, -3), L(1, -4), L(3, -4), L(4, -3)}},
    {'s', {M(4, -4), L(1, -4), L(0, -3), L(1, -2), L(3, -2), L(4, -1), L(3, 0), L(0, 0)}},
    {'t', {M(2, -6), L(2, -1), L(3, 0), L(4, 0), M(0, -4), L(4, -4)}},
    {'u', {M(0, -4), L(0, -1), L(1, 0), L(3, 0), L(4, -1), M(4, -4), L(4, 0)}},
    {'v', {M(0, -4), L(2, 0), L(4, -4)}},
    {'w', {M(0, -4), L(1, 0), L(2, -2), L(3, 0), L(4, -4)}},
    {'x', {M(0, -4), L(4, 0), M(0, 0), L(4, -4)}},
    {'y', {M(0, -4), L(2, 0), M(4, -4), L(1, 2)}},
    {'z', {M(0, -4), L(4, -4), L(0, 0), L(4, 0)}},
    {'{', {M(3, -7), L(2, -6), L(2, -5), L(1, -4), L(1, -3), L(2, -2), L(2, -1), L(3, 0)}},
    {'|', {M(2, -7), L(2, 1)}},
    {'}', {M(1, -7), L(2, -6), L(2, -5), L(3, -4), L(3, -3), L(2, -2), L(2, -1), L(1, 0)}},
    {'~', {M(0, -4), L(1, -5), L(2, -4), L(3, -3), L(4, -4)}},
    {0x7F, {L(0, -7), L(1, -7), L(1, 0), L(2, 0), L(2, -7), L(3, -7), L(3, 0), L(4, 0),
            L(4, -7)}},
};

// The symbols of the codes 0x00..0x15: line figures up to 6 units high and
// 4..18 wide. Each ends where its figure ends, without an advance.
constexpr GlyphPath symbol_glyphs[] = {
    {0x00, {L(8, 0), L(0, -3), L(0, 0)}},                                   // wedge
    {0x01, {L(8, 0), L(4, -6), L(0, 0)}},                                   // triangle up
    {0x02, {M(0, -6), L(8, -6), L(4, 0), L(0, -6)}},                        // triangle down
    {0x03, {L(0, -6), L(6, -3), L(0, 0)}},                                  // triangle right
    {0x04, {M(6, 0), L(6, -6), L(0, -3), L(6, 0)}},                         // triangle left
    {0x05, {M(6, -6), L(0, -3), L(6, 0)}},                                  // bracket <
    {0x06, {M(0, -6), L(6, -3), L(0, 0)}},                                  // bracket >
    {0x07, {M(6, -6), L(0, -3), L(6, 0), M(0, -3), L(6, -3)}},              // < with line
    {0x08, {M(0, -6), L(6, -3), L(0, 0), M(0, -3), L(6, -3)}},              // > with line
    {0x09, {L(6, -6), M(0, -6), L(6, 0)}},                                  // cross
    {0x0A, {L(0, -3), L(1, -5), L(3, -6), L(5, -6), L(7, -5), L(8, -3), L(8, 0)}},  // arch
    {0x0B, {M(0, -3), L(4, -6), L(8, -3), L(4, 0), L(0, -3)}},              // diamond
    {0x0C, {M(0, -3), L(4, -6), L(8, -3), L(4, 0), L(0, -3), L(8, -3)}},    // barred diamond
    {0x0D, {M(0, -6), L(0, 0), L(6, 0)}},                                   // corner
    {0x0E, {L(3, 0), L(3, -5), L(9, -5), L(9, 0), L(12, 0)}},               // pulse
    {0x0F, {M(0, -5), L(3, -5), L(3, 0), L(9, 0), L(9, -5), L(12, -5)}},    // negative pulse
    {0x10, {L(2, 0), L(2, -5), L(6, -5), L(6, 0), L(10, 0), L(10, -5), L(14, -5), L(14, 0),
            L(16, 0)}},                                                     // pulse train
    {0x11, {M(0, -3), L(10, -3), M(7, -6), L(10, -3), L(7, 0)}},            // arrow right
    {0x12, {M(10, -3), L(0, -3), M(3, -6), L(0, -3), L(3, 0)}},             // arrow left
    {0x13, {M(3, 0), L(3, -6), M(0, -3), L(3, -6), L(6, -3)}},              // arrow up
    {0x14, {M(3, -6), L(3, 0), M(0, -3), L(3, 0), L(6, -3)}},               // arrow down
    {0x15, {M(0, -3), L(12, -3), M(3, -6), L(0, -3), L(3, 0), M(9, -6), L(12, -3),
            L(9, 0)}},                                                      // two-headed arrow
};

// The alternates of the symbols (entries 128..149): the same figures, larger.
constexpr GlyphPath alternate_symbol_glyphs[] = {
    {128, {L(12, 0), L(0, -6), L(0, 0)}},
    {129, {L(12, 0), L(6, -8), L(0, 0)}},
    {130, {M(0, -8), L(12, -8), L(6, 0), L(0, -8)}},
    {131, {L(0, -8), L(8, -4), L(0, 0)}},
    {132, {M(8, 0), L(8, -8), L(0, -4), L(8, 0)}},
    {133, {M(8, -8), L(0, -4), L(8, 0)}},
    {134, {M(0, -8), L(8, -4), L(0, 0)}},
    {135, {M(8, -8), L(0, -4), L(8, 0), M(0, -4), L(8, -4)}},
    {136, {M(0, -8), L(8, -4), L(0, 0), M(0, -4), L(8, -4)}},
    {137, {L(8, -8), M(0, -8), L(8, 0)}},
    {138, {L(0, -4), L(1, -6), L(2, -7), L(4, -8), L(8, -8), L(10, -7), L(11, -6), L(12, -4),
           L(12, 0)}},
    {139, {M(0, -4), L(6, -8), L(12, -4), L(6, 0), L(0, -4)}},
    {140, {M(0, -4), L(6, -8), L(12, -4), L(6, 0), L(0, -4), L(12, -4)}},
    {141, {M(0, -8), L(0, 0), L(8, 0)}},
    {142, {L(4, 0), L(4, -7), L(14, -7), L(14, 0), L(18, 0)}},
    {143, {M(0, -7), L(4, -7), L(4, 0), L(14, 0), L(14, -7), L(18, -7)}},
    {144, {L(3, 0), L(3, -7), L(9, -7), L(9, 0), L(15, 0), L(15, -7), L(21, -7), L(21, 0),
           L(24, 0)}},
    {145, {M(0, -4), L(16, -4), M(12, -8), L(16, -4), L(12, 0)}},
    {146, {M(16, -4), L(0, -4), M(4, -8), L(0, -4), L(4, 0)}},
    {147, {M(4, 0), L(4, -8), M(0, -4), L(4, -8), L(8, -4)}},
    {148, {M(4, -8), L(4, 0), M(0, -4), L(4, 0), L(8, -4)}},
    {149, {M(0, -4), L(20, -4), M(4, -8), L(0, -4), L(4, 0), M(16, -8), L(20, -4),
           L(16, 0)}},
};

// The alternates of 0x16..0x1A: five figures that sit in a character cell
// like the printable glyphs and advance by 8 as they do.
constexpr GlyphPath alternate_figure_glyphs[] = {
    {150, {M(4, -6), L(0, -4), L(4, -2), M(0, 0), L(4, 0)}},                 // less-or-equal
    {151, {M(0, -6), L(4, -4), L(0, -2), M(0, 0), L(4, 0)}},                 // greater-or-equal
    {152, {M(0, -4), L(4, -4), M(0, -2), L(4, -2), M(1, 0), L(3, -6)}},      // not-equal
    {153, {M(4, -6), L(4, -7), L(0, -7), L(3, -4), L(0, -1), L(0, 0), L(4, 0), L(4, -1)}},
    {154, {L(0, -7), L(4, -7), L(4, 0)}},                                    // capital pi
};
// clang-format on

// Entries that share the space glyph: the codes 0x16..0x1F and the
// alternates of 0x1B..0x1F.
constexpr bool shares_space(uint16_t entry) {
  // These ranges must match the gaps that the path tables leave. An entry that is both listed here
  // and given a path of its own counts as defined twice, so adding a figure for 0x16 also means
  // moving the lower bound to 0x17.
  return (entry >= 0x16 && entry < 0x20) ||
         (entry >= stroke_alternate_base + 0x1B && entry < stroke_glyph_entries);
}

// Only an upper bound for the encoding pass; the exact size is asserted afterwards. It has to stay
// within 16 bits, because size and the glyph offsets are uint16_t.
inline constexpr uint16_t scratch_size = 4096;

// The intermediate form: wide byte offsets and a roomy buffer, plus the bookkeeping for the
// checks. Only offsets and data go on into the final font.
struct EncodedFont {
  // Byte offset in data of the entry's first step. Several entries may hold the same offset.
  uint16_t glyph_table[stroke_glyph_entries] = {};
  // How often each entry was given a glyph; exactly 1 is right once encoding is done.
  uint8_t defined[stroke_glyph_entries] = {};
  uint8_t data[scratch_size] = {};
  uint16_t size = 0;
  uint16_t problems = 0;  // steps out of range, entries defined twice or never
};

// Appends one relative step as two bytes: dx as a signed byte, then dy in the low seven bits with
// the pen bit added. A line from (4, -4) to (0, 0) is the step (-4, 4) and becomes 0xFC and 0x04
// with the pen bit set.
constexpr void emit(EncodedFont& f, int dx, int dy, bool pen_down) {
  // The ranges are those of a signed 8-bit and a signed 7-bit number. A pen-up step of (0, 0) is
  // refused because it would come out as two zero bytes, the pair that ends a glyph, and would cut
  // the glyph short there.
  if (dx < -128 || dx > 127 || dy < -64 || dy > 63 || (!pen_down && dx == 0 && dy == 0) ||
      f.size + 2 > scratch_size) {
    // Counting lets the encoding run on to its end; the assertion on the count is what stops the
    // build.
    ++f.problems;
    return;
  }
  f.data[f.size++] = static_cast<uint8_t>(dx);
  f.data[f.size++] =
      static_cast<uint8_t>((dy & 0x7F) | (pen_down ? static_cast<int>(stroke_pen_bit) : 0));
}

// Encodes glyphs one after another behind what f already holds. With advances set, each glyph
// finishes at the next reference point; without it, the pen stays at the figure's last point.
constexpr void encode_group(EncodedFont& f, const GlyphPath* glyphs, int count, bool advances) {
  for (int g = 0; g < count; ++g) {
    const GlyphPath& glyph = glyphs[g];
    // The range test comes first so that defined is not indexed beyond its end. The increment
    // marks the entry and, through its old value, detects a second definition in the same step.
    if (glyph.entry >= stroke_glyph_entries || f.defined[glyph.entry]++ != 0) ++f.problems;
    // Has to be taken before any step is emitted, while size is still the place where this glyph
    // begins.
    f.glyph_table[glyph.entry] = f.size;
    int x = 0;
    int y = 0;
    for (const PathPoint& p : glyph.points) {
      if (p.kind == 0) break;
      const bool pen_down = p.kind == 2;
      // A move to where the pen already stands is dropped, since its zero step would be read as
      // the glyph's end. A line of zero length is kept: its pen bit makes it differ from the end
      // pair. For '!' the four points give the steps (2, -7) up, (0, 4) down, (0, 2) up and (0, 1)
      // down.
      if (pen_down || p.x != x || p.y != y) emit(f, p.x - x, p.y - y, pen_down);
      x = p.x;
      y = p.y;
    }
    // Adds the move from the last point to the next reference point: '!' stops at (2, 0) and gets
    // (6, 0), 'g' stops at (0, 2) and gets (8, -2). '_' already ends at (8, 0) and needs none. The
    // space has no points at all, so this move is its whole glyph.
    if (advances && (x != stroke_advance || y != 0)) emit(f, stroke_advance - x, -y, false);
    if (f.size + 2 > scratch_size) {
      ++f.problems;
    } else {
      // The end pair. Steps also take two bytes, so every glyph starts at an even offset, which
      // the halved offsets of the final font rely on.
      f.data[f.size++] = 0;
      f.data[f.size++] = 0;
    }
  }
}

// Taking the array by reference keeps its length, which is lost in the pointer that encode_group
// receives; a glyph added to a table is then counted without further changes.
template <int N>
constexpr int count_of(const GlyphPath (&)[N]) {
  return N;
}

constexpr EncodedFont encode_font() {
  EncodedFont f;
  // The alternates, the symbols, then the printable glyphs from the space
  // on: the entries that share the space glyph (0x16..0x1F and the last
  // alternates) then lie within reach of their groups' other glyphs.
  encode_group(f, alternate_symbol_glyphs, count_of(alternate_symbol_glyphs), false);
  // These five take the advance, unlike the symbols before and after them, so they are a separate
  // call.
  encode_group(f, alternate_figure_glyphs, count_of(alternate_figure_glyphs), true);
  encode_group(f, symbol_glyphs, count_of(symbol_glyphs), false);
  encode_group(f, printable_glyphs, count_of(printable_glyphs), true);
  // Runs after all the groups, because it copies the offset of the space glyph, which the
  // printable group sets.
  for (uint16_t e = 0; e < stroke_glyph_entries; ++e) {
    if (shares_space(e)) {
      if (f.defined[e]++ != 0) ++f.problems;
      f.glyph_table[e] = f.glyph_table[0x20];
    }
    // Catches what encode_group cannot see: an entry that no table and no shared range covers
    // still has the count 0.
    if (f.defined[e] != 1) ++f.problems;
  }
  return f;
}

constexpr EncodedFont encoded = encode_font();
static_assert(encoded.problems == 0, "a glyph path has a step out of range or an entry is wrong");
// Adding or removing one step changes the size by two bytes, and the constant has to follow. It
// also sets how many bytes are copied into the final font, so a smaller value would cut off the
// last glyphs.
static_assert(encoded.size == stroke_glyph_data_size, "stroke_glyph_data_size is out of date");

// Every point the pen passes through, on the way of each entry's steps,
// within the reach its kind of entry promises.
constexpr bool keeps_its_reach(const EncodedFont& f, uint16_t entry) {
  // The advance counts as part of the way, so the limit for printable entries has to include x = 8
  // although the figures are narrower. The alternate pulse train, entry 144, ends at x = 24 and
  // needs a limit of at least that.
  const int reach = is_printable_entry(entry) ? stroke_printable_reach : stroke_symbol_reach;
  int x = 0;
  int y = 0;
  // Reads the encoded bytes back through the decoder instead of looking at the paths, so an
  // encoder and decoder that disagree can show up here too. The loop relies on the end pair behind
  // each glyph.
  for (uint16_t i = f.glyph_table[entry]; !is_glyph_end(f.data[i], f.data[i + 1]); i += 2) {
    const StrokeStep st = decode_stroke_step(f.data[i], f.data[i + 1]);
    x += st.dx;
    y += st.dy;
    // Testing the end points is enough: a straight line between two points inside the rectangle
    // stays inside it. Upward is negative, hence the sign on the upper limit.
    if (x < 0 || x > reach || y < -stroke_reach_up || y > stroke_reach_down) return false;
  }
  return true;
}

constexpr bool every_glyph_keeps_its_reach(const EncodedFont& f) {
  for (uint16_t e = 0; e < stroke_glyph_entries; ++e)
    if (!keeps_its_reach(f, e)) return false;
  // The bar is not part of any glyph's steps, so the walk above does not cover it and its measures
  // are compared separately.
  return stroke_bar_rise <= stroke_reach_up && stroke_bar_length <= stroke_printable_reach;
}

static_assert(every_glyph_keeps_its_reach(encoded),
              "a glyph reaches beyond the stroke font's reach");

// The first offset of each group of entries.
constexpr uint16_t group_start_of(const EncodedFont& f, uint16_t group) {
  // The lowest offset is the base, whichever entry holds it. With any other base, some entry would
  // lie before it and its unsigned distance would wrap to a large number.
  uint16_t start = f.glyph_table[group * stroke_group_entries];
  for (uint16_t e = group * stroke_group_entries; e < (group + 1) * stroke_group_entries; ++e)
    start = f.glyph_table[e] < start ? f.glyph_table[e] : start;
  return start;
}

constexpr bool groups_hold_their_glyphs(const EncodedFont& f) {
  for (uint16_t e = 0; e < stroke_glyph_entries; ++e) {
    // The distance in bytes from the group's start. It must be even and at most 510, because the
    // final font stores half of it in one byte. Offsets from the start of all the data would not
    // fit: the space glyph lies behind both symbol sets, 293 steps in.
    const uint16_t on = f.glyph_table[e] - group_start_of(f, e / stroke_group_entries);
    if (on % 2 != 0 || on / 2 > 255) return false;
  }
  return true;
}
static_assert(groups_hold_their_glyphs(encoded), "a glyph lies too far from its group's start");

// Packs the encoded font. An entry's first byte is found again at group_start plus twice
// glyph_steps, so an offset of 8 in a group that starts at 0 is stored as 4.
constexpr StrokeFont make_stroke_font() {
  StrokeFont font{};
  for (uint16_t g = 0; g < stroke_glyph_groups; ++g)
    font.group_start[g] = group_start_of(encoded, g);
  // The cast to one byte keeps the full value because groups_hold_their_glyphs has been asserted
  // for the same offsets.
  for (uint16_t e = 0; e < stroke_glyph_entries; ++e)
    font.glyph_steps[e] = static_cast<uint8_t>(
        (encoded.glyph_table[e] - font.group_start[e / stroke_group_entries]) / 2);
  for (uint16_t i = 0; i < stroke_glyph_data_size; ++i)
    font.glyph_data[i] = encoded.data[i];
  return font;
}

}  // namespace

// Being constexpr, the font is complete before the program starts: it needs no initialization at
// run time, and neither the paths nor the scratch buffer are read then.
constexpr StrokeFont stroke_font = make_stroke_font();

}  // namespace egadrv

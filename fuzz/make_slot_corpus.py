#!/usr/bin/env python3
"""Writes the seed inputs of the slot fuzzer into fuzz/corpus/slots/.

Each seed is a short host session in the harness's input format (see
fuzz/slot_harness.cpp): a signature byte, then per call the slot number and
its arguments. The seeds reach the edge cases the driver decides for itself:
divisors it cannot build, windows and origins off the screen, zero and
negative spacings, radii and widths, counts past the buffers, orientations
out of range, texts and images running past their segment.
"""
import os
import struct

SLOT = {name: n for n, name in enumerate("""open_display close_display acquire_buffers
release_buffers get_work_buffer show_banner get_screen_limits get_color set_color get_zoom
set_zoom set_clip_window set_origin show_cursor set_cursor_style save_state restore_state
thick_arc no_op bus_line bus_line_rel oval oval_rel dashed_line dashed_line_rel draw_grid
draw_grid_offset dot_pattern line line_rel move_to move_rel draw_image_rel draw_text
draw_text_rel draw_stroke_text draw_stroke_text_rel draw_counted_text draw_counted_text_rel
draw_counted_stroke_text draw_counted_stroke_text_rel draw_track draw_track_rel clear_rect
fill_rect invert_rect set_xor_mode set_or_mode set_xor_mode2 save_screen_area
restore_screen_area capture_rows""".split())}


def w(value):
    """A word argument given raw (selector 1)."""
    return bytes([1]) + struct.pack("<H", value & 0xFFFF)


def far_out(offset):
    return struct.pack("<H", offset)


def far_in(offset, data, scale=1):
    """Host data at `offset` in the host's block; data_in lengths count in 8s."""
    count = (len(data) + scale - 1) // scale
    data = data.ljust(count * scale, b"\0")
    return struct.pack("<H", offset) + bytes([count]) + data


def call(name, *args):
    return bytes([SLOT[name]]) + b"".join(args)


def session(*calls, signature=1):
    return bytes([signature]) + b"".join(calls)


OPEN = call("open_display", far_out(0x100), w(4), far_out(0x110))
FULL = call("set_clip_window", w(0), w(0), w(639), w(349))
COLOR = call("set_color", w(1))

SEEDS = {
    "lines-and-rects": session(OPEN, FULL, COLOR, call("line", w(0), w(0), w(639), w(349)),
                               call("dashed_line", w(-10), w(0), w(700), w(7)),
                               call("fill_rect", w(10), w(10), w(100), w(100)),
                               call("invert_rect", w(50), w(50), w(200), w(200)),
                               call("clear_rect", w(60), w(60), w(70), w(70))),
    "zoom-refusals": session(OPEN, FULL, call("set_zoom", w(0)), call("set_zoom", w(52)),
                             call("set_zoom", w(0xFFFF)), call("set_zoom", w(4)),
                             call("line", w(-32768), w(-32768), w(32767), w(32767)),
                             call("release_buffers"), call("set_zoom", w(3)),
                             call("fill_rect", w(0), w(0), w(32767), w(32767))),
    "save-restore-zoom": session(OPEN, call("set_zoom", w(4)), call("save_state"),
                                 call("set_zoom", w(2)), call("restore_state"),
                                 call("line", w(0), w(0), w(2000), w(1000))),
    "off-screen-window": session(OPEN, call("set_clip_window", w(-30000), w(-30000), w(30000),
                                            w(30000)), call("set_origin", w(-500), w(-400)),
                                 COLOR, call("line", w(-30000), w(-30000), w(30000), w(29000)),
                                 call("fill_rect", w(-30000), w(-30000), w(30000), w(30000)),
                                 call("draw_grid", w(1)), call("draw_grid_offset", w(0), w(1),
                                                                w(1))),
    "inverted-window": session(OPEN, call("set_clip_window", w(100), w(100), w(0), w(0)), COLOR,
                               call("line", w(50), w(-10), w(50), w(200)),
                               call("fill_rect", w(-10), w(-10), w(200), w(200)),
                               call("draw_grid", w(5))),
    "capture-edges": session(OPEN, call("capture_rows", w(340), w(20), far_out(0x120)),
                             call("capture_rows", w(0), w(0), far_out(0x120)),
                             call("capture_rows", w(0), w(205), far_out(0xFFFE)),
                             call("capture_rows", w(400), w(10), far_out(0x120)),
                             call("release_buffers"),
                             call("capture_rows", w(0), w(10), far_out(0x120))),
    "area-edges": session(OPEN, call("save_screen_area", w(639), w(349), w(0), w(0)),
                          call("restore_screen_area"), call("restore_screen_area"),
                          call("save_screen_area", w(632), w(349), w(700), w(400)),
                          call("save_screen_area", w(-5), w(-5), w(-1), w(-1)),
                          call("restore_screen_area")),
    "grids-and-dots": session(OPEN, FULL, COLOR, call("draw_grid", w(0)), call("draw_grid", w(2)),
                              call("set_xor_mode"), call("set_zoom", w(4)),
                              call("draw_grid", w(3)), call("draw_grid_offset", w(30), w(-10),
                                                                 w(0x8000)),
                              call("dot_pattern", w(3), far_in(0xFFF0, struct.pack(
                                  "<8h", 100, 100, 5, 0, 0, 5, 7, 7), 8))),
    "bus-lines": session(OPEN, FULL, COLOR, call("bus_line", w(0), w(0), w(4), w(12)),
                         call("set_zoom", w(2)), call("bus_line", w(0), w(0), w(6), w(-6)),
                         call("bus_line_rel", w(0), w(0)), call("set_zoom", w(3)),
                         call("bus_line_rel", w(0), w(20))),
    "text-edges": session(OPEN, FULL, COLOR,
                          call("draw_text", w(-1), far_in(0xFFF8, b"wrap around\0"), w(631),
                               w(7)),
                          call("draw_text", w(32767), far_in(0x200, b"\xc1\xc2 bar" * 20 + b"\0"),
                               w(-20), w(0)),
                          call("draw_counted_text", far_in(0x300, b"\x05ABCDE"), w(600), w(349)),
                          call("show_banner")),
    "images": session(OPEN, FULL, COLOR,
                      *[call("draw_image_rel", far_in(0x400, bytes(range(64)), 8), w(8), w(1),
                             w(100 + 20 * o), w(100), w(7), w(7), w(o)) for o in range(8)],
                      call("draw_image_rel", far_in(0xFFF0, bytes(64), 8), w(0xFFFF), w(0xFFFF),
                           w(0), w(0), w(0xFFFF), w(0xFFFF), w(1)),
                      call("draw_image_rel", far_in(0x400, bytes(8), 8), w(8), w(1), w(0), w(0),
                           w(7), w(7), w(9)),
                      call("release_buffers"),
                      call("draw_image_rel", far_in(0x400, bytes(8), 8), w(8), w(1), w(0), w(0),
                           w(7), w(7), w(2))),
    "stroke-text": session(OPEN, FULL, COLOR,
                           call("draw_stroke_text", w(100), far_in(0x500, b"Scale\0"), w(10),
                                w(100), w(4)),
                           call("draw_counted_stroke_text", far_in(0x600, b"\x00\xff"), w(0),
                                w(0), w(2)),
                           call("draw_counted_stroke_text", far_in(0x610, b"\x03\x00\x01\x02"),
                                w(10), w(200), w(-3)),
                           call("draw_stroke_text", w(300), far_in(0x700, b"\xff" * 254 + b"\0"),
                                w(0), w(0), w(-32768)),
                           call("draw_stroke_text_rel", w(10), far_in(0x800, b"big\0"), w(0),
                                w(0), w(32767))),
    "shapes": session(OPEN, FULL, COLOR, call("oval", w(320), w(175), w(50), w(50), w(1)),
                      call("oval", w(100), w(100), w(60), w(20), w(0)),
                      call("oval", w(100), w(100), w(-5), w(20), w(1)),
                      call("oval_rel", w(0), w(0), w(20000), w(20000), w(1)),
                      call("draw_track", w(10), w(10), w(300), w(200), w(21), w(3)),
                      call("draw_track", w(10), w(10), w(300), w(10), w(-4), w(1)),
                      call("draw_track_rel", w(32767), w(32767), w(30000), w(2)),
                      call("thick_arc", w(320), w(175), w(400), w(175), w(320), w(100), w(40),
                           w(20)),
                      call("thick_arc", w(0), w(0), w(-32768), w(0), w(0), w(32767), w(-1),
                           w(32767)),
                      call("set_zoom", w(3)),
                      call("oval", w(300), w(300), w(90), w(90), w(1))),
    "cursor": session(OPEN, FULL, call("show_cursor", w(1), w(632), w(334)),
                      call("show_cursor", w(1), w(639), w(349)),
                      call("set_cursor_style", w(1), w(20)),
                      call("show_cursor", w(1), w(0), w(0)),
                      call("show_cursor", w(0), w(0), w(0)),
                      call("set_origin", w(-10), w(-10)),
                      call("set_cursor_style", w(0), w(10)),
                      call("show_cursor", w(1), w(0), w(0))),
    "lifecycle": session(call("close_display"), OPEN, OPEN, call("acquire_buffers", far_out(0x100),
                                                                 w(0), far_out(0x110)),
                         call("release_buffers"),
                         call("acquire_buffers", far_out(0xFFFF), w(103), far_out(0xFFFF)),
                         call("get_work_buffer"), call("get_screen_limits", far_out(0x10),
                                                       far_out(0x12)),
                         call("close_display"), call("close_display"), signature=0),
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "slots")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

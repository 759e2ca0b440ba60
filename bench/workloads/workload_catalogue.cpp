/*
 * Builds lists of slot calls from seeded generators and replays any of them on a fresh host while
 * the trace records what reaches the adapter. The builders feed one list that is made on first use
 * and searched by name. A run goes through set-up, the standing adapter state, the traced calls
 * and then the hashing; the trace is cleared and switched on only after set-up, so set-up leaves
 * no mark in the figures. Host data stays in the call lists until just before each call, when it
 * is placed for that host. Adding, dropping or reordering a generator draw changes the later calls
 * of that list, and so its hashes.
 */
#include "workloads/workload_catalogue.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "ega/registers.h"
#include "host/x86_cpu.h"
#include "workloads/fnv1a.h"

namespace egadrv::bench {
namespace {

using pcmodel::TraceEvent;

// Plain modulo on the raw output gives the same numbers with every standard library, which
// std::uniform_int_distribution does not promise. Needs lo <= hi: with hi = lo - 1 the divisor is
// 0. For 5..15 the remainder by 11 is 0..10, added to 5.
int in(std::mt19937& rng, int lo, int hi) {  // lo..hi inclusive
  return lo + int(rng() % unsigned(hi - lo + 1));
}
// Uses up one draw, so dropping a call to it shifts every later number of the same generator.
int sign(std::mt19937& rng) {
  return rng() % 2 ? 1 : -1;
}

struct Ends {
  int x1, y1, x2, y2;
};

// Ends on the screen, neither horizontal, vertical nor at 45 degrees, so
// every line goes through the general walk.
std::vector<Ends> slanted_ends() {
  // The generator is local and its seed fixed, so each caller gets the same 1,000 lines in the
  // same order.
  std::mt19937 rng(1000);
  std::vector<Ends> lines;
  while (lines.size() < 1000) {
    const int x1 = int(rng() % 640), y1 = int(rng() % 350);
    const int x2 = int(rng() % 640), y2 = int(rng() % 350);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // A rejected candidate has already used four draws; loosening this test would change the lines
    // that follow as well.
    if (dx == 0 || dy == 0 || dx == dy) continue;
    lines.push_back({x1, y1, x2, y2});
  }
  return lines;
}

std::vector<WorkloadCall> lines_of(Slot slot, size_t count) {
  std::vector<WorkloadCall> calls;
  for (const Ends& e : slanted_ends()) {
    if (calls.size() == count) break;
    calls.push_back({slot, {e.x1, e.y1, e.x2, e.y2}});
  }
  return calls;
}

// Short oblique tracks: deltas in -60..59, neither 0 nor of equal size,
// both ends in 20..620 x 20..330, widths 5..15.
std::vector<WorkloadCall> tracks(int kind) {
  // `kind` is only passed on and does not touch the draws, so flat and round tracks share ends and
  // widths and their figures compare directly.
  std::mt19937 rng(41);
  std::vector<WorkloadCall> calls;
  while (calls.size() < 100) {
    const int x1 = in(rng, 30, 609), y1 = in(rng, 30, 319);
    const int dx = in(rng, -60, 59), dy = in(rng, -60, 59), w = in(rng, 5, 15);
    if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) continue;
    const int x2 = x1 + dx, y2 = y1 + dy;
    // The start alone does not keep the far end inside: x1 = 30 with dx = -60 gives -30, which is
    // rejected here.
    if (x2 < 20 || x2 > 620 || y2 < 20 || y2 > 330) continue;
    calls.push_back({Slot::draw_track, {x1, y1, x2, y2, w, kind}});
  }
  return calls;
}

// Ring sectors from (cx + a, cy - 30) to (cx + c, cy + 30), a and c of one
// sign, inner radius 10..40, width 5..15, wholly on the screen.
std::vector<WorkloadCall> thick_arcs() {
  std::mt19937 rng(17);
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 100; ++i) {
    const int r = in(rng, 10, 40), w = in(rng, 5, 15);
    // Both ends on one side of the centre: a sector across the vertical
    // through the centre is not drawn.
    const int side = sign(rng);
    const int a = in(rng, 5, 34) * side, c = in(rng, 5, 34) * side;
    // The centre keeps 60 pixels from each screen edge (639 - 579 = 60, 349 - 289 = 60), more than
    // the 40 + 15 = 55 of the largest radius plus the full width.
    const int cx = in(rng, 60, 579), cy = in(rng, 60, 289);
    calls.push_back({Slot::thick_arc, {cx, cy, cx + a, cy - 30, cx + c, cy + 30, r, w}});
  }
  return calls;
}

// `filled` goes straight into the last argument; the seed alone decides centres and radii.
std::vector<WorkloadCall> circles(int filled, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 100; ++i) {
    const int r = 20 + int(rng() % 41);
    // Keeps the circle on the screen: x runs from r to 639 - r, so r = 60 gives 60..579, and y
    // likewise 60..289.
    const int x = r + int(rng() % unsigned(640 - 2 * r));
    const int y = r + int(rng() % unsigned(350 - 2 * r));
    calls.push_back({Slot::oval, {x, y, r, r, filled}});
  }
  return calls;
}

// 40 texts of 25 characters, each starting at a column that is not a
// multiple of 8 and lying wholly on the screen.
std::vector<WorkloadCall> bitmap_texts() {
  std::mt19937 rng(33);
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 40; ++i) {
    std::string t;
    for (int c = 0; c < 25; ++c)
      t += char(0x20 + rng() % 95);
    // A multiple of 8 plus 1..7 is never byte-aligned. The largest x is 8 * 49 + 7 = 399, and 25
    // characters of 8 pixels from there end at column 598.
    const int x = int(8 * (rng() % 50) + 1 + rng() % 7);
    const int y = int(7 + rng() % 343);
    // The limit of 255 is well above the 25 characters, so the terminating zero ends the text.
    calls.push_back({Slot::draw_text, {255, WorkloadArg::text(t), x, y}});
  }
  return calls;
}

std::vector<WorkloadCall> stroke_texts() {
  std::mt19937 rng(35);
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 40; ++i) {
    std::string t;
    for (int c = 0; c < 10; ++c)
      t += char(in(rng, 0x21, 0x7E));
    // Braced lists are evaluated left to right, so x is drawn before y; as function arguments the
    // two draws would have no fixed order.
    calls.push_back(
        {Slot::draw_stroke_text, {9, WorkloadArg::text(t), in(rng, 0, 470), in(rng, 30, 340), 2}});
  }
  return calls;
}

// A 64 x 64 image of seeded bits, drawn at unaligned columns after a
// move_to, in one orientation.
std::vector<WorkloadCall> images(int orientation) {
  // The seed does not depend on the orientation, so the eight image workloads share the same bits
  // and positions and differ in the last argument only.
  std::mt19937 rng(32);
  std::vector<uint8_t> bits(64 * 8);
  for (uint8_t& b : bits)
    b = uint8_t(rng());
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 10; ++i) {
    // Marked unmeasured: it is traced but not counted, so a run reports 10 calls, not 20. The
    // farthest position still fits 64 x 64 pixels: 570 + 63 = 633 and 285 + 63 = 348.
    calls.push_back({Slot::move_to, {in(rng, 0, 570), in(rng, 0, 285)}, false});
    calls.push_back(
        {Slot::draw_image_rel, {WorkloadArg::data(bits), 64, 8, 0, 0, 63, 63, orientation}});
  }
  return calls;
}

std::vector<WorkloadCall> rectangles() {
  std::mt19937 rng(43);
  const Slot kinds[] = {Slot::fill_rect, Slot::clear_rect, Slot::invert_rect};
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 60; ++i) {
    const int x1 = in(rng, 0, 600), y1 = in(rng, 0, 320);
    // The corners are inclusive, so x2 = x1 is one column wide and x1 + 150 is 151. Near the edge
    // the range is cut: x1 = 600 leaves 600..639.
    const int x2 = in(rng, x1, std::min(639, x1 + 150)), y2 = in(rng, y1, std::min(349, y1 + 80));
    // The kinds take turns, which gives 20 rectangles of each.
    calls.push_back({kinds[i % 3], {x1, y1, x2, y2}});
  }
  return calls;
}

// Fixed calls without a generator. Negative offsets travel as 16-bit words, so -5 becomes 0xFFFB.
std::vector<WorkloadCall> grids() {
  return {{Slot::draw_grid, {8}},
          {Slot::draw_grid, {20}},
          {Slot::draw_grid_offset, {10, 3, 7}},
          {Slot::draw_grid_offset, {16, -5, 11}}};
}

// Point lists of a base and 99 offsets, none of them (0, 0).
std::vector<WorkloadCall> dot_patterns() {
  std::mt19937 rng(27);
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 10; ++i) {
    std::vector<uint8_t> pairs;
    // Appends a 16-bit word low byte first, as the guest reads it; -5 becomes FB FF.
    auto word = [&](int v) {
      pairs.push_back(uint8_t(v));
      pairs.push_back(uint8_t(unsigned(v) >> 8));
    };
    // The base leaves room for the largest offset of 99 on every side: x stays in 1..638 and y in
    // 1..348.
    word(in(rng, 100, 539));
    word(in(rng, 100, 249));
    for (int k = 1; k < 100; ++k) {
      // The x offset is 1..99 with a sign and so never 0, which rules out (0, 0) even when y is 0.
      word(in(rng, 1, 99) * sign(rng));
      word(in(rng, -99, 99));
    }
    calls.push_back({Slot::dot_pattern, {100, WorkloadArg::data(pairs)}});
  }
  return calls;
}

std::vector<WorkloadCall> save_restores() {
  std::mt19937 rng(49);
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 20; ++i) {
    const int x1 = in(rng, 0, 480), y1 = in(rng, 0, 260);
    // The restore that follows takes no arguments and relies on this save, so the two must stay
    // together. The far corner is at most (480 + 159, 260 + 89) = (639, 349).
    calls.push_back({Slot::save_screen_area, {x1, y1, x1 + in(rng, 8, 159), y1 + in(rng, 8, 89)}});
    calls.push_back({Slot::restore_screen_area, {}});
  }
  return calls;
}

std::vector<WorkloadCall> captures() {
  std::vector<WorkloadCall> calls;
  // Ten calls starting at 0, 35, ... 315 cover the 350 lines once, without overlap.
  for (int first = 0; first < 350; first += 35)
    calls.push_back({Slot::capture_rows, {first, 35, WorkloadArg::out(6)}});
  return calls;
}

std::vector<WorkloadCall> cursor_moves() {
  std::mt19937 rng(13);
  std::vector<WorkloadCall> calls;
  for (int i = 0; i < 50; ++i)
    calls.push_back({Slot::show_cursor, {1, in(rng, 0, 639), in(rng, 0, 349)}});
  // This closing call is measured too, so a run reports 51 calls.
  calls.push_back({Slot::show_cursor, {0, 0, 0}});
  return calls;
}

// The names are lookup keys for workload_named, also used by the kernel comparison, so renaming an
// entry here makes such a lookup throw.
std::vector<NamedWorkload> build_catalogue() {
  std::vector<NamedWorkload> all;
  auto add = [&](std::string name, std::string what, std::vector<WorkloadCall> calls,
                 std::vector<WorkloadCall> setup = {}) {
    all.push_back({std::move(name), std::move(what), std::move(setup), std::move(calls)});
  };
  add("fill", "one full-screen fill_rect", {{Slot::fill_rect, {0, 0, 639, 349}}});
  add("rectangles", "60 fill, clear and invert rectangles up to 151 x 81", rectangles());
  add("lines", "1,000 slanted lines", lines_of(Slot::line, 1000));
  add("dashed_lines", "1,000 dashed lines, the ends of the slanted lines",
      lines_of(Slot::dashed_line, 1000));
  add("bus_lines", "200 bus lines at zoom 2, the ends of the first 200 slanted lines",
      lines_of(Slot::bus_line, 200), {{Slot::set_zoom, {2}}});
  add("grids", "4 dot grids, spacing 8 to 20", grids());
  add("dot_patterns", "10 dot patterns of 100 points", dot_patterns());
  // The three circle workloads have different seeds and so different circles; their figures differ
  // by more than zoom or filling.
  add("circles", "100 filled circles, radius 20..60", circles(1, 21));
  add("circles_zoom2", "100 filled circles, radius 20..60, at zoom 2", circles(1, 22),
      {{Slot::set_zoom, {2}}});
  add("outlined_circles", "100 outlined circles, radius 20..60", circles(0, 23));
  add("track_flat", "100 flat oblique tracks, width 5..15", tracks(1));
  add("track_round", "100 round-ended tracks, width 5..15", tracks(2));
  add("thick_arcs", "100 thick arcs, radius 10..40, width 5..15", thick_arcs());
  add("text", "40 bitmap texts of 25 characters at unaligned columns", bitmap_texts());
  add("stroke_text", "40 stroke texts of 10 characters at scale 2", stroke_texts());
  for (int o = 0; o < 8; ++o)
    add("image_" + std::to_string(o),
        "10 images of 64 x 64 at unaligned columns, orientation " + std::to_string(o), images(o));
  add("save_restore", "20 screen areas saved and restored, up to 160 x 90", save_restores());
  add("capture", "350 scan lines captured, 35 at a time", captures());
  add("arrow_cursor", "50 arrow cursor moves", cursor_moves(), {{Slot::set_cursor_style, {0, 0}}});
  add("crosshair_cursor", "50 crosshair cursor moves, size 40", cursor_moves(),
      {{Slot::set_cursor_style, {1, 40}}});
  std::vector<WorkloadCall> no_ops(1000, WorkloadCall{Slot::no_op, {1, 2, 3}});
  add("no_op", "1,000 no_op calls", no_ops);
  return all;
}

// Each event starts with a letter for its kind, so a read and a write at one address hash
// differently. A write of 0x5A to 0x0102 adds 'w', 02, 01, 5A; a read adds no value.
void count_trace(const pcmodel::Trace& trace, WorkloadRun& run) {
  Fnv1a video, all;
  for (const TraceEvent& e : trace.events()) {
    switch (e.kind) {
      case TraceEvent::Kind::vram_read:
        video.add('r');
        video.add16(e.address);
        all.add('r');
        all.add16(e.address);
        ++run.video_reads;
        break;
      case TraceEvent::Kind::vram_write:
        video.add('w');
        video.add16(e.address);
        video.add(uint8_t(e.value));
        all.add('w');
        all.add16(e.address);
        all.add(uint8_t(e.value));
        ++run.video_writes;
        break;
      // Port writes enter only the combined hash, so two runs can agree in access_hash and still
      // differ in sequence_hash.
      case TraceEvent::Kind::port_out:
        all.add('o');
        all.add16(e.address);
        all.add(uint8_t(e.value));
        ++run.port_writes;
        break;
      default:
        break;
    }
  }
  run.access_hash = video.value();
  run.sequence_hash = all.value();
}

// Turns a call's arguments into guest words and far pointers. It calls release_data first, so
// treat the pointers as good for this one call.
std::vector<host::CallArg> place(host::Host& host, const WorkloadCall& call) {
  host.release_data();
  std::vector<host::CallArg> args;
  for (const WorkloadArg& a : call.args) {
    switch (a.kind) {
      case WorkloadArg::Kind::word:
        args.push_back(a.word);
        break;
      case WorkloadArg::Kind::data:
        args.push_back(host.place(a.bytes));
        break;
      case WorkloadArg::Kind::out:
        args.push_back(host.reserve(a.out_bytes));
        break;
    }
  }
  return args;
}

}  // namespace

WorkloadArg WorkloadArg::data(std::vector<uint8_t> b) {
  // There is no default constructor, so the argument starts as the word 0 and is then changed to
  // its real kind.
  WorkloadArg a(0);
  a.kind = Kind::data;
  a.bytes = std::move(b);
  return a;
}

WorkloadArg WorkloadArg::out(uint16_t n) {
  WorkloadArg a(0);
  a.kind = Kind::out;
  a.out_bytes = n;
  return a;
}

WorkloadArg WorkloadArg::text(std::string_view s) {
  std::vector<uint8_t> bytes(s.begin(), s.end());
  bytes.push_back(0);
  return data(std::move(bytes));
}

// Built once, on the first call, and kept until the program ends, so references into it stay
// valid.
const std::vector<NamedWorkload>& workload_catalogue() {
  static const std::vector<NamedWorkload> all = build_catalogue();
  return all;
}

const NamedWorkload& workload_named(std::string_view name) {
  for (const NamedWorkload& w : workload_catalogue())
    if (w.name == name) return w;
  throw std::out_of_range("no workload named " + std::string(name));
}

void set_standing_adapter_state(pcmodel::EgaAdapter& adapter) {
  auto gc = [&](uint8_t index, uint8_t value) {
    adapter.out(gc_index_port, index);
    adapter.out(gc_data_port, value);
  };
  gc(gc_mode, mode_write_0);
  gc(gc_bit_mask, bit_mask_all);
  gc(gc_enable_set_reset, 0);
  // Clears only the rotate count and keeps the logical operation that set-up chose. The current
  // value comes from the adapter object, as the EGA's own register is write-only.
  gc(gc_function_select, uint8_t(adapter.function_select() & ~rotate_count_bits));
}

WorkloadRun run_workload(const NamedWorkload& w, host::CpuKind cpu, bool count_instructions) {
  host::Host host(cpu);
  host.init(0xA55A);
  host.call(Slot::open_display, {host.reserve(2), 4, host.reserve(1)});
  host.call(Slot::set_clip_window, {0, 0, 639, 349});
  host.call(Slot::set_origin, {0, 0});
  host.call(Slot::set_color, {1});
  host.call(Slot::set_or_mode);
  for (const WorkloadCall& call : w.setup)
    host.call(call.slot, place(host, call));
  // Must follow the set-up calls, which may leave other register values, and precede the trace,
  // which would otherwise hash these writes.
  set_standing_adapter_state(host.machine().adapter);

  host::X86Cpu* x86 = host.x86_cpu();
  // Asking for counts on a CPU without an X86Cpu is no error: instructions stay 0 and profile and
  // code stay empty.
  const bool counting = count_instructions && x86;
  if (counting) x86->set_instruction_counting(true);
  pcmodel::Trace& trace = host.machine().trace;
  trace.clear();
  trace.set_enabled(true);
  WorkloadRun run;
  std::vector<uint64_t> profile;
  for (const WorkloadCall& call : w.calls) {
    if (counting) x86->set_instruction_profile(call.measured);
    host.call(call.slot, place(host, call));
    // Tested after the call, so an unmeasured call is still made and traced.
    if (!call.measured) continue;
    ++run.calls;
    if (!counting) continue;
    run.instructions += x86->last_call_instructions();
    const std::span<const uint64_t> p = x86->instruction_profile();
    // The first pass fills the profile with zeros; later ones leave the sums alone as long as the
    // size is unchanged.
    profile.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i)
      profile[i] += p[i];
  }
  trace.set_enabled(false);
  if (counting) {
    x86->set_instruction_profile(false);
    run.profile = std::move(profile);
    const host::X86CodeRegion region = x86->image();
    const uint8_t* bytes =
        host.machine().memory.data() + pcmodel::Memory::linear(region.segment, 0);
    // Copied, because the host and its memory end with this function.
    run.code.assign(bytes, bytes + region.bytes);
  }
  count_trace(trace, run);
  return run;
}

}  // namespace egadrv::bench

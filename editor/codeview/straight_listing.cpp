#include "codeview/straight_listing.h"

#include <algorithm>
#include <vector>

#include "corvo.h"
#include "model/saved_widths.h"

namespace corvedit {
namespace {

// Bytes decoded before the lines Page Up looks for, so that a decoding started inside an
// instruction has fallen into step by then.
constexpr uint32_t kFallIntoStep = 16;
constexpr uint32_t kLongestInstruction = 4;

uint32_t BankOf(uint32_t offset) { return addr2snes(offset) & 0xFF0000; }

// Decodes straight on from `from` with `widths` in force there, as the listing does, and hands
// `visit` each instruction start up to `last` with the widths it is decoded with (a note there
// adopted, its own REP or SEP not yet applied). `visit` returns false to stop. Ends at the end
// of the image and after an instruction the end cuts off, as the listing does. The engine's
// widths are put back afterwards.
template <typename Visit>
void WalkStraight(const Rom& rom, uint32_t from, Widths widths, uint32_t last, Visit&& visit) {
  const SavedWidths saved;
  const unsigned char* image = rom.RomImage.data();
  const uint32_t size = ImageSize(rom);
  set_aflag(widths.a);
  set_xflag(widths.x);
  for (uint32_t p = from; p <= last && p < size;) {
    const auto length = static_cast<uint32_t>(next_bytes(image, size, p));
    Widths at{get_aflag(), get_xflag()};
    if (!visit(p, at)) return;
    if (length > size - p) return;
    if (length >= 2) {
      corvo_width_step(image[p], image[p + 1], &at.a, &at.x);
      set_aflag(at.a);
      set_xflag(at.x);
    }
    p += length;
  }
}

// The last `capacity` instruction starts a walk visited before its stopping point, oldest
// first, and whether it reached that point exactly.
class StartsBefore {
 public:
  StartsBefore(uint32_t stop, int capacity) : m_stop(stop), m_ring(static_cast<size_t>(std::max(capacity, 1))) {}

  bool Visit(uint32_t offset, Widths widths) {
    if (offset >= m_stop) {
      m_reached = offset == m_stop;
      return false;
    }
    m_ring[m_next] = {offset, widths};
    m_next = (m_next + 1) % m_ring.size();
    ++m_count;
    return true;
  }

  bool Reached() const { return m_reached; }
  int Count() const { return static_cast<int>(std::min<size_t>(m_count, m_ring.size())); }
  // The oldest start kept: `Count()` starts before the stopping point.
  WidthNoteAt Oldest() const { return m_ring[m_count < m_ring.size() ? 0 : m_next]; }

 private:
  uint32_t m_stop;
  std::vector<WidthNoteAt> m_ring;
  size_t m_next = 0;
  size_t m_count = 0;
  bool m_reached = false;
};

// Starts within a short stretch before `top`, decoded with `widths`: the farthest starting
// point whose decoding reaches `top` exactly gives the lines; none gives a byte a line.
int32_t NearInstructionsBack(const Rom& rom, uint32_t top, int lines, Widths widths) {
  const uint32_t span = static_cast<uint32_t>(lines) * kLongestInstruction + kFallIntoStep;
  const uint32_t first = top > span ? top - span : 0;
  for (uint32_t start = first; start < top; ++start) {
    StartsBefore starts(top, lines);
    WalkStraight(rom, start, widths, top, [&](uint32_t offset, Widths at) { return starts.Visit(offset, at); });
    if (!starts.Reached()) continue;
    // Fewer starts than lines where the stretch begins at offset 0, or where only a start
    // close to the top falls into step: as many lines as there are.
    return static_cast<int32_t>(starts.Count() < lines ? start : starts.Oldest().offset);
  }
  return std::max<int32_t>(0, static_cast<int32_t>(top) - lines);
}

}  // namespace

std::optional<WidthNoteAt> NearestNoteBefore(uint32_t offset) {
  std::optional<WidthNoteAt> nearest;
  for (int i = 0; i < get_FlagCount(); ++i) {
    uint32_t key = 0;
    int a = 1;
    int x = 1;
    if (get_FlagChange(i, &key, &a, &x) != 0 || key > offset || offset - key >= kStraightReach) continue;
    if (nearest && key <= nearest->offset) continue;
    if (BankOf(key) != BankOf(offset)) continue;
    nearest = WidthNoteAt{key, {a, x}};
  }
  return nearest;
}

std::optional<Widths> LandingWidths(const Rom& rom, uint32_t target) {
  const std::optional<WidthNoteAt> note = NearestNoteBefore(target);
  if (!note) return std::nullopt;
  std::optional<Widths> landing;
  WalkStraight(rom, note->offset, note->widths, target, [&](uint32_t, Widths at) {
    landing = at;
    return true;
  });
  return landing;
}

void LandWidths(const Rom& rom, uint32_t target) {
  if (const std::optional<Widths> widths = LandingWidths(rom, target)) {
    set_aflag(widths->a);
    set_xflag(widths->x);
  }
}

LinesBack InstructionsBack(const Rom& rom, uint32_t top, int lines, Widths widths) {
  LinesBack back;
  back.offset = static_cast<int32_t>(top);
  if (lines <= 0 || top == 0) return back;
  if (const std::optional<WidthNoteAt> note = NearestNoteBefore(top); note && note->offset < top) {
    StartsBefore starts(top, lines);
    WalkStraight(rom, note->offset, note->widths, top,
                 [&](uint32_t offset, Widths at) { return starts.Visit(offset, at); });
    if (starts.Reached()) {
      if (starts.Count() == lines) {
        back.offset = static_cast<int32_t>(starts.Oldest().offset);
        back.widths = starts.Oldest().widths;
        return back;
      }
      // The note's listing has fewer lines above the top: up to the note, then on above it.
      back.offset = NearInstructionsBack(rom, note->offset, lines - starts.Count(), widths);
      if (static_cast<uint32_t>(back.offset) == note->offset) back.widths = note->widths;
      return back;
    }
  }
  back.offset = NearInstructionsBack(rom, top, lines, widths);
  return back;
}

}  // namespace corvedit

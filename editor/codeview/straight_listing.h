// The listing as a straight decode from a width note has it: the widths a jump lands with, and
// the instruction starts Page Up backs up to when the step history has run out. The decoding
// is the one RefreshCodeLines does (the engine's next_bytes adopts the notes on the way, its
// width step follows REP and SEP), never a second decoder.
//
// The nearest note before an offset counts only within the offset's bank and at most
// kStraightReach bytes back. A bank of the standard mappings holds at most 64 KiB of the image
// (32 KiB in LoROM), so a walk costs at most 65,536 instruction steps, about 0.7 ms (see
// bench/bench_straight_listing.cpp), once per jump; the reach bounds the walk as well under a
// mapping plug-in whose banks are larger. A note further back says little about the widths
// at the target anyway: the code between has run through routines of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "model/rom.h"

namespace corvedit {

inline constexpr uint32_t kStraightReach = 0x10000;

// Register widths in the engine's convention: 1 = 8 bits, 0 = 16 bits.
struct Widths {
  int a = 1;
  int x = 1;
  bool operator==(const Widths&) const = default;
};

struct WidthNoteAt {
  uint32_t offset;
  Widths widths;
};

// The width note with the highest offset at or below `offset`, in the same SNES bank and less
// than kStraightReach bytes before it; nothing when there is none.
std::optional<WidthNoteAt> NearestNoteBefore(uint32_t offset);

// The widths the straight listing from the nearest note before `target` has at the target:
// the widths in force when it arrives there. Where the target lies inside an instruction of
// that listing (the listing steps over it), the widths that instruction is decoded with: the
// bytes around the target are listed with them, and the instruction's own REP or SEP has not
// happened yet at a byte inside it. Nothing without such a note. The engine's widths are
// left as they were.
std::optional<Widths> LandingWidths(const Rom& rom, uint32_t target);

// Makes the engine's widths those a jump to `target` lands with: LandingWidths where there
// are any; otherwise they stay as they are.
void LandWidths(const Rom& rom, uint32_t target);

// Where Page Up goes when the step history holds no more lines: `lines` instruction starts
// above `top`. First the straight listing from the nearest note before `top`, when it runs
// through `top` (the widths at the new top then come from it); where that listing has fewer
// starts, it goes on from the note by the next way. Otherwise the starts of a decoding with
// `widths` from far enough back (4 bytes a line and 16 more) to fall into step with `top`: of
// the starting points that reach `top` exactly, the farthest. When none reaches it, a byte a
// line, as before. Never below offset 0.
struct LinesBack {
  int32_t offset = 0;
  std::optional<Widths> widths;  // the widths in force at `offset`, where a note gave them
};
LinesBack InstructionsBack(const Rom& rom, uint32_t top, int lines, Widths widths);

}  // namespace corvedit

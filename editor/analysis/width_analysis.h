// Width analysis: walks the code from its entry points, records the register widths in force at
// every instruction it reaches, and works out the width notes the listing needs to decode each
// of those instructions with them. In parts: the processor state and its step (cpu_state), the
// addresses that are ROM (rom_addresses), the walk (walk), the notes (note_placement) and the
// report (width_report).
//
// The walk
//   Entry points are the COP, BRK, NMI and IRQ vectors of the native table and the COP, NMI,
//   RESET and IRQ/BRK vectors of the emulation table, where they point into the image, then the
//   project's long labels. The emulation vectors start in emulation mode with 8-bit registers;
//   the native vectors and the labels in native mode (games leave emulation mode in their reset
//   code) with the widths unknown. A long label may name data (an assembler's symbols name
//   tables too): it starts a walk only where none of its first kEntryLookahead instructions on
//   the straight path is one programs do not run (BRK, COP, WDM, STP) or runs off the image or
//   its bank, and only where no earlier walk has reached it. What the vectors' walk found is
//   settled before any label's walk: a label's path ends where it meets that code, and a call
//   from it into that code takes the routine the vectors' walk entered there (or returns with
//   the widths it called with), so a label never changes what the vectors' walk found.
//   The walk tracks the A and X widths, the emulation bit (XCE right after CLC or SEC, or after
//   a REP or SEP of the carry, switches modes; in emulation both widths are 8 bits and REP
//   cannot widen them), the widths PHP saves and PLP restores within a routine, up to
//   kSavedWidths deep, and how many bytes the routine has pushed since its entry; each of these
//   is known or unknown. REP and SEP change the widths by corvo_width_step. A width note at an
//   instruction is the user's word and replaces the widths there.
//   It follows fall-through, both ways of a conditional branch, BRA, BRL and jumps, as the
//   control-flow table describes them, with the addresses computed as the processor does:
//   within the program bank for branches, absolute operands and JMP/JSR (abs,X) tables, in bank
//   0 for the pointers of JMP (abs) and JML [abs]. An address is ROM when the mapping puts it in
//   the image (rom_addresses.h). A table of (abs,X) is read entry by entry, the first at once
//   and each further one only when the walk has gone as far as it can without it, so that code
//   found meanwhile can end the table. It ends at an entry that does not lie in the image, lies
//   on a decoded instruction or at the start of another table, or at or past the lowest target
//   read so far when the targets follow the table (the code a table points to ends it), and at
//   one that points outside the image or back into the table; it has at most kMaxTableEntries
//   entries. A table read far into data points anywhere, and the code found there holds more
//   tables; the walk is made again with the tables cut where the finished walk shows they end.
//   All walks together decode about as many width states as the image has bytes (at least a
//   megabyte's worth): past that budget the entries cannot be told from data, a last walk
//   follows no table (a call through one returns with the widths it was called with, a jump
//   through one ends the path), and the analysis says so.
//   BRK and COP go on after their signature byte with the widths they had: the handler's RTI
//   restores the flags they pushed.
//   A call enters the callee with the caller's widths, an empty PHP stack and nothing pushed.
//   Each routine entry (address and widths) is walked once; at its returns it records its exit
//   widths, and the caller goes on after the call once for each exit. A return (RTS, RTL) made
//   after the routine pushed bytes it has not pulled goes to an address the routine pushed: a
//   computed jump, not a return.
//   Calls come back unless the walk proves otherwise. A path leaves the walk at a jump or call
//   into RAM or outside the image (code copied to RAM), an indirect jump through a pointer the
//   image does not hold, a computed return, an immediate whose width is unknown, an instruction
//   that would run past the image or its bank, and where an instruction already has kMaxStates
//   width states. Such a path decides nothing about the callers: once the walk has gone as far
//   as it can, the callers of a routine that has no known return but left the walk go on after
//   the call with the widths they called with (a callee the walk cannot enter at all, such as
//   one in RAM, at once), and the analysis counts those calls. Only a routine whose every path
//   ends in a loop or at STP is not returned from.
//   Each instruction is decoded at most once for each width state and program bank, and for at
//   most kMaxStates of them, so the walk ends; it never reads outside the image, and keeps state
//   only for the parts of the image it reaches.
//   Where a second routine reaches an instruction the first has already walked with the same
//   state, it takes over the first routine's exits and ways out of the walk.
//
// Conflicts
//   An instruction reached with A (or X) at both 8 and 16 bits whose length depends on it is
//   a conflict: both decodings are walked, no note is placed there, and it is reported.
//
// Placing notes
//   The Code view decodes from its top line forward, following REP and SEP and adopting the
//   width note at each offset it decodes. The notes are placed by simulating that listing over
//   each stretch of reached instructions, in address order: a stretch goes on while the next
//   reached instruction starts where the last one ended (a conflict ends it). The listing may
//   arrive at the start of a stretch with any widths, so they are unknown there; where stretches
//   meet (overlapping decodings rejoining) a width is known only if all agree. At each reached
//   instruction whose length depends on a width, a note is added when the simulated width
//   differs from the analysed one; it holds the analysed A and X (where one of them varies
//   between the ways the instruction was reached, the simulated value, else 8 bits) and the
//   simulation goes on from it. An existing note is never replaced. Whatever widths the listing
//   brings to the start of a stretch, it then decodes every reached instruction of the stretch
//   with its analysed length; notes go only where that needs them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/rom.h"

namespace corvedit {

// The widths an instruction was reached with, as a set.
inline constexpr uint8_t kWidth8 = 1;
inline constexpr uint8_t kWidth16 = 2;

inline constexpr int kMaxTableEntries = 1024;
// Width states decoded at one instruction; paths that would bring more end there.
inline constexpr int kMaxStates = 16;

struct ReachedInstruction {
  uint32_t offset = 0;
  uint8_t a = 0;        // kWidth8 | kWidth16: the A widths it was decoded with; 0 when unknown
  uint8_t x = 0;        // the same for X
  uint8_t lengths = 0;  // bit n - 1 for each length n (1 to 4) it was decoded with
  bool conflict = false;  // decoded with two lengths
};

struct WidthNote {
  uint32_t offset = 0;
  int a = 1;  // as aflag: 1 for 8 bits, 0 for 16 bits
  int x = 1;
  bool operator==(const WidthNote&) const = default;
};

struct WidthAnalysis {
  std::vector<ReachedInstruction> reached;  // ascending offsets
  std::vector<uint32_t> conflicts;          // offsets of the conflicts, ascending
  std::vector<WidthNote> notes;             // the notes to add, ascending offsets
  uint32_t entries = 0;                     // routine entries walked: entry points and callees
  uint32_t unknownWidths = 0;  // instructions not decoded for want of a width
  uint32_t statesCut = 0;      // paths ended at an instruction that had kMaxStates already
  uint32_t callsAssumed = 0;   // calls sent on with the widths they were called with, the
                               // callee's return out of the walk's reach
  bool tablesCut = false;      // the work budget ran out: no jump table was followed
};

// Walks `rom` with the engine's mapping, long labels and width notes. Reads the engine, never
// changes it.
WidthAnalysis AnalyzeWidths(const Rom& rom);

// The one change the analysis makes: adds its notes through AddFlagChange. Returns how many
// the list took (it holds at most CORVO_MAX_NOTES).
int AddWidthNotes(const WidthAnalysis& analysis);

// The SNES address shown for a file offset: six hex digits, as the listing shows it.
std::string AnalysisAddress(uint32_t offset);

// The conflicts' addresses, at most `count` of them, separated by blanks.
std::string FirstConflicts(const WidthAnalysis& analysis, size_t count);

// The analysis's report: a header line, then one line for each reached instruction: file
// offset, SNES address, A width, X width ("8", "16", "8/16" or "?") and "conflict" or "",
// separated by tabs, each line ended by "\n".
std::string WidthReport(const WidthAnalysis& analysis);

}  // namespace corvedit

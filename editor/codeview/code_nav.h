// The Code view's rules: computing the listing lines from CodeTop, keeping CodeTop in range,
// the scroll requests, stepping by a byte, following branches, jumps and calls along the call
// trace, the register widths shown and noted, the pointer and mouse rules, and the go-to.
//
// Nothing here reads RomImage outside its size or LineTable outside its 50 entries: a line
// that would start at or past the end of the image is empty and cannot be followed or edited.
#pragma once

#include <cstdint>

#include "common/host.h"
#include "model/code_state.h"
#include "model/rom.h"
#include "model/scroll_request.h"

namespace corvedit {

// The register widths the Edit menu and toolbar show after a refresh: true = 16 bits
// ("&A Flag 16-Bits" / "&X Flag 16-Bits" checked).
struct ShownWidths {
  bool a16 = false;
  bool x16 = false;
};

// What an operation left for the window to show. thumb is the new scroll-bar position
// (0..100), or kThumbUnchanged when the bar keeps its position.
inline constexpr int kThumbUnchanged = -1;
struct CodeUpdate {
  int thumb = kThumbUnchanged;
  ShownWidths widths;
};

// The highest CodeTop scrolling reaches: RomSize - 16 x VisibleLines, or 0 for an image not
// larger than that.
uint32_t CodeTopLimit(const CodeView& view, const Rom& rom);

// Decodes lines 0 .. min(VisibleLines + 1, 50) - 1 from CodeTop. A REP or SEP on the top line
// decides the widths shown; afterwards aflag and xflag are those widths again.
ShownWidths RefreshCodeLines(CodeView& view, const Rom& rom);

// Keeps CodeTop in 0 .. CodeTopLimit and returns the thumb position for it.
int ClampCodeTop(CodeView& view, const Rom& rom);

// The thumb position (0..100) for CodeTop; a top past CodeTopLimit (a go-to may put it there)
// has the thumb at the bottom.
int CodeThumb(const CodeView& view, const Rom& rom);

// The SB_LINEDOWN step: CodeTop past the top instruction, its length pushed on StepHistory
// so that a line up returns exactly. No clamp, no refresh.
void StepCodeDown(CodeView& view, const Rom& rom);

// One request of the scroll bar, with the clamp and refresh that follow it. `thumb` is the
// position held during ThumbTrack (0..100); the bar then stays where it is held.
CodeUpdate ScrollCode(CodeView& view, const Rom& rom, ScrollRequest request, int thumb = 0);

// Commands 121 and 122: CodeTop one byte down or up, to realign the listing by hand.
CodeUpdate IncrementCode(CodeView& view, const Rom& rom);
CodeUpdate DecrementCode(CodeView& view, const Rom& rom);

// The nineteen opcodes FollowLine knows: the branches, BRL, JMP and JSR in their absolute,
// long, indirect and indexed indirect forms, RTS and RTL.
bool IsFollowableOpcode(uint8_t opcode);

// The opcode of a listing line, or -1 for a line outside the 50 entries or one that starts
// at or past the end of the image.
int LineOpcode(const CodeView& view, const Rom& rom, int line);

// Moves CodeTop to the target of the instruction at file offset `offset`; with asSubroutine
// 1 the current CodeTop is first pushed on CallTrace (except for RTS and RTL). The indexed
// indirect jumps ask for X through the host; Cancel stops with the view unchanged. Operands
// and pointers outside the image leave the view where it is. Does not clamp or refresh.
// The target is listed as a jump lands (LandWidths). A return (RTS, RTL) goes back to the
// last CodeTop on CallTrace, listed as a jump lands there or, without a width note before it,
// with the widths that top line was listed with. True when the view went to a target the
// instruction names (not for a return).
bool FollowLine(CodeView& view, const Rom& rom, Host& host, uint32_t offset, int asSubroutine);

// FollowLine on listing line `line`; when the target is taken, aflag and xflag become the
// widths the line was decoded with (those the processor jumps with), so that the refresh lists
// the target with them; a width note at the target still wins.
bool FollowListingLine(CodeView& view, const Rom& rom, Host& host, int line, int asSubroutine);

// Commands 117 and 118: FollowListingLine on the selected line, then clamp and refresh.
CodeUpdate FollowSelectedLine(CodeView& view, const Rom& rom, Host& host, int asSubroutine);

// Command 119: back to the CodeTop last pushed on CallTrace, if any, listed as FollowLine
// lists a return.
CodeUpdate ReturnFromSubroutine(CodeView& view, const Rom& rom);

// Command 120: empties CallTrace; nothing is redrawn.
void ClearCallTrace(CodeView& view);

// Commands 110 and 123: the width that is shown as 16 bits becomes 8 bits and the other way
// round, then the listing is recomputed (a REP or SEP on the top line still has its say).
CodeUpdate ToggleAWidth(CodeView& view, const Rom& rom, bool shownAs16);
CodeUpdate ToggleXWidth(CodeView& view, const Rom& rom, bool shownAs16);

// Command 124. The "Flag Status" dialog opens with the current widths (true = 8 bits) and
// gives -1 for Cancel, else bit 0 for A at 8 bits and bit 1 for X at 8 bits.
struct FlagStatus {
  bool a8;
  bool x8;
};
FlagStatus CurrentFlagStatus();
int FlagStatusResult(bool a8, bool x8);
// Adds the width note the dialog gave for the top line (one undo step) and recomputes the
// listing; returns false (and adds nothing) for Cancel.
bool InsertFlagStatus(CodeView& view, Rom& rom, int result, ShownWidths* shown);

// The pointer moved to (x, y): which cursor to set and which line strips to repaint.
enum class CursorChange { Unchanged, Hand, Arrow };
struct HoverUpdate {
  CursorChange cursor = CursorChange::Unchanged;
  int oldLine = -1;  // strips to repaint, -1 for none
  int newLine = -1;
};
HoverUpdate UpdateHover(CodeView& view, const Rom& rom, int x, int y);

// A left click at (x, y): selects the line and picks the column for the editor (0 hides it).
// Returns false when the point lies below the 50 lines the table holds (nothing happens).
bool SelectCodeField(CodeView& view, const Rom& rom, int x, int y);

// A right click at (x, y): follows the line's instruction in the instruction column, as a
// subroutine for the JSR forms. Nothing happens (false) elsewhere.
bool RightClickFollow(CodeView& view, const Rom& rom, Host& host, int x, int y, CodeUpdate* update);

// Shows file offset `offset` at the top without clamping, listed with the widths a jump lands
// with (LandWidths); `update` receives the widths shown and the thumb for the new top. -1
// (nothing changed) when the offset is not below RomSize, else 0.
int CodeViewGoTo(CodeView& view, const Rom& rom, uint32_t offset, CodeUpdate* update = nullptr);

}  // namespace corvedit

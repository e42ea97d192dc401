#include "codeview/code_nav.h"

#include <algorithm>
#include <optional>

#include "codeview/code_geometry.h"
#include "codeview/straight_listing.h"
#include "common/numbers.h"
#include "corvo.h"
#include "model/control_flow.h"

namespace corvedit {
namespace {

// The stacks exist only while the window does; without them the view steps and follows as
// with an empty history.
int PopStep(CodeView& view) { return view.StepHistory ? view.StepHistory->Pop() : -1; }
void PushStep(CodeView& view, int length) {
  if (view.StepHistory) view.StepHistory->Push(length);
}
void ClearSteps(CodeView& view) {
  if (view.StepHistory) view.StepHistory->Clear();
}
// A call records the top line and the widths it is listed with. When the widths cannot be
// kept the call is dropped as a whole, so that the two stacks stay in step.
void PushCall(CodeView& view, int32_t top) {
  if (!view.CallTrace || view.CallTrace->Push(top) == -1 || !view.CallWidths) return;
  const CodeLine& line = view.LineTable[0];
  const bool listed = line.offset == top;
  const int a = listed ? line.aflag : get_aflag();
  const int x = listed ? line.xflag : get_xflag();
  if (view.CallWidths->Push((a ? 1 : 0) | (x ? 2 : 0)) == -1) view.CallTrace->Pop();
}

// The top line of the last call, -1 for an empty trace. The caller is listed as a jump there
// lands; without a width note before it, with the widths it was listed with before the call
// (an entry recorded without them leaves the widths alone).
int PopCall(CodeView& view, const Rom& rom) {
  const int top = view.CallTrace ? view.CallTrace->Pop() : -1;
  if (top == -1) return -1;
  const int widths = view.CallWidths ? view.CallWidths->Pop() : -1;
  if (widths >= 0) {
    set_aflag(widths & 1);
    set_xflag((widths & 2) >> 1);
  }
  LandWidths(rom, static_cast<uint32_t>(top));
  return top;
}

// The SB_LINEUP step: back by the length last stepped over, or by a guess when the history
// is empty. A candidate that would start before offset 0 is not examined.
void StepCodeUp(CodeView& view, const Rom& rom) {
  const int length = PopStep(view);
  if (length >= 0) {
    view.CodeTop -= length;
    return;
  }
  for (int i = 1; i <= 4; ++i) {
    if (view.CodeTop - i < 0) break;
    const auto candidate = static_cast<uint32_t>(view.CodeTop - i);
    if (next_bytes(rom.RomImage.data(), ImageSize(rom), candidate) == i) {
      view.CodeTop -= i;
      return;
    }
  }
  view.CodeTop -= 5;
}

// The SB_PAGEUP step: the lines the history holds, then instruction starts decoded back from
// where the history ran out, so that the top is never left inside an instruction.
void PageCodeUp(CodeView& view, const Rom& rom) {
  int lines = view.VisibleLines;
  for (; lines > 0; --lines) {
    const int length = PopStep(view);
    if (length < 0) break;
    view.CodeTop -= length;
  }
  if (lines <= 0 || view.CodeTop <= 0) return;
  const LinesBack back =
      InstructionsBack(rom, static_cast<uint32_t>(view.CodeTop), lines, Widths{get_aflag(), get_xflag()});
  view.CodeTop = back.offset;
  if (back.widths) {
    set_aflag(back.widths->a);
    set_xflag(back.widths->x);
  }
}

CodeUpdate ClampAndRefresh(CodeView& view, const Rom& rom) {
  CodeUpdate update;
  update.thumb = ClampCodeTop(view, rom);
  update.widths = RefreshCodeLines(view, rom);
  return update;
}

}  // namespace

uint32_t CodeTopLimit(const CodeView& view, const Rom& rom) {
  const int64_t span = int64_t{16} * std::max(view.VisibleLines, 0);
  const int64_t size = ImageSize(rom);
  return size > span ? static_cast<uint32_t>(size - span) : 0;
}

ShownWidths RefreshCodeLines(CodeView& view, const Rom& rom) {
  const uint32_t size = ImageSize(rom);
  const unsigned char* image = rom.RomImage.data();
  int a = get_aflag();
  int x = get_xflag();

  // A REP or SEP on the top line decides the widths shown for the place the view is at.
  const auto top = static_cast<uint32_t>(view.CodeTop);
  if (view.CodeTop >= 0 && top < size && size - top >= 2) corvo_width_step(image[top], image[top + 1], &a, &x);

  uint32_t p = top;
  const int count = std::min(view.VisibleLines + 1, kMaxCodeLines);
  for (int i = 0; i < count; ++i) {
    CodeLine& line = view.LineTable[i];
    line.offset = static_cast<int32_t>(p);
    // The widths in force here: a width note at the offset, else those tracked so far.
    line.aflag = static_cast<int8_t>(GetAstatus(p) != 0);
    line.xflag = static_cast<int8_t>(GetXstatus(p) != 0);
    line.length = static_cast<uint16_t>(DisassembleLine(image, size, &p, 1, line.text));
  }

  set_aflag(a);
  set_xflag(x);
  return {a == 0, x == 0};
}

int ClampCodeTop(CodeView& view, const Rom& rom) {
  if (view.CodeTop < 0) view.CodeTop = 0;
  const uint32_t limit = CodeTopLimit(view, rom);
  if (static_cast<uint32_t>(view.CodeTop) > limit) view.CodeTop = static_cast<int32_t>(limit);
  return CodeThumb(view, rom);
}

int CodeThumb(const CodeView& view, const Rom& rom) {
  const uint32_t limit = CodeTopLimit(view, rom);
  // A tiny image has nowhere to scroll: the thumb stays at the top.
  if (limit == 0 || view.CodeTop < 0) return 0;
  const uint64_t top = std::min(static_cast<uint32_t>(view.CodeTop), limit);
  return static_cast<int>(top * 100 / limit);
}

void StepCodeDown(CodeView& view, const Rom& rom) {
  const int length =
      next_bytes(rom.RomImage.data(), ImageSize(rom), static_cast<uint32_t>(view.CodeTop));
  view.CodeTop += length;
  PushStep(view, length);
}

CodeUpdate ScrollCode(CodeView& view, const Rom& rom, ScrollRequest request, int thumb) {
  switch (request) {
    case ScrollRequest::LineUp:
      StepCodeUp(view, rom);
      break;
    case ScrollRequest::LineDown:
      StepCodeDown(view, rom);
      break;
    case ScrollRequest::PageUp:
      PageCodeUp(view, rom);
      break;
    case ScrollRequest::PageDown:
      for (int i = 0; i < view.VisibleLines; ++i) StepCodeDown(view, rom);
      break;
    case ScrollRequest::ThumbTrack: {
      // The thumb's share of the image, on a 0x8000-byte boundary; the thumb stays where it
      // is held, so the clamp of the other requests does not run.
      const auto t = static_cast<uint32_t>(std::clamp(thumb, 0, 100));
      uint32_t top = FixedMul(t * 65536 / 100, ImageSize(rom)) & ~uint32_t{0x7FFF};
      top = std::min(top, CodeTopLimit(view, rom));
      view.CodeTop = static_cast<int32_t>(top);
      CodeUpdate update;
      update.widths = RefreshCodeLines(view, rom);
      ClearSteps(view);
      update.thumb = static_cast<int>(t);
      return update;
    }
    case ScrollRequest::Top:
      view.CodeTop = 0;
      ClearSteps(view);
      break;
    case ScrollRequest::Bottom:
      view.CodeTop = static_cast<int32_t>(CodeTopLimit(view, rom));
      ClearSteps(view);
      break;
    case ScrollRequest::ThumbPosition:
    case ScrollRequest::Other:
      break;
  }
  return ClampAndRefresh(view, rom);
}

CodeUpdate IncrementCode(CodeView& view, const Rom& rom) {
  view.CodeTop += 1;
  CodeUpdate update;
  update.thumb = ClampCodeTop(view, rom);
  ClearSteps(view);
  update.widths = RefreshCodeLines(view, rom);
  return update;
}

CodeUpdate DecrementCode(CodeView& view, const Rom& rom) {
  view.CodeTop -= 1;
  CodeUpdate update;
  update.thumb = ClampCodeTop(view, rom);
  ClearSteps(view);
  update.widths = RefreshCodeLines(view, rom);
  return update;
}

bool IsFollowableOpcode(uint8_t opcode) {
  const FlowRow* row = FlowRowOf(opcode);
  return row && row->view;
}

int LineOpcode(const CodeView& view, const Rom& rom, int line) {
  if (line < 0 || line >= kMaxCodeLines) return -1;
  const int32_t offset = view.LineTable[line].offset;
  if (offset < 0 || static_cast<uint32_t>(offset) >= ImageSize(rom)) return -1;
  return rom.RomImage[offset];
}

bool FollowLine(CodeView& view, const Rom& rom, Host& host, uint32_t offset, int asSubroutine) {
  if (offset >= ImageSize(rom)) return false;
  const FlowRow* row = FlowRowOf(rom.RomImage[offset]);
  const bool returns = row && row->kind == FlowKind::Return;
  const int32_t old = view.CodeTop;

  // The way back is the current top line, not the call's own address; it is recorded for
  // any instruction, before the target is known.
  if (asSubroutine == 1 && !returns) PushCall(view, view.CodeTop);
  if (!row || !row->view) return false;

  if (returns) {
    const int back = PopCall(view, rom);
    if (back != -1) view.CodeTop = back;
    ClearSteps(view);
    return false;
  }
  uint32_t x = 0;
  // A cut-off instruction has no table to index, so X is not asked for.
  if (row->operand == FlowOperand::IndexedIndirect && FlowOperandInside(rom, offset, *row)) {
    const std::optional<uint32_t> asked = host.AskHexValue(Owner::CodeView, "Enter X Value", 4);
    if (!asked) return false;
    x = *asked;
  }
  const std::optional<int64_t> target = FlowTarget(rom, offset, *row, x);
  if (target) {
    view.CodeTop = static_cast<int32_t>(*target);
    LandWidths(rom, static_cast<uint32_t>(*target));
  }
  if (view.CodeTop != old) ClearSteps(view);
  return target.has_value();
}

bool FollowListingLine(CodeView& view, const Rom& rom, Host& host, int line, int asSubroutine) {
  if (line < 0 || line >= kMaxCodeLines || view.LineTable[line].offset < 0) return false;
  const CodeLine& followed = view.LineTable[line];
  // Read before the follow: the refresh that shows the target rewrites the table.
  const int a = followed.aflag;
  const int x = followed.xflag;
  if (!FollowLine(view, rom, host, static_cast<uint32_t>(followed.offset), asSubroutine)) return false;
  // The target is decoded with the widths in force at the followed line, not with those
  // left over from the top line; a width note at the target still wins.
  set_aflag(a);
  set_xflag(x);
  return true;
}

CodeUpdate FollowSelectedLine(CodeView& view, const Rom& rom, Host& host, int asSubroutine) {
  FollowListingLine(view, rom, host, view.SelectedLine, asSubroutine);
  CodeUpdate update = ClampAndRefresh(view, rom);
  ClearSteps(view);
  return update;
}

CodeUpdate ReturnFromSubroutine(CodeView& view, const Rom& rom) {
  const int back = PopCall(view, rom);
  if (back != -1) view.CodeTop = back;
  ClearSteps(view);
  return ClampAndRefresh(view, rom);
}

void ClearCallTrace(CodeView& view) {
  if (view.CallTrace) view.CallTrace->Clear();
  if (view.CallWidths) view.CallWidths->Clear();
}

CodeUpdate ToggleAWidth(CodeView& view, const Rom& rom, bool shownAs16) {
  set_aflag(shownAs16 ? 1 : 0);
  CodeUpdate update;
  update.widths = RefreshCodeLines(view, rom);
  return update;
}

CodeUpdate ToggleXWidth(CodeView& view, const Rom& rom, bool shownAs16) {
  set_xflag(shownAs16 ? 1 : 0);
  CodeUpdate update;
  update.widths = RefreshCodeLines(view, rom);
  return update;
}

FlagStatus CurrentFlagStatus() { return {get_aflag() != 0, get_xflag() != 0}; }

int FlagStatusResult(bool a8, bool x8) { return (a8 ? 1 : 0) | (x8 ? 2 : 0); }

bool InsertFlagStatus(CodeView& view, Rom& rom, int result, ShownWidths* shown) {
  if (result < 0) return false;
  AddWidthNote(rom.History, static_cast<uint32_t>(view.CodeTop), result & 1, (result & 2) / 2);
  const ShownWidths widths = RefreshCodeLines(view, rom);
  if (shown) *shown = widths;
  return true;
}

HoverUpdate UpdateHover(CodeView& view, const Rom& rom, int x, int y) {
  HoverUpdate update;
  const int line = CodeHitTest(x, y).line;
  const int opcode = LineOpcode(view, rom, line);
  if (InInstructionColumn(x) && opcode >= 0 && IsFollowableOpcode(static_cast<uint8_t>(opcode))) {
    update.cursor = CursorChange::Hand;
    if (line == view.HoverLine) return update;
    update.oldLine = view.HoverLine;
    view.HoverLine = line;
    update.newLine = line;
  } else if (view.HoverLine != -1) {
    update.cursor = CursorChange::Arrow;
    update.oldLine = view.HoverLine;
    view.HoverLine = -1;
  }
  return update;
}

bool SelectCodeField(CodeView& view, const Rom& rom, int x, int y) {
  const CodeHit hit = CodeHitTest(x, y);
  if (hit.line < 0 || hit.line >= kMaxCodeLines) return false;
  view.SelectedLine = hit.line;
  // A line past the end of the image has nothing to edit.
  view.EditColumn = LineOpcode(view, rom, hit.line) >= 0 ? hit.column : kColumnNone;
  return true;
}

bool RightClickFollow(CodeView& view, const Rom& rom, Host& host, int x, int y, CodeUpdate* update) {
  if (!InInstructionColumn(x)) return false;
  const int line = CodeHitTest(x, y).line;
  const int opcode = LineOpcode(view, rom, line);
  if (opcode < 0) return false;
  const FlowRow* row = FlowRowOf(static_cast<uint8_t>(opcode));
  const bool call = row && row->kind == FlowKind::Call;
  FollowListingLine(view, rom, host, line, call ? 1 : 0);
  CodeUpdate result;
  result.thumb = ClampCodeTop(view, rom);
  view.HoverLine = -1;
  result.widths = RefreshCodeLines(view, rom);
  if (update) *update = result;
  return true;
}

int CodeViewGoTo(CodeView& view, const Rom& rom, uint32_t offset, CodeUpdate* update) {
  if (offset >= ImageSize(rom)) return -1;
  view.CodeTop = static_cast<int32_t>(offset);
  ClearSteps(view);
  LandWidths(rom, offset);
  const ShownWidths widths = RefreshCodeLines(view, rom);
  if (update) {
    update->widths = widths;
    update->thumb = CodeThumb(view, rom);
  }
  return 0;
}

}  // namespace corvedit

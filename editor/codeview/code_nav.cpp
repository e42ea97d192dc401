#include "codeview/code_nav.h"

#include <algorithm>
#include <optional>

#include "codeview/code_geometry.h"
#include "common/numbers.h"
#include "corvo.h"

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
int PopCall(CodeView& view) { return view.CallTrace ? view.CallTrace->Pop() : -1; }
void PushCall(CodeView& view, int32_t top) {
  if (view.CallTrace) view.CallTrace->Push(top);
}

// `count` little-endian bytes at file offset q, when all of them lie inside the image.
std::optional<uint32_t> ReadLittle(const Rom& rom, uint64_t q, int count) {
  const uint64_t size = CodeImageSize(rom);
  if (q >= size || size - q < static_cast<uint64_t>(count)) return std::nullopt;
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | rom.RomImage[q + i];
  return value;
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
    if (next_bytes(rom.RomImage.data(), CodeImageSize(rom), candidate) == i) {
      view.CodeTop -= i;
      return;
    }
  }
  view.CodeTop -= 5;
}

CodeUpdate ClampAndRefresh(CodeView& view, const Rom& rom) {
  CodeUpdate update;
  update.thumb = ClampCodeTop(view, rom);
  update.widths = RefreshCodeLines(view, rom);
  return update;
}

}  // namespace

uint32_t CodeImageSize(const Rom& rom) {
  return static_cast<uint32_t>(std::min<uint64_t>(rom.RomSize, rom.RomImage.size()));
}

uint32_t CodeTopLimit(const CodeView& view, const Rom& rom) {
  const int64_t span = int64_t{16} * std::max(view.VisibleLines, 0);
  const int64_t size = CodeImageSize(rom);
  return size > span ? static_cast<uint32_t>(size - span) : 0;
}

ShownWidths RefreshCodeLines(CodeView& view, const Rom& rom) {
  const uint32_t size = CodeImageSize(rom);
  const unsigned char* image = rom.RomImage.data();
  int a = get_aflag();
  int x = get_xflag();

  // A REP or SEP on the top line decides the widths shown for the place the view is at.
  const auto top = static_cast<uint32_t>(view.CodeTop);
  if (view.CodeTop >= 0 && top < size && size - top >= 2) {
    const uint8_t opcode = image[top];
    const uint8_t bits = image[top + 1];
    if (opcode == 0xC2) {
      if (bits & 0x20) a = 0;
      if (bits & 0x10) x = 0;
    } else if (opcode == 0xE2) {
      if (bits & 0x20) a = 1;
      if (bits & 0x10) x = 1;
    }
  }

  uint32_t p = top;
  const int count = std::min(view.VisibleLines + 1, kMaxCodeLines);
  for (int i = 0; i < count; ++i) {
    view.LineTable[i].offset = static_cast<int32_t>(p);
    Disassemble(image, size, &p, 1, view.LineTable[i].text);
  }

  set_aflag(a);
  set_xflag(x);
  return {a == 0, x == 0};
}

int ClampCodeTop(CodeView& view, const Rom& rom) {
  if (view.CodeTop < 0) view.CodeTop = 0;
  const uint32_t limit = CodeTopLimit(view, rom);
  if (static_cast<uint32_t>(view.CodeTop) > limit) view.CodeTop = static_cast<int32_t>(limit);
  // A tiny image has nowhere to scroll: the thumb stays at the top.
  if (limit == 0) return 0;
  return static_cast<int>(uint64_t{static_cast<uint32_t>(view.CodeTop)} * 100 / limit);
}

void StepCodeDown(CodeView& view, const Rom& rom) {
  const int length =
      next_bytes(rom.RomImage.data(), CodeImageSize(rom), static_cast<uint32_t>(view.CodeTop));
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
      // No guessing here: an empty history moves one byte per line.
      for (int i = 0; i < view.VisibleLines; ++i) {
        const int length = PopStep(view);
        view.CodeTop -= length >= 0 ? length : 1;
      }
      break;
    case ScrollRequest::PageDown:
      for (int i = 0; i < view.VisibleLines; ++i) StepCodeDown(view, rom);
      break;
    case ScrollRequest::ThumbTrack: {
      // The thumb's share of the image, on a 0x8000-byte boundary; the thumb stays where it
      // is held, so the clamp of the other requests does not run.
      const auto t = static_cast<uint32_t>(std::clamp(thumb, 0, 100));
      uint32_t top = FixedMul(t * 65536 / 100, CodeImageSize(rom)) & ~uint32_t{0x7FFF};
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
  switch (opcode) {
    case 0x10: case 0x30: case 0x50: case 0x70: case 0x80:
    case 0x90: case 0xB0: case 0xD0: case 0xF0:  // 8-bit branches
    case 0x82:                                    // BRL
    case 0x4C: case 0x20:                         // JMP, JSR absolute
    case 0x5C: case 0x22:                         // JMP, JSR long
    case 0x6C:                                    // JMP (absolute)
    case 0x7C: case 0xFC:                         // JMP, JSR (absolute,X)
    case 0x60: case 0x6B:                         // RTS, RTL
      return true;
    default:
      return false;
  }
}

int LineOpcode(const CodeView& view, const Rom& rom, int line) {
  if (line < 0 || line >= kMaxCodeLines) return -1;
  const int32_t offset = view.LineTable[line].offset;
  if (offset < 0 || static_cast<uint32_t>(offset) >= CodeImageSize(rom)) return -1;
  return rom.RomImage[offset];
}

void FollowLine(CodeView& view, const Rom& rom, Host& host, uint32_t offset, int asSubroutine) {
  if (offset >= CodeImageSize(rom)) return;
  const uint8_t opcode = rom.RomImage[offset];
  const int32_t old = view.CodeTop;

  // The way back is the current top line, not the call's own address; it is recorded for
  // any instruction, before the target is known.
  if (asSubroutine == 1 && opcode != 0x60 && opcode != 0x6B) PushCall(view, view.CodeTop);

  // Absolute operands and pointers stay in the bank of the followed line.
  const uint32_t bank = addr2snes(offset) & 0xFF0000;
  std::optional<int64_t> target;
  switch (opcode) {
    case 0x10: case 0x30: case 0x50: case 0x70: case 0x80:
    case 0x90: case 0xB0: case 0xD0: case 0xF0:
      if (auto operand = ReadLittle(rom, offset + uint64_t{1}, 1))
        target = int64_t{offset} + 2 + static_cast<int8_t>(*operand);
      break;
    case 0x82:
      if (auto operand = ReadLittle(rom, offset + uint64_t{1}, 2))
        target = int64_t{offset} + 3 + static_cast<int16_t>(*operand);
      break;
    case 0x4C:
    case 0x20:
      if (auto operand = ReadLittle(rom, offset + uint64_t{1}, 2)) target = snes2addr(bank | *operand);
      break;
    case 0x5C:
    case 0x22:
      if (auto operand = ReadLittle(rom, offset + uint64_t{1}, 3)) target = snes2addr(*operand);
      break;
    case 0x6C:
      if (auto operand = ReadLittle(rom, offset + uint64_t{1}, 2)) {
        const uint32_t pointer = snes2addr(bank | *operand);
        if (auto word = ReadLittle(rom, pointer, 2)) target = snes2addr(bank | *word);
      }
      break;
    case 0x7C:
    case 0xFC:
      // A cut-off instruction has no table to index, so X is not asked for.
      if (auto operand = ReadLittle(rom, offset + uint64_t{1}, 2)) {
        const std::optional<uint32_t> x = host.AskHexValue(Owner::CodeView, "Enter X Value", 4);
        if (!x) return;
        const uint32_t pointer = snes2addr(bank | *operand);
        if (auto word = ReadLittle(rom, uint64_t{pointer} + *x, 2)) target = snes2addr(bank | *word);
      }
      break;
    case 0x60:
    case 0x6B: {
      const int back = PopCall(view);
      if (back != -1) view.CodeTop = back;
      ClearSteps(view);
      break;
    }
    default:
      break;
  }
  if (target) view.CodeTop = static_cast<int32_t>(*target);
  if (view.CodeTop != old) ClearSteps(view);
}

CodeUpdate FollowSelectedLine(CodeView& view, const Rom& rom, Host& host, int asSubroutine) {
  if (view.SelectedLine >= 0 && view.SelectedLine < kMaxCodeLines) {
    const int32_t offset = view.LineTable[view.SelectedLine].offset;
    if (offset >= 0) FollowLine(view, rom, host, static_cast<uint32_t>(offset), asSubroutine);
  }
  CodeUpdate update = ClampAndRefresh(view, rom);
  ClearSteps(view);
  return update;
}

CodeUpdate ReturnFromSubroutine(CodeView& view, const Rom& rom) {
  const int back = PopCall(view);
  if (back != -1) view.CodeTop = back;
  ClearSteps(view);
  return ClampAndRefresh(view, rom);
}

void ClearCallTrace(CodeView& view) {
  if (view.CallTrace) view.CallTrace->Clear();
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

bool InsertFlagStatus(CodeView& view, const Rom& rom, int result, ShownWidths* shown) {
  if (result < 0) return false;
  AddFlagChange(static_cast<uint32_t>(view.CodeTop), result & 1, (result & 2) / 2);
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
  const bool call = opcode == 0x20 || opcode == 0x22 || opcode == 0xFC;
  FollowLine(view, rom, host, static_cast<uint32_t>(view.LineTable[line].offset), call ? 1 : 0);
  CodeUpdate result;
  result.thumb = ClampCodeTop(view, rom);
  view.HoverLine = -1;
  result.widths = RefreshCodeLines(view, rom);
  if (update) *update = result;
  return true;
}

int CodeViewGoTo(CodeView& view, const Rom& rom, uint32_t offset, ShownWidths* shown) {
  if (offset >= CodeImageSize(rom)) return -1;
  view.CodeTop = static_cast<int32_t>(offset);
  ClearSteps(view);
  const ShownWidths widths = RefreshCodeLines(view, rom);
  if (shown) *shown = widths;
  return 0;
}

}  // namespace corvedit

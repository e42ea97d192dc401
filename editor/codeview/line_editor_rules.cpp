#include "codeview/line_editor_rules.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "codeview/code_geometry.h"
#include "common/numbers.h"
#include "corvo.h"

namespace corvedit {
namespace {

// The file offset the commit writes at, when the selected line has an instruction under it.
int64_t SelectedOffset(const CodeView& view, const Rom& rom) {
  if (view.SelectedLine < 0 || view.SelectedLine >= kMaxCodeLines) return -1;
  if (LineOpcode(view, rom, view.SelectedLine) < 0) return -1;
  return view.LineTable[view.SelectedLine].offset;
}

// The assembler's output for the characters the instruction column reads, at the SNES
// address of the line's file offset; false when no row matched.
bool Assemble(const std::string& text, int64_t offset, unsigned char (&out)[8]) {
  char line[kInstructionFieldChars + 1] = {};
  text.copy(line, kInstructionFieldChars);
  std::memset(out, 0, sizeof out);
  return ParseASMAt(line, addr2snes(static_cast<uint32_t>(offset)), out) == 0;
}

// The bytes the bytes column writes for `text`: the hex pairs of its first 8 characters (an
// odd last digit is ignored), 0xFF for a pair with another character.
std::vector<uint8_t> TypedBytes(const std::string& text) {
  const std::string digits = text.substr(0, kBytesFieldChars);
  std::vector<uint8_t> bytes(digits.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigitValue(digits[2 * i]);
    const int low = HexDigitValue(digits[2 * i + 1]);
    bytes[i] = high >= 0 && low >= 0 ? static_cast<uint8_t>(high << 4 | low) : 0xFF;
  }
  return bytes;
}

// The bytes the bytes or the instruction column would write; nothing for an instruction that
// does not assemble or another column.
std::optional<std::vector<uint8_t>> ColumnBytes(int column, const std::string& text, int64_t offset) {
  if (column == kColumnBytes) return TypedBytes(text);
  if (column != kColumnInstruction) return std::nullopt;
  unsigned char out[8];
  if (!Assemble(text, offset, out)) return std::nullopt;
  const int length = std::clamp<int>(out[0], 0, 7);
  return std::vector<uint8_t>(out + 1, out + 1 + length);
}

bool FitsInImage(const Rom& rom, int64_t offset, size_t count) {
  return offset >= 0 && static_cast<uint64_t>(offset) + count <= ImageSize(rom);
}

}  // namespace

std::string LineField(std::string_view line, int column) {
  if (column < kColumnLabel || column > kColumnInstruction) return {};
  size_t at = 0;
  for (int skip = column - 1; skip > 0; --skip) {
    while (at < line.size() && line[at] != '\t' && line[at] != '\0') ++at;
    while (at < line.size() && line[at] == '\t') ++at;
  }
  std::string field;
  while (at < line.size() && line[at] != '\t' && line[at] != '\0' &&
         field.size() < static_cast<size_t>(kMaxFieldChars))
    field += line[at++];
  return field;
}

std::string SelectedField(const CodeView& view) {
  if (view.SelectedLine < 0 || view.SelectedLine >= kMaxCodeLines) return {};
  const CodeLine& line = view.LineTable[view.SelectedLine];
  return LineField(std::string_view(line.text, line.length), view.EditColumn);
}

bool SelectedLineEditable(const CodeView& view, const Rom& rom) { return SelectedOffset(view, rom) >= 0; }

bool BytesColumnSwallows(char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  return c >= 0x80 || HexDigitValue(static_cast<char>(c)) < 0;
}

bool InstructionAssembles(const CodeView& view, const std::string& text) {
  if (view.SelectedLine < 0 || view.SelectedLine >= kMaxCodeLines) return false;
  unsigned char out[8];
  return Assemble(text, view.LineTable[view.SelectedLine].offset, out);
}

bool LineEditorRefuses(const CodeView& view, const Rom& rom, const std::string& text) {
  if (view.EditColumn != kColumnBytes && view.EditColumn != kColumnInstruction) return false;
  const int64_t offset = SelectedOffset(view, rom);
  const std::optional<std::vector<uint8_t>> bytes = ColumnBytes(view.EditColumn, text, std::max<int64_t>(offset, 0));
  if (!bytes) return true;
  return offset >= 0 && !FitsInImage(rom, offset, bytes->size());
}

CommitResult CommitLineEditor(CodeView& view, Rom& rom, const std::string& text) {
  const int64_t offset = SelectedOffset(view, rom);
  if (offset < 0) return CommitResult::Nothing;
  switch (view.EditColumn) {
    case kColumnLabel: {
      // The name is taken as typed, a trailing colon included; a taken name or a full table
      // leaves everything as it was.
      const std::string name = text.substr(0, kLabelFieldChars);
      const uint32_t address = addr2snes(static_cast<uint32_t>(offset));
      ChangeLabels(rom.History, [&] { AddLGLabel(name.c_str(), address); });
      return CommitResult::Written;
    }
    case kColumnBytes:
    case kColumnInstruction: {
      const std::optional<std::vector<uint8_t>> bytes = ColumnBytes(view.EditColumn, text, offset);
      // A line at the end of the image takes only what fits whole: bytes cut off there would
      // leave an instruction the user did not type.
      if (!bytes || !FitsInImage(rom, offset, bytes->size())) return CommitResult::Refused;
      WriteImage(rom, static_cast<uint64_t>(offset), bytes->data(), bytes->size());
      return CommitResult::Written;
    }
    default:
      return CommitResult::Nothing;
  }
}

ShownWidths AdvanceLineEditor(CodeView& view, const Rom& rom) {
  const int lastLine = std::max(0, std::min(view.VisibleLines, kMaxCodeLines) - 1);
  view.SelectedLine += 1;
  if (view.SelectedLine > lastLine) {
    StepCodeDown(view, rom);
    view.SelectedLine = lastLine;
  }
  const ShownWidths widths = RefreshCodeLines(view, rom);
  if (!SelectedLineEditable(view, rom)) view.EditColumn = kColumnNone;
  return widths;
}

CommitResult EnterLineEditor(CodeView& view, Rom& rom, const std::string& text, ShownWidths* shown) {
  const CommitResult result = CommitLineEditor(view, rom, text);
  if (result == CommitResult::Written) {
    const ShownWidths widths = AdvanceLineEditor(view, rom);
    if (shown) *shown = widths;
  }
  return result;
}

void CancelLineEditor(CodeView& view) { view.EditColumn = kColumnNone; }

CodeUpdate MoveLineEditor(CodeView& view, const Rom& rom, int step) {
  const int lastLine = std::max(0, std::min(view.VisibleLines, kMaxCodeLines) - 1);
  const int target = view.SelectedLine + (step < 0 ? -1 : 1);
  if (view.EditColumn != kColumnNone) {
    if (target < 0) {
      view.SelectedLine = 0;
      return ScrollCode(view, rom, ScrollRequest::LineUp);
    }
    if (target > lastLine) {
      // A line left below the view by a smaller window comes back to its last line.
      const bool down = step > 0;
      view.SelectedLine = lastLine;
      if (down) return ScrollCode(view, rom, ScrollRequest::LineDown);
    } else if (LineOpcode(view, rom, target) >= 0) {
      view.SelectedLine = target;
    }
  }
  CodeUpdate update;
  update.widths = RefreshCodeLines(view, rom);
  return update;
}

EditorPlacement LineEditorPlacement(const CodeView& view, const Rom& rom) {
  EditorPlacement placement;
  if (view.EditColumn < kColumnLabel || view.EditColumn > kColumnInstruction) return placement;
  if (!SelectedLineEditable(view, rom)) return placement;
  const EditorSpan span = kEditorSpans[view.EditColumn];
  placement.shown = true;
  placement.text = SelectedField(view);
  placement.x = span.x;
  placement.y = kCodeLineHeight * view.SelectedLine;
  placement.width = span.width;
  placement.height = kEditorHeight;
  return placement;
}

}  // namespace corvedit

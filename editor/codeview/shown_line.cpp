/*
 * Turns a tab-separated listing line into what the Code view draws, cutting an over-wide label or
 * instruction field to its column with an ellipsis. ShownCodeLine takes the text from the view's
 * line table and the suffix length from the opcode table. CutFieldAt applies the same cell counts
 * to give back a cut field whole.
 */
#include "codeview/shown_line.h"

#include <cstring>

#include "codeview/code_geometry.h"
#include "codeview/code_nav.h"
#include "codeview/line_editor_rules.h"
#include "corvo.h"

namespace corvedit {
namespace {

// Where a column's field starts and ends in `line`: the columns are separated by runs of tabs.
struct FieldSpan {
  size_t begin = 0;
  size_t end = 0;
};

// Columns count from 1: each skip passes one field and its trailing tabs. A column past the end
// gives an empty span at the line's end.
FieldSpan FieldOf(std::string_view line, int column) {
  size_t at = 0;
  for (int skip = column - 1; skip > 0; --skip) {
    while (at < line.size() && line[at] != '\t') ++at;
    while (at < line.size() && line[at] == '\t') ++at;
  }
  size_t end = at;
  while (end < line.size() && line[end] != '\t') ++end;
  return {at, end};
}

// The label field "name:" cut to the column's cells: as many of the name's characters as fit
// before the ellipsis and the colon.
std::string CutLabel(std::string_view field) {
  // kLabelCells - 2 characters, the ellipsis and the final colon make exactly kLabelCells. The
  // caller cuts only longer fields, so back() exists.
  std::string cut(field.substr(0, kLabelCells - 2));
  cut += kEllipsis;
  cut += field.back();
  return cut;
}

// The instruction cut to its column, keeping the mnemonic, the prefix and the suffix around
// the start of the operand.
std::string CutInstruction(std::string_view field, int suffixLength) {
  const auto suffix = static_cast<size_t>(suffixLength);
  // The result is exactly kInstructionCells long. With 12 cells and suffix 2 it keeps 9 leading
  // characters, the ellipsis and the last 2.
  std::string cut(field.substr(0, kInstructionCells - 1 - suffix));
  cut += kEllipsis;
  cut += field.substr(field.size() - suffix);
  return cut;
}

int SuffixLength(const CodeView& view, const Rom& rom, int line) {
  const int opcode = LineOpcode(view, rom, line);
  // No opcode at the line: no suffix is kept.
  if (opcode < 0) return 0;
  return static_cast<int>(std::strlen(get_OpcodeTable()[opcode].suffix));
}

std::string_view LineText(const CodeView& view, int line) {
  const CodeLine& entry = view.LineTable[line];
  return {entry.text, entry.length};
}

}  // namespace

std::string ShownListingLine(std::string_view line, int suffixLength) {
  const FieldSpan label = FieldOf(line, kColumnLabel);
  const FieldSpan instruction = FieldOf(line, kColumnInstruction);
  const size_t labelLength = label.end - label.begin;
  const size_t instructionLength = instruction.end - instruction.begin;
  const bool cutLabel = labelLength > static_cast<size_t>(kLabelCells);
  // The suffix must leave at least one leading character; otherwise the instruction is drawn
  // uncut.
  const bool cutInstruction = instructionLength > static_cast<size_t>(kInstructionCells) &&
                              suffixLength >= 0 && suffixLength < kInstructionCells - 1;
  if (!cutLabel && !cutInstruction) return std::string(line);
  std::string shown;
  shown.reserve(line.size());
  shown += cutLabel ? CutLabel(line.substr(label.begin, labelLength)) : std::string(line.substr(0, label.end));
  // The text between the two fields, such as the tabs, is copied unchanged.
  shown += line.substr(label.end, instruction.begin - label.end);
  shown += cutInstruction ? CutInstruction(line.substr(instruction.begin, instructionLength), suffixLength)
                          : std::string(line.substr(instruction.begin, instructionLength));
  shown += line.substr(instruction.end);
  return shown;
}

std::string ShownCodeLine(const CodeView& view, const Rom& rom, int line) {
  // An index outside the line table gives an empty string.
  if (line < 0 || line >= kMaxCodeLines) return {};
  return ShownListingLine(LineText(view, line), SuffixLength(view, rom, line));
}

std::string CutFieldAt(const CodeView& view, int x, int y) {
  const CodeHit hit = CodeHitTest(x, y);
  if (hit.line < 0 || hit.line >= kMaxCodeLines) return {};
  const std::string_view line = LineText(view, hit.line);
  if (hit.column == kColumnLabel) {
    const std::string field = LineField(line, kColumnLabel);
    // Only a field drawn cut gets hover text.
    if (field.size() <= static_cast<size_t>(kLabelCells)) return {};
    return field.substr(0, field.size() - 1);
  }
  if (hit.column == kColumnInstruction) {
    const std::string field = LineField(line, kColumnInstruction);
    if (field.size() <= static_cast<size_t>(kInstructionCells)) return {};
    return field;
  }
  return {};
}

}  // namespace corvedit

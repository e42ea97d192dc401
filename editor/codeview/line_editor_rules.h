// Rules of the inline line editor: the field it shows for a column, the key filter of the
// bytes column, the commit of each column into the ROM image and the advance to the next line.
// The edit field that applies them is in line_editor_widget.h.
#pragma once

#include <string>
#include <string_view>

#include "codeview/code_nav.h"
#include "corvo.h"
#include "model/code_state.h"
#include "model/rom.h"

namespace corvedit {

// Characters read back from the editor per column (label, bytes, instruction). The label
// column reads a whole name, as long as the engine holds one (the field scrolls within the
// column's pixels). The instruction column reads as much as the assembler does, so that every
// instruction the listing shows, label names included, can be typed back.
inline constexpr int kLabelFieldChars = CORVO_MAX_NAME;
inline constexpr int kBytesFieldChars = 8;
inline constexpr int kInstructionFieldChars = CORVO_MAX_ASM_LINE;
// Longest field the editor is filled with: the longest instruction column of a listing line,
// the mnemonic, a blank, a two-character prefix, a label name as the listing cuts it and a
// five-character suffix.
inline constexpr int kMaxFieldChars = 3 + 1 + 2 + (CORVO_LABEL_TEXT - 1) + 5;
static_assert(kInstructionFieldChars >= kMaxFieldChars, "the editor reads back what it shows");

// The field of a listing line shown for `column` (1 label with its colon, 2 bytes,
// 3 instruction): the columns are separated by runs of tabs. Empty for other columns.
std::string LineField(std::string_view line, int column);

// The field of the selected line for the current EditColumn.
std::string SelectedField(const CodeView& view);

// Whether the selected line has an instruction under it to edit; a line that starts at or
// past the end of the image has none, and the editor is not shown over it.
bool SelectedLineEditable(const CodeView& view, const Rom& rom);

// Typing in the bytes column: a printable character that is not a hex digit is swallowed.
// Control characters pass, so Enter, Backspace and the editing shortcuts (Ctrl+C, Ctrl+X,
// Ctrl+V, Ctrl+Z) work as in any text field.
bool BytesColumnSwallows(char32_t c);

// Whether `text` (as much as the instruction column reads) assembles to an instruction at
// the address of the selected line: a branch may name its target, as the listing shows it.
bool InstructionAssembles(const CodeView& view, const std::string& text);

// Whether Enter would refuse `text` in EditColumn on the selected line: an instruction that
// does not assemble, or bytes (typed or assembled) that do not all fit before the end of the
// image. The editor shows such a text in red.
bool LineEditorRefuses(const CodeView& view, const Rom& rom, const std::string& text);

enum class CommitResult {
  Written,  // the column's text took effect (a refused label name counts: it is dropped silently)
  Refused,  // an instruction that does not assemble, or bytes that run past the end of the
            // image: nothing written, the editor keeps the text
  Nothing,  // no column, or the selected line has no instruction under it
};

// Puts the editor's text into effect for EditColumn on the selected line. The label column
// names the line's address with a long label; the bytes column writes the hex pairs typed
// (0xFF for a pair with another character); the instruction column writes the bytes the line
// assembles to at the line's address. Only the bytes produced are written, and only when all
// of them lie inside the image; else nothing is. A commit is one undo step.
CommitResult CommitLineEditor(CodeView& view, Rom& rom, const std::string& text);

// The editor moves to the same column of the next line; past the last visible line (at most
// line 49) the view steps down one instruction, recorded so that a line up returns exactly.
// EditColumn becomes 0 when the new line has nothing to edit.
ShownWidths AdvanceLineEditor(CodeView& view, const Rom& rom);

// Enter in the editor: commit, and advance after a commit that took effect.
CommitResult EnterLineEditor(CodeView& view, Rom& rom, const std::string& text, ShownWidths* shown);

// Escape in the editor: it goes without writing, and stays away until a field is clicked.
void CancelLineEditor(CodeView& view);

// Up (-1) and Down (+1) in the editor: it moves to the same field of the previous or next
// line without writing. At the first or last visible line the listing scrolls by one line as
// the scroll bar's line requests do, and the editor stays on that line. It does not move onto
// a line with nothing to edit.
CodeUpdate MoveLineEditor(CodeView& view, const Rom& rom, int step);

// Where the editor stands once the lines were recomputed: over the field of the selected
// line in EditColumn, filled with that field's text as the line now reads, fully selected.
// Hidden without a column or while the line under it is empty (EditColumn is kept, so the
// editor comes back when a move brings an instruction under it). Whatever was typed and not
// committed is dropped: the editor never shows text that is not the line's.
struct EditorPlacement {
  bool shown = false;
  std::string text;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
EditorPlacement LineEditorPlacement(const CodeView& view, const Rom& rom);

}  // namespace corvedit

// Internal interface between the engine's source files. Nothing here is exported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "corvo.h"

namespace corvo {

// The table row of an opcode.
const CorvoOpcode& Row(uint8_t opcode);

// Length in bytes (1 to 4) of an instruction with this row under the given widths.
inline int InstructionLength(const CorvoOpcode& row, int aflag, int xflag) {
  if (row.kind == CORVO_IMM_A) return aflag ? 2 : 3;
  if (row.kind == CORVO_IMM_X) return xflag ? 2 : 3;
  return row.sizeClass + 1;
}

// The register widths behind get_aflag and the others (1 = 8 bits, 0 = 16 bits), which the
// engine's own code reads and writes directly.
extern int aflag;
extern int xflag;

// Adopts the width note at `key`, if any, into aflag and xflag.
void AdoptNote(uint32_t key);

// Two upper-case hexadecimal digits for each byte value: listing text is built by table.
struct HexPairs {
  char digits[256][2];
};
inline constexpr HexPairs kHex = [] {
  constexpr char kDigits[] = "0123456789ABCDEF";
  HexPairs table{};
  for (int i = 0; i < 256; ++i) {
    table.digits[i][0] = kDigits[i >> 4];
    table.digits[i][1] = kDigits[i & 15];
  }
  return table;
}();

// Writes the two digits of `byte` (no terminating zero) and returns the position after them.
inline char* PutHex(char* out, uint8_t byte) {
  std::memcpy(out, kHex.digits[byte], 2);
  return out + 2;
}

// Reports "Out of memory." through the fatal-error handler and ends the process.
[[noreturn]] void OutOfMemory();

// std::calloc that ends the process through OutOfMemory when it fails.
void* AllocZeroed(std::size_t bytes);

// ---- Access for the label block (whole-table reads and replacement) ----

struct Note {
  uint32_t key;
  int32_t a;
  int32_t x;
};

std::vector<Note> Notes();
// Replaces the whole note list; notes.size() must not exceed CORVO_MAX_NOTES.
void ReplaceNotes(const std::vector<Note>& notes);

enum LabelKind { kDirectPage = 0, kAbsolute = 1, kLong = 2 };

struct Label {
  std::string name;
  uint32_t value;
};

// Entries of one table, in table order.
std::vector<Label> Labels(LabelKind kind);
// Replaces all three tables; each must hold at most CORVO_MAX_LABELS entries. Values are
// cut to the table's width. Does not check names for duplicates.
void ReplaceLabels(const std::vector<Label> (&tables)[3]);

// ---- Entries one at a time, for undo (label_changes.cpp) ----
//
// While a recording runs, every operation that changes the tables or the notes reports the
// entries it changed; undo and redo put them back through the functions below, which change
// exactly one entry and keep the indexes as the operations do, and record nothing.

struct EntryChange {
  enum Op : uint8_t {
    kInsert,   // `after` came in at `index`; the entries from there moved down one place
    kRemove,   // `before` left `index`; the entries behind it moved up one place
    kReplace,  // `before` at `index` became `after`
    kWhole,    // the tables (table < 3) or the notes were replaced: wholes[index]
  };
  Op op;
  int table;  // a LabelKind, or kNoteTable
  int index;
  Label before;  // labels; notes use noteBefore and noteAfter
  Label after;
  Note noteBefore;
  Note noteAfter;
};
inline constexpr int kNoteTable = 3;

// Whether a recording runs, and what the operations report to it.
bool Recording();
void Record(EntryChange change);
// The whole tables or notes before and after a replacement.
void RecordWholeLabels(std::vector<Label> (&before)[3], const std::vector<Label> (&after)[3]);
void RecordWholeNotes(std::vector<Note> before, const std::vector<Note>& after);

int LabelCount(LabelKind kind);
bool LabelAtIs(LabelKind kind, int index, const Label& label);
// index <= count and the table not full; the name may stand elsewhere already (a loaded block).
void InsertLabelAt(LabelKind kind, int index, const Label& label);
void RemoveLabelAt(LabelKind kind, int index);
void ReplaceLabelAt(LabelKind kind, int index, const Label& label);

int NoteCount();
bool NoteAtIs(int index, const Note& note);
void InsertNoteAt(int index, const Note& note);
void RemoveNoteAt(int index);
void ReplaceNoteAt(int index, const Note& note);

}  // namespace corvo

// corvo: the 65c816 engine of corvedit.
//
// Everything here is exported from libcorvo.so; nothing else is. The engine keeps its
// state (register widths, width notes, mapping, label tables) once per process and is
// called from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#if defined(_WIN32)
#  if defined(CORVO_BUILDING)
#    define CORVO_API __declspec(dllexport)
#  else
#    define CORVO_API __declspec(dllimport)
#  endif
#else
#  define CORVO_API __attribute__((visibility("default")))
#endif

// Longest label name the engine shows whole and a project file's label block holds.
inline constexpr int CORVO_MAX_NAME = 64;

// Capacities of each of the three label tables and of the width-note list.
inline constexpr int CORVO_MAX_LABELS = 65536;
inline constexpr int CORVO_MAX_NOTES = 1000000;

// Size of the text block resolve_label returns (release it with std::free): a whole name
// and its terminating zero. A longer name, which only a direct call of AddDPLabel and the
// others can make, is cut to CORVO_MAX_NAME characters here and in the listing.
inline constexpr int CORVO_LABEL_TEXT = CORVO_MAX_NAME + 1;

// The longest listing line Disassemble can write, terminating zero included; every caller's
// line buffer has this size. It is the address label column with a whole name, ":" and two
// tabs (CORVO_MAX_NAME + 3), then the longest rest of a line: four hex digits, three tabs, the
// mnemonic and a blank, a two-character prefix, a whole direct-page name and a five-character
// suffix, as in "LDA ($name,s),y" (4 + 3 + 4 + 2 + CORVO_MAX_NAME + 5). Three- and four-byte
// instructions are as long or shorter: "JMP ($name,x)" has six digits and a three-character
// suffix. With 64-character names: 67 + 82 + 1 = 150 bytes.
inline constexpr int CORVO_MAX_LINE = (CORVO_MAX_NAME + 3) + (4 + 3 + 4 + 2 + CORVO_MAX_NAME + 5) + 1;

// ---- Instruction set ----

// Operand kinds of a table row.
enum CorvoOperandKind : uint8_t {
  CORVO_FIXED = 0,     // as many operand bytes as the size class says
  CORVO_RELATIVE = 1,  // signed displacement from the end of the instruction
  CORVO_IMM_A = 2,     // immediate, one byte longer while aflag is 0
  CORVO_IMM_X = 3,     // immediate, one byte longer while xflag is 0
};

// One row of OpcodeTable. The disassembler prints from these rows and the assembler matches
// typed text against the same rows.
struct CorvoOpcode {
  char mnemonic[4];   // three upper-case letters
  uint8_t sizeClass;  // operand bytes at the narrow width: 0 to 3
  char prefix[3];     // "", "#$", "$", "($", "[$" or "a"
  char suffix[6];     // "", ",x", ",y", ",s", ",x)", "),y", ")", ",s),y", "]" or "],y"
  uint8_t kind;       // CorvoOperandKind
};

// The 256 rows, indexed by opcode byte.
CORVO_API const CorvoOpcode* get_OpcodeTable();

// ---- Instruction lengths, register widths and width notes ----

// Length (1 to 4) of the instruction at `offset` under the current widths, after adopting
// a width note at that offset. At or past `size` it returns 1 and reads nothing.
CORVO_API int next_bytes(const unsigned char* image, uint32_t size, uint32_t offset);

// The width step of REP (0xC2) and SEP (0xE2): REP clears the width bits its operand names
// (16 bits), SEP sets them (8 bits); bit 5 is A, bit 4 is X. Any other opcode leaves *a and
// *x alone. The one place this rule is written; it exports nothing.
inline void corvo_width_step(uint8_t opcode, uint8_t operand, int* a, int* x) {
  if (opcode != 0xC2 && opcode != 0xE2) return;
  const int value = opcode == 0xE2 ? 1 : 0;
  if (operand & 0x20) *a = value;
  if (operand & 0x10) *x = value;
}

// aflag and xflag: 1 (any nonzero) = 8 bits, 0 = 16 bits. Both start at 1.
CORVO_API int get_aflag();
CORVO_API void set_aflag(int value);
CORVO_API int get_xflag();
CORVO_API void set_xflag(int value);

// Width notes keyed by file offset, in the order their keys were first added.
CORVO_API void AddFlagChange(uint32_t key, int a, int x);
CORVO_API void KillFlag(uint32_t key);
CORVO_API int GetAstatus(uint32_t key);
CORVO_API int GetXstatus(uint32_t key);
CORVO_API int get_FlagCount();
// The note at position `index` (0 to get_FlagCount() - 1) of the list: its key and widths.
// Returns 0, or -1 with nothing written for an index outside the list.
CORVO_API int get_FlagChange(int index, uint32_t* key, int* a, int* x);

// ---- Address mapping ----

using CorvoConvertFn = uint32_t (*)(uint32_t);

CORVO_API uint32_t addr2snes(uint32_t offset);
CORVO_API uint32_t snes2addr(uint32_t address);
CORVO_API void set_mapping(int mapping);  // 0x20 selects LoROM, anything else HiROM
CORVO_API void set_fastrom(int fastrom);
CORVO_API void MapAddressConversionDllFunction(CorvoConvertFn toSnes, CorvoConvertFn toOffset);
CORVO_API void UnMapAddressConversionDllFunction();

// ---- Label tables ----

// 0 added, 1 duplicate name, 2 table full.
CORVO_API int AddDPLabel(const char* name, uint8_t value);
CORVO_API int AddABLabel(const char* name, uint16_t value);
CORVO_API int AddLGLabel(const char* name, uint32_t value);
CORVO_API void ModifyLabel(const char* name, uint32_t value);
CORVO_API int GetLabelValue(const char* name);  // -1 when no table holds the name
CORVO_API int KillLabel(const char* name);      // 0 removed, nonzero when absent

CORVO_API char** get_DPlabel();
CORVO_API char** get_ABlabel();
CORVO_API char** get_LGlabel();
CORVO_API uint8_t* get_DPlabela();
CORVO_API uint16_t* get_ABlabela();
CORVO_API uint32_t* get_LGlabela();
CORVO_API int get_DPstack();
CORVO_API int get_ABstack();
CORVO_API int get_LGstack();

// Name or hex digits for an operand value, in a new CORVO_LABEL_TEXT-byte block that the
// caller releases with std::free. The three-byte form pads names to six characters.
CORVO_API char* resolve_label(uint8_t value);
CORVO_API char* resolve_label(uint8_t high, uint8_t low);
CORVO_API char* resolve_label(uint8_t bank, uint8_t high, uint8_t low);

// Empties the three label tables and the width notes (a new project starts clean).
CORVO_API void ClearLabelsAndNotes();

// ---- Disassembler ----

// Writes the listing line of the instruction at *offset into `out` (CORVO_MAX_LINE bytes)
// and advances *offset past it. track == 1 follows REP and SEP. Never reads at or beyond
// `size`: an instruction cut off by the end shows the bytes that exist and "MNE ?"; an
// offset at or past the end gives an empty line and does not advance.
CORVO_API void Disassemble(const unsigned char* image, uint32_t size, uint32_t* offset, int track,
                           char* out);
// Disassemble, returning the length of the line it wrote (the characters before its zero),
// so that callers need not measure it.
CORVO_API int DisassembleLine(const unsigned char* image, uint32_t size, uint32_t* offset, int track,
                              char* out);

// ---- Assembler ----

// Longest operand text (a label name, or digits) the assembler reads between the prefix and
// the suffix; a longer one matches no row.
inline constexpr int CORVO_MAX_OPERAND = 64;

// Longest instruction line worth reading: the mnemonic, a blank, a two-character prefix, the
// longest operand and the longest suffix (five characters).
inline constexpr int CORVO_MAX_ASM_LINE = 3 + 1 + 2 + CORVO_MAX_OPERAND + 5;

// Assembles one line into out (at least 8 bytes; only out[0] to out[4] are written): out[0]
// length, out[1] opcode, operand bytes from out[2], low byte first. Returns 0 when a row
// matched, -1 when none did (then out[1] is left as it was). An operand that is neither a
// label name nor a well-formed number matches no row. Without an address, a branch operand
// is the raw displacement (BNE $FE gives D0 FE).
CORVO_API int ParseASM(const char* line, unsigned char* out);

// ParseASM for a line at the SNES address `address`: a branch operand written as wide as
// the listing writes its target is that target (four hex digits or an absolute label for the
// 8-bit branches; six hex digits or a long label for BRL, PER and the 8-bit branches alike),
// and the displacement is computed from the address; a target out of reach matches no row.
// Written as wide as the displacement (two digits, four for BRL and PER), it stays the raw
// displacement. Every other line reads as ParseASM reads it.
CORVO_API int ParseASMAt(const char* line, uint32_t address, unsigned char* out);

// The operand step of ParseASM: converts `operand` into out[2..], normalizes `prefix`
// (a 4-byte field) in place and may replace *length. Returns 1 when a label supplied the
// value, 0 for a well-formed number, -1 for an operand that is neither (its bad hex pairs
// are stored as 0xFF, a bad decimal or binary number as 0xFFFFFFFF).
CORVO_API int resolve_address(const char* operand, unsigned char* out, char* prefix, int* length);

// ---- Label block of the project file ----

// Both work on a file the caller opened and positioned. SaveLabel returns 0 when every
// write succeeded, else -1. LoadLabel returns 0 when a whole valid block was read and
// replaced the tables and notes, else -1 with the tables and notes unchanged.
CORVO_API int SaveLabel(std::FILE* file);
CORVO_API int LoadLabel(std::FILE* file);

// ---- Undo of label and note changes ----

// What label and note operations changed, entry by entry, so that the change can be taken
// back and made again exactly without copying the tables.
struct CorvoLabelChanges;

// Starts recording the entries that AddDPLabel, AddABLabel, AddLGLabel, ModifyLabel,
// KillLabel, AddFlagChange, KillFlag, LoadLabel and ClearLabelsAndNotes change.
CORVO_API void RecordLabelChanges();
// Ends the recording: what changed since RecordLabelChanges, or nullptr when nothing did.
// The caller releases it with FreeLabelChanges.
CORVO_API CorvoLabelChanges* TakeLabelChanges();
// Puts the tables and notes back as they were before the changes (undo) or after them
// (redo). 0, or -1 with nothing changed when they are not as the changes left them (undo)
// or found them (redo).
CORVO_API int UndoLabelChanges(const CorvoLabelChanges* changes);
CORVO_API int RedoLabelChanges(const CorvoLabelChanges* changes);
// Bytes of memory the changes hold.
CORVO_API std::size_t LabelChangesSize(const CorvoLabelChanges* changes);
CORVO_API void FreeLabelChanges(CorvoLabelChanges* changes);

// ---- Fatal errors ----

// Called with ("Out of memory.", "Error") when the engine cannot allocate; the process then
// ends with exit code 1 whatever the handler does. The default writes to stderr.
using CorvoFatalHandler = void (*)(const char* text, const char* caption);
CORVO_API void set_fatal_error_handler(CorvoFatalHandler handler);

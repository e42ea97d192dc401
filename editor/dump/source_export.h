// The source export: the ROM image written as ca65 source that ca65 and ld65 turn back into
// the same bytes, with an ld65 configuration for the image's mapping and a Makefile.
//
// What is code: the instructions the width analysis reached, each decoded with the one length
// it found (the user's notes and long labels are part of the analysis). Not code, and so
// written as .byte data: an instruction reached with two lengths (a conflict), one that starts
// inside an instruction written before it, one that would run past the image or out of its
// area (the end of a bank), and one that would run into the internal header.
//
// Instructions are written so that ca65 has no choice: .a8/.a16/.i8/.i16 before an immediate
// whose width differs from the assembler's, a:, f: where a value would otherwise be taken
// shorter, block moves as ca65 orders their banks, BRK, COP and WDM with their signature
// byte, relative operands to a label where the target is one in the same area and to *+n
// otherwise. Operands carry the names the listing shows (direct-page and absolute labels as
// equates, long labels as symbols), calls and jumps within the program bank the name of
// their target, and every branch, jump or call target that is an instruction line and has no
// long label a generated name L_BBAAAA.
//
// The engine's labels, notes, mapping and widths are read, never changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/width_analysis.h"
#include "model/rom.h"

namespace corvedit {

// One instruction of the listing to write as an instruction line.
struct InstructionLine {
  uint32_t offset = 0;
  uint8_t length = 0;  // 1 to 4
  bool operator==(const InstructionLine&) const = default;
};

// The instructions the export writes as code, ascending, none overlapping another.
std::vector<InstructionLine> ChooseCode(const Rom& rom, const WidthAnalysis& analysis);

struct SourceExport {
  std::string base;        // the files are base.s, base.cfg and Makefile; make builds base.sfc
  std::string source;      // ca65 source
  std::string linkConfig;  // ld65 configuration
  std::string makefile;
  size_t lines = 0;         // lines of the source
  size_t instructions = 0;  // instruction lines
  size_t dataBytes = 0;     // bytes written as data (.byte, .word, .addr)
  size_t areas = 0;         // memory areas of the configuration
};

inline std::string SourceFileName(const std::string& base) { return base + ".s"; }
inline std::string LinkConfigFileName(const std::string& base) { return base + ".cfg"; }
inline constexpr const char* kMakefileName = "Makefile";
// What the build writes beside the source.
inline std::string ObjectFileName(const std::string& base) { return base + ".o"; }
inline std::string RebuiltRomName(const std::string& base) { return base + ".sfc"; }

// The files' base name for a ROM file: its name without the extension, with every character
// other than letters, digits, _, - and . made _ ("rom" when nothing is left).
std::string SourceBaseName(const std::string& romPath);

// Writes the image (which must not be empty) with the lines of `code` (ascending) as
// instruction lines, except those that cannot be one (past the image or its area, into the
// header, overlapping a line before them, a length the opcode cannot have).
SourceExport ExportSource(const Rom& rom, const std::vector<InstructionLine>& code, const std::string& base);

// The same with the code the analysis chose.
SourceExport ExportSource(const Rom& rom, const WidthAnalysis& analysis, const std::string& base);

}  // namespace corvedit

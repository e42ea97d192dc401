// Test programs for the width analysis, assembled by ca65 with .smart, so that the assembler
// states the A and X widths of every instruction (.asize and .isize) and its length.
//
// A program is written in ca65 syntax without any framing. Each instruction line is wrapped in
// a macro that records, in a separate output of the link, the instruction's address, the
// widths ca65 assembled it with, its length and what the test expects of it; a line may end in
// a marker comment:
//   ";! not reached"  the analysis must not reach it
//   ";! conflict"     reached with two lengths
//   ";! several"      reached with two width pairs that decode alike
//   ";! unknown"      reached with the widths unknown
//   ";! decoded"      (on a .byte line) the walk decodes an instruction ca65 does not know here
// and a line ";! label NAME" makes NAME a long label of the project. The vectors are taken
// from the labels reset, nmi_e, irq_e, cop_e, nmi_n, irq_n, brk_n and cop_n where defined.
// The image is 32 KiB of LoROM bank 0 ($8000-$FFFF) with the vectors at its end, or, for a
// program written like a HiROM game, four 64 KiB HiROM banks ($C00000-$C3FFFF): segment CODE
// from $C08000 (where bank 0 sees it too, so the vectors reach it), BANK1 to BANK3 from the
// start of the banks after it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ca65.h"
#include "corvo.h"
#include "model/rom.h"

namespace corvedit::testing {

enum class Expect : uint8_t { Exact = 0, NotReached = 1, Conflict = 2, Several = 3, Unknown = 4, Decoded = 5 };

struct Ca65Instruction {
  int a = 8;  // .asize
  int x = 8;  // .isize
  int length = 0;
  Expect expect = Expect::Exact;
};

enum class WidthLayout { LoRom32K, HiRom256K };

struct WidthProgram {
  bool ok = false;
  std::string error;
  Rom rom;
  std::map<uint32_t, Ca65Instruction> instructions;  // by file offset
  std::vector<uint32_t> labels;                      // SNES addresses of the ";! label" lines
  std::vector<std::string> labelNames;               // their names, in the same order
};

inline constexpr const char* kWidthProgramConfig =
    "MEMORY {\n"
    "  ROM: start = $8000, size = $8000, file = %O, fill = yes;\n"
    "  W: start = 0, size = $100000, file = \"widths.bin\";\n"
    "}\n"
    "SEGMENTS {\n"
    "  CODE: load = ROM, type = ro;\n"
    "  HEADER: load = ROM, type = ro, start = $FFC0;\n"
    "  WIDTHS: load = W, type = ro;\n"
    "}\n";

inline constexpr const char* kHiRomWidthProgramConfig =
    "MEMORY {\n"
    "  LOW: start = $C00000, size = $8000, file = %O, fill = yes;\n"
    "  ROM0: start = $C08000, size = $8000, file = %O, fill = yes;\n"
    "  ROM1: start = $C10000, size = $10000, file = %O, fill = yes;\n"
    "  ROM2: start = $C20000, size = $10000, file = %O, fill = yes;\n"
    "  ROM3: start = $C30000, size = $10000, file = %O, fill = yes;\n"
    "  W: start = 0, size = $100000, file = \"widths.bin\";\n"
    "}\n"
    "SEGMENTS {\n"
    "  CODE: load = ROM0, type = ro;\n"
    "  HEADER: load = ROM0, type = ro, start = $C0FFC0;\n"
    "  BANK1: load = ROM1, type = ro;\n"
    "  BANK2: load = ROM2, type = ro;\n"
    "  BANK3: load = ROM3, type = ro;\n"
    "  WIDTHS: load = W, type = ro;\n"
    "}\n";

inline constexpr const char* kWidthProgramPrelude = R"(.p816
.smart
.macro REC flag, ins
  .local start, stop
start:
  .pushseg
  .segment "WIDTHS"
  .faraddr start
  .byte .asize, .isize, stop - start, flag
  .popseg
  ins
stop:
.endmacro
.macro LBL name
  .pushseg
  .segment "WIDTHS"
  .faraddr name
  .byte 0, 0, 0, 6
  .popseg
.endmacro
.macro VEC name
  .ifdef name
    .word .loword(name)
  .else
    .word 0
  .endif
.endmacro
.segment "CODE"
)";

inline constexpr const char* kWidthProgramVectors = R"(
.segment "HEADER"
  .res $24
  VEC cop_n
  VEC brk_n
  .word 0
  VEC nmi_n
  .word 0
  VEC irq_n
  .res 4
  VEC cop_e
  .word 0
  .word 0
  VEC nmi_e
  VEC reset
  VEC irq_e
)";

// The program with every instruction line wrapped in REC.
inline std::string WrapWidthProgram(const std::string& body) {
  static const std::set<std::string> mnemonics = [] {
    std::set<std::string> names{"jsl", "jml"};
    for (int op = 0; op < 256; ++op) {
      std::string name = get_OpcodeTable()[op].mnemonic;
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      names.insert(name);
    }
    return names;
  }();
  const std::pair<const char*, Expect> markers[] = {
      {";! not reached", Expect::NotReached}, {";! conflict", Expect::Conflict}, {";! several", Expect::Several},
      {";! unknown", Expect::Unknown},         {";! decoded", Expect::Decoded},
  };
  std::istringstream in(body);
  std::string out = kWidthProgramPrelude;
  std::string line;
  while (std::getline(in, line)) {
    std::string code = line;
    Expect expect = Expect::Exact;
    for (const auto& [marker, kind] : markers) {
      const size_t at = code.find(marker);
      if (at != std::string::npos) {
        code.erase(at);
        expect = kind;
      }
    }
    if (const size_t at = code.find(";! label "); at != std::string::npos) {
      out += "LBL " + code.substr(at + 9) + "\n";
      continue;
    }
    const size_t first = code.find_first_not_of(" \t");
    std::string word;
    if (first != std::string::npos) {
      const size_t end = code.find_first_of(" \t", first);
      word = code.substr(first, end == std::string::npos ? std::string::npos : end - first);
    }
    const bool instruction = mnemonics.count(word) > 0;
    const bool bytes = expect == Expect::Decoded && word == ".byte";
    if (instruction || bytes) {
      while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
      out += "  REC " + std::to_string(static_cast<int>(expect)) + ", {" + code.substr(first) + "}\n";
    } else {
      out += line + "\n";
    }
  }
  return out + kWidthProgramVectors;
}

inline WidthProgram AssembleWidthProgram(const std::string& body, WidthLayout layout = WidthLayout::LoRom32K) {
  const bool hirom = layout == WidthLayout::HiRom256K;
  WidthProgram program;
  Ca65Run run(WrapWidthProgram(body), hirom ? kHiRomWidthProgramConfig : kWidthProgramConfig);
  if (!run.Ok()) {
    program.error = run.Error();
    return program;
  }
  program.rom.RomImage = run.Image();
  program.rom.RomSize = static_cast<uint32_t>(run.Image().size());
  program.rom.HiRomFlag = hirom ? 1 : 0;
  std::istringstream lines(body);
  for (std::string line; std::getline(lines, line);)
    if (const size_t at = line.find(";! label "); at != std::string::npos) program.labelNames.push_back(line.substr(at + 9));
  const std::vector<uint8_t> records = run.File("widths.bin");
  for (size_t at = 0; at + 7 <= records.size(); at += 7) {
    const uint32_t address = records[at] | records[at + 1] << 8 | records[at + 2] << 16;
    const auto expect = static_cast<Expect>(records[at + 6]);
    if (records[at + 6] == 6) {
      program.labels.push_back(address);
      continue;
    }
    // Bank 0 of LoROM: $8000 is file offset 0; HiROM bank $C0 + n is offset n x $10000.
    const uint32_t offset = hirom ? address - 0xC00000 : address - 0x8000;
    program.instructions[offset] = {records[at + 3], records[at + 4], records[at + 5], expect};
  }
  program.ok = program.rom.RomSize == (hirom ? 0x40000u : 0x8000u) && !program.instructions.empty();
  if (!program.ok) program.error = "the link gave no image or no instructions";
  return program;
}

}  // namespace corvedit::testing

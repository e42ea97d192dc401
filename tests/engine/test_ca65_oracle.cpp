// ParseASM against a real assembler: every opcode and operand form, typed in the listing's
// notation, must give the bytes that ca65 (cc65) produces for the same instruction in its
// own syntax. The ca65 line is derived from the row's addressing mode, so a wrong row in the
// table shows here as a different opcode.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ca65.h"
#include "engine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct OracleCase {
  std::string ours;  // the line typed into the editor
  std::string ca65;  // the same instruction for ca65, with its width directives
};

std::string Hex(const uint8_t* bytes, int count) {
  std::string text;
  char pair[3];
  for (int i = count - 1; i >= 0; --i) {  // high byte first
    std::snprintf(pair, sizeof pair, "%.02X", bytes[i]);
    text += pair;
  }
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The case for one row with `n` operand bytes taken from `operand` (low byte first).
OracleCase MakeCase(const CorvoOpcode& row, const uint8_t* operand, int n) {
  const std::string mnemonic = row.mnemonic;
  const std::string prefix = row.prefix;
  const std::string suffix = row.suffix;
  const std::string digits = Hex(operand, n);
  std::string width = ".a8\n.i8\n";
  if (row.kind == CORVO_IMM_A && n == 2) width = ".a16\n.i8\n";
  if (row.kind == CORVO_IMM_X && n == 2) width = ".a8\n.i16\n";

  OracleCase c;
  if (row.sizeClass == 0) {
    c.ours = prefix.empty() ? mnemonic : mnemonic + " " + prefix;
    c.ca65 = Lower(c.ours);
  } else {
    c.ours = mnemonic + " " + prefix + digits + suffix;
    std::string name = Lower(mnemonic);
    // ca65 spells the long call and jumps JSL and JML.
    if (row.sizeClass == 3 && name == "jsr") name = "jsl";
    if (name == "jmp" && (row.sizeClass == 3 || prefix == "[$")) name = "jml";
    std::string operandText;
    if (row.kind == CORVO_RELATIVE) {
      // ca65 takes the target; the displacement counts from the end of the instruction.
      const int displacement = n == 1 ? static_cast<int8_t>(operand[0])
                                      : static_cast<int16_t>(operand[1] << 8 | operand[0]);
      operandText = "*+" + std::to_string(n + 1) + "+(" + std::to_string(displacement) + ")";
    } else if (name == "mvn" || name == "mvp") {
      operandText = "#$" + Hex(operand + 1, 1) + ",#$" + Hex(operand, 1);  // source, destination
    } else if ((name == "brk" || name == "cop") && prefix == "#$") {
      operandText = "$" + digits;
    } else if (prefix == "$" && suffix != ",s") {
      // Force the operand size that the digits typed give in our notation.
      const char* size = n == 1 ? "z:" : n == 2 ? "a:" : "f:";
      operandText = size + std::string("$") + digits + suffix;
    } else {
      operandText = prefix + digits + suffix;
    }
    c.ca65 = name + " " + operandText;
  }
  c.ca65 = width + c.ca65;
  return c;
}

std::vector<OracleCase> AllCases() {
  const CorvoOpcode* table = get_OpcodeTable();
  const uint8_t operands[][3] = {{0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF}, {0xF0, 0x81, 0x7E}};
  std::vector<OracleCase> cases;
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = table[op];
    if (op == 0x42) continue;  // WDM: no assembled form in our notation
    for (const auto& operand : operands) {
      cases.push_back(MakeCase(row, operand, row.sizeClass));
      if (row.kind == CORVO_IMM_A || row.kind == CORVO_IMM_X)
        cases.push_back(MakeCase(row, operand, row.sizeClass + 1));
    }
  }
  // Decimal and binary operands in both notations.
  cases.push_back({"LDA #200", ".a8\n.i8\nlda #200"});
  cases.push_back({"LDA #1000", ".a16\n.i8\nlda #1000"});
  cases.push_back({"LDX #%11110000", ".a8\n.i8\nldx #%11110000"});
  cases.push_back({"JMP (4660)", ".a8\n.i8\njmp (4660)"});
  cases.push_back({"LDA [%00010010],y", ".a8\n.i8\nlda [%00010010],y"});
  cases.push_back({"CMP (18,s),y", ".a8\n.i8\ncmp (18,s),y"});
  return cases;
}

TEST_F(EngineTest, ParseAsmAgreesWithCa65) {
  CORVO_SKIP_WITHOUT_CA65();
  const std::vector<OracleCase> cases = AllCases();

  // Each instruction sits in a 6-byte slot: its length as ca65 counted it, then its bytes,
  // then zeros. The width directives come before the slot.
  std::ostringstream source;
  source << ".p816\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string& text = cases[i].ca65;
    const std::size_t last = text.rfind('\n');
    source << "; " << cases[i].ours << "\n"
           << text.substr(0, last + 1) << "  .byte e" << i << " - c" << i << "\n"
           << "c" << i << ": " << text.substr(last + 1) << "\n"
           << "e" << i << ": .res c" << i << " + 5 - e" << i << ", $00\n";
  }
  corvedit::testing::Ca65Run ca65(source.str());
  ASSERT_TRUE(ca65.Ok()) << ca65.Error();
  const Bytes& image = ca65.Image();
  ASSERT_EQ(image.size(), cases.size() * 6);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].ours + "  /  " + cases[i].ca65);
    const uint8_t* slot = image.data() + 6 * i;
    const Bytes expected(slot + 1, slot + 1 + slot[0]);
    unsigned char out[8] = {};
    ASSERT_EQ(ParseASM(cases[i].ours.c_str(), out), 0);
    EXPECT_EQ(Bytes(out + 1, out + 1 + out[0]), expected);
  }
  if (HasFailure()) ca65.Keep();  // the source stays for a look
}

}  // namespace

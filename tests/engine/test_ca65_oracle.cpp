// ParseASM against a real assembler: every opcode and operand form, typed in the listing's
// notation, must give the bytes that ca65 (cc65) produces for the same instruction in its
// own syntax. The ca65 line is derived from the row's addressing mode, so a wrong row in the
// table shows here as a different opcode.
#include <cstdint>
#include <cstdio>
#include <memory>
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

// Each instruction sits in a 6-byte slot: its length as ca65 counted it, then its bytes,
// then zeros. The slots follow one another from $8000, so the instruction of case i stands
// at SlotAddress(i). Holds each case's bytes as ca65 assembled them (none when ca65 or ld65
// failed, with the failure recorded) and the run, whose folder a failing test keeps.
constexpr uint32_t SlotAddress(std::size_t i) { return 0x8000 + 6 * static_cast<uint32_t>(i) + 1; }

struct Ca65Slots {
  std::unique_ptr<corvedit::testing::Ca65Run> run;
  std::vector<Bytes> bytes;
};

Ca65Slots Ca65Bytes(const std::vector<OracleCase>& cases) {
  std::ostringstream source;
  source << ".p816\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string& text = cases[i].ca65;
    const std::size_t last = text.rfind('\n');
    source << "; " << cases[i].ours << "\n"
           << (last == std::string::npos ? "" : text.substr(0, last + 1)) << "  .byte e" << i << " - c" << i << "\n"
           << "c" << i << ": " << text.substr(last == std::string::npos ? 0 : last + 1) << "\n"
           << "e" << i << ": .res c" << i << " + 5 - e" << i << ", $00\n";
  }
  Ca65Slots slots;
  slots.run = std::make_unique<corvedit::testing::Ca65Run>(source.str());
  EXPECT_TRUE(slots.run->Ok()) << slots.run->Error();
  const Bytes& image = slots.run->Image();
  EXPECT_EQ(image.size(), cases.size() * 6);
  if (!slots.run->Ok() || image.size() != cases.size() * 6) return slots;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const uint8_t* slot = image.data() + 6 * i;
    slots.bytes.emplace_back(slot + 1, slot + 1 + slot[0]);
  }
  return slots;
}

TEST_F(EngineTest, ParseAsmAgreesWithCa65) {
  CORVO_SKIP_WITHOUT_CA65();
  const std::vector<OracleCase> cases = AllCases();
  const Ca65Slots expected = Ca65Bytes(cases);
  ASSERT_EQ(expected.bytes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].ours + "  /  " + cases[i].ca65);
    unsigned char out[8] = {};
    ASSERT_EQ(ParseASM(cases[i].ours.c_str(), out), 0);
    EXPECT_EQ(Bytes(out + 1, out + 1 + out[0]), expected.bytes[i]);
  }
  if (HasFailure()) expected.run->Keep();  // the source stays for a look
}

std::string Hex4(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%.04X", value & 0xFFFF);
  return text;
}

std::string Hex6(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%.06X", value & 0xFFFFFF);
  return text;
}

// The spellings of other assemblers and the listing's own branch targets, typed as a user
// would, against what ca65 makes of the same instruction. Where ca65 reads the spelling
// differently or not at all, its line says the same thing in ca65's words:
// - BRK alone: ca65 writes the opcode only; the processor skips a signature byte after BRK
//   (and COP), and the assembler writes it as 0 (ca65 refuses COP and WDM alone);
// - MVN $12,$34: ca65 reads bare operands as addresses and writes their bank bytes; the
//   common assemblers mean the banks themselves, as MVN #$12,#$34 says to ca65.
// Branch cases are assembled at their slot's address (ParseASMAt), the others without one.
TEST_F(EngineTest, OtherAssemblersSpellingsAgreeWithCa65) {
  CORVO_SKIP_WITHOUT_CA65();
  std::vector<OracleCase> cases = {
      {"JML $FEDCBA", "jml $FEDCBA"},
      {"jml $123456", "jml $123456"},
      {"JSL $123456", "jsl $123456"},
      {"JML [$1234]", "jml [$1234]"},
      {"jml [$ABCD]", "jmp [$ABCD]"},
      {"BRK", "brk $00"},
      {"COP", "cop $00"},
      {"WDM", "wdm $00"},
      {"BRK $12", "brk $12"},
      {"COP $12", "cop $12"},
      {"WDM $12", "wdm $12"},
      {"WDM 12", "wdm $12"},
      {"MVN #$12,#$34", "mvn #$12,#$34"},
      {"MVP #$12,#$34", "mvp #$12,#$34"},
      {"MVN $12,$34", "mvn #$12,#$34"},
      {"MVP $7E,$00", "mvp #$7E,#$00"},
      {"mvn #1,#2", "mvn #1,#2"},
      {"LDA $12,X", "lda $12,X"},
      {"LDA $1234,X", "lda $1234,X"},
      {"LDA $123456,X", "lda f:$123456,X"},
      {"LDA $1234,Y", "lda $1234,Y"},
      {"LDX $12,Y", "ldx $12,Y"},
      {"STA $12,S", "sta $12,S"},
      {"LDA ($12,S),Y", "lda ($12,S),Y"},
      {"LDA ($12),Y", "lda ($12),Y"},
      {"LDA [$12],Y", "lda [$12],Y"},
      {"LDA ($12,X)", "lda ($12,X)"},
      {"JMP ($1234,X)", "jmp ($1234,X)"},
      {"JSR ($1234,X)", "jsr ($1234,X)"},
  };
  for (const char* mnemonic : {"ASL", "LSR", "ROL", "ROR", "INC", "DEC"}) {
    const std::string name = Lower(mnemonic);
    cases.push_back({mnemonic, name});
    cases.push_back({std::string(mnemonic) + " A", name + " A"});
    cases.push_back({name + " a", name + " a"});
  }
  // Branches typed with the target the listing shows, forwards and back, at the farthest
  // reach, and the long ones across a bank's end.
  const std::size_t firstBranch = cases.size();
  const struct {
    const char* mnemonic;
    int displacement;
  } branches[] = {{"BNE", 6}, {"BEQ", -128}, {"BRA", 127}, {"BPL", 0}, {"BMI", -2}, {"BVC", 40},
                  {"BVS", -40}, {"BCC", 1},  {"BCS", -1}, {"BRL", 0x7FFF}, {"BRL", -0x8000},
                  {"BRL", -3},  {"PER", 0x1234}, {"PER", -0x100}};
  for (const auto& branch : branches) {
    const std::size_t i = cases.size();
    const bool wide = std::string(branch.mnemonic) == "BRL" || std::string(branch.mnemonic) == "PER";
    const uint32_t target = SlotAddress(i) + (wide ? 3 : 2) + static_cast<uint32_t>(branch.displacement);
    const std::string digits = wide ? Hex6(target) : Hex4(target);
    // ca65 places the code only when linking, so it is given the target relative to itself.
    cases.push_back({std::string(branch.mnemonic) + " $" + digits, Lower(branch.mnemonic) + " *+" +
                                                                      std::to_string(wide ? 3 : 2) + "+(" +
                                                                      std::to_string(branch.displacement) + ")"});
  }

  const Ca65Slots expected = Ca65Bytes(cases);
  ASSERT_EQ(expected.bytes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].ours + "  /  " + cases[i].ca65);
    unsigned char out[8] = {};
    const int result = i >= firstBranch ? ParseASMAt(cases[i].ours.c_str(), SlotAddress(i), out)
                                        : ParseASM(cases[i].ours.c_str(), out);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Bytes(out + 1, out + 1 + out[0]), expected.bytes[i]);
  }
  if (HasFailure()) expected.run->Keep();
}

}  // namespace

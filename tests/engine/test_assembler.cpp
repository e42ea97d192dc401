#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "block_builder.h"
#include "engine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kUntouched = 0xEE;

struct Assembled {
  int result;
  uint8_t out[8];
};

Assembled Assemble(const std::string& line) {
  Assembled a{};
  std::memset(a.out, kUntouched, sizeof a.out);
  a.result = ParseASM(line.c_str(), a.out);
  return a;
}

Assembled AssembleAt(const std::string& line, uint32_t address) {
  Assembled a{};
  std::memset(a.out, kUntouched, sizeof a.out);
  a.result = ParseASMAt(line.c_str(), address, a.out);
  return a;
}

// The instruction bytes ParseASM produced (length byte, then that many bytes from out[1]).
Bytes Instruction(const Assembled& a) { return Bytes(a.out + 1, a.out + 1 + a.out[0]); }

struct LineCase {
  const char* line;
  bool matches;
  Bytes bytes;  // opcode and operand bytes when a row matches
};

// Every line of the assembler's documented edge cases, with no labels defined. The other
// assemblers' spellings ASL A, ASL and WDM are taken, and a name no table holds is refused.
const LineCase kEdgeCases[] = {
    {"CLC", true, {0x18}},
    {"ASL a", true, {0x0A}},
    {"ASL A", true, {0x0A}},
    {"ASL", true, {0x0A}},
    {"lda #$12", true, {0xA9, 0x12}},
    {"LDA ($12),Y", true, {0xB1, 0x12}},
    {"LDA $12", true, {0xA5, 0x12}},
    {"LDA $1234", true, {0xAD, 0x34, 0x12}},
    {"LDA $123456", true, {0xAF, 0x56, 0x34, 0x12}},
    {"LDA $123", true, {0xA5, 0x12}},
    {"LDA #$1234", true, {0xA9, 0x34, 0x12}},
    {"LDX #$1234", true, {0xA2, 0x34, 0x12}},
    {"LDA $12,s", true, {0xA3, 0x12}},
    {"LDA ($12,s),y", true, {0xB3, 0x12}},
    {"LDA #200", true, {0xA9, 0xC8}},
    {"LDA #1000", true, {0xA9, 0xE8, 0x03}},
    {"LDA #256", true, {0xA9, 0x00, 0x01}},
    {"LDA #%11110000", true, {0xA9, 0xF0}},
    {"LDA #5", false, {}},
    {"LDA #05", true, {0xA9, 0x05}},
    {"LDA #00", false, {}},
    {"LDA #$00", true, {0xA9, 0x00}},
    {"LDA 1234", false, {}},
    {"LDA %1010", false, {}},
    {"LDA#$12", true, {0xA5, 0x12}},
    {"JMP ($1234)", true, {0x6C, 0x34, 0x12}},
    {"MVN $1234", true, {0x54, 0x34, 0x12}},
    {"PEA $1234", true, {0xF4, 0x34, 0x12}},
    {"WDM", true, {0x42, 0x00}},
    {"BNE $8012", false, {}},  // no address: a branch takes only its displacement
    {"LDA $xyz", false, {}},
    {"BNE $FE", true, {0xD0, 0xFE}},
    {"BRL $1234", true, {0x82, 0x34, 0x12}},
    {"LDA", false, {}},
    {"LDA ", false, {}},
    {"LD", false, {}},
};

// Each line assembles to its bytes, or matches no row and leaves byte 1 untouched.
template <std::size_t N>
void ExpectLines(const LineCase (&cases)[N]) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const Assembled a = Assemble(c.line);
    if (c.matches) {
      ASSERT_EQ(a.result, 0);
      EXPECT_EQ(Instruction(a), c.bytes);
    } else {
      EXPECT_EQ(a.result, -1);
      EXPECT_EQ(a.out[1], kUntouched);
    }
  }
}

TEST_F(EngineTest, ParseAsmEdgeCases) { ExpectLines(kEdgeCases); }

// Further lines: other prefixes with decimal and binary operands, mixed case, bad digits.
const LineCase kMoreLines[] = {
    {"JMP (4660)", true, {0x6C, 0x34, 0x12}},
    {"LDA [%00010010]", true, {0xA7, 0x12}},
    {"lda [$12],Y", true, {0xB7, 0x12}},
    {"Jmp [$1234]", true, {0xDC, 0x34, 0x12}},
    {"JSR $123456", true, {0x22, 0x56, 0x34, 0x12}},
    {"JSR ($1234,X)", true, {0xFC, 0x34, 0x12}},
    {"LDA $ab,x", true, {0xB5, 0xAB}},
    {"LDA $1G", false, {}},
    {"LDA $12g", false, {}},  // the odd last character must be a digit too
    {"LDA #%102", false, {}},
    {"LDA [1x]", false, {}},
    {"REP #$30", true, {0xC2, 0x30}},
    {"REP #$3000", false, {}},
    {"LDA #4294967296", false, {}},  // wraps to 0: no operand bytes
    {"LDA #12a", false, {}},         // not decimal: 0xFFFFFFFF needs three bytes
    {"LDA $12345678", false, {}},
    {"PEI ($12)", true, {0xD4, 0x12}},
    {"LDA $1234,Y", true, {0xB9, 0x34, 0x12}},
    {"LDA $12,y", false, {}},
};

TEST_F(EngineTest, ParseAsmFurtherLines) { ExpectLines(kMoreLines); }

TEST_F(EngineTest, ParseAsmWritesLengthAndOperandEvenWithoutARow) {
  const Assembled a = Assemble("BNE $8012");
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(a.out[0], 3);
  EXPECT_EQ(a.out[2], 0x12);
  EXPECT_EQ(a.out[3], 0x80);
  EXPECT_EQ(a.out[1], kUntouched);
}

TEST_F(EngineTest, ParseAsmDropsHexPairsBeyondThreeBytes) {
  const Assembled a = Assemble("LDA $12345678");
  EXPECT_EQ(a.out[0], 5);
  EXPECT_EQ((Bytes{a.out[2], a.out[3], a.out[4]}), (Bytes{0x78, 0x56, 0x34}));
  EXPECT_EQ(a.out[5], kUntouched);
}

TEST_F(EngineTest, ParseAsmLabelKindSetsTheOperandSize) {
  ASSERT_EQ(AddLGLabel("FARSUB", 0x808123), 0);
  ASSERT_EQ(AddABLabel("NEARSUB", 0x8123), 0);
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  struct {
    const char* line;
    Bytes bytes;
  } cases[] = {
      {"JSR $FARSUB", {0x22, 0x23, 0x81, 0x80}},
      {"JSR $NEARSUB", {0x20, 0x23, 0x81}},
      {"LDA $ZP", {0xA5, 0x10}},
      {"LDA $ZP,x", {0xB5, 0x10}},
      {"LDA ($ZP),y", {0xB1, 0x10}},
      {"LDA #ZP", {0xA9, 0x10}},  // labels come before the decimal reading of "#"
      {"LDA #NEARSUB", {0xA9, 0x23, 0x81}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Assembled a = Assemble(c.line);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(Instruction(a), c.bytes);
  }
}

TEST_F(EngineTest, ParseAsmLabelLookupIsCaseSensitive) {
  ASSERT_EQ(AddABLabel("Loop", 0x8123), 0);
  const Assembled a = Assemble("JMP $LOOP");  // no such label, and not a hex number
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(a.out[1], kUntouched);
  EXPECT_EQ(Instruction(Assemble("JMP $Loop")), (Bytes{0x4C, 0x23, 0x81}));
}

// A name that no table holds is never read as hex pairs: the line matches no row, at an
// address too, whatever the prefix and suffix around it.
TEST_F(EngineTest, UnknownNamesAndBadDigitsAreRefused) {
  ASSERT_EQ(AddABLabel("Somewhere", 0x8123), 0);
  for (const char* line : {"LDA $xyz", "JMP $Nowhere", "JSR $Somewher", "LDA $xyz,x", "LDA ($xy),y", "LDA [$zz]",
                           "JMP ($Nowhere)", "LDA #$1g", "LDA #1o", "LDA #%12", "BNE $Nowhere", "BRL $Nowhere",
                           "MVN $Nowhere", "PEA $12 34", "REP #$3O", "JSL $Nowhere", "LDA $12 ,x,", "WDM zz"}) {
    SCOPED_TRACE(line);
    for (const Assembled& a : {Assemble(line), AssembleAt(line, 0x808000)}) {
      EXPECT_EQ(a.result, -1);
      EXPECT_EQ(a.out[1], kUntouched);
    }
  }
}

TEST_F(EngineTest, ParseAsmLabelNamedLikeANumberWins) {
  ASSERT_EQ(AddABLabel("12", 0xBEEF), 0);
  const Assembled a = Assemble("LDA $12");
  ASSERT_EQ(a.result, 0);
  EXPECT_EQ(Instruction(a), (Bytes{0xAD, 0xEF, 0xBE}));
}

TEST_F(EngineTest, ResolveAddressStoresAsManyBytesAsTheLabelKind) {
  ASSERT_EQ(AddDPLabel("X2", 0x22), 0);
  ASSERT_EQ(AddABLabel("Y1", 0x3333), 0);
  ASSERT_EQ(AddLGLabel("Z1", 0x444444), 0);

  unsigned char out[8] = {};
  char prefix[4] = "$";
  int length = 2;
  EXPECT_EQ(resolve_address("Z1", out, prefix, &length), 1);
  EXPECT_EQ(length, 4);
  EXPECT_EQ((Bytes{out[2], out[3], out[4]}), (Bytes{0x44, 0x44, 0x44}));

  length = 2;
  EXPECT_EQ(resolve_address("Y1", out, prefix, &length), 1);
  EXPECT_EQ(length, 3);

  length = 3;
  EXPECT_EQ(resolve_address("X2", out, prefix, &length), 1);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(out[2], 0x22);

  length = 2;
  EXPECT_EQ(resolve_address("12", out, prefix, &length), 0);
}

struct PrefixCase {
  const char* typed;
  const char* normalized;
};

TEST_F(EngineTest, ResolveAddressNormalizesThePrefix) {
  const PrefixCase cases[] = {
      {"$", "$"},   {"#$", "#$"}, {"($", "($"}, {"[$", "[$"}, {"#", "#$"},  {"(", "($"},
      {"[", "[$"},  {"#%", "#$"}, {"(%", "($"}, {"[%", "[$"}, {"%", "%$"},  {"A", "A$"},
      {"1", "1$"},  {"%%", "%$"}, {"$%", "$$"},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.typed);
    unsigned char out[8] = {};
    char prefix[4] = {};
    std::strcpy(prefix, c.typed);
    int length = 2;
    resolve_address("10", out, prefix, &length);
    EXPECT_STREQ(prefix, c.normalized);
  }
}

struct NumberCase {
  const char* typed;
  const char* operand;
  int length;
  Bytes bytes;
  int result;
};

// Numbers convert as described; a malformed one still stores what the conversion gives
// (0xFF pairs, or 0xFFFFFFFF), and the result -1 tells it from a number.
TEST_F(EngineTest, ResolveAddressConvertsNumbers) {
  const NumberCase cases[] = {
      {"$", "1234", 3, {0x34, 0x12}, 0},
      {"$", "abCD", 3, {0xCD, 0xAB}, 0},
      {"$", "123", 2, {0x12}, 0},
      {"$", "1x34", 3, {0x34, 0xFF}, -1},
      {"$", "12x", 2, {0x12}, -1},
      {"#", "70000", 4, {0x70, 0x11, 0x01}, 0},
      {"#", "65536", 4, {0x00, 0x00, 0x01}, 0},
      {"#", "255", 2, {0xFF}, 0},
      {"#", "16777216", 1, {}, 0},  // 0x01000000: the three low bytes are zero
      {"#", "1-2", 4, {0xFF, 0xFF, 0xFF}, -1},
      {"#", "1a", 4, {0xFF, 0xFF, 0xFF}, -1},
      {"#%", "100000000", 3, {0x00, 0x01}, 0},
      {"#%", "102", 4, {0xFF, 0xFF, 0xFF}, -1},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + c.operand);
    unsigned char out[8];
    std::memset(out, kUntouched, sizeof out);
    char prefix[4] = {};
    std::strcpy(prefix, c.typed);
    int length = static_cast<int>(std::strlen(c.operand) / 2) + 1;
    EXPECT_EQ(resolve_address(c.operand, out, prefix, &length), c.result);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(Bytes(out + 2, out + 2 + c.bytes.size()), c.bytes);
    EXPECT_EQ(out[2 + c.bytes.size()], kUntouched);
  }
}

// The listing pads a long label's name to six characters, before any suffix; the blanks
// read as padding, not as part of the suffix.
TEST_F(EngineTest, PaddedLongLabelReadsAsTheName) {
  ASSERT_EQ(AddLGLabel("INIT", 0x808000), 0);
  const struct {
    const char* line;
    Bytes bytes;
  } cases[] = {
      {"JSR $INIT", {0x22, 0x00, 0x80, 0x80}},
      {"JSR $INIT  ", {0x22, 0x00, 0x80, 0x80}},
      {"LDA $INIT  ,x", {0xBF, 0x00, 0x80, 0x80}},
      {"LDA $INIT  ,X", {0xBF, 0x00, 0x80, 0x80}},
      {"JMP $INIT      ", {0x5C, 0x00, 0x80, 0x80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Assembled a = Assemble(c.line);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(Instruction(a), c.bytes);
  }
  EXPECT_EQ(Assemble("JSR $IN IT").result, -1);
  EXPECT_EQ(Assemble("LDA $INIT  ,x)").result, -1);
}

// Names that do not begin and end with a letter or digit, as a label created by typing over
// the address column (008000:, colon included) or imported from another assembler (_init).
TEST_F(EngineTest, NamesWithOtherCharactersReadAsLabels) {
  ASSERT_EQ(AddLGLabel("008000:", 0x008000), 0);
  ASSERT_EQ(AddLGLabel("_far", 0xC01234), 0);
  ASSERT_EQ(AddABLabel("_init", 0x8123), 0);
  ASSERT_EQ(AddABLabel("tab.", 0x9000), 0);
  ASSERT_EQ(AddDPLabel("@p", 0x10), 0);
  ASSERT_EQ(AddDPLabel("z", 0x20), 0);
  const struct {
    const char* line;
    Bytes bytes;
  } cases[] = {
      {"JSR $008000:", {0x22, 0x00, 0x80, 0x00}},
      {"LDA $008000:,x", {0xBF, 0x00, 0x80, 0x00}},
      {"JMP $_far  ", {0x5C, 0x34, 0x12, 0xC0}},
      {"JSR $_init", {0x20, 0x23, 0x81}},
      {"JMP ($_init,x)", {0x7C, 0x23, 0x81}},
      {"LDA $tab.,Y", {0xB9, 0x00, 0x90}},
      {"LDA ($@p),y", {0xB1, 0x10}},
      {"LDA [$@p]", {0xA7, 0x10}},
      {"REP #$@p", {0xC2, 0x10}},
      {"LDA $z", {0xA5, 0x20}},  // a name of one character
      {"STA ($z,s),y", {0x93, 0x20}},
      {"WDM @p", {0x42, 0x10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Assembled a = Assemble(c.line);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(Instruction(a), c.bytes);
  }
}

TEST_F(EngineTest, ParseAsmReadsAnyLineSafely) {
  const std::string lines[] = {
      "",
      "L",
      std::string(1000, 'A'),
      "LDA $" + std::string(500, '1'),
      "LDA $12" + std::string(300, ')'),
      "LDA $12,s),y)))",                      // suffix of 8 characters
      "LDA $1234567890123456789",             // operand of 19 characters
      "LDA $12345678901234567890",            // operand of 20 characters
      "LDA $" + std::string(CORVO_MAX_OPERAND, '9'),
      "LDA $" + std::string(CORVO_MAX_OPERAND + 1, '9'),
      "LDA ($" + std::string(CORVO_MAX_OPERAND + 1, 'q') + ",s),y",
      "LDA $12" + std::string(600, ' ') + ",s),y",
      "WDM " + std::string(CORVO_MAX_OPERAND + 1, 'q'),
      "MVN #$12,#$34,#$56",
      "MVN #$123,#$34",
      "MVN " + std::string(300, ',') + "$12",
      "MVN #$12, ",
      "\xC3\xA9\xC3 \xC3\xA9\xFF\x80\x81\xFE",
      "lda \xFF\xFE",
      "\x80\x80\x80 #$12",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.size());
    // The line sits in a block of exactly its size, so reading past it is caught by
    // AddressSanitizer in the sanitizer build.
    std::vector<char> exact(line.begin(), line.end());
    exact.push_back('\0');
    for (int withAddress = 0; withAddress < 2; ++withAddress) {
      unsigned char out[8];
      std::memset(out, kUntouched, sizeof out);
      EXPECT_EQ(withAddress ? ParseASMAt(exact.data(), 0xFFFFFF, out) : ParseASM(exact.data(), out), -1);
      EXPECT_EQ(out[1], kUntouched);
      EXPECT_EQ(out[5], kUntouched);
    }
  }
}

struct BranchCase {
  const char* line;
  uint32_t address;
  Bytes bytes;  // empty: refused
};

// At an address, a branch operand as wide as the listing writes the target is the target;
// as wide as the displacement it is the displacement. The 8-bit branches compare targets by
// their low 16 bits (the listing shows no more), the 16-bit ones by their low 24.
const BranchCase kBranchCases[] = {
    {"BNE $8148", 0x008140, {0xD0, 0x06}},
    {"bne $8100", 0x008140, {0xD0, 0xBE}},
    {"BNE $81C1", 0x008140, {0xD0, 0x7F}},  // the farthest forward
    {"BNE $81C2", 0x008140, {}},
    {"BNE $80C2", 0x008140, {0xD0, 0x80}},  // the farthest back
    {"BNE $80C1", 0x008140, {}},
    {"BRA $8142", 0x008140, {0x80, 0x00}},
    {"BNE $FE", 0x008140, {0xD0, 0xFE}},  // the displacement, as without an address
    {"BPL $0010", 0x00FFF0, {0x10, 0x1E}},   // past the bank's end: 00FFF2 + 1E shows as 0010
    {"BPL $FFF0", 0x010000, {0x10, 0xEE}},   // and back
    {"BEQ $7E0010", 0x7E0000, {0xF0, 0x0E}},  // six digits: a 24-bit target
    {"BEQ $7F0010", 0x7E0000, {}},
    {"BRL $808003", 0x808000, {0x82, 0x00, 0x00}},
    {"BRL $800003", 0x808000, {0x82, 0x00, 0x80}},  // 808000 + 8000 back
    {"BRL $810002", 0x808000, {0x82, 0xFF, 0x7F}},
    {"BRL $810003", 0x808000, {}},
    {"BRL $010010", 0x00FFF0, {0x82, 0x1D, 0x00}},  // into the next bank
    {"BRL $000010", 0xFFFFF0, {0x82, 0x1D, 0x00}},  // past the end of the address space
    {"BRL $1234", 0x808000, {0x82, 0x34, 0x12}},  // the displacement
    {"BRL $12", 0x808000, {}},
    {"PER $808100", 0x808000, {0x62, 0xFD, 0x00}},
    {"PER $1234", 0x808000, {0x62, 0x34, 0x12}},
    {"BNE $123", 0x008140, {0xD0, 0x12}},  // the odd last digit is dropped: two digits
};

TEST_F(EngineTest, BranchTargetsAtTheLinesAddress) {
  for (const BranchCase& c : kBranchCases) {
    SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.address));
    const Assembled a = AssembleAt(c.line, c.address);
    if (c.bytes.empty()) {
      EXPECT_EQ(a.result, -1);
      EXPECT_EQ(a.out[1], kUntouched);
    } else {
      ASSERT_EQ(a.result, 0);
      EXPECT_EQ(Instruction(a), c.bytes);
    }
  }
}

// Without an address only the displacement reads; elsewhere the address changes nothing.
TEST_F(EngineTest, WithoutAnAddressABranchTakesItsDisplacement) {
  EXPECT_EQ(Instruction(Assemble("BNE $FE")), (Bytes{0xD0, 0xFE}));
  EXPECT_EQ(Instruction(Assemble("BRL $1234")), (Bytes{0x82, 0x34, 0x12}));
  EXPECT_EQ(Assemble("BNE $8148").result, -1);
  EXPECT_EQ(Assemble("BRL $808003").result, -1);
  for (const char* line : {"LDA #$12", "LDA #$1234", "LDA $12", "JSR $123456", "MVN #$12,#$34", "ASL"}) {
    SCOPED_TRACE(line);
    const Assembled plain = Assemble(line);
    const Assembled at = AssembleAt(line, 0x808000);
    ASSERT_EQ(plain.result, 0);
    EXPECT_EQ(Instruction(at), Instruction(plain));
  }
  EXPECT_EQ(Instruction(Assemble("LDA #$12")), (Bytes{0xA9, 0x12}));
}

// The listing names an 8-bit branch's target with its absolute label; such a name, or a long
// label, is the target. A direct-page label is as wide as the displacement and stays one.
TEST_F(EngineTest, LabelsAsBranchTargets) {
  ASSERT_EQ(AddABLabel("LOOP", 0x8148), 0);
  ASSERT_EQ(AddLGLabel("FAR", 0x010100), 0);
  ASSERT_EQ(AddLGLabel("AWAY", 0x7F0000), 0);
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  const BranchCase cases[] = {
      {"BNE $LOOP", 0x008140, {0xD0, 0x06}},
      {"BNE $LOOP", 0x7E8140, {0xD0, 0x06}},  // by its low 16 bits, in any bank
      {"BNE $LOOP", 0x008040, {}},
      {"BEQ $FAR", 0x0100F0, {0xF0, 0x0E}},
      {"BRL $FAR  ", 0x00FFF0, {0x82, 0x0D, 0x01}},
      {"PER $FAR", 0x010000, {0x62, 0xFD, 0x00}},
      {"BRL $AWAY", 0x010000, {}},
      {"BNE $ZP", 0x008140, {0xD0, 0x10}},
  };
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.address));
    const Assembled a = AssembleAt(c.line, c.address);
    if (c.bytes.empty()) {
      EXPECT_EQ(a.result, -1);
    } else {
      ASSERT_EQ(a.result, 0);
      EXPECT_EQ(Instruction(a), c.bytes);
    }
  }
  EXPECT_EQ(Assemble("BNE $LOOP").result, -1);
}

// Spellings of other assemblers, each brought onto the row the listing prints from; the
// bytes are checked against ca65 in test_ca65_oracle.cpp. Lines that stay refused beside them.
const LineCase kSpellings[] = {
    {"JML $FEDCBA", true, {0x5C, 0xBA, 0xDC, 0xFE}},
    {"jsl $123456", true, {0x22, 0x56, 0x34, 0x12}},
    {"JML [$1234]", true, {0xDC, 0x34, 0x12}},
    {"JML $1234", false, {}},  // JML names the long jump: six digits or a long label
    {"JSL $1234", false, {}},
    {"JML ($1234)", false, {}},
    {"JSL ($1234,x)", false, {}},
    {"INC", true, {0x1A}},
    {"dec A", true, {0x3A}},
    {"LSR a", true, {0x4A}},
    {"ROL", true, {0x2A}},
    {"ROR A", true, {0x6A}},
    {"LDA A", false, {}},
    {"LDA", false, {}},
    {"BRK", true, {0x00, 0x00}},
    {"COP", true, {0x02, 0x00}},
    {"BRK $12", true, {0x00, 0x12}},
    {"cop $12", true, {0x02, 0x12}},
    {"WDM $12", true, {0x42, 0x12}},
    {"WDM 12", true, {0x42, 0x12}},
    {"WDM #$12", false, {}},
    {"REP", false, {}},  // no other instruction's operand may be left out
    {"REP $30", false, {}},
    {"MVN #$12,#$34", true, {0x54, 0x34, 0x12}},
    {"MVN $12,$34", true, {0x54, 0x34, 0x12}},
    {"mvp #$7E, #$00", true, {0x44, 0x00, 0x7E}},
    {"MVN #18,#52", true, {0x54, 0x34, 0x12}},
    {"MVN #%1,#%10", true, {0x54, 0x02, 0x01}},
    {"MVN $1234", true, {0x54, 0x34, 0x12}},
    {"MVN #$123,#$34", false, {}},
    {"MVN #$12,", false, {}},
    {"MVN ,#$12", false, {}},
    {"MVN #$12,#$34,#$56", false, {}},
    {"MVN #$1x,#$34", false, {}},
    {"LDA $12,X", true, {0xB5, 0x12}},
    {"LDX $12,Y", true, {0xB6, 0x12}},
    {"LDA $12,S", true, {0xA3, 0x12}},
    {"LDA ($12,S),Y", true, {0xB3, 0x12}},
    {"LDA ($12,X)", true, {0xA1, 0x12}},
    {"LDA $123456,X", true, {0xBF, 0x56, 0x34, 0x12}},
};

TEST_F(EngineTest, OtherAssemblersSpellings) { ExpectLines(kSpellings); }

// The operand field holds CORVO_MAX_OPERAND characters: digits up to it are converted (and
// match no row), one more are not read at all.
TEST_F(EngineTest, ParseAsmConvertsOperandsUpToTheOperandField) {
  std::string digits;
  for (int i = 0; i < CORVO_MAX_OPERAND; ++i) digits += static_cast<char>('0' + (i + 1) % 10);
  const Assembled a = Assemble("LDA $" + digits);
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(a.out[0], CORVO_MAX_OPERAND / 2 + 1);
  // The last three pairs typed are the three low bytes.
  EXPECT_EQ((Bytes{a.out[2], a.out[3], a.out[4]}), (Bytes{0x34, 0x12, 0x90}));
  EXPECT_EQ(a.out[1], kUntouched);

  const Assembled b = Assemble("LDA $" + digits + "5");
  EXPECT_EQ(b.result, -1);
  EXPECT_EQ(b.out[2], kUntouched);
}

// Label names as long as the operand field, in every operand form, read and are matched
// without a byte read or written beyond the line or the fields (the lines sit in blocks of
// exactly their size, so the sanitizer build sees any access past them).
TEST_F(EngineTest, NamesAsLongAsTheOperandFieldRead) {
  std::string longName(CORVO_MAX_OPERAND, 'q');
  longName.back() = '_';  // a last character the listing form does not cut on
  std::string absName(CORVO_MAX_OPERAND, 'r');
  std::string dpName(CORVO_MAX_OPERAND, 's');
  ASSERT_EQ(AddLGLabel(longName.c_str(), 0x808000), 0);
  ASSERT_EQ(AddABLabel(absName.c_str(), 0x8123), 0);
  ASSERT_EQ(AddDPLabel(dpName.c_str(), 0x10), 0);
  const struct {
    std::string line;
    Bytes bytes;  // empty: no row
  } cases[] = {
      {"LDA $" + longName + ",X", {0xBF, 0x00, 0x80, 0x80}},
      {"JSL $" + longName, {0x22, 0x00, 0x80, 0x80}},
      {"JMP ($" + absName + ",x)", {0x7C, 0x23, 0x81}},
      {"BNE $" + absName, {0xD0, 0x21}},  // at 808100
      {"BRL $" + longName, {0x82, 0xFD, 0xFE}},
      {"LDA ($" + dpName + ",s),y", {0xB3, 0x10}},
      {"LDA [$" + dpName + "],y", {0xB7, 0x10}},
      {"WDM " + dpName, {0x42, 0x10}},
      {"LDA $" + absName + "r", {}},  // one character more than the field holds
      {"LDA ($" + dpName + "s,s),y", {}},
      {"WDM " + dpName + "s", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<char> exact(c.line.begin(), c.line.end());
    exact.push_back('\0');
    unsigned char* out = new unsigned char[5];
    std::memset(out, kUntouched, 5);
    const int result = ParseASMAt(exact.data(), 0x808100, out);
    if (c.bytes.empty()) {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(out[1], kUntouched);
    } else {
      ASSERT_EQ(result, 0);
      EXPECT_EQ(Bytes(out + 1, out + 1 + out[0]), c.bytes);
    }
    delete[] out;
  }
}

TEST_F(EngineTest, ResolveAddressPrefersLongThenAbsoluteAndTheLastEntryOfATable) {
  // Only a loaded block can repeat a name, within a table or across tables.
  const Block block = BlockBuilder()
                          .Counts(1, 2, 0, 0)
                          .Label("DUP", 0x11, 1)
                          .Label("DUP", 0x2222, 2)
                          .Label("DUP", 0x3333, 2)
                          .Bytes();
  ASSERT_EQ(LoadBlock(block), 0);
  Assembled a = Assemble("LDA $DUP");
  ASSERT_EQ(a.result, 0);
  EXPECT_EQ(Instruction(a), (Bytes{0xAD, 0x33, 0x33}));

  const Block withLong = BlockBuilder()
                             .Counts(1, 1, 2, 0)
                             .Label("DUP", 0x11, 1)
                             .Label("DUP", 0x2222, 2)
                             .Label("DUP", 0x444444, 4)
                             .Label("DUP", 0x555555, 4)
                             .Bytes();
  ASSERT_EQ(LoadBlock(withLong), 0);
  a = Assemble("LDA $DUP");
  ASSERT_EQ(a.result, 0);
  EXPECT_EQ(Instruction(a), (Bytes{0xAF, 0x55, 0x55, 0x55}));

  const Block directOnly = BlockBuilder().Counts(2, 0, 0, 0).Label("DUP", 0x11, 1).Label("DUP", 0x12, 1).Bytes();
  ASSERT_EQ(LoadBlock(directOnly), 0);
  a = Assemble("LDA $DUP");
  ASSERT_EQ(a.result, 0);
  EXPECT_EQ(Instruction(a), (Bytes{0xA5, 0x12}));
}

}  // namespace

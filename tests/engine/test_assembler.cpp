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

// The instruction bytes ParseASM produced (length byte, then that many bytes from out[1]).
Bytes Instruction(const Assembled& a) { return Bytes(a.out + 1, a.out + 1 + a.out[0]); }

struct LineCase {
  const char* line;
  bool matches;
  Bytes bytes;  // opcode and operand bytes when a row matches
};

// Every line of the assembler's documented edge cases, with no labels defined.
const LineCase kEdgeCases[] = {
    {"CLC", true, {0x18}},
    {"ASL a", true, {0x0A}},
    {"ASL A", false, {}},
    {"ASL", false, {}},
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
    {"WDM", false, {}},
    {"BNE $8012", false, {}},
    {"LDA $xyz", true, {0xA5, 0xFF}},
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
    {"LDA $1G", true, {0xA5, 0xFF}},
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
  const Assembled a = Assemble("JMP $LOOP");  // read as hex pairs instead: two bytes FF FF
  ASSERT_EQ(a.result, 0);
  EXPECT_EQ(Instruction(a), (Bytes{0x4C, 0xFF, 0xFF}));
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
};

TEST_F(EngineTest, ResolveAddressConvertsNumbers) {
  const NumberCase cases[] = {
      {"$", "1234", 3, {0x34, 0x12}},
      {"$", "abCD", 3, {0xCD, 0xAB}},
      {"$", "1x34", 3, {0x34, 0xFF}},
      {"#", "70000", 4, {0x70, 0x11, 0x01}},
      {"#", "65536", 4, {0x00, 0x00, 0x01}},
      {"#", "255", 2, {0xFF}},
      {"#", "16777216", 1, {}},  // 0x01000000: the three low bytes are zero
      {"#", "1-2", 4, {0xFF, 0xFF, 0xFF}},
      {"#%", "100000000", 3, {0x00, 0x01}},
      {"#%", "102", 4, {0xFF, 0xFF, 0xFF}},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + c.operand);
    unsigned char out[8];
    std::memset(out, kUntouched, sizeof out);
    char prefix[4] = {};
    std::strcpy(prefix, c.typed);
    int length = static_cast<int>(std::strlen(c.operand) / 2) + 1;
    EXPECT_EQ(resolve_address(c.operand, out, prefix, &length), 0);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(Bytes(out + 2, out + 2 + c.bytes.size()), c.bytes);
    EXPECT_EQ(out[2 + c.bytes.size()], kUntouched);
  }
}

TEST_F(EngineTest, PaddedLongLabelDoesNotAssemble) {
  ASSERT_EQ(AddLGLabel("INIT", 0x808000), 0);
  EXPECT_EQ(Assemble("JSR $INIT  ").result, -1);
  const Assembled a = Assemble("JSR $INIT");
  ASSERT_EQ(a.result, 0);
  EXPECT_EQ(Instruction(a), (Bytes{0x22, 0x00, 0x80, 0x80}));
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
    unsigned char out[8];
    std::memset(out, kUntouched, sizeof out);
    EXPECT_EQ(ParseASM(exact.data(), out), -1);
    EXPECT_EQ(out[1], kUntouched);
    EXPECT_EQ(out[5], kUntouched);
  }
}

TEST_F(EngineTest, ParseAsmConvertsOperandsOfUpToNineteenCharacters) {
  const Assembled a = Assemble("LDA $1234567890123456789");
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(a.out[0], 10);
  EXPECT_EQ((Bytes{a.out[2], a.out[3], a.out[4]}), (Bytes{0x78, 0x56, 0x34}));

  const Assembled b = Assemble("LDA $12345678901234567890");
  EXPECT_EQ(b.result, -1);
  EXPECT_EQ(b.out[2], kUntouched);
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

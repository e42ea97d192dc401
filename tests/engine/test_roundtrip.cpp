// Disassemble, then assemble the instruction column: every opcode and operand form gives
// back its bytes, except the forms whose listing text is not assembler input.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The instruction column: the text after the last tab of a listing line.
std::string InstructionColumn(const char* line) {
  const char* tab = std::strrchr(line, '\t');
  return tab ? tab + 1 : line;
}

// Disassembles `bytes` (an image of exactly their size) and returns the instruction column.
std::string ListingText(const Bytes& bytes) {
  char line[CORVO_MAX_LINE] = {};
  uint32_t offset = 0;
  Disassemble(bytes.data(), static_cast<uint32_t>(bytes.size()), &offset, 0, line);
  EXPECT_EQ(offset, bytes.size());
  return InstructionColumn(line);
}

struct Result {
  int code;
  Bytes bytes;
};

Result AssembleText(const std::string& text) {
  unsigned char out[8] = {};
  const int code = ParseASM(text.c_str(), out);
  return {code, code == 0 ? Bytes(out + 1, out + 1 + out[0]) : Bytes{}};
}

const uint8_t kOperands[][3] = {
    {0x00, 0x00, 0x00}, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF},
    {0xFF, 0xFF, 0xFF}, {0x80, 0x0A, 0xF0}, {0x01, 0x9B, 0x7E},
};

TEST_F(EngineTest, EveryOpcodeAssemblesBackFromItsListing) {
  const CorvoOpcode* table = get_OpcodeTable();
  std::set<int> exceptions;
  int checked = 0;
  for (int width : {1, 0}) {
    for (int op = 0; op < 256; ++op) {
      for (const auto& operand : kOperands) {
        set_aflag(width);
        set_xflag(width);
        const unsigned char probe[4] = {static_cast<uint8_t>(op), operand[0], operand[1], operand[2]};
        const int length = next_bytes(probe, 4, 0);
        const Bytes bytes(probe, probe + length);
        const std::string text = ListingText(bytes);
        SCOPED_TRACE(text + (width ? " (8-bit widths)" : " (16-bit widths)"));

        const Result result = AssembleText(text);
        if (table[op].kind == CORVO_RELATIVE || op == 0x42) {
          // Branches show their target, WDM its bare byte: neither is assembler input.
          EXPECT_EQ(result.code, -1);
          exceptions.insert(op);
          continue;
        }
        ASSERT_EQ(result.code, 0);
        EXPECT_EQ(result.bytes, bytes);
        ++checked;
      }
    }
  }
  EXPECT_EQ(exceptions, (std::set<int>{0x10, 0x30, 0x42, 0x50, 0x62, 0x70, 0x80, 0x82, 0x90,
                                       0xB0, 0xD0, 0xF0}));
  EXPECT_EQ(checked, 2 * 244 * static_cast<int>(std::size(kOperands)));
}

TEST_F(EngineTest, RelativeOperandsAssembleFromTheirDisplacement) {
  const CorvoOpcode* table = get_OpcodeTable();
  for (int op = 0; op < 256; ++op) {
    if (table[op].kind != CORVO_RELATIVE) continue;
    for (const auto& operand : kOperands) {
      char text[32];
      if (table[op].sizeClass == 1)
        std::snprintf(text, sizeof text, "%s $%.02X", table[op].mnemonic, operand[0]);
      else
        std::snprintf(text, sizeof text, "%s $%.02X%.02X", table[op].mnemonic, operand[1], operand[0]);
      SCOPED_TRACE(text);
      const Result result = AssembleText(text);
      ASSERT_EQ(result.code, 0);
      Bytes expected{static_cast<uint8_t>(op), operand[0]};
      if (table[op].sizeClass == 2) expected.push_back(operand[1]);
      EXPECT_EQ(result.bytes, expected);
    }
  }
}

TEST_F(EngineTest, WdmTakesNoAssembledForm) {
  EXPECT_EQ(ListingText({0x42, 0x12}), "WDM 12");
  EXPECT_EQ(AssembleText("WDM 12").code, -1);
  EXPECT_EQ(AssembleText("WDM $12").code, -1);
}

TEST_F(EngineTest, LongLabelsRoundTripOnlyWithoutPadding) {
  ASSERT_EQ(AddLGLabel("INIT", 0x808000), 0);
  ASSERT_EQ(AddLGLabel("RESETS", 0x809000), 0);
  const Bytes padded = {0x22, 0x00, 0x80, 0x80};
  EXPECT_EQ(ListingText(padded), "JSR $INIT  ");
  EXPECT_EQ(AssembleText("JSR $INIT  ").code, -1);

  const Bytes sixLetters = {0x5C, 0x00, 0x90, 0x80};
  EXPECT_EQ(ListingText(sixLetters), "JMP $RESETS");
  EXPECT_EQ(AssembleText("JMP $RESETS").bytes, sixLetters);

  const Bytes indexed = {0xBF, 0x00, 0x90, 0x80};
  EXPECT_EQ(ListingText(indexed), "LDA $RESETS,x");
  EXPECT_EQ(AssembleText("LDA $RESETS,x").bytes, indexed);
}

TEST_F(EngineTest, NamedOperandsRoundTrip) {
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  ASSERT_EQ(AddABLabel("LOOP", 0x8123), 0);
  const Bytes cases[] = {
      {0xA5, 0x10}, {0xB1, 0x10}, {0xA3, 0x10}, {0xAD, 0x23, 0x81},
      {0x7C, 0x23, 0x81}, {0x54, 0x23, 0x81}, {0xC2, 0x10},
  };
  for (const Bytes& bytes : cases) {
    const std::string text = ListingText(bytes);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find_first_of("ZL"), std::string::npos);
    EXPECT_EQ(AssembleText(text).bytes, bytes);
  }
}

}  // namespace

// Listing lines: the exact text of every case, width tracking, notes and the image's end.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

class DisassembleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    set_mapping(0x20);  // LoROM: offset 0 is 008000
  }

  // Disassembles one line at `offset` of `image`, returning the text and moving `offset`.
  // DisassembleLine writes the same line, from the same widths, and tells its length.
  std::string Line(const std::vector<unsigned char>& image, uint32_t& offset, int track = 1) {
    const int a = get_aflag();
    const int x = get_xflag();
    uint32_t second = offset;
    char out[CORVO_MAX_LINE];
    std::memset(out, '#', sizeof out);
    Disassemble(image.data(), static_cast<uint32_t>(image.size()), &offset, track, out);
    const int afterA = get_aflag();
    const int afterX = get_xflag();

    set_aflag(a);
    set_xflag(x);
    char measured[CORVO_MAX_LINE];
    std::memset(measured, '#', sizeof measured);
    const int length = DisassembleLine(image.data(), static_cast<uint32_t>(image.size()), &second, track, measured);
    EXPECT_EQ(length, static_cast<int>(std::strlen(measured)));
    EXPECT_STREQ(measured, out);
    EXPECT_EQ(second, offset);
    EXPECT_EQ(get_aflag(), afterA);
    EXPECT_EQ(get_xflag(), afterX);
    return out;
  }
};

TEST_F(DisassembleTest, WorkedExample) {
  const std::vector<unsigned char> image = {0x78, 0x18, 0xFB, 0xC2, 0x30, 0xA9, 0x34, 0x12};
  uint32_t at = 0;
  EXPECT_EQ(Line(image, at), "008000:\t\t78\t\t\tSEI");
  EXPECT_EQ(at, 1u);
  EXPECT_EQ(Line(image, at), "008001:\t\t18\t\t\tCLC");
  EXPECT_EQ(Line(image, at), "008002:\t\tFB\t\t\tXCE");
  EXPECT_EQ(Line(image, at), "008003:\t\tC230\t\t\tREP #$30");
  EXPECT_EQ(at, 5u);
  EXPECT_EQ(Line(image, at), "008005:\t\tA93412\t\t\tLDA #$1234");
  EXPECT_EQ(at, 8u);
}

struct FormatCase {
  std::vector<unsigned char> bytes;
  int aflag;
  int xflag;
  const char* line;
  uint32_t length;
};

class DisassembleFormatTest : public DisassembleTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DisassembleFormatTest, CaseOfTheTable) {
  const FormatCase& c = GetParam();
  set_aflag(c.aflag);
  set_xflag(c.xflag);
  std::vector<unsigned char> image = c.bytes;
  image.resize(8, 0xEA);
  uint32_t at = 0;
  EXPECT_EQ(Line(image, at), c.line);
  EXPECT_EQ(at, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisassembleFormatTest,
    ::testing::Values(
        FormatCase{{0x0A}, 1, 1, "008000:\t\t0A\t\t\tASL a", 1},
        FormatCase{{0xEA}, 1, 1, "008000:\t\tEA\t\t\tNOP", 1},
        FormatCase{{0xA5, 0x10}, 1, 1, "008000:\t\tA510\t\t\tLDA $10", 2},
        FormatCase{{0xB1, 0x10}, 1, 1, "008000:\t\tB110\t\t\tLDA ($10),y", 2},
        FormatCase{{0xB3, 0x10}, 1, 1, "008000:\t\tB310\t\t\tLDA ($10,s),y", 2},
        FormatCase{{0x00, 0x10}, 1, 1, "008000:\t\t0010\t\t\tBRK #$10", 2},
        FormatCase{{0x42, 0x10}, 1, 1, "008000:\t\t4210\t\t\tWDM 10", 2},
        FormatCase{{0x10, 0xFE}, 1, 1, "008000:\t\t10FE\t\t\tBPL $8000", 2},
        FormatCase{{0xD0, 0x10}, 1, 1, "008000:\t\tD010\t\t\tBNE $8012", 2},
        FormatCase{{0xA9, 0x12, 0x34}, 1, 1, "008000:\t\tA912\t\t\tLDA #$12", 2},
        FormatCase{{0xA9, 0x12, 0x34}, 0, 1, "008000:\t\tA91234\t\t\tLDA #$3412", 3},
        FormatCase{{0xA2, 0x12, 0x34}, 0, 1, "008000:\t\tA212\t\t\tLDX #$12", 2},
        FormatCase{{0xA2, 0x12, 0x34}, 1, 0, "008000:\t\tA21234\t\t\tLDX #$3412", 3},
        FormatCase{{0xBD, 0x34, 0x12}, 1, 1, "008000:\t\tBD3412\t\t\tLDA $1234,x", 3},
        FormatCase{{0x7C, 0x34, 0x12}, 1, 1, "008000:\t\t7C3412\t\t\tJMP ($1234,x)", 3},
        FormatCase{{0x54, 0x7E, 0x7F}, 1, 1, "008000:\t\t547E7F\t\t\tMVN $7F7E", 3},
        FormatCase{{0xDC, 0x34, 0x12}, 1, 1, "008000:\t\tDC3412\t\t\tJMP [$1234]", 3},
        FormatCase{{0x82, 0xFD, 0xFF}, 1, 1, "008000:\t\t82FDFF\t\t\tBRL $008000", 3},
        FormatCase{{0x62, 0x00, 0x00}, 1, 1, "008000:\t\t620000\t\t\tPER $008003", 3},
        FormatCase{{0x22, 0x56, 0x34, 0x12}, 1, 1, "008000:\t\t22563412\t\tJSR $123456", 4},
        FormatCase{{0xBF, 0x56, 0x34, 0x12}, 1, 1, "008000:\t\tBF563412\t\tLDA $123456,x", 4}));

TEST_F(DisassembleTest, RepTrackingWidensOnlyWhenAsked) {
  const std::vector<unsigned char> image = {0xC2, 0x30, 0xA9, 0x34, 0x12, 0xA2, 0x00, 0x00};
  uint32_t at = 0;
  Line(image, at, 0);
  EXPECT_EQ(Line(image, at, 0), "008002:\t\tA934\t\t\tLDA #$34");
  set_aflag(1);
  set_xflag(1);
  at = 0;
  Line(image, at, 1);
  EXPECT_EQ(Line(image, at, 1), "008002:\t\tA93412\t\t\tLDA #$1234");
  EXPECT_EQ(Line(image, at, 1), "008005:\t\tA20000\t\t\tLDX #$0000");
}

TEST_F(DisassembleTest, SepNarrowsOnlyTheNamedRegisters) {
  set_aflag(0);
  set_xflag(0);
  const std::vector<unsigned char> image = {0xE2, 0x20, 0xEA};
  uint32_t at = 0;
  Line(image, at);
  EXPECT_EQ(get_aflag(), 1);
  EXPECT_EQ(get_xflag(), 0);
}

TEST_F(DisassembleTest, NoteAppliesToItsOwnLineAndAfter) {
  const std::vector<unsigned char> image = {0xA9, 0x34, 0x12, 0xA9, 0x78, 0x56};
  AddFlagChange(0, 0, 1);
  uint32_t at = 0;
  EXPECT_EQ(Line(image, at), "008000:\t\tA93412\t\t\tLDA #$1234");
  EXPECT_EQ(Line(image, at), "008003:\t\tA97856\t\t\tLDA #$5678");
  EXPECT_EQ(get_aflag(), 0);
}

TEST_F(DisassembleTest, OperandsAreNamedFromTheirTables) {
  AddDPLabel("ZP", 0x10);
  AddABLabel("HERE", 0x8000);
  AddLGLabel("INIT", 0x808000);
  AddLGLabel("TOP", 0x008000);
  const std::vector<unsigned char> image = {0xA5, 0x10, 0x10, 0xFC, 0x22, 0x00, 0x80, 0x80,
                                            0xBF, 0x00, 0x80, 0x80, 0xA9, 0x10, 0xC2, 0x10};
  uint32_t at = 0;
  EXPECT_EQ(Line(image, at), "TOP   :\t\tA510\t\t\tLDA $ZP");
  EXPECT_EQ(Line(image, at), "008002:\t\t10FC\t\t\tBPL $HERE");
  EXPECT_EQ(Line(image, at), "008004:\t\t22008080\t\tJSR $INIT  ");
  EXPECT_EQ(Line(image, at), "008008:\t\tBF008080\t\tLDA $INIT  ,x");
  EXPECT_EQ(Line(image, at), "00800C:\t\tA910\t\t\tLDA #$10");  // immediates never named
  EXPECT_EQ(Line(image, at), "00800E:\t\tC210\t\t\tREP #$ZP");    // one-byte operands are
}

TEST_F(DisassembleTest, LongRelativeCarriesIntoTheBank) {
  set_fastrom(1);
  std::vector<unsigned char> image(0x8000, 0xEA);
  image[0x8000 - 3] = 0x82;  // at 80FFFD, forward across FFFF
  image[0x8000 - 2] = 0x10;
  image[0x8000 - 1] = 0x00;
  uint32_t at = 0;
  std::vector<unsigned char> back = {0x82, 0x00, 0x80};  // at 808000: 808003 - 8000
  EXPECT_EQ(Line(back, at), "808000:\t\t820080\t\t\tBRL $800003");
  at = 0x8000 - 3;
  EXPECT_EQ(Line(image, at), "80FFFD:\t\t821000\t\t\tBRL $810010");
}

TEST_F(DisassembleTest, CutOffInstructionShowsWhatExists) {
  const std::vector<unsigned char> image = {0xEA, 0x22, 0x56, 0x34};
  uint32_t at = 1;
  EXPECT_EQ(Line(image, at), "008001:\t\t225634\t\t\tJSR ?");
  EXPECT_EQ(at, 4u);
  EXPECT_EQ(Line(image, at), "");  // at the end: empty, no advance
  EXPECT_EQ(at, 4u);
  at = 99;
  EXPECT_EQ(Line(image, at), "");
  EXPECT_EQ(at, 99u);

  const std::vector<unsigned char> rep = {0xC2};  // no operand byte: no tracking
  at = 0;
  EXPECT_EQ(Line(rep, at), "008000:\t\tC2\t\t\tREP ?");
  EXPECT_EQ(get_aflag(), 1);
  EXPECT_EQ(get_xflag(), 1);
}

// Whole names of CORVO_MAX_NAME characters in the address label and in the operand, for every
// opcode and width pair: each line holds both names whole and fits a block of exactly
// CORVO_MAX_LINE bytes (a heap block, so that the sanitizer build sees any write past it),
// and the longest of them fills it.
TEST_F(DisassembleTest, LongestLinesFitTheBuffer) {
  auto name = [](char c) { return std::string(CORVO_MAX_NAME, c); };
  // The image at 008000: the opcode, then 10 20 30. Every value any operand looks up has a
  // name: the direct page 10, the absolute 2010 and the branch target 8012, the long 302010
  // and the 16-bit relative target 00A013.
  ASSERT_EQ(AddLGLabel(name('A').c_str(), 0x008000), 0);
  ASSERT_EQ(AddDPLabel(name('D').c_str(), 0x10), 0);
  ASSERT_EQ(AddABLabel(name('B').c_str(), 0x2010), 0);
  ASSERT_EQ(AddABLabel(name('R').c_str(), 0x8012), 0);
  ASSERT_EQ(AddLGLabel(name('L').c_str(), 0x302010), 0);
  ASSERT_EQ(AddLGLabel(name('T').c_str(), 0x00A013), 0);
  // A longer name shows its first CORVO_MAX_NAME characters.
  ASSERT_EQ(AddLGLabel((name('A') + "A").c_str(), 0x123456), 0);

  std::size_t longest = 0;
  for (int op = 0; op < 256; ++op) {
    for (int widths = 0; widths < 4; ++widths) {
      const std::vector<unsigned char> image = {static_cast<unsigned char>(op), 0x10, 0x20, 0x30};
      set_aflag(widths & 1);
      set_xflag(widths >> 1);
      auto out = std::make_unique<char[]>(CORVO_MAX_LINE);
      uint32_t at = 0;
      const int told = DisassembleLine(image.data(), 4, &at, 1, out.get());
      const std::size_t length = strnlen(out.get(), CORVO_MAX_LINE);
      ASSERT_EQ(static_cast<std::size_t>(told), length) << "opcode " << op;
      ASSERT_LT(length, static_cast<std::size_t>(CORVO_MAX_LINE)) << "opcode " << op;
      const std::string line(out.get(), length);
      EXPECT_EQ(line.rfind(name('A') + ":\t\t", 0), 0u) << line;
      // The operand's name by size class and kind (0 fixed, 1 relative); none for immediates.
      const CorvoOpcode& row = get_OpcodeTable()[op];
      char operand = 0;
      if (row.kind == CORVO_FIXED || row.kind == CORVO_RELATIVE) {
        const char names[4][2] = {{0, 0}, {'D', 'R'}, {'B', 'T'}, {'L', 'L'}};
        operand = names[row.sizeClass][row.kind];
      }
      if (operand != 0) {
        const std::string instruction = std::string(row.mnemonic) + " " + row.prefix + name(operand) + row.suffix;
        EXPECT_EQ(line.substr(line.rfind('\t') + 1), instruction) << "opcode " << op;
      }
      longest = std::max(longest, length);
    }
  }
  EXPECT_EQ(longest, static_cast<std::size_t>(CORVO_MAX_LINE - 1));  // the bound is exact

  const std::vector<unsigned char> jsr = {0x22, 0x56, 0x34, 0x12};
  uint32_t at = 0;
  EXPECT_EQ(Line(jsr, at), name('A') + ":\t\t22563412\t\tJSR $" + name('A'));
}

}  // namespace

// Where a jump lands and where Page Up backs up to: the widths and instruction starts of the
// straight listing from the nearest width note, on programs assembled by ca65 and on small
// hand-made images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_fixture.h"
#include "codeview/code_nav.h"
#include "fake_host.h"
#include "width_program.h"

namespace corvedit {
namespace {

using corvedit::testing::AssembleWidthProgram;
using corvedit::testing::WidthProgram;

std::string Text(const CodeView& view, int line) { return view.LineTable[line].text; }

// Straight-line code whose widths change by REP and SEP only: ca65 (.smart) states the widths
// of every instruction, which the listing from the note at the reset must show wherever a
// jump lands.
constexpr const char* kStraightProgram = R"(
reset:
  sei
  clc
  xce
  rep #$30
  lda #$1234
  ldx #$5678
  sep #$20
  lda #$12
  ldy #$3456
  sta $2100
  rep #$20
  sep #$10
  lda #$abcd
  ldx #$12
  cpy #$34
  sep #$30
  lda #$56
  and #$78
  rep #$10
  ldy #$9abc
  rep #$20
  ora #$def0
  bit #$1111
  sep #$20
  eor #$22
  stp
)";

struct Pair {
  int a;
  int x;
};

class StraightListingTest : public CodeViewTest {
 protected:
  // The widths the top line was decoded with, and where the next line starts.
  void ExpectTop(uint32_t top, int a, int x, uint32_t next) {
    EXPECT_EQ(view.LineTable[0].offset, static_cast<int32_t>(top));
    EXPECT_EQ(view.LineTable[0].aflag, a) << Text(view, 0);
    EXPECT_EQ(view.LineTable[0].xflag, x) << Text(view, 0);
    EXPECT_EQ(view.LineTable[1].offset, static_cast<int32_t>(next)) << Text(view, 0);
  }
  void SetWidths(int a, int x) {
    set_aflag(a);
    set_xflag(x);
  }
};

TEST_F(StraightListingTest, GotoLandsWithTheWidthsCa65AssembledEveryInstructionWith) {
  CORVO_SKIP_WITHOUT_CA65();
  WidthProgram program = AssembleWidthProgram(kStraightProgram);
  ASSERT_TRUE(program.ok) << program.error;
  rom = program.rom;
  AddFlagChange(0, 1, 1);  // the reset runs in emulation mode: 8 bits
  for (const auto& [offset, ins] : program.instructions) {
    // Wherever the view came from, with whatever widths it left.
    for (const Pair before : {Pair{0, 0}, Pair{1, 1}, Pair{0, 1}}) {
      SCOPED_TRACE("offset " + std::to_string(offset) + " from widths " + std::to_string(before.a) +
                   std::to_string(before.x));
      SetWidths(before.a, before.x);
      ASSERT_EQ(CodeViewGoTo(view, rom, offset), 0);
      ExpectTop(offset, ins.a == 8, ins.x == 8, offset + ins.length);
    }
  }
}

TEST_F(StraightListingTest, WithoutANoteBeforeTheTargetTheWidthsStayAsTheyWere) {
  MakeRom(0x1000);
  Put(0x100, {0xA9, 0x34, 0x12, 0xEA});  // LDA #imm
  AddFlagChange(0x200, 1, 1);             // after the target: not before it
  SetWidths(0, 1);
  CodeViewGoTo(view, rom, 0x100);
  ExpectTop(0x100, 0, 1, 0x103);
  SetWidths(1, 1);
  CodeViewGoTo(view, rom, 0x100);
  ExpectTop(0x100, 1, 1, 0x102);
}

TEST_F(StraightListingTest, ANoteInAnotherBankDoesNotCount) {
  MakeRom(0x10000);  // LoROM: bank 0 ends at offset 0x7FFF
  Put(0x7FF0, {0xC2, 0x20});  // REP #$20 in bank 0
  AddFlagChange(0x7FF0, 1, 1);
  Put(0x8000, {0xA9, 0x34, 0x12});  // LDA #imm, first bytes of bank 1
  SetWidths(1, 1);
  CodeViewGoTo(view, rom, 0x8000);
  ExpectTop(0x8000, 1, 1, 0x8002);
  // The same note and bytes within one bank: the REP makes A 16 bits.
  Put(0x7FF2, {0xA9, 0x34, 0x12});
  CodeViewGoTo(view, rom, 0x7FF2);
  ExpectTop(0x7FF2, 0, 1, 0x7FF5);
}

// A mapping plug-in whose one bank spans the whole image: only the reach bounds the walk.
uint32_t OneBank(uint32_t offset) { return 0xC00000 | (offset & 0xFFFF); }
uint32_t FromOneBank(uint32_t address) { return address & 0xFFFF; }

TEST_F(StraightListingTest, ANoteBeyondTheReachDoesNotCount) {
  MakeRom(0x30000);
  MapAddressConversionDllFunction(OneBank, FromOneBank);
  AddFlagChange(0, 0, 0);
  for (uint32_t target : {0xFFFFu, 0x10000u}) Put(target, {0xA9, 0x34, 0x12});
  SetWidths(1, 1);
  CodeViewGoTo(view, rom, 0xFFFF);  // NOPs all the way: 16 bits from the note
  ExpectTop(0xFFFF, 0, 0, 0x10002);
  SetWidths(1, 1);
  CodeViewGoTo(view, rom, 0x10000);  // 64 KiB away: as it was
  ExpectTop(0x10000, 1, 1, 0x10002);
  UnMapAddressConversionDllFunction();
}

TEST_F(StraightListingTest, ATargetInsideAnInstructionTakesThatInstructionsWidths) {
  MakeRom(0x1000);
  AddFlagChange(0x100, 1, 1);
  // REP #$A9 (A to 16 bits) at 0x100; at 0x101, inside it, the byte A9 is LDA #imm.
  Put(0x100, {0xC2, 0xA9, 0xA9, 0x34, 0x12, 0xEA});
  SetWidths(0, 0);
  CodeViewGoTo(view, rom, 0x101);
  ExpectTop(0x101, 1, 1, 0x103);  // the REP has not happened inside itself: 8 bits
  // Right after it, the REP has had its say.
  CodeViewGoTo(view, rom, 0x102);
  ExpectTop(0x102, 0, 1, 0x105);
  // A target in the middle of LDA #$1234 listed at 16 bits takes 16 bits.
  Put(0x200, {0xC2, 0x20, 0xA9, 0xA9, 0x12, 0xEA, 0xEA});
  AddFlagChange(0x200, 1, 1);
  SetWidths(1, 1);
  CodeViewGoTo(view, rom, 0x203);  // A9 12 EA at 16 bits
  ExpectTop(0x203, 0, 1, 0x206);
}

TEST_F(StraightListingTest, TheNearestNoteDecides) {
  MakeRom(0x1000);
  AddFlagChange(0x100, 0, 0);
  AddFlagChange(0x104, 1, 0);  // nearer the target than the note at 0x100
  Put(0x104, {0xA9, 0x34, 0xA9, 0x34, 0x12, 0xEA});  // LDA #$34 at 8 bits, then LDA again
  SetWidths(0, 0);
  CodeViewGoTo(view, rom, 0x106);
  ExpectTop(0x106, 1, 0, 0x108);
}

// ---- Returns and follows ----

TEST_F(StraightListingTest, AReturnListsTheCallerAsTheStraightListingFromItsNoteDoes) {
  MakeRom(0x2000);
  AddFlagChange(0x100, 1, 1);
  // REP #$10, LDX #$0002, NOP, JSR $9000: listed at 8 bits from 0x102, LDX #$02 and BRK #$EA.
  Put(0x100, {0xC2, 0x10, 0xA2, 0x02, 0x00, 0xEA, 0x20, 0x00, 0x90});
  Put(0x1000, {0x60});                                          // RTS
  testing::FakeHost host;
  for (const bool byCommand : {true, false}) {
    SCOPED_TRACE(byCommand ? "Return from Subroutine" : "a follow of the RTS");
    // The view came to 0x102 with the wrong widths, and stepped through the call from there.
    SetWidths(1, 1);
    view.CodeTop = 0x102;
    RefreshCodeLines(view, rom);
    ASSERT_EQ(Text(view, 0), "008102:\t\tA202\t\t\tLDX #$02");
    ASSERT_TRUE(FollowListingLine(view, rom, host, 2, 1));  // JSR $9000 on line 2
    ASSERT_EQ(view.CodeTop, 0x1000);
    RefreshCodeLines(view, rom);
    if (byCommand) {
      ReturnFromSubroutine(view, rom);
    } else {
      FollowListingLine(view, rom, host, 0, 0);  // the RTS
      RefreshCodeLines(view, rom);
    }
    EXPECT_EQ(view.CodeTop, 0x102);
    EXPECT_EQ(Text(view, 0), "008102:\t\tA20200\t\t\tLDX #$0002");
  }
  // With no note before the caller, the widths it was listed with, as before.
  KillFlag(0x100);
  SetWidths(1, 1);
  view.CodeTop = 0x102;
  RefreshCodeLines(view, rom);
  ASSERT_TRUE(FollowListingLine(view, rom, host, 2, 1));
  RefreshCodeLines(view, rom);
  ReturnFromSubroutine(view, rom);
  EXPECT_EQ(Text(view, 0), "008102:\t\tA202\t\t\tLDX #$02");
}

TEST_F(StraightListingTest, AFollowFromAListingLineKeepsTheLinesWidthsAndOneByOffsetLands) {
  MakeRom(0x2000);
  AddFlagChange(0x1000, 1, 1);
  Put(0x1000, {0xEA, 0xA9, 0x34, 0x12});  // NOP, LDA #imm: 8 bits in the note's listing
  Put(0x100, {0xC2, 0x20, 0x4C, 0x01, 0x90});  // REP #$20, JMP $9001
  testing::FakeHost host;
  SetWidths(1, 1);
  Top(0x100);
  // The jump's line was decoded with A at 16 bits: the processor arrives with them.
  ASSERT_TRUE(FollowListingLine(view, rom, host, 1, 0));
  RefreshCodeLines(view, rom);
  ExpectTop(0x1001, 0, 1, 0x1004);
  // A follow that names only the instruction's offset has no line widths: it lands.
  Top(0x100);
  ASSERT_TRUE(FollowLine(view, rom, host, 0x102, 0));
  RefreshCodeLines(view, rom);
  ExpectTop(0x1001, 1, 1, 0x1003);
}

// ---- The thumb ----

TEST_F(StraightListingTest, TheThumbFollowsTheTopAfterAGoto) {
  MakeRom(0x100000);
  view.VisibleLines = 18;
  CodeUpdate update;
  ASSERT_EQ(CodeViewGoTo(view, rom, 0x80000, &update), 0);
  EXPECT_EQ(update.thumb, static_cast<int>(uint64_t{0x80000} * 100 / (0x100000 - 16 * 18)));
  // Past the last top scrolling reaches: the thumb at the bottom, the top where it was put.
  ASSERT_EQ(CodeViewGoTo(view, rom, 0xFFFFF, &update), 0);
  EXPECT_EQ(update.thumb, 100);
  EXPECT_EQ(view.CodeTop, 0xFFFFF);
}

// ---- Page Up ----

TEST_F(StraightListingTest, PageUpAfterAJumpBacksUpAlongTheNotesListing) {
  CORVO_SKIP_WITHOUT_CA65();
  WidthProgram program = AssembleWidthProgram(kStraightProgram);
  ASSERT_TRUE(program.ok) << program.error;
  rom = program.rom;
  AddFlagChange(0, 1, 1);
  std::vector<uint32_t> starts;
  for (const auto& entry : program.instructions) starts.push_back(entry.first);
  view.VisibleLines = 5;
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE("from offset " + std::to_string(starts[i]));
    SetWidths(0, 0);
    CodeViewGoTo(view, rom, starts[i]);
    ScrollCode(view, rom, ScrollRequest::PageUp);
    const size_t back = i >= 5 ? i - 5 : 0;
    const auto& ins = program.instructions.at(starts[back]);
    ExpectTop(starts[back], ins.a == 8, ins.x == 8, starts[back] + ins.length);
  }
}

TEST_F(StraightListingTest, PageUpTakesTheHistoryFirstThenDecodesBackFromTheJump) {
  MakeRom(0x1000);
  // Instructions of 3, 2, 4, 1, 3, 2, 4, 1 ... bytes from 0x100 on (8-bit widths, no notes).
  const std::vector<std::vector<uint8_t>> cycle = {{0xAD, 0x00, 0x80}, {0xA5, 0x10}, {0x22, 0x00, 0x80, 0x00}, {0xEA}};
  std::vector<uint32_t> starts;
  uint32_t at = 0x100;
  for (int i = 0; i < 40; ++i) {
    starts.push_back(at);
    for (uint8_t b : cycle[i % 4]) rom.RomImage[at++] = b;
  }
  view.VisibleLines = 10;
  // Right after the jump: ten instructions back.
  CodeViewGoTo(view, rom, starts[30]);
  ScrollCode(view, rom, ScrollRequest::PageUp);
  EXPECT_EQ(view.CodeTop, static_cast<int32_t>(starts[20]));
  // Three lines down after the jump: those three from the history, seven decoded.
  CodeViewGoTo(view, rom, starts[30]);
  for (int i = 0; i < 3; ++i) ScrollCode(view, rom, ScrollRequest::LineDown);
  ASSERT_EQ(view.CodeTop, static_cast<int32_t>(starts[33]));
  ScrollCode(view, rom, ScrollRequest::PageUp);
  EXPECT_EQ(view.CodeTop, static_cast<int32_t>(starts[23]));
  EXPECT_EQ(view.StepHistory->Count(), 0);
}

TEST_F(StraightListingTest, PageUpWithNothingFallingIntoStepMovesABytePerLine) {
  // JSR long (4 bytes) everywhere, LDA #imm (2 bytes) at every fourth offset below the top:
  // every decoding from before the top steps over it.
  MakeRom(0x1000, 0x22);
  for (uint32_t at = 0x200; at >= 0x100; at -= 4) rom.RomImage[at] = 0xA9;
  CodeViewGoTo(view, rom, 0x200);
  ScrollCode(view, rom, ScrollRequest::PageUp);
  EXPECT_EQ(view.CodeTop, 0x200 - 10);
}

TEST_F(StraightListingTest, PageUpAboveTheNoteGoesOnBeforeIt) {
  MakeRom(0x1000);  // NOPs
  AddFlagChange(0x104, 1, 1);
  Put(0x104, {0xA9, 0x12});  // LDA #$12 at the note, then NOPs
  CodeViewGoTo(view, rom, 0x108);
  ScrollCode(view, rom, ScrollRequest::PageUp);
  // 0x107, 0x106 and the LDA at 0x104 from the note's listing, then seven NOPs before it.
  EXPECT_EQ(view.CodeTop, 0x104 - 7);
  // Near offset 0: no further than the start.
  view.CodeTop = 3;
  ScrollCode(view, rom, ScrollRequest::PageUp);
  EXPECT_EQ(view.CodeTop, 0);
}

}  // namespace
}  // namespace corvedit

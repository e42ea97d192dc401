/*
 * Tests the code view's navigation against small LoROM images of NOPs with chosen bytes placed in
 * them, going through the CodeView, its StepHistory, CallTrace and CallWidths stacks and the
 * engine's width flags. Scrolling, clamping and the thumb come first, then how refreshes decode
 * lines with the A and X widths, then following branches, jumps, calls and returns. Stacks, go-to
 * and the pixel geometry of clicks and hovering close it. Most tests call Top first, because Top
 * sets CodeTop and refreshes LineTable, and the follow, click and hover calls read that table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "code_fixture.h"
#include "codeview/code_geometry.h"
#include "codeview/code_nav.h"
#include "fake_host.h"

namespace corvedit {
namespace {

// Reads the decoded text of a refreshed line; the format is SNES address, colon, two tabs, the raw
// bytes in hex, tabs, then the mnemonic.
std::string Text(const CodeView& view, int line) { return view.LineTable[line].text; }

// ---- Scrolling ----

TEST_F(CodeViewTest, LineDownThriceAndUpThriceReturnsExactly) {
  // 0x1000 NOPs; offset 0x200 of a LoROM image shows as address 008200.
  MakeRom(0x1000);
  Put(0x200, {0x22, 0x00, 0x80, 0x00,  // JSR long: 4 bytes
              0xA5, 0x10,              // LDA dp: 2
              0xEA,                    // NOP: 1
              0xAD, 0x00, 0x80});      // LDA abs: 3
  // Each LineDown below moves by the length of the top instruction (4, 2, then 1). The three
  // LineUps give back exactly those lengths, which the empty StepHistory at the end confirms.
  Top(0x200);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  EXPECT_EQ(view.CodeTop, 0x204);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  EXPECT_EQ(view.CodeTop, 0x206);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  EXPECT_EQ(view.CodeTop, 0x207);
  EXPECT_EQ(view.LineTable[0].offset, 0x207);
  ScrollCode(view, rom, ScrollRequest::LineUp);
  EXPECT_EQ(view.CodeTop, 0x206);
  ScrollCode(view, rom, ScrollRequest::LineUp);
  EXPECT_EQ(view.CodeTop, 0x204);
  ScrollCode(view, rom, ScrollRequest::LineUp);
  EXPECT_EQ(view.CodeTop, 0x200);
  EXPECT_EQ(view.StepHistory->Count(), 0);
  EXPECT_EQ(view.LineTable[0].offset, 0x200);
  EXPECT_EQ(Text(view, 0), "008200:\t\t22008000\t\tJSR $008000");
}

// One case for LineUp with nothing in StepHistory; the view has to guess where the instruction
// before the top begins.
struct GuessCase {
  const char* name;
  // Offset of the top line before the LineUp.
  int32_t top;
  // Bytes put into the NOP image at their offsets before the top is set.
  std::vector<std::pair<uint32_t, uint8_t>> bytes;
  // The CodeTop expected after one LineUp.
  int32_t expected;
};

// Runs each GuessCase on a fresh fixture.
class LineUpGuess : public CodeViewTest, public ::testing::WithParamInterface<GuessCase> {};

TEST_P(LineUpGuess, EmptyHistory) {
  MakeRom(0x1000);
  // Written straight into RomImage, because Put takes a list and not a vector of pairs.
  for (auto [offset, value] : GetParam().bytes) rom.RomImage[offset] = value;
  Top(GetParam().top);
  ScrollCode(view, rom, ScrollRequest::LineUp);
  EXPECT_EQ(view.CodeTop, GetParam().expected);
}

// The expected tops show the guess checks 1, 2, 3 and 4 bytes back in that order and takes the
// first whose instruction is exactly that long. With none it goes 5 back, never below 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineUpGuess,
    ::testing::Values(
        // One byte back is LDA #imm (2 bytes at 8 bits, not 1); two back is LDA dp (2): fits.
        GuessCase{"TwoByteCandidate", 0x100, {{0xFF, 0xA9}, {0xFE, 0xA5}}, 0xFE},
        // 1 back: 2 bytes; 2 back: 4; 3 back: 4; 4 back: 1. Nothing fits: 5 up.
        GuessCase{"NoneFitsGivesFive", 0x100, {{0xFF, 0xA9}, {0xFE, 0x22}, {0xFD, 0x22}, {0xFC, 0xEA}}, 0xFB},
        GuessCase{"OneByteCandidateFirst", 0x100, {{0xFF, 0xEA}, {0xFE, 0xA5}}, 0xFF},
        GuessCase{"FourByteCandidate", 0x100, {{0xFF, 0xA9}, {0xFE, 0x22}, {0xFD, 0x22}, {0xFC, 0x22}}, 0xFC},
        GuessCase{"NothingBeforeOffsetZero", 0, {}, 0},
        // Only candidates at 1 and 0 exist; neither fits, so 5 up, brought back to 0.
        GuessCase{"ShortOfFiveStopsAtZero", 2, {{1, 0xA9}, {0, 0x22}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With an empty history each of the 10 visible lines backs up by one 4-byte instruction: 0x200 -
// 40 = 0x1D8.
TEST_F(CodeViewTest, PageUpWithEmptyHistoryBacksUpByWholeInstructions) {
  MakeRom(0x1000, 0x22);  // every instruction 4 bytes long
  Top(0x200);
  ScrollCode(view, rom, ScrollRequest::PageUp);
  EXPECT_EQ(view.CodeTop, 0x200 - 4 * 10);
}

// Fills 0x200 to 0x23F with 3-byte LDA abs, so ten lines down is 0x200 + 30 = 0x21E.
TEST_F(CodeViewTest, PageDownThenPageUpReturnsExactly) {
  MakeRom(0x1000);
  for (uint32_t i = 0x200; i < 0x240; i += 3) Put(i, {0xAD, 0x00, 0x80});
  Top(0x200);
  ScrollCode(view, rom, ScrollRequest::PageDown);
  EXPECT_EQ(view.CodeTop, 0x200 + 3 * 10);
  // PageDown records one step per line moved, and PageUp pops those ten steps to come back
  // exactly.
  EXPECT_EQ(view.StepHistory->Count(), 10);
  ScrollCode(view, rom, ScrollRequest::PageUp);
  EXPECT_EQ(view.CodeTop, 0x200);
}

// A thumb position from 0 to 100 and the CodeTop it should produce.
struct ThumbCase {
  int thumb;
  int32_t expected;
};

class ThumbTrack : public CodeViewTest, public ::testing::WithParamInterface<ThumbCase> {};

// LineDown first leaves one step in the history, so the test also shows ThumbTrack empties it.
TEST_P(ThumbTrack, OnAMegabyteImage) {
  MakeRom(0x100000);
  view.VisibleLines = 18;
  Top(0x1234);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  CodeUpdate update = ScrollCode(view, rom, ScrollRequest::ThumbTrack, GetParam().thumb);
  EXPECT_EQ(view.CodeTop, GetParam().expected);
  EXPECT_EQ(update.thumb, GetParam().thumb);  // the thumb stays where it is held
  EXPECT_EQ(view.StepHistory->Count(), 0);
  EXPECT_EQ(view.LineTable[0].offset, GetParam().expected);
}

// 50 and 25 give half and a quarter of the 0x100000 size. 100 stops at the scroll limit 0x100000 -
// 16 * 18 = 0xFFEE0, the last top that still fills 18 lines of up to 16 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, ThumbTrack,
                         ::testing::Values(ThumbCase{50, 0x80000}, ThumbCase{1, 0},  // 10480 rounds down
                                           ThumbCase{100, 0x100000 - 16 * 18}, ThumbCase{0, 0},
                                           ThumbCase{25, 0x40000}));

// ThumbPosition keeps CodeTop and reports the thumb as CodeTop * 100 / limit: 0x7F80 * 100 /
// 0xFF00 = 50.
TEST_F(CodeViewTest, ThumbPositionSnapsTheThumbToTheTop) {
  MakeRom(0x10000);
  view.VisibleLines = 16;  // limit 0xFF00
  Top(0x7F80);
  CodeUpdate update = ScrollCode(view, rom, ScrollRequest::ThumbPosition);
  EXPECT_EQ(view.CodeTop, 0x7F80);
  EXPECT_EQ(update.thumb, 50);
}

// Bottom goes to size - 16 * VisibleLines = 0x7EE0, reports thumb 100 and clears the history; Top
// gives 0 and thumb 0.
TEST_F(CodeViewTest, BottomShowsTheScrollLimitNotTheLastInstruction) {
  MakeRom(0x8000);
  view.VisibleLines = 18;
  Top(0);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  CodeUpdate update = ScrollCode(view, rom, ScrollRequest::Bottom);
  EXPECT_EQ(view.CodeTop, 0x8000 - 16 * 18);
  EXPECT_EQ(update.thumb, 100);
  EXPECT_EQ(view.StepHistory->Count(), 0);
  update = ScrollCode(view, rom, ScrollRequest::Top);
  EXPECT_EQ(view.CodeTop, 0);
  EXPECT_EQ(update.thumb, 0);
}

// The limit here is 0x1000 - 16 * 10 = 0xF60. A negative top becomes 0, and 0xFFF is cut back to
// 0xF60, thumb 100. A quarter of the limit, 0x3D8, gives thumb 25.
TEST_F(CodeViewTest, ClampKeepsCodeTopInRange) {
  MakeRom(0x1000);
  view.CodeTop = -7;
  EXPECT_EQ(ClampCodeTop(view, rom), 0);
  EXPECT_EQ(view.CodeTop, 0);
  view.CodeTop = 0xFFF;
  EXPECT_EQ(ClampCodeTop(view, rom), 100);
  EXPECT_EQ(view.CodeTop, 0x1000 - 160);
  view.CodeTop = (0x1000 - 160) / 4;
  EXPECT_EQ(ClampCodeTop(view, rom), 25);
}

// With size equal to 16 * VisibleLines the limit is 0, so every request, IncrementCode included,
// keeps the top and the thumb at 0.
TEST_F(CodeViewTest, TinyImageKeepsTopAndThumbAtZero) {
  MakeRom(16 * 10);  // exactly 16 x VisibleLines
  Top(0);
  for (ScrollRequest request : {ScrollRequest::LineDown, ScrollRequest::PageDown, ScrollRequest::Bottom,
                                ScrollRequest::ThumbPosition}) {
    CodeUpdate update = ScrollCode(view, rom, request);
    EXPECT_EQ(view.CodeTop, 0);
    EXPECT_EQ(update.thumb, 0);
  }
  CodeUpdate update = ScrollCode(view, rom, ScrollRequest::ThumbTrack, 100);
  EXPECT_EQ(view.CodeTop, 0);
  update = IncrementCode(view, rom);
  EXPECT_EQ(view.CodeTop, 0);
  EXPECT_EQ(update.thumb, 0);
  // The lines that run past the end of a small image are empty.
  MakeRom(3);
  Top(0);
  EXPECT_EQ(Text(view, 2), "008002:\t\tEA\t\t\tNOP");
  EXPECT_EQ(Text(view, 3), "");
  EXPECT_EQ(Text(view, 10), "");
  EXPECT_EQ(view.LineTable[3].offset, 3);
  EXPECT_EQ(view.LineTable[10].offset, 3);
}

// 0x22 is a 4-byte instruction, so LineDown gives 0x104 and IncrementCode then adds exactly one
// byte.
TEST_F(CodeViewTest, IncrementAndDecrementMoveOneByteAndForgetTheHistory) {
  MakeRom(0x1000, 0x22);
  Top(0x100);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  IncrementCode(view, rom);
  EXPECT_EQ(view.CodeTop, 0x105);
  EXPECT_EQ(view.StepHistory->Count(), 0);
  EXPECT_EQ(view.LineTable[0].offset, 0x105);
  DecrementCode(view, rom);
  DecrementCode(view, rom);
  EXPECT_EQ(view.CodeTop, 0x103);
  // Decrementing at offset 0 stays at 0 and does not go negative.
  Top(0);
  DecrementCode(view, rom);
  EXPECT_EQ(view.CodeTop, 0);
}

// ---- Refresh and widths ----

struct RefreshCase {
  // Case name, used as the parameter's test name.
  const char* name;
  // Engine flags before the refresh, 1 for 8 bits and 0 for 16, as the later get_aflag checks
  // show.
  int aBefore, xBefore;            // the widths in force before the refresh
  std::vector<uint8_t> bytes;      // placed at 0x10, the top line
  bool a16, x16;                   // the widths shown
  std::vector<std::string> lines;  // lines 0, 1, ... afterwards ("" not compared)
};

// Runs each RefreshCase on a fresh fixture.
class Refresh : public CodeViewTest, public ::testing::WithParamInterface<RefreshCase> {};

// A REP or SEP on the top line decides the widths shown, and the engine's widths are those
// again after the refresh; one lower down changes only the lines below it.
TEST_P(Refresh, TopLineDecidesTheWidthsShown) {
  // The case also checks that the engine's flags afterwards are those of the top line's widths,
  // not those of lines further down.
  const RefreshCase& c = GetParam();
  MakeRom(0x1000);
  set_aflag(c.aBefore);
  set_xflag(c.xBefore);
  for (size_t i = 0; i < c.bytes.size(); ++i) rom.RomImage[0x10 + i] = c.bytes[i];
  Top(0x10);
  // A second refresh, on the view Top has already filled; its result is the widths shown for the
  // top line.
  const ShownWidths shown = RefreshCodeLines(view, rom);
  EXPECT_EQ(shown.a16, c.a16);
  EXPECT_EQ(shown.x16, c.x16);
  EXPECT_EQ(get_aflag(), c.a16 ? 0 : 1);
  EXPECT_EQ(get_xflag(), c.x16 ? 0 : 1);
  for (size_t i = 0; i < c.lines.size(); ++i) {
    if (!c.lines[i].empty()) {
      EXPECT_EQ(Text(view, static_cast<int>(i)), c.lines[i]) << "line " << i;
    }
  }
}

// Third case: the REP at 0x11 widens LDA at 0x13 to 3 bytes, yet the shown widths and the engine's
// flags stay 8 bits, as they were before the refresh.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refresh,
    ::testing::Values(
        RefreshCase{"RepOnTheTopLineShowsBothWide", 1, 1, {0xC2, 0x30, 0xA9, 0x34, 0x12, 0xA2, 0x00, 0x10},
                    true, true,
                    {"008010:\t\tC230\t\t\tREP #$30", "008012:\t\tA93412\t\t\tLDA #$1234",
                     "008015:\t\tA20010\t\t\tLDX #$1000", "008018:\t\tEA\t\t\tNOP"}},
        RefreshCase{"SepOnTheTopLineNarrowsOnlyA", 0, 0, {0xE2, 0x20, 0xA9, 0x34, 0xA2, 0x00, 0x10},
                    false, true,
                    {"", "008012:\t\tA934\t\t\tLDA #$34", "008014:\t\tA20010\t\t\tLDX #$1000"}},
        RefreshCase{"WidthChangeLowerDownIsUndoneAfterwards", 1, 1, {0xEA, 0xC2, 0x30, 0xA9, 0x34, 0x12},
                    false, false, {"", "", "008013:\t\tA93412\t\t\tLDA #$1234"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines are filled with "stale" so that any line the refresh leaves alone can be seen.
TEST_F(CodeViewTest, RefreshComputesVisibleLinesPlusOneAndNeverMoreThanFifty) {
  MakeRom(0x1000);
  for (CodeLine& line : view.LineTable) std::strcpy(line.text, "stale");
  view.VisibleLines = 6;
  Top(0x20);
  EXPECT_EQ(view.LineTable[6].offset, 0x26);
  EXPECT_STREQ(view.LineTable[7].text, "stale");
  view.VisibleLines = 80;
  Top(0x20);
  EXPECT_EQ(view.LineTable[49].offset, 0x20 + 49);
}

// Called with false the toggles make the register 16 bits and with true 8 bits. Each update
// reports both widths, so toggling X leaves A as the previous call set it.
TEST_F(CodeViewTest, ToggleWidthsFlipWhatIsShownUnlessTheTopLineSetsIt) {
  MakeRom(0x1000);
  Top(0x10);
  CodeUpdate update = ToggleAWidth(view, rom, false);
  EXPECT_TRUE(update.widths.a16);
  EXPECT_EQ(get_aflag(), 0);
  update = ToggleAWidth(view, rom, true);
  EXPECT_FALSE(update.widths.a16);
  update = ToggleXWidth(view, rom, false);
  EXPECT_TRUE(update.widths.x16);
  EXPECT_FALSE(update.widths.a16);
  // A REP #$20 on the top line applies again after A is made 8 bits.
  Put(0x10, {0xC2, 0x20});
  Top(0x10);
  update = ToggleAWidth(view, rom, true);
  EXPECT_TRUE(update.widths.a16);
  EXPECT_EQ(get_aflag(), 0);
}

// FlagStatusResult packs A in bit 0 and X in bit 1, a set bit meaning 8 bits, as the statuses
// InsertFlagStatus records for value 2 show.
TEST_F(CodeViewTest, FlagStatusResultAndNote) {
  EXPECT_EQ(FlagStatusResult(false, true), 2);
  EXPECT_EQ(FlagStatusResult(true, true), 3);
  EXPECT_EQ(FlagStatusResult(true, false), 1);
  EXPECT_EQ(FlagStatusResult(false, false), 0);

  MakeRom(0x1000);
  Put(0x40, {0xA9, 0x34, 0x12});
  // The top line decodes with 8-bit A, so A9 34 is 2 bytes and 12 is left for the next line.
  Top(0x40);
  EXPECT_EQ(Text(view, 0), "008040:\t\tA934\t\t\tLDA #$34");
  ShownWidths shown;
  // A status of -1 records nothing and reports false.
  EXPECT_FALSE(InsertFlagStatus(view, rom, -1, &shown));
  EXPECT_EQ(get_FlagCount(), 0);
  // Value 2 adds one note at the line's offset, A status 0 and X status 1; the line is redecoded
  // with 16-bit A, so LDA takes its third byte.
  EXPECT_TRUE(InsertFlagStatus(view, rom, 2, &shown));
  EXPECT_EQ(get_FlagCount(), 1);
  EXPECT_EQ(GetAstatus(0x40), 0);
  EXPECT_EQ(GetXstatus(0x40), 1);
  EXPECT_EQ(Text(view, 0), "008040:\t\tA93412\t\t\tLDA #$1234");
  set_aflag(0);
  set_xflag(1);
  // CurrentFlagStatus reads the engine's flags: aflag 0 is 16-bit A, xflag 1 is 8-bit X.
  FlagStatus status = CurrentFlagStatus();
  EXPECT_FALSE(status.a8);
  EXPECT_TRUE(status.x8);
}

// ---- Following ----

struct FollowCase {
  // Name of the instruction, used as the test name.
  const char* name;
  std::vector<uint8_t> instruction;  // placed at 0x9000, SNES 019000 (bank 01)
  // The CodeTop after the follow, as an image offset.
  int32_t expected;
};

// Each case starts from a 0x20000 image, a top at 0x101 with one step in the history, and 0x4321
// already on the call trace for RTS and RTL to return to.
class Follow : public CodeViewTest, public ::testing::WithParamInterface<FollowCase> {
 protected:
  // In LoROM offset 0x9000 is bank 01 address 9000, so bank-relative operands resolve within bank
  // 01.
  static constexpr uint32_t kLine = 0x9000;
  void SetUp() override {
    CodeViewTest::SetUp();
    MakeRom(0x20000);
    // Little-endian word C123: JMP ($B000) lands at 01:C123, offset 0xC123.
    Put(0xB000, {0x23, 0xC1});              // pointer for JMP ($B000)
    Put(0xB100, {0x11, 0x91, 0x56, 0xD4});  // table for JMP ($B100,x): entries 9111, D456
    view.CallTrace->Push(0x4321);
    Top(0x100);  // the top line lies in bank 00
    // Moves the top from 0x100 to 0x101 and records one step.
    ScrollCode(view, rom, ScrollRequest::LineDown);
  }
};

TEST_P(Follow, AsJump) {
  const FollowCase& c = GetParam();
  for (size_t i = 0; i < c.instruction.size(); ++i) rom.RomImage[kLine + i] = c.instruction[i];
  corvedit::testing::FakeHost host;
  // Answers the X prompt that only the indexed indirect forms ask; X = 2 selects the second word
  // of the table.
  host.hexValues.push_back(2);
  // The last argument 0 follows as a plain jump.
  FollowLine(view, rom, host, kLine, 0);
  EXPECT_EQ(view.CodeTop, c.expected);
  // A follow forgets the steps taken before it.
  EXPECT_EQ(view.StepHistory->Count(), 0);
  const uint8_t opcode = c.instruction[0];
  const bool indexed = opcode == 0x7C || opcode == 0xFC;
  ASSERT_EQ(host.prompts.size(), indexed ? 1u : 0u);
  if (indexed) {
    EXPECT_EQ(host.prompts[0].owner, Owner::CodeView);
    EXPECT_EQ(host.prompts[0].title, "Enter X Value");
    EXPECT_EQ(host.prompts[0].maxDigits, 4);
  }
  EXPECT_TRUE(IsFollowableOpcode(opcode));
}

// As a subroutine every instruction but RTS and RTL records the top line first.
TEST_P(Follow, AsSubroutine) {
  const FollowCase& c = GetParam();
  for (size_t i = 0; i < c.instruction.size(); ++i) rom.RomImage[kLine + i] = c.instruction[i];
  corvedit::testing::FakeHost host;
  host.hexValues.push_back(2);
  FollowLine(view, rom, host, kLine, 1);
  EXPECT_EQ(view.CodeTop, c.expected);
  const uint8_t opcode = c.instruction[0];
  if (opcode == 0x60 || opcode == 0x6B) {
    // RTS and RTL pop 0x4321, leaving the trace empty.
    EXPECT_EQ(view.CallTrace->Count(), 0);
  } else {
    ASSERT_EQ(view.CallTrace->Count(), 2);
    EXPECT_EQ(view.CallTrace->Pop(), 0x101);
  }
}

// A right click follows JSR absolute, JSR long and JSR (absolute,X) as subroutines and
// every other instruction as a plain jump.
TEST_P(Follow, RightClickRecordsOnlyTheCalls) {
  const FollowCase& c = GetParam();
  for (size_t i = 0; i < c.instruction.size(); ++i) rom.RomImage[kLine + i] = c.instruction[i];
  Top(kLine);
  corvedit::testing::FakeHost host;
  host.hexValues.push_back(2);
  CodeUpdate update;
  // x 400 lies in the instruction column (337 to 535).
  ASSERT_TRUE(RightClickFollow(view, rom, host, 400, 8, &update));
  EXPECT_EQ(view.CodeTop, c.expected);
  EXPECT_EQ(view.LineTable[0].offset, c.expected);
  const uint8_t opcode = c.instruction[0];
  // The calls push the clicked line's offset, not the earlier top 0x101.
  if (opcode == 0x20 || opcode == 0x22 || opcode == 0xFC) {
    ASSERT_EQ(view.CallTrace->Count(), 2);
    EXPECT_EQ(view.CallTrace->Pop(), static_cast<int32_t>(kLine));
  } else if (opcode == 0x60 || opcode == 0x6B) {
    EXPECT_EQ(view.CallTrace->Count(), 0);
  } else {
    // A plain jump neither pushes nor pops, so only 0x4321 remains.
    EXPECT_EQ(view.CallTrace->Count(), 1);
  }
}

// Branch targets count from the byte after the branch: BPL +0x10 gives 0x9002 + 0x10 = 0x9012, BVS
// 0x80 (-128) gives 0x8F82, BRL 0x1000 gives 0x9003 + 0x1000 = 0xA003. JMP long to 02:A000 is
// offset 0x12000 in LoROM.
INSTANTIATE_TEST_SUITE_P(
    Rows, Follow,
    ::testing::Values(FollowCase{"BPL", {0x10, 0x10}, 0x9012}, FollowCase{"BMI", {0x30, 0xF0}, 0x8FF2},
                      FollowCase{"BVC", {0x50, 0x7F}, 0x9081}, FollowCase{"BVS", {0x70, 0x80}, 0x8F82},
                      FollowCase{"BRA", {0x80, 0x00}, 0x9002}, FollowCase{"BCC", {0x90, 0x20}, 0x9022},
                      FollowCase{"BCS", {0xB0, 0xFE}, 0x9000}, FollowCase{"BNE", {0xD0, 0x01}, 0x9003},
                      FollowCase{"BEQ", {0xF0, 0xFC}, 0x8FFE},
                      FollowCase{"BRL", {0x82, 0x00, 0x10}, 0xA003},
                      FollowCase{"BRLBack", {0x82, 0x00, 0xF0}, 0x8003},
                      // Absolute operands take the bank of the followed line (01), not of the
                      // top line (00, where C000 would be offset 4000).
                      FollowCase{"JMPAbsolute", {0x4C, 0x00, 0xC0}, 0xC000},
                      FollowCase{"JSRAbsolute", {0x20, 0x00, 0xC0}, 0xC000},
                      FollowCase{"JMPLong", {0x5C, 0x00, 0xA0, 0x02}, 0x12000},
                      FollowCase{"JSRLong", {0x22, 0x00, 0xA0, 0x02}, 0x12000},
                      FollowCase{"JMPIndirect", {0x6C, 0x00, 0xB0}, 0xC123},
                      // X = 2: the word two bytes after the start of the table.
                      FollowCase{"JMPIndexedIndirect", {0x7C, 0x00, 0xB1}, 0xD456},
                      FollowCase{"JSRIndexedIndirect", {0xFC, 0x00, 0xB1}, 0xD456},
                      FollowCase{"RTS", {0x60}, 0x4321}, FollowCase{"RTL", {0x6B}, 0x4321}),
    [](const auto& info) { return std::string(info.param.name); });

// The nine short branches, BRL, the two absolute and two long jumps and calls, JMP (abs), JMP and
// JSR (abs,X), RTS and RTL make nineteen.
TEST_F(CodeViewTest, FollowableOpcodesAreExactlyTheNineteen) {
  int count = 0;
  for (int op = 0; op < 256; ++op) count += IsFollowableOpcode(static_cast<uint8_t>(op));
  EXPECT_EQ(count, 19);
  EXPECT_FALSE(IsFollowableOpcode(0xDC));  // JML [abs]: not followed
  EXPECT_FALSE(IsFollowableOpcode(0x40));  // RTI
}

// The subroutine push happens before the X prompt, so cancelling it leaves 0x101 on the trace
// while the top and its history stay put.
TEST_F(CodeViewTest, IndexedIndirectCancelledLeavesTheViewButKeepsThePush) {
  MakeRom(0x20000);
  Put(0x9000, {0xFC, 0x00, 0xB1});
  Put(0xB100, {0x11, 0x91});
  Top(0x100);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  corvedit::testing::FakeHost host;
  // nullopt answers the prompt as a cancel.
  host.hexValues.push_back(std::nullopt);
  FollowLine(view, rom, host, 0x9000, 1);
  EXPECT_EQ(view.CodeTop, 0x101);
  EXPECT_EQ(view.StepHistory->Count(), 1);
  EXPECT_EQ(view.CallTrace->Pop(), 0x101);
  EXPECT_EQ(host.prompts.size(), 1u);
}

// In LoROM bank 00 address 9000 is offset 0x1000 and A000 is 0x2000; each JSR followed as a
// subroutine pushes the top it left.
TEST_F(CodeViewTest, FollowSubroutineTwiceReturnTwiceAndAThirdReturnDoesNothing) {
  MakeRom(0x8000);
  Put(0x100, {0x20, 0x00, 0x90});  // 008100: JSR $9000 -> offset 1000
  Put(0x1000, {0x20, 0x00, 0xA0}); // 009000: JSR $A000 -> offset 2000
  corvedit::testing::FakeHost host;
  Top(0x100);
  view.SelectedLine = 0;
  FollowSelectedLine(view, rom, host, 1);
  EXPECT_EQ(view.CodeTop, 0x1000);
  FollowSelectedLine(view, rom, host, 1);
  EXPECT_EQ(view.CodeTop, 0x2000);
  EXPECT_EQ(view.CallTrace->Count(), 2);
  ReturnFromSubroutine(view, rom);
  EXPECT_EQ(view.CodeTop, 0x1000);
  EXPECT_EQ(view.LineTable[0].offset, 0x1000);
  ReturnFromSubroutine(view, rom);
  EXPECT_EQ(view.CodeTop, 0x100);
  // With the trace empty the third return stays. The thumb is 0x100 * 100 / (0x8000 - 160), which
  // is 0 by integer division.
  CodeUpdate update = ReturnFromSubroutine(view, rom);
  EXPECT_EQ(view.CodeTop, 0x100);
  EXPECT_EQ(update.thumb, 0x100 * 100 / (0x8000 - 160));
}

// An instruction with no target still pushes the top in subroutine mode, so a later return goes
// back to 0x300 from wherever the view was.
TEST_F(CodeViewTest, FollowSubroutineOnAnImmediateRecordsTheTopAndStays) {
  MakeRom(0x1000);
  Put(0x300, {0xA9, 0x01});
  corvedit::testing::FakeHost host;
  Top(0x300);
  FollowSelectedLine(view, rom, host, 1);
  EXPECT_EQ(view.CodeTop, 0x300);
  EXPECT_EQ(view.CallTrace->Count(), 1);
  Top(0x500);
  ReturnFromSubroutine(view, rom);
  EXPECT_EQ(view.CodeTop, 0x300);
}

// RTS followed as a jump with an empty trace has nowhere to go, so the top stays.
TEST_F(CodeViewTest, FollowOnRtsWithAnEmptyTraceStaysAndClearCallTraceEmptiesIt) {
  MakeRom(0x1000);
  Put(0x300, {0x60});
  corvedit::testing::FakeHost host;
  Top(0x300);
  FollowSelectedLine(view, rom, host, 0);
  EXPECT_EQ(view.CodeTop, 0x300);
  view.CallTrace->Push(0x10);
  ClearCallTrace(view);
  EXPECT_EQ(view.CallTrace->Count(), 0);
}

// Top 0x201 with one step; RTL at 0x300 with nothing to pop keeps the top but still empties
// StepHistory.
TEST_F(CodeViewTest, FollowingAReturnWithAnEmptyTraceStillForgetsTheSteps) {
  MakeRom(0x1000);
  Put(0x300, {0x6B});
  corvedit::testing::FakeHost host;
  Top(0x200);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  ASSERT_EQ(view.StepHistory->Count(), 1);
  FollowLine(view, rom, host, 0x300, 1);
  EXPECT_EQ(view.CodeTop, 0x201);
  EXPECT_EQ(view.StepHistory->Count(), 0);
  EXPECT_EQ(view.CallTrace->Count(), 0);
}

// CodeTop is set directly, so every failed follow below can be seen leaving 0x50 in place.
TEST_F(CodeViewTest, FollowNeverReadsOutsideTheImage) {
  corvedit::testing::FakeHost host;
  MakeRom(0x10000);
  // An absolute JMP cut off by the end of the image.
  Put(0xFFFF, {0x4C});
  // Without Top no refresh runs; FollowLine is given the line's offset directly.
  view.CodeTop = 0x50;
  FollowLine(view, rom, host, 0xFFFF, 0);
  EXPECT_EQ(view.CodeTop, 0x50);
  // An indirect JMP whose pointer lies past the end (bank 01 C000 is offset C000 of a
  // 0xC001-byte image: only one byte of the word exists).
  MakeRom(0xC001);
  Put(0x9000, {0x6C, 0x00, 0xC0});
  FollowLine(view, rom, host, 0x9000, 0);
  EXPECT_EQ(view.CodeTop, 0x50);
  // An indexed table entry past the end.
  Put(0x9000, {0x7C, 0x00, 0xB0});
  // X = 0x1000 puts the table entry at 0xB000 + 0x1000 = 0xC000, of which only one byte exists.
  host.hexValues.push_back(0x1000);
  FollowLine(view, rom, host, 0x9000, 0);
  EXPECT_EQ(view.CodeTop, 0x50);
  // A line that starts past the end.
  FollowLine(view, rom, host, 0xC001, 1);
  EXPECT_EQ(view.CodeTop, 0x50);
  EXPECT_EQ(view.CallTrace->Count(), 0);
}

// The target 0 + 2 - 128 = -126 lies before the image, and the view ends at 0.
TEST_F(CodeViewTest, FollowedBranchBeforeOffsetZeroIsClampedByTheCommand) {
  MakeRom(0x1000);
  Put(0, {0x80, 0x80});  // BRA -126 from offset 0
  corvedit::testing::FakeHost host;
  Top(0);
  FollowSelectedLine(view, rom, host, 0);
  EXPECT_EQ(view.CodeTop, 0);
}

// ---- The widths a follow decodes its target with ----

TEST_F(CodeViewTest, EachLineKeepsTheWidthsItWasDecodedWith) {
  // From 0x10: NOP, REP #$30 at 0x11, LDA #$1234 at 0x13, SEP #$20 at 0x16, NOPs at 0x18 and 0x19.
  MakeRom(0x1000);
  Put(0x10, {0xEA, 0xC2, 0x30, 0xA9, 0x34, 0x12, 0xE2, 0x20, 0xEA, 0xEA});
  AddFlagChange(0x19, 1, 1);  // a note on the last NOP: both 8 bits again
  Top(0x10);
  struct Expected {
    int32_t offset;
    int a, x;
  };
  // Each line carries the widths in force when it was decoded, so REP and SEP change only the
  // lines after them, and the note on 0x19 sets both back to 8 bits.
  const Expected lines[] = {{0x10, 1, 1}, {0x11, 1, 1}, {0x13, 0, 0}, {0x16, 0, 0}, {0x18, 1, 0}, {0x19, 1, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(view.LineTable[i].offset, lines[i].offset) << "line " << i;
    EXPECT_EQ(view.LineTable[i].aflag, lines[i].a) << "line " << i;
    EXPECT_EQ(view.LineTable[i].xflag, lines[i].x) << "line " << i;
  }
}

// One follow whose target, 009000 at offset 0x1000, holds LDX #$0000, LDA #$1234 and RTS.
struct FollowWidthsCase {
  const char* name;
  std::vector<uint8_t> listing;  // placed at 0x100, the top line; the follow is on line 2
  bool rightClick;               // a right click on line 2, else Follow Jump on the selected line 2
  bool noteAtTarget;             // a note pins 8-bit A and X at the target
  std::vector<std::string> target;
  // Widths reported in the update, which in the note case are those of the followed line, not of
  // the note.
  bool a16, x16;  // the widths shown afterwards
};

// Runs each FollowWidthsCase on a fresh fixture.
class FollowWidths : public CodeViewTest, public ::testing::WithParamInterface<FollowWidthsCase> {};

// The target is decoded with the widths after the REP and SEP above the followed line, not
// with those the view's top line left; a width note at the target wins.
TEST_P(FollowWidths, TargetIsListedWithTheWidthsAtTheFollowedLine) {
  const FollowWidthsCase& c = GetParam();
  MakeRom(0x2000);
  for (size_t i = 0; i < c.listing.size(); ++i) rom.RomImage[0x100 + i] = c.listing[i];
  Put(0x1000, {0xA2, 0x00, 0x00, 0xA9, 0x34, 0x12, 0x60});  // 009000: LDX, LDA, RTS
  if (c.noteAtTarget) AddFlagChange(0x1000, 1, 1);
  Top(0x100);
  // The widths the top line leaves differ from those at the followed line.
  const int topWidths = c.listing[0] == 0xC2 ? 0 : 1;
  ASSERT_EQ(get_aflag(), topWidths);
  ASSERT_EQ(get_xflag(), topWidths);
  corvedit::testing::FakeHost host;
  CodeUpdate update;
  if (c.rightClick) {
    ASSERT_TRUE(RightClickFollow(view, rom, host, 400, 2 * 16 + 8, &update));
  } else {
    view.SelectedLine = 2;
    update = FollowSelectedLine(view, rom, host, 0);
  }
  ASSERT_EQ(view.CodeTop, 0x1000);
  for (size_t i = 0; i < c.target.size(); ++i) EXPECT_EQ(Text(view, static_cast<int>(i)), c.target[i]) << "line " << i;
  EXPECT_EQ(update.widths.a16, c.a16);
  EXPECT_EQ(update.widths.x16, c.x16);
}

// With 8-bit widths A2 00 is LDX #$00 and the next byte 00 starts a BRK that takes A9 as its
// operand. That is how the SEP case and the note case show the target was decoded narrow.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowWidths,
    ::testing::Values(
        FollowWidthsCase{"JsrBelowRep30ByRightClick", {0xEA, 0xC2, 0x30, 0x20, 0x00, 0x90}, true, false,
                         {"009000:\t\tA20000\t\t\tLDX #$0000", "009003:\t\tA93412\t\t\tLDA #$1234"}, true, true},
        FollowWidthsCase{"JmpBelowRep30ByFollowJump", {0xEA, 0xC2, 0x30, 0x4C, 0x00, 0x90}, false, false,
                         {"009000:\t\tA20000\t\t\tLDX #$0000", "009003:\t\tA93412\t\t\tLDA #$1234"}, true, true},
        FollowWidthsCase{"OnlyXWideBelowRep10", {0xEA, 0xC2, 0x10, 0x4C, 0x00, 0x90}, false, false,
                         {"009000:\t\tA20000\t\t\tLDX #$0000", "009003:\t\tA934\t\t\tLDA #$34"}, false, true},
        FollowWidthsCase{"SepBackToEightBits", {0xC2, 0x30, 0xE2, 0x30, 0x20, 0x00, 0x90}, true, false,
                         {"009000:\t\tA200\t\t\tLDX #$00", "009002:\t\t00A9\t\t\tBRK #$A9"}, false, false},
        FollowWidthsCase{"NoteAtTheTargetWins", {0xEA, 0xC2, 0x30, 0x20, 0x00, 0x90}, true, true,
                         {"009000:\t\tA200\t\t\tLDX #$00", "009002:\t\t00A9\t\t\tBRK #$A9"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Back from a subroutine that widened the registers, the caller is listed as before the call.
TEST_F(CodeViewTest, ReturnsListTheCallerWithItsOwnWidths) {
  MakeRom(0x2000);
  Put(0x100, {0xA9, 0x12, 0xEA, 0x20, 0x00, 0x90});  // LDA #$12, NOP, JSR $9000
  Put(0x1000, {0xC2, 0x30, 0xA9, 0x34, 0x12, 0x60});  // REP #$30, LDA #$1234, RTS
  corvedit::testing::FakeHost host;
  // Both ways back, Return from Subroutine and a right click on RTS, pop CallTrace and CallWidths
  // together.
  for (bool byRts : {false, true}) {
    SCOPED_TRACE(byRts ? "right click on RTS" : "Return from Subroutine");
    Top(0x100);
    view.SelectedLine = 2;
    FollowSelectedLine(view, rom, host, 1);
    ASSERT_EQ(view.CodeTop, 0x1000);
    // The callee's REP on its top line has left the engine with 16-bit A.
    EXPECT_EQ(get_aflag(), 0);
    CodeUpdate update;
    if (byRts)
      ASSERT_TRUE(RightClickFollow(view, rom, host, 400, 2 * 16 + 8, &update));
    else
      update = ReturnFromSubroutine(view, rom);
    EXPECT_EQ(view.CodeTop, 0x100);
    // Back at the caller, LDA #$12 is again decoded with the 8-bit A it had before the call.
    EXPECT_EQ(Text(view, 0), "008100:\t\tA912\t\t\tLDA #$12");
    EXPECT_FALSE(update.widths.a16);
    EXPECT_EQ(view.CallTrace->Count(), 0);
    EXPECT_EQ(view.CallWidths->Count(), 0);
  }
  // Clearing the trace clears the widths kept with it.
  FollowSelectedLine(view, rom, host, 1);
  ClearCallTrace(view);
  EXPECT_EQ(view.CallWidths->Count(), 0);
}

TEST_F(CodeViewTest, FollowThatGoesNowhereKeepsTheWidths) {
  MakeRom(0x2000);
  Put(0x100, {0xEA, 0xC2, 0x30, 0xA9, 0x34, 0x12});
  Top(0x100);
  corvedit::testing::FakeHost host;
  view.SelectedLine = 2;  // LDA #$1234: no target, the top line stays recorded
  const CodeUpdate update = FollowSelectedLine(view, rom, host, 1);
  EXPECT_EQ(view.CodeTop, 0x100);
  EXPECT_EQ(view.CallTrace->Count(), 1);
  EXPECT_FALSE(update.widths.a16);
  EXPECT_EQ(Text(view, 2), "008103:\t\tA93412\t\t\tLDA #$1234");
}

// ---- Stacks ----

TEST(CodeStacks, GrowPastTwoHundredFiftySixEntriesKeepingEveryValue) {
  // Both stacks start with room for 256 entries and double to 512 on the 257th push.
  IntStack ints;
  ByteStack bytes;
  EXPECT_EQ(ints.Capacity(), 256);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(ints.Push(i * 1000 + 7), i * 1000 + 7);
    // Pop below returns i & 0xFF, so values of 256 and more come back wrapped.
    EXPECT_EQ(bytes.Push(i), i);  // push gives the value; the entry keeps its low 8 bits
    if (i == 255) {
      EXPECT_EQ(ints.Capacity(), 256);
    }
    if (i == 256) {
      EXPECT_EQ(ints.Capacity(), 512);
      EXPECT_EQ(bytes.Capacity(), 512);
    }
  }
  for (int i = 299; i >= 0; --i) {
    EXPECT_EQ(ints.Pop(), i * 1000 + 7);
    EXPECT_EQ(bytes.Pop(), i & 0xFF);
  }
  // Popping an empty stack returns -1.
  EXPECT_EQ(ints.Pop(), -1);
  EXPECT_EQ(bytes.Pop(), -1);
  ints.Push(5);
  ints.Clear();
  EXPECT_EQ(ints.Pop(), -1);
  EXPECT_EQ(ints.Capacity(), 512);  // clearing keeps the block
}

// ---- Go-to ----

TEST_F(CodeViewTest, GoToShowsAnyOffsetBelowTheSizeAndRefusesTheRest) {
  // Offsets from 0 to size - 1 are accepted; the size itself returns -1 and leaves the top and the
  // history as they were.
  MakeRom(0x1000);
  Top(0x200);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  EXPECT_EQ(CodeViewGoTo(view, rom, 0x1000), -1);
  EXPECT_EQ(view.CodeTop, 0x201);
  EXPECT_EQ(view.StepHistory->Count(), 1);
  EXPECT_EQ(CodeViewGoTo(view, rom, 0), 0);
  EXPECT_EQ(view.CodeTop, 0);
  EXPECT_EQ(view.StepHistory->Count(), 0);
  // Near the end, beyond the scrolling limit: the lines past the end are empty.
  Put(0xFFE, {0x22});
  // 0xFFD is above the scroll limit 0xF60, yet go-to takes it as the top.
  EXPECT_EQ(CodeViewGoTo(view, rom, 0xFFD), 0);
  EXPECT_EQ(view.CodeTop, 0xFFD);
  EXPECT_EQ(Text(view, 0), "008FFD:\t\tEA\t\t\tNOP");
  EXPECT_EQ(Text(view, 1), "008FFE:\t\t22EA\t\t\tJSR ?");
  EXPECT_EQ(Text(view, 2), "");
  EXPECT_EQ(view.LineTable[2].offset, 0x1000);
  // A line past the end has no opcode, so LineOpcode returns -1.
  EXPECT_EQ(LineOpcode(view, rom, 2), -1);
  EXPECT_EQ(LineOpcode(view, rom, 1), 0x22);
}

// ---- Pointer and clicks ----

TEST(CodeGeometry, ColumnsAtTheirPixelBounds) {
  // Columns by x: 0 to 103 label (1), 169 to 231 column 2, 337 to 535 instruction (3), and 0 in
  // the gaps between and beyond them.
  const std::pair<int, int> cases[] = {{0, 1},   {103, 1}, {104, 0}, {168, 0}, {169, 2}, {231, 2},
                                       {232, 0}, {336, 0}, {337, 3}, {535, 3}, {536, 0}, {580, 0}};
  for (auto [x, column] : cases) EXPECT_EQ(CodeHitTest(x, 5).column, column) << "x = " << x;
  EXPECT_EQ(CodeHitTest(10, 15).line, 0);
  EXPECT_EQ(CodeHitTest(10, 16).line, 1);
  EXPECT_EQ(CodeHitTest(10, 799).line, 49);
  // The editor's rectangle over each column: x and width.
  const std::pair<int, int> spans[] = {{0, 104}, {168, 72}, {336, 200}};
  // The editor rectangles run from the label column to the instruction column, compared with
  // spans[column - 1].
  for (int column = kColumnLabel; column <= kColumnInstruction; ++column) {
    EXPECT_EQ(kEditorSpans[column].x, spans[column - 1].first) << column;
    EXPECT_EQ(kEditorSpans[column].width, spans[column - 1].second) << column;
  }
  EXPECT_EQ(kEditorHeight, 20);
}

// BNE to itself at 0x10 is followable, the NOP after it is not.
TEST_F(CodeViewTest, HoverFollowsFollowableLinesOnly) {
  MakeRom(0x1000);
  Put(0x10, {0xD0, 0xFE, 0xEA});  // BNE, NOP
  Top(0x10);
  // Entering a followable line in the instruction column sets the hand cursor and reports the line
  // newly hovered and, with -1, that none was before.
  HoverUpdate hover = UpdateHover(view, rom, 400, 5);
  EXPECT_EQ(hover.cursor, CursorChange::Hand);
  EXPECT_EQ(hover.newLine, 0);
  EXPECT_EQ(hover.oldLine, -1);
  EXPECT_EQ(view.HoverLine, 0);
  // Moving within the same line reports the cursor but no new line to redraw.
  hover = UpdateHover(view, rom, 401, 6);  // same line: the cursor only
  EXPECT_EQ(hover.cursor, CursorChange::Hand);
  EXPECT_EQ(hover.newLine, -1);
  hover = UpdateHover(view, rom, 400, 20);  // the NOP line
  EXPECT_EQ(hover.cursor, CursorChange::Arrow);
  EXPECT_EQ(hover.oldLine, 0);
  EXPECT_EQ(view.HoverLine, -1);
  // Once the arrow is set, moving over another plain line changes nothing.
  hover = UpdateHover(view, rom, 400, 21);
  EXPECT_EQ(hover.cursor, CursorChange::Unchanged);
  hover = UpdateHover(view, rom, 300, 5);  // the branch line, outside the instruction column
  EXPECT_EQ(hover.cursor, CursorChange::Unchanged);
  EXPECT_EQ(view.HoverLine, -1);
}

TEST_F(CodeViewTest, PointerBelowLineFortyNineDoesNothing) {
  // Every byte 0x80, so each line is a followable BRA.
  MakeRom(0x1000, 0x80);  // BRA everywhere
  view.VisibleLines = 60;
  Top(0x10);
  view.SelectedLine = 3;
  view.EditColumn = 2;
  EXPECT_FALSE(SelectCodeField(view, rom, 200, 50 * 16));
  EXPECT_EQ(view.SelectedLine, 3);
  EXPECT_EQ(view.EditColumn, 2);
  HoverUpdate hover = UpdateHover(view, rom, 400, 50 * 16 + 3);
  EXPECT_EQ(hover.cursor, CursorChange::Unchanged);
  EXPECT_EQ(view.HoverLine, -1);
  corvedit::testing::FakeHost host;
  EXPECT_FALSE(RightClickFollow(view, rom, host, 400, 55 * 16, nullptr));
  EXPECT_EQ(view.CodeTop, 0x10);
  EXPECT_TRUE(SelectCodeField(view, rom, 200, 49 * 16));
  EXPECT_EQ(view.SelectedLine, 49);
}

TEST_F(CodeViewTest, LeftClickOnALinePastTheEndOpensNoEditor) {
  MakeRom(0x1000);
  CodeViewGoTo(view, rom, 0xFFF);
  EXPECT_TRUE(SelectCodeField(view, rom, 200, 0));
  EXPECT_EQ(view.EditColumn, 2);
  // The line past the end is selected, but EditColumn 0 opens no editor on it.
  EXPECT_TRUE(SelectCodeField(view, rom, 200, 16));
  EXPECT_EQ(view.SelectedLine, 1);
  EXPECT_EQ(view.EditColumn, 0);
}

TEST_F(CodeViewTest, RightClickFollowsCallsAsSubroutinesAndOtherJumpsPlainly) {
  MakeRom(0x8000);
  Put(0x100, {0x20, 0x00, 0x90,   // 008100 JSR $9000 -> 1000
              0x4C, 0x00, 0xA0,   // 008103 JMP $A000 -> 2000
              0x60});             // 008106 RTS
  corvedit::testing::FakeHost host;
  Top(0x100);
  CodeUpdate update;
  // x 300 lies in the gap before the instruction column, so nothing is followed.
  EXPECT_FALSE(RightClickFollow(view, rom, host, 300, 0, &update));
  EXPECT_EQ(view.CodeTop, 0x100);
  // A hovered line is cleared by a successful follow, as the view moves away from it.
  view.HoverLine = 0;
  EXPECT_TRUE(RightClickFollow(view, rom, host, 400, 0, &update));
  EXPECT_EQ(view.CodeTop, 0x1000);
  EXPECT_EQ(view.HoverLine, -1);
  EXPECT_EQ(view.CallTrace->Count(), 1);
  Top(0x100);
  EXPECT_TRUE(RightClickFollow(view, rom, host, 400, 16, &update));
  EXPECT_EQ(view.CodeTop, 0x2000);
  EXPECT_EQ(view.CallTrace->Count(), 1);
  Top(0x100);
  // RTS pops the 0x100 pushed by the JSR follow.
  EXPECT_TRUE(RightClickFollow(view, rom, host, 400, 32, &update));  // RTS: back along the trace
  EXPECT_EQ(view.CodeTop, 0x100);
  EXPECT_EQ(view.CallTrace->Count(), 0);
  EXPECT_TRUE(RightClickFollow(view, rom, host, 400, 32, &update));  // empty trace: stays
  EXPECT_EQ(view.CodeTop, 0x100);
}

}  // namespace
}  // namespace corvedit

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_fixture.h"
#include "codeview/code_geometry.h"
#include "codeview/line_editor_rules.h"
#include "fake_host.h"

namespace corvedit {
namespace {

std::vector<uint8_t> Bytes(const Rom& rom, uint32_t offset, int count) {
  return {rom.RomImage.begin() + offset, rom.RomImage.begin() + offset + count};
}

TEST(LineField, CutsTheThreeColumns) {
  const std::string line = "008005:\t\tA93412\t\t\tLDA #$1234";
  EXPECT_EQ(LineField(line, 1), "008005:");
  EXPECT_EQ(LineField(line, 2), "A93412");
  EXPECT_EQ(LineField(line, 3), "LDA #$1234");
  EXPECT_EQ(LineField(line, 0), "");
  const std::string four = "RESET :\t\t22008000\t\tJSR $INIT  ";
  EXPECT_EQ(LineField(four, 1), "RESET :");
  EXPECT_EQ(LineField(four, 2), "22008000");
  EXPECT_EQ(LineField(four, 3), "JSR $INIT  ");
  EXPECT_EQ(LineField("", 3), "");
  EXPECT_EQ(LineField(std::string(kMaxFieldChars + 10, 'x'), 1), std::string(kMaxFieldChars, 'x'));
}

TEST(LineEditorKeys, BytesColumnSwallowsPrintableCharactersOtherThanHexDigits) {
  for (char32_t c : std::u32string(U"0123456789abcdefABCDEF")) EXPECT_FALSE(BytesColumnSwallows(c)) << int(c);
  for (char32_t c : std::u32string(U"gGxX $#,;:-+zZ~")) EXPECT_TRUE(BytesColumnSwallows(c)) << int(c);
  EXPECT_TRUE(BytesColumnSwallows(U'\u00e4'));
  EXPECT_TRUE(BytesColumnSwallows(0x141));  // 'A' + 256: not a hex digit
  // Enter, Backspace and the control characters of Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z.
  for (char32_t c : {13, 8, 3, 24, 22, 26}) EXPECT_FALSE(BytesColumnSwallows(c)) << int(c);
}

class LineEditTest : public CodeViewTest {
 protected:
  void SetUp() override {
    CodeViewTest::SetUp();
    MakeRom(0x1000);
    Put(0x100, {0xAD, 0x34, 0x12,  // LDA $1234
                0xA5, 0x10,        // LDA $10
                0x22, 0x00, 0x80, 0x00});
    Top(0x100);
  }
  CommitResult Enter(int line, int column, const std::string& text) {
    view.SelectedLine = line;
    view.EditColumn = column;
    return EnterLineEditor(view, rom, text, nullptr);
  }
};

struct BytesCase {
  const char* name;
  int line;                    // the line the editor is on (0: 0x100, 1: 0x103)
  const char* text;            // what Enter finds in the editor
  uint32_t at;                 // where to look at the image afterwards
  std::vector<uint8_t> bytes;  // the image from there on
  const char* firstLine;       // line 0 of the listing afterwards
  int selectedLine;            // the line the editor moved on to
  int32_t nextOffset;          // where that line starts
  const char* nextField;       // the bytes it shows there
};

class BytesColumn : public LineEditTest, public ::testing::WithParamInterface<BytesCase> {};

// Enter in the bytes column writes the hex pairs typed and moves the editor to the same
// column of the next line, which the listing computes from the changed image.
TEST_P(BytesColumn, WritesThePairsTypedAndAdvances) {
  const BytesCase& c = GetParam();
  EXPECT_EQ(Enter(c.line, kColumnBytes, c.text), CommitResult::Written);
  EXPECT_EQ(Bytes(rom, c.at, static_cast<int>(c.bytes.size())), c.bytes);
  EXPECT_STREQ(view.LineTable[0].text, c.firstLine);
  EXPECT_EQ(view.SelectedLine, c.selectedLine);
  EXPECT_EQ(view.LineTable[c.selectedLine].offset, c.nextOffset);
  EXPECT_EQ(view.EditColumn, kColumnBytes);
  EXPECT_EQ(SelectedField(view), c.nextField);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BytesColumn,
    ::testing::Values(
        // Two NOP lines where the old instruction began; the editor sits on the second.
        BytesCase{"EAEAMakeTwoNopLines", 0, "EAEA", 0x100, {0xEA, 0xEA, 0x12},
                  "008100:\t\tEA\t\t\tNOP", 1, 0x101, "EA"},
        // An odd last digit is ignored.
        BytesCase{"OddLengthIgnoresTheLastDigit", 0, "A9F", 0x100, {0xA9, 0x34, 0x12},
                  "008100:\t\tA934\t\t\tLDA #$34", 1, 0x102, "12A5"},
        // Whatever the old instruction's length.
        BytesCase{"EightDigitsWriteFourBytes", 1, "eaEA0102", 0x103, {0xEA, 0xEA, 0x01, 0x02, 0x80},
                  "008100:\t\tAD3412\t\t\tLDA $1234", 2, 0x104, "EA"},
        BytesCase{"OnlyEightCharactersAreRead", 0, "11223344556677", 0x100, {0x11, 0x22, 0x33, 0x44, 0x10},
                  "008100:\t\t1122\t\t\tORA ($22),y", 1, 0x102, "3344"},
        BytesCase{"PairWithAForeignCharacterBecomesFF", 0, "G1A9x0", 0x100, {0xFF, 0xA9, 0xFF, 0xA5},
                  "008100:\t\tFFA9FFA5\t\tSBC $A5FFA9,x", 1, 0x104, "1022"},
        BytesCase{"EmptyWritesNothingButAdvances", 0, "", 0x100, {0xAD, 0x34, 0x12},
                  "008100:\t\tAD3412\t\t\tLDA $1234", 1, 0x103, "A510"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditTest, InstructionLongerThanTheOldOneOverwritesTheNext) {
  set_aflag(0);  // A at 16 bits, so that the listing reads the new LDA as three bytes
  Top(0x100);
  // The line at 0x103 is LDA $10 (two bytes); LDA #$1234 assembles to three.
  EXPECT_EQ(Enter(1, kColumnInstruction, "LDA #$1234"), CommitResult::Written);
  EXPECT_EQ(Bytes(rom, 0x103, 4), (std::vector<uint8_t>{0xA9, 0x34, 0x12, 0x00}));
  EXPECT_EQ(view.SelectedLine, 2);
  EXPECT_EQ(view.LineTable[2].offset, 0x106);  // the next line begins right after the write
}

TEST_F(LineEditTest, ShorterInstructionLeavesTheRestInPlace) {
  Enter(0, kColumnInstruction, "NOP");
  EXPECT_EQ(Bytes(rom, 0x100, 3), (std::vector<uint8_t>{0xEA, 0x34, 0x12}));
}

TEST_F(LineEditTest, InstructionThatDoesNotAssembleWritesNothingAndStays) {
  const std::vector<uint8_t> before = rom.RomImage;
  EXPECT_EQ(Enter(1, kColumnInstruction, "LDQ #$12"), CommitResult::Refused);
  EXPECT_EQ(rom.RomImage, before);
  EXPECT_EQ(view.SelectedLine, 1);
  EXPECT_EQ(view.EditColumn, kColumnInstruction);
  EXPECT_FALSE(InstructionAssembles(view, "LDQ #$12"));
  EXPECT_FALSE(InstructionAssembles(view, ""));
  EXPECT_TRUE(InstructionAssembles(view, "LDA #$1234"));
  EXPECT_TRUE(InstructionAssembles(view, "nop"));
}

// Lines that are neither a known label nor well-formed digits: refused, nothing written, the
// editor stays on its line with its text.
TEST_F(LineEditTest, TyposAreRefusedAndWriteNothing) {
  ASSERT_EQ(AddABLabel("Somewhere", 0x9000), 0);
  const std::vector<uint8_t> before = rom.RomImage;
  for (const char* text : {"LDA $xyz", "JMP $Nowhere", "JSR $somewhere", "LDA #$1g", "BNE $Nowhere", "LDA #1O"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(InstructionAssembles(view, text));
    EXPECT_EQ(Enter(1, kColumnInstruction, text), CommitResult::Refused);
    EXPECT_EQ(rom.RomImage, before);
    EXPECT_EQ(view.SelectedLine, 1);
  }
  EXPECT_EQ(Enter(1, kColumnInstruction, "JSR $Somewhere"), CommitResult::Written);
  EXPECT_EQ(Bytes(rom, 0x103, 3), (std::vector<uint8_t>{0x20, 0x00, 0x90}));
}

// A branch line typed back unchanged writes its own bytes: the target it shows is read at the
// line's address. A target out of reach is refused like any invalid line.
TEST_F(LineEditTest, BranchLinesReadTheirTargetAtTheLinesAddress) {
  ASSERT_EQ(AddABLabel("Loop", 0x8100), 0);
  Put(0x110, {0xD0, 0xEE,          // BNE $Loop (008100)
              0x80, 0x10,          // BRA $8124
              0x82, 0x00, 0x10});  // BRL $009117
  Top(0x110);
  EXPECT_STREQ(view.LineTable[0].text, "008110:		D0EE			BNE $Loop");
  view.EditColumn = kColumnInstruction;
  const std::vector<uint8_t> before = rom.RomImage;
  for (int line = 0; line < 3; ++line) {
    ASSERT_EQ(view.SelectedLine, line);
    const std::string text = SelectedField(view);
    SCOPED_TRACE(text);
    EXPECT_TRUE(InstructionAssembles(view, text));
    EXPECT_EQ(EnterLineEditor(view, rom, text, nullptr), CommitResult::Written);
    EXPECT_EQ(rom.RomImage, before);
  }
  // The same target from another line: another displacement.
  EXPECT_EQ(Enter(1, kColumnInstruction, "BNE $Loop"), CommitResult::Written);
  EXPECT_EQ(Bytes(rom, 0x112, 2), (std::vector<uint8_t>{0xD0, 0xEC}));
  EXPECT_EQ(Enter(1, kColumnInstruction, "BNE $FE"), CommitResult::Written);
  EXPECT_EQ(Bytes(rom, 0x112, 2), (std::vector<uint8_t>{0xD0, 0xFE}));
  const std::vector<uint8_t> after = rom.RomImage;
  EXPECT_EQ(Enter(1, kColumnInstruction, "BNE $8200"), CommitResult::Refused);
  EXPECT_FALSE(InstructionAssembles(view, "BNE $8200"));
  EXPECT_EQ(rom.RomImage, after);
}

// The instruction column reads more than the 14 characters of a plain line, so that a line
// that shows a long name (here 12 characters, with a suffix) reads back.
TEST_F(LineEditTest, LongNamesInTheInstructionColumnReadBack) {
  ASSERT_EQ(AddLGLabel("VeryLongName", 0x7E2000), 0);
  ASSERT_EQ(AddDPLabel("pointer_____", 0x14), 0);
  Put(0x100, {0xBF, 0x00, 0x20, 0x7E,  // LDA $VeryLongName,x
              0xB3, 0x14});            // LDA ($pointer_____,s),y
  Top(0x100);
  view.EditColumn = kColumnInstruction;
  view.SelectedLine = 0;
  const std::vector<uint8_t> before = rom.RomImage;
  for (const char* shown : {"LDA $VeryLongName,x", "LDA ($pointer_____,s),y"}) {
    EXPECT_EQ(SelectedField(view), shown);
    EXPECT_EQ(EnterLineEditor(view, rom, shown, nullptr), CommitResult::Written);
    EXPECT_EQ(rom.RomImage, before);
  }
}

TEST_F(LineEditTest, UnchangedLabelTextBecomesALongLabelColonIncluded) {
  EXPECT_EQ(SelectedField(view), "");  // EditColumn 0 shows nothing
  view.EditColumn = kColumnLabel;
  EXPECT_EQ(SelectedField(view), "008100:");
  EXPECT_EQ(Enter(0, kColumnLabel, "008100:"), CommitResult::Written);
  EXPECT_EQ(GetLabelValue("008100:"), 0x008100);
  EXPECT_EQ(get_LGstack(), 1);
  EXPECT_EQ(view.SelectedLine, 1);
  EXPECT_STREQ(view.LineTable[0].text, "008100::\t\tAD3412\t\t\tLDA $1234");
}

TEST_F(LineEditTest, LabelReadsAWholeNameAndATakenNameIsDropped) {
  // A name of the longest length the engine holds, typed with more after it.
  const std::string name = std::string(CORVO_MAX_NAME - 10, 'n') + "ABCDEFGHIJ";
  Enter(1, kColumnLabel, name + "KLMNOP");
  EXPECT_EQ(GetLabelValue(name.c_str()), 0x008103);
  Enter(0, kColumnLabel, name);
  EXPECT_EQ(GetLabelValue(name.c_str()), 0x008103);
  EXPECT_EQ(get_LGstack(), 1);
  // The field shows the whole name with its colon, and reads the name back unchanged.
  Top(0x100);
  view.SelectedLine = 1;
  view.EditColumn = kColumnLabel;
  EXPECT_EQ(SelectedField(view), name + ":");
  EXPECT_EQ(Enter(1, kColumnLabel, SelectedField(view)), CommitResult::Written);
  EXPECT_EQ(GetLabelValue(name.c_str()), 0x008103);
  EXPECT_EQ(get_LGstack(), 1);
}

TEST_F(LineEditTest, EnterOnTheLastVisibleLineScrollsOneInstructionAndLineUpStepsBack) {
  view.VisibleLines = 5;
  Top(0x100);
  const int32_t last = view.LineTable[4].offset;
  EXPECT_EQ(Enter(4, kColumnBytes, "EA"), CommitResult::Written);
  EXPECT_EQ(view.CodeTop, 0x103);  // past the three-byte top instruction
  EXPECT_EQ(view.SelectedLine, 4);
  EXPECT_EQ(view.LineTable[3].offset, last);
  EXPECT_EQ(view.LineTable[4].offset, last + 1);
  ScrollCode(view, rom, ScrollRequest::LineUp);
  EXPECT_EQ(view.CodeTop, 0x100);
}

TEST_F(LineEditTest, TallViewAdvancesWithinTheFiftyLines) {
  view.VisibleLines = 60;
  Top(0x100);
  EXPECT_EQ(Enter(49, kColumnBytes, "EA"), CommitResult::Written);
  EXPECT_EQ(view.SelectedLine, 49);
  EXPECT_EQ(view.CodeTop, 0x103);
}

TEST_F(LineEditTest, NoColumnCommitsNothing) {
  const std::vector<uint8_t> before = rom.RomImage;
  EXPECT_EQ(Enter(0, kColumnNone, "EAEA"), CommitResult::Nothing);
  EXPECT_EQ(rom.RomImage, before);
  EXPECT_EQ(view.SelectedLine, 0);
}

// Bytes that do not all fit before the end of the image are refused whole: a cut-off
// instruction is not what was typed. What fits exactly is written.
TEST_F(LineEditTest, CommitsThatDoNotFitAtTheEndAreRefused) {
  CodeViewGoTo(view, rom, 0xFFE);
  const std::vector<uint8_t> before = rom.RomImage;
  for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
           {kColumnBytes, "11223344"}, {kColumnBytes, "112233"}, {kColumnInstruction, "LDA $1234"}}) {
    view.EditColumn = column;
    EXPECT_TRUE(LineEditorRefuses(view, rom, text)) << text;
    EXPECT_EQ(Enter(0, column, text), CommitResult::Refused) << text;
    EXPECT_EQ(rom.RomImage, before) << text;
    EXPECT_EQ(view.SelectedLine, 0) << text;
  }
  view.EditColumn = kColumnBytes;
  EXPECT_FALSE(LineEditorRefuses(view, rom, "1122"));
  EXPECT_EQ(Enter(0, kColumnBytes, "1122"), CommitResult::Written);
  EXPECT_EQ(rom.RomImage[0xFFE], 0x11);
  EXPECT_EQ(rom.RomImage[0xFFF], 0x22);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 0xFFE, rom.RomImage.begin()));
  EXPECT_EQ(rom.RomImage.size(), 0x1000u);

  CodeViewGoTo(view, rom, 0xFFF);
  EXPECT_EQ(Enter(0, kColumnInstruction, "LDA #$1234"), CommitResult::Refused);
  EXPECT_EQ(Enter(0, kColumnInstruction, "NOP"), CommitResult::Written);
  EXPECT_EQ(rom.RomImage[0xFFF], 0xEA);
  // The advance reached a line past the end: nothing to edit there.
  EXPECT_EQ(view.EditColumn, kColumnNone);

  // A line that starts past the end takes no commit at all.
  const std::vector<uint8_t> after = rom.RomImage;
  EXPECT_EQ(Enter(1, kColumnBytes, "EAEA"), CommitResult::Nothing);
  EXPECT_EQ(Enter(1, kColumnLabel, "END"), CommitResult::Nothing);
  EXPECT_EQ(rom.RomImage, after);
  EXPECT_EQ(GetLabelValue("END"), -1);
}

// ---- Where the editor stands after the lines are recomputed ----

TEST_F(LineEditTest, PlacementShowsTheFieldOfTheLineNowUnderTheEditor) {
  struct Case {
    int column;
    int line;
    const char* text;
    int x, width;
  };
  const Case cases[] = {{kColumnLabel, 1, "008103:", 0, 104},
                        {kColumnBytes, 1, "A510", 168, 72},
                        {kColumnInstruction, 2, "JSR $008000", 336, 200}};
  for (const Case& c : cases) {
    view.SelectedLine = c.line;
    view.EditColumn = c.column;
    const EditorPlacement placement = LineEditorPlacement(view, rom);
    EXPECT_TRUE(placement.shown) << c.text;
    EXPECT_EQ(placement.text, c.text);
    EXPECT_EQ(placement.x, c.x);
    EXPECT_EQ(placement.y, 16 * c.line);
    EXPECT_EQ(placement.width, c.width);
    EXPECT_EQ(placement.height, 20);
  }
  view.EditColumn = kColumnNone;
  EXPECT_FALSE(LineEditorPlacement(view, rom).shown);
}

// The listing shifts under the editor when the widths change: the editor then shows what the
// line under it holds now, never the text it had.
TEST_F(LineEditTest, PlacementFollowsTheLinesWhenTheWidthsChange) {
  Put(0x200, {0xA9, 0x34, 0x12, 0x8D, 0x00, 0x21});  // LDA #$34 then 128D, or LDA #$1234 then STA $2100
  Top(0x200);
  view.SelectedLine = 1;
  view.EditColumn = kColumnBytes;
  EXPECT_EQ(LineEditorPlacement(view, rom).text, "128D");
  ToggleAWidth(view, rom, false);  // A to 16 bits
  EXPECT_EQ(LineEditorPlacement(view, rom).text, "8D0021");
  InsertFlagStatus(view, rom, FlagStatusResult(true, true), nullptr);  // a note: A 8 bits here
  EXPECT_EQ(LineEditorPlacement(view, rom).text, "128D");
}

TEST_F(LineEditTest, PlacementHidesOverALinePastTheEndAndComesBack) {
  view.SelectedLine = 3;
  view.EditColumn = kColumnInstruction;
  CodeViewGoTo(view, rom, 0xFFE);
  EXPECT_FALSE(LineEditorPlacement(view, rom).shown);
  EXPECT_EQ(view.EditColumn, kColumnInstruction);
  CodeViewGoTo(view, rom, 0x100);
  const EditorPlacement placement = LineEditorPlacement(view, rom);
  EXPECT_TRUE(placement.shown);
  EXPECT_EQ(placement.y, 48);
}

TEST_F(LineEditTest, EscapeHidesTheEditorUntilAFieldIsChosen) {
  view.SelectedLine = 1;
  view.EditColumn = kColumnBytes;
  const std::vector<uint8_t> before = rom.RomImage;
  CancelLineEditor(view);
  EXPECT_EQ(view.EditColumn, kColumnNone);
  EXPECT_FALSE(LineEditorPlacement(view, rom).shown);
  ScrollCode(view, rom, ScrollRequest::LineDown);
  EXPECT_FALSE(LineEditorPlacement(view, rom).shown);
  EXPECT_EQ(rom.RomImage, before);
}

struct MoveCase {
  const char* name;
  int32_t top;       // CodeTop before
  int line;          // the selected line before
  int step;          // -1 Up, +1 Down
  int32_t topAfter;  // CodeTop after
  int lineAfter;
};

class MoveEditor : public LineEditTest, public ::testing::WithParamInterface<MoveCase> {};

// Up and Down move the editor over the same field of the neighbouring line; at the first or
// last visible line the listing scrolls by one line instead. Nothing is written.
TEST_P(MoveEditor, ToTheNeighbouringLinesField) {
  const MoveCase& c = GetParam();
  view.VisibleLines = 5;
  Top(c.top);
  view.SelectedLine = c.line;
  view.EditColumn = kColumnBytes;
  const std::vector<uint8_t> before = rom.RomImage;
  MoveLineEditor(view, rom, c.step);
  EXPECT_EQ(view.CodeTop, c.topAfter);
  EXPECT_EQ(view.SelectedLine, c.lineAfter);
  EXPECT_EQ(view.EditColumn, kColumnBytes);
  EXPECT_EQ(view.LineTable[0].offset, c.topAfter);
  EXPECT_EQ(rom.RomImage, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveEditor,
    ::testing::Values(MoveCase{"DownWithinTheView", 0x100, 1, 1, 0x100, 2},
                      MoveCase{"UpWithinTheView", 0x100, 2, -1, 0x100, 1},
                      // Past the last visible line: one instruction down (LDA $1234 is 3 bytes).
                      MoveCase{"DownAtTheLastLineScrolls", 0x100, 4, 1, 0x103, 4},
                      // Above line 0 with an empty history: the line-up guess, one NOP back.
                      MoveCase{"UpAtTheFirstLineScrolls", 0x100, 0, -1, 0xFF, 0},
                      MoveCase{"UpAtTheImagesStartStays", 0, 0, -1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditTest, DownAtTheLastLineAndUpAtTheFirstStepBackExactly) {
  view.VisibleLines = 5;
  Top(0x100);
  view.SelectedLine = 4;
  view.EditColumn = kColumnInstruction;
  MoveLineEditor(view, rom, 1);
  MoveLineEditor(view, rom, 1);
  EXPECT_EQ(view.CodeTop, 0x105);  // past LDA $1234 and LDA $10
  for (int i = 0; i < 4; ++i) MoveLineEditor(view, rom, -1);
  EXPECT_EQ(view.SelectedLine, 0);
  EXPECT_EQ(view.CodeTop, 0x105);
  MoveLineEditor(view, rom, -1);
  MoveLineEditor(view, rom, -1);
  EXPECT_EQ(view.CodeTop, 0x100);
  EXPECT_EQ(view.StepHistory->Count(), 0);
}

TEST_F(LineEditTest, DownDoesNotMoveOntoALinePastTheEnd) {
  CodeViewGoTo(view, rom, 0xFFE);  // lines 0 and 1 hold the last two bytes
  view.SelectedLine = 1;
  view.EditColumn = kColumnBytes;
  MoveLineEditor(view, rom, 1);
  EXPECT_EQ(view.SelectedLine, 1);
  EXPECT_TRUE(LineEditorPlacement(view, rom).shown);
}

// Every operation at every top line of images of one to five bytes, in a view taller than
// the 50 lines the table holds. The image is allocated to its exact size, so that the
// sanitizer build reports any access past its end; lines that start past the end stay empty.
TEST_F(CodeViewTest, EveryOperationStaysInsideATinyImage) {
  corvedit::testing::FakeHost host;
  const std::string texts[] = {"11223344", "LDA #$1234", "JML $123456", "TOPLABEL"};
  for (uint32_t size = 1; size <= 5; ++size) {
    for (uint8_t fill : {0x22, 0xFC, 0x7C, 0x6C, 0x82, 0xC2, 0x4C, 0x60}) {
      rom.RomImage = std::vector<uint8_t>(size, fill);
      rom.RomImage.shrink_to_fit();
      rom.RomSize = size;
      view.VisibleLines = 60;
      auto checkLines = [&] {
        for (int i = 0; i < kMaxCodeLines; ++i)
          if (static_cast<uint32_t>(view.LineTable[i].offset) >= size) {
            ASSERT_STREQ(view.LineTable[i].text, "") << "size " << size << " line " << i;
          }
      };
      for (uint32_t top = 0; top < size; ++top) {
        ASSERT_EQ(CodeViewGoTo(view, rom, top), 0);
        checkLines();
        for (int y = 0; y < 56 * 16; y += 16) {
          UpdateHover(view, rom, 400, y);
          RightClickFollow(view, rom, host, 400, y, nullptr);
          CodeViewGoTo(view, rom, top);
          for (int x : {50, 200, 400}) {
            if (!SelectCodeField(view, rom, x, y)) continue;
            SelectedField(view);
            FollowSelectedLine(view, rom, host, 1);
            FollowSelectedLine(view, rom, host, 0);
            CodeViewGoTo(view, rom, top);
            SelectCodeField(view, rom, x, y);
            for (const std::string& text : texts) EnterLineEditor(view, rom, text, nullptr);
            checkLines();
            CodeViewGoTo(view, rom, top);
          }
        }
        for (ScrollRequest request : {ScrollRequest::LineUp, ScrollRequest::LineDown, ScrollRequest::PageUp,
                                      ScrollRequest::PageDown, ScrollRequest::Bottom, ScrollRequest::ThumbPosition}) {
          CodeViewGoTo(view, rom, top);
          ScrollCode(view, rom, request);
          EXPECT_EQ(view.CodeTop, 0);
          checkLines();
        }
        CodeViewGoTo(view, rom, top);
        IncrementCode(view, rom);
        DecrementCode(view, rom);
        ReturnFromSubroutine(view, rom);
        checkLines();
        ASSERT_EQ(rom.RomImage.size(), size);
      }
    }
  }
}

}  // namespace
}  // namespace corvedit

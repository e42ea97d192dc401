/*
 * Checks the Find and Go To dialog logic on a 64 KiB image of 0xEA bytes, with a fake host that
 * records shown messages and a fake navigator that logs each open and show call as text. Find
 * builds a byte pattern from hex, ASCII or assembly text. It stores the type, direction and view
 * before checking the text, then searches from the Code view's top or the Data view's caret, that
 * position included. RepeatSearch reuses the last built pattern and starts past the current
 * position. Go To reads a file offset, a LoROM SNES address or a label name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_state.h"
#include "fake_host.h"
#include "fake_navigator.h"
#include "search/find.h"
#include "search/goto.h"
#include "search/search.h"

namespace corvedit {
namespace {

using corvedit::testing::FakeHost;
using corvedit::testing::FakeNavigator;
using corvedit::testing::ShownMessage;
using Calls = std::vector<std::string>;

// A 64 KiB LoROM image of 0xEA with a few marks, the views as a new project leaves them.
class FindGotoTest : public ::testing::Test {
 protected:
  // The engine state is reset before the image is built, so each test starts from the same shared
  // globals. Every byte is 0xEA, so a pattern holding any other byte can match only where a test
  // wrote with Put. The line and row counts are set after ResetViews and give the views their
  // visible sizes.
  void SetUp() override {
    corvedit::testing::ResetEngineState(0x20);
    app.rom.RomImage.assign(0x10000, 0xEA);
    app.rom.RomSize = 0x10000;
    ResetViews(app);
    app.code.VisibleLines = 10;
    app.data.DataSize = 0x10000;
    app.data.DataRows = 10;
  }
  // Labels and notes live in engine tables shared across tests, so the label Go To cases would
  // leak into later tests without this.
  void TearDown() override { ClearLabelsAndNotes(); }

  // Writes the bytes one after another from offset. at() throws std::out_of_range past the image's
  // 0x10000 bytes instead of growing it.
  void Put(uint32_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) app.rom.RomImage.at(offset++) = b;
  }
  // Passes the dialog's choices in the order text, type, search down, search in the Data view; the
  // defaults search down in the Data view. The result is false while the dialog must stay open
  // (refused or empty text) and true otherwise, even after a Not found message.
  bool Find(const std::string& text, FindType type, bool down = true, bool data = true) {
    return FindGo(app, views, host, {text, type, down, data});
  }
  // The Go To counterpart of Find: data picks the Data view over the Code view, and snes reads the
  // text as a SNES address rather than a file offset. True means the dialog closes.
  bool Goto(const std::string& text, bool data, bool snes) { return GotoGo(app, views, host, {text, data, snes}); }
  // Only the first FindLength bytes form the pattern, so bytes past the length are never compared.
  std::vector<uint8_t> Pattern() const {
    return {app.find.FindPattern.begin(), app.find.FindPattern.begin() + app.find.FindLength};
  }

  AppState app;
  FakeHost host;
  // Declared after app because the navigator is built with a reference to it, and member order
  // sets construction order. It records calls such as "show Code 100" in views.calls.
  FakeNavigator views{app};
};

// ---- Patterns ----

struct PatternCase {
  // Becomes the test's name suffix through the instantiation's name generator.
  const char* name;
  const char* text;
  FindType type;
  std::vector<uint8_t> bytes;
  // nullptr means the text must build into bytes. Otherwise this is the exact message expected,
  // and bytes is not checked.
  const char* error;
};

// A plain parameterized test without the fixture, so it resets the engine state itself before
// building.
class Patterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, FromText) {
  corvedit::testing::ResetEngineState(0x20);
  const PatternCase& c = GetParam();
  // Only the first result.length bytes of result.bytes are the pattern.
  const FindPatternResult result = BuildFindPattern(c.text, c.type);
  if (c.error) {
    ASSERT_TRUE(result.error);
    EXPECT_STREQ(result.error, c.error);
  } else {
    // Streams the message into the failure output when a text that should build is refused.
    EXPECT_FALSE(result.error) << result.error;
    EXPECT_EQ(std::vector<uint8_t>(result.bytes.begin(), result.bytes.begin() + result.length), c.bytes);
  }
}

// These are compared with EXPECT_STREQ, so the wording must match the engine's exactly.
constexpr const char* kOdd = "Hexidecimal string must have an even length.";
constexpr const char* kBadHex = "Invalid hex character typed.";
constexpr const char* kBadAsm = "Invalid instruction.";

// The cases show the order of the hex checks. Odd length comes first: "A9G" has three characters
// and fails as odd despite the G. Each pair's characters come next, so the blank in "A9 1" and the
// dollar in "$A" are refused. A 16-bit operand is stored low byte first, so $1234 gives A9 34 12,
// and a long jump's three address bytes likewise, so $018000 gives 5C 00 80 01.
INSTANTIATE_TEST_SUITE_P(
    Cases, Patterns,
    ::testing::Values(
        PatternCase{"HexUpper", "A9", FindType::Hex, {0xA9}, nullptr},
        PatternCase{"HexLower", "a9", FindType::Hex, {0xA9}, nullptr},
        PatternCase{"HexSixteenDigits", "0123456789abcdef", FindType::Hex,
                    {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, nullptr},
        PatternCase{"HexOdd", "A", FindType::Hex, {}, kOdd},
        PatternCase{"HexOddAndBad", "A9G", FindType::Hex, {}, kOdd},
        PatternCase{"HexBadFirstPair", "G0", FindType::Hex, {}, kBadHex},
        PatternCase{"HexBadLaterPair", "A9 1", FindType::Hex, {}, kBadHex},
        PatternCase{"HexDollar", "$A", FindType::Hex, {}, kBadHex},
        PatternCase{"AsciiKeepsCase", "abc", FindType::Ascii, {'a', 'b', 'c'}, nullptr},
        PatternCase{"AsciiHighCodes", "\x80\xFF", FindType::Ascii, {0x80, 0xFF}, nullptr},
        PatternCase{"AsmImmediate8", "LDA #$12", FindType::Asm, {0xA9, 0x12}, nullptr},
        PatternCase{"AsmImmediate16", "LDA #$1234", FindType::Asm, {0xA9, 0x34, 0x12}, nullptr},
        PatternCase{"AsmLowerCase", "jsr $8047", FindType::Asm, {0x20, 0x47, 0x80}, nullptr},
        PatternCase{"AsmLong", "JMP $018000", FindType::Asm, {0x5C, 0x00, 0x80, 0x01}, nullptr},
        PatternCase{"AsmImplied", "NOP", FindType::Asm, {0xEA}, nullptr},
        PatternCase{"AsmUnknown", "XYZ #$12", FindType::Asm, {}, kBadAsm},
        PatternCase{"AsmTooShort", "LD", FindType::Asm, {}, kBadAsm}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Find ----

TEST_F(FindGotoTest, HexFromTheCodeTopFindsTheTopItselfThenFindAgainTheNextOne) {
  // Both marks start with A9, and the rest of the image is EA, so these two offsets are the only
  // matches.
  Put(0x100, {0xA9, 0x01});
  Put(0x180, {0xA9, 0x02});
  app.code.CodeTop = 0x100;
  // A search from the dialog includes the starting line, so the match at the top itself, 0x100, is
  // found, and the view is opened before it is shown.
  EXPECT_TRUE(Find("A9", FindType::Hex, true, false));
  EXPECT_EQ(views.calls, (Calls{"open Code", "show Code 100"}));
  EXPECT_EQ(app.code.CodeTop, 0x100);
  views.calls.clear();
  // Find Again starts past the current top, so it skips 0x100 and lands on 0x180.
  EXPECT_TRUE(RepeatSearch(app, views, host));
  EXPECT_EQ(views.calls, (Calls{"show Code 180"}));  // Find Again opens no view
  EXPECT_EQ(app.code.CodeTop, 0x180);
  EXPECT_TRUE(host.messages.empty());
  // Up again: back to the first.
  app.find.FindDirectionDown = 0;
  // Searching up from 0x180 excludes 0x180 itself and reaches 0x100.
  RepeatSearch(app, views, host);
  EXPECT_EQ(app.code.CodeTop, 0x100);
}

TEST_F(FindGotoTest, DataViewMatchesMoveTheCaretAndTheTopRow) {
  Put(0x1234, {'H', 'e', 'l', 'l', 'o'});
  // The caret lands on the match at 0x1234, and the top row becomes that row's start, 0x1230.
  EXPECT_TRUE(Find("Hello", FindType::Ascii));
  EXPECT_EQ(views.calls, (Calls{"open Data", "show Data 1234"}));
  EXPECT_EQ(app.data.DataCaret, 0x1234);
  EXPECT_EQ(app.data.DataTop, 0x1230);
  EXPECT_EQ(app.find.FindText, "Hello");
  EXPECT_EQ(Pattern(), (std::vector<uint8_t>{'H', 'e', 'l', 'l', 'o'}));
  // Case counts.
  EXPECT_TRUE(Find("hello", FindType::Ascii, false));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], (ShownMessage{Owner::Dialog, "Not found.", "Message", Buttons::Ok}));
  EXPECT_EQ(app.data.DataCaret, 0x1234);
}

TEST_F(FindGotoTest, AsmPatternsAreTheAssembledBytes) {
  Put(0x300, {0xA9, 0x34, 0x12});
  Put(0x200, {0xA9, 0x12});
  EXPECT_TRUE(Find("LDA #$1234", FindType::Asm, true, false));
  // A9 34 12 appears only at 0x300, so the search runs down from the top to there.
  EXPECT_EQ(app.code.CodeTop, 0x300);
  EXPECT_TRUE(Find("LDA #$12", FindType::Asm, true, false));
  EXPECT_EQ(app.code.CodeTop, 0x300);  // from the top line itself: A9 34 is not A9 12
  // Upwards from 0x300, the two-byte pattern A9 12 matches at 0x200.
  EXPECT_TRUE(Find("LDA #$12", FindType::Asm, false, false));
  EXPECT_EQ(app.code.CodeTop, 0x200);
  EXPECT_EQ(Pattern(), (std::vector<uint8_t>{0xA9, 0x12}));
}

TEST_F(FindGotoTest, AMatchEndingOnTheLastByteIsFound) {
  Put(0xFFFE, {0x12, 0x34});
  // 0xFFFE is the last start where a two-byte pattern fits in 0x10000 bytes, so the search must
  // test that start.
  EXPECT_TRUE(Find("1234", FindType::Hex));
  EXPECT_EQ(app.data.DataCaret, 0xFFFE);
  EXPECT_EQ(app.data.DataTop, 0xFFF0);  // a go-to near the end shows rows past it
}

TEST_F(FindGotoTest, UpFromOffsetZeroAgainIsNotFoundAtOnce) {
  Put(0, {0x42});
  // The pattern is set directly, as if built earlier, so only Find Again runs.
  app.find.FindPattern[0] = 0x42;
  app.find.FindLength = 1;
  app.find.FindDirectionDown = 0;
  // Up from caret 0 there is no earlier start, so no view is shown and the message is owned by the
  // frame rather than the dialog. True is still returned.
  EXPECT_TRUE(RepeatSearch(app, views, host));
  EXPECT_TRUE(views.calls.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], (ShownMessage{Owner::Frame, "Not found.", "Message", Buttons::Ok}));
  EXPECT_EQ(app.data.DataCaret, 0);
}

TEST_F(FindGotoTest, UpFromNearerTheEndThanThePatternStartsWhereItLastFits) {
  Put(0xA9, {'H', 'E', 'L', 'L', 'O'});
  // A five-byte pattern last fits at 0x10000 − 5 = 0xFFFB, so each of these carets starts the
  // upward search there. With nothing but EA in between, it reaches the match at 0xA9.
  for (const int32_t caret : {0xFFFF, 0xFFFC, 0xFFFB}) {
    SCOPED_TRACE(caret);
    app.data.DataCaret = caret;
    EXPECT_TRUE(Find("HELLO", FindType::Ascii, false, true));
    EXPECT_EQ(app.data.DataCaret, 0xA9);
  }
  // A match in the last place it fits is found upwards from the last byte, by Find Again too.
  Put(0xFFFB, {'H', 'E', 'L', 'L', 'O'});
  app.data.DataCaret = 0xFFFF;
  // Now the match at 0xFFFB is the first start reached upwards from caret 0xFFFF.
  EXPECT_TRUE(Find("HELLO", FindType::Ascii, false, true));
  EXPECT_EQ(app.data.DataCaret, 0xFFFB);
  // Find Again in the Code view from top 0xFFFE also starts at 0xFFFB. That start lies before the
  // top, so skipping the current position does not skip it.
  app.code.CodeTop = 0xFFFE;
  app.find.FindViewData = 0;
  EXPECT_TRUE(RepeatSearch(app, views, host));
  EXPECT_EQ(app.code.CodeTop, 0xFFFB);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FindGotoTest, TheTypeIsRememberedWithTheDirectionAndTheView) {
  // A fresh state starts on Hex.
  EXPECT_EQ(FindState{}.FindPatternType, FindType::Hex);
  Put(0x40, {'a', 'b'});
  EXPECT_TRUE(Find("ab", FindType::Ascii));
  EXPECT_EQ(app.find.FindPatternType, FindType::Ascii);
  // Stored before the text is checked, as the direction and the view are.
  EXPECT_FALSE(Find("ABC", FindType::Hex));
  EXPECT_EQ(app.find.FindPatternType, FindType::Hex);
  EXPECT_FALSE(Find("", FindType::Asm));
  EXPECT_EQ(app.find.FindPatternType, FindType::Asm);
}

TEST_F(FindGotoTest, RefusedTextsKeepTheDialogOpenAndThePatternWhole) {
  Put(0x40, {0x11, 0x22});
  // A first good search builds 11 22 and moves the caret to 0x40, giving a pattern the refusals
  // must leave alone.
  ASSERT_TRUE(Find("1122", FindType::Hex));
  ASSERT_EQ(app.data.DataCaret, 0x40);
  struct Refused {
    const char* text;
    FindType type;
    const char* message;
  };
  // Each refusal has its own message: odd length, a bad hex pair, and an unknown instruction.
  for (const Refused& r : {Refused{"A", FindType::Hex, kOdd}, Refused{"33G0", FindType::Hex, kBadHex},
                           Refused{"FOO", FindType::Asm, kBadAsm}}) {
    SCOPED_TRACE(r.text);
    host.messages.clear();
    views.calls.clear();
    EXPECT_FALSE(Find(r.text, r.type, false, false));
    ASSERT_EQ(host.messages.size(), 1u);
    // Refusals are errors owned by the dialog, titled Error.
    EXPECT_EQ(host.messages[0], (ShownMessage{Owner::Dialog, r.message, "Error", Buttons::Ok}));
    EXPECT_TRUE(views.calls.empty());
    // Direction, view and text are stored first; the pattern only when the text is good.
    EXPECT_EQ(app.find.FindText, r.text);
    EXPECT_EQ(app.find.FindDirectionDown, 0);
    EXPECT_EQ(app.find.FindViewData, 0);
    EXPECT_EQ(Pattern(), (std::vector<uint8_t>{0x11, 0x22}));
    // These are set back to 1 so the next refusal must store 0 again to pass.
    app.find.FindDirectionDown = 1;
    app.find.FindViewData = 1;
  }
  // Find Again still searches for what was last built.
  host.messages.clear();
  // Direction and view were set back to down and Data, so Find Again from 0 uses the old pattern
  // 11 22 and finds 0x40.
  app.data.DataCaret = 0;
  RepeatSearch(app, views, host);
  EXPECT_EQ(app.data.DataCaret, 0x40);
}

TEST_F(FindGotoTest, AnEmptyTextStaysOpenSilentlyButStoresTheChoices) {
  // An empty text returns false with no message and no view call, yet stores direction and view.
  // FindLength stays 0 from the reset state, so Find Again has nothing to search.
  EXPECT_FALSE(Find("", FindType::Hex, false, false));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(views.calls.empty());
  EXPECT_EQ(app.find.FindDirectionDown, 0);
  EXPECT_EQ(app.find.FindViewData, 0);
  EXPECT_EQ(app.find.FindLength, 0u);
}

TEST_F(FindGotoTest, TheTextIsCutToSixteenCharacters) {
  // Eighteen characters are cut to sixteen, which build eight bytes of EA. The image is EA there,
  // so the search succeeds.
  EXPECT_TRUE(Find("EAEAEAEAEAEAEAEAEA", FindType::Hex));
  EXPECT_EQ(app.find.FindText, "EAEAEAEAEAEAEAEA");
  EXPECT_EQ(app.find.FindLength, 8u);
}

TEST_F(FindGotoTest, FindAgainBeforeAnyPatternDoesNothingSoTheFrameOpensFind) {
  // A default FindState searches down in the Data view.
  const FindState fresh;
  EXPECT_EQ(fresh.FindDirectionDown, 1);
  EXPECT_EQ(fresh.FindViewData, 1);
  // With no pattern built, Find Again returns false with no view call and no message, leaving it
  // to the caller to open the Find dialog.
  EXPECT_FALSE(RepeatSearch(app, views, host));
  EXPECT_TRUE(views.calls.empty());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(app.data.DataCaret, 0);
}

TEST_F(FindGotoTest, FindAgainWithTheViewClosedMovesItsRememberedPosition) {
  Put(0x5000, {0xDE, 0xAD});
  // A two-byte pattern is set directly, with the Code view chosen.
  app.find.FindPattern[0] = 0xDE;
  app.find.FindPattern[1] = 0xAD;
  app.find.FindLength = 2;
  app.find.FindViewData = 0;
  // Find Again shows the view without opening it and moves the remembered top. The first
  // line-table entry follows to 0x5000, so the line table is rebuilt from the new top.
  EXPECT_TRUE(RepeatSearch(app, views, host));
  EXPECT_EQ(views.calls, (Calls{"show Code 5000"}));
  EXPECT_EQ(app.code.CodeTop, 0x5000);
  EXPECT_EQ(app.code.LineTable[0].offset, 0x5000);
  app.find.FindViewData = 1;
  // Switching to the Data view, the caret lands on 0x5000. Because 0x5000 is a row start, the top
  // row equals it.
  EXPECT_TRUE(RepeatSearch(app, views, host));
  EXPECT_EQ(app.data.DataCaret, 0x5000);
  EXPECT_EQ(app.data.DataTop, 0x5000);
}

// ---- Goto ----

struct GotoCase {
  const char* name;
  const char* text;
  bool data;
  bool snes;
  // The expected result of Goto: true when the dialog closes.
  bool closes;
  // The navigator log expected, filled even when the address is refused.
  Calls calls;
};

// Inherits the fixture for its 64 KiB image and adds the parameter.
class Gotos : public FindGotoTest, public ::testing::WithParamInterface<GotoCase> {};

constexpr const char* kOutside = "The address lies outside the ROM image.";

TEST_P(Gotos, GoButton) {
  const GotoCase& g = GetParam();
  // Both positions are set to 0x77 first, so a refused address can be shown to move neither.
  app.code.CodeTop = 0x77;
  app.data.DataCaret = 0x77;
  EXPECT_EQ(Goto(g.text, g.data, g.snes), g.closes);
  EXPECT_EQ(views.calls, g.calls);
  if (g.closes) {
    EXPECT_TRUE(host.messages.empty());
  } else {
    // The dialog stays open and says why.
    EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Dialog, kOutside, "Error", Buttons::Ok}}));
    EXPECT_EQ(app.code.CodeTop, 0x77);
    EXPECT_EQ(app.data.DataCaret, 0x77);
  }
}

// The image's size, 0x10000, is refused, yet the view still opens and is told to show it. In SNES
// mode, "81abcd" reads bank 0x81 and maps to offset 0xABCD, while "028000" maps to 0x10000, one
// past the image. Twelve digits keep only the low 32 bits, so 0xffff00001234 leaves 0x1234. Empty
// text reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Gotos,
    ::testing::Values(
        // LoROM without FastROM: SNES 8000 is file offset 0.
        GotoCase{"SnesCode", "8000", false, true, true, {"open Code", "show Code 0"}},
        GotoCase{"PcCode", "8000", false, false, true, {"open Code", "show Code 8000"}},
        GotoCase{"PcData", "1234", true, false, true, {"open Data", "show Data 1234"}},
        GotoCase{"LowerCaseSnesData", "81abcd", true, true, true, {"open Data", "show Data ABCD"}},
        GotoCase{"EmptyIsZero", "", true, false, true, {"open Data", "show Data 0"}},
        // The image's size itself: the view is opened, nothing moves, the dialog stays.
        GotoCase{"PcAtTheSize", "10000", true, false, false, {"open Data", "show Data 10000"}},
        GotoCase{"PcAtTheSizeCode", "10000", false, false, false, {"open Code", "show Code 10000"}},
        // Bank 2 lies past a 64 KiB LoROM image.
        GotoCase{"SnesPastTheImage", "028000", false, true, false, {"open Code", "show Code 10000"}},
        // Twelve digits: the leading ones are shifted out.
        GotoCase{"TwelveDigits", "ffff00001234", true, false, true, {"open Data", "show Data 1234"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LabelGotoCase {
  const char* name;
  const char* text;
  bool data;
  bool snes;
  Calls calls;                 // empty: the dialog stays open with `message`
  // Set on a refused jump. With calls also set, the view opens yet nothing moves, as for a label
  // outside the image.
  const char* message = nullptr;
};

// Shares the fixture's image and the label cleanup in TearDown.
class LabelGotos : public FindGotoTest, public ::testing::WithParamInterface<LabelGotoCase> {};

// The labels of a 64 KiB LoROM image (banks 0 and 1); the Code view's top in bank 1, the
// Data view's caret in bank 0.
TEST_P(LabelGotos, GoButton) {
  const LabelGotoCase& g = GetParam();
  // Each Add call returns 0 on success. The tables start empty because TearDown cleared the
  // previous test's labels.
  ASSERT_EQ(AddLGLabel("Reset", 0x008000), 0);
  ASSERT_EQ(AddLGLabel("Far", 0x01A000), 0);
  ASSERT_EQ(AddLGLabel("Ram", 0x7E0000), 0);
  ASSERT_EQ(AddABLabel("Loop", 0x9234), 0);
  ASSERT_EQ(AddDPLabel("frame", 0x10), 0);
  ASSERT_EQ(AddLGLabel("main_loop_waits_for_the_vertical_blank_then_runs_the_game_state_", 0x009000), 0);
  app.code.CodeTop = 0x8100;  // 018100
  app.data.DataCaret = 0x77;  // 008077
  // Goto closes the dialog only when a view was shown and no message was given; the Ram case opens
  // a view yet still fails.
  EXPECT_EQ(Goto(g.text, g.data, g.snes), !g.calls.empty() && !g.message);
  EXPECT_EQ(views.calls, g.calls);
  if (g.message) {
    // Label failures are titled Label Jump rather than Error.
    EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Dialog, g.message, "Label Jump", Buttons::Ok}}));
    EXPECT_EQ(app.code.CodeTop, 0x8100);
    EXPECT_EQ(app.data.DataCaret, 0x77);
  } else {
    EXPECT_TRUE(host.messages.empty());
  }
}

constexpr const char* kNotFound = "Label not found.";
constexpr const char* kDirectPage = "A direct-page label names no address in the ROM image.";

// Each text here has a character that is not a hex digit, and each is answered through the labels
// rather than read as a number. A long label maps from its SNES address: 008000 to 0, 01A000 to
// 0xA000, 009000 to 0x1000. An absolute label takes its bank from the view's position: Loop, 9234,
// becomes 019234 at offset 0x9234 in the Code view and 009234 at 0x1234 in the Data view. Ram at
// 7E0000 maps to 0x3F0000, past the image.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelGotos,
    ::testing::Values(
        // A long label is a SNES address, whether "PC" or "SNES" is chosen, in either view.
        LabelGotoCase{"LongInData", "Reset", true, true, {"open Data", "show Data 0"}},
        LabelGotoCase{"LongInCodeWithPc", "Reset", false, false, {"open Code", "show Code 0"}},
        LabelGotoCase{"LongInBankOne", "Far", false, true, {"open Code", "show Code A000"}},
        // A name of the longest length is read whole.
        LabelGotoCase{"LongestName", "main_loop_waits_for_the_vertical_blank_then_runs_the_game_state_", false, true,
                      {"open Code", "show Code 1000"}},
        // An absolute label in the bank of the view's own position, as an absolute operand there.
        LabelGotoCase{"AbsoluteInTheCodeViewsBank", "Loop", false, true, {"open Code", "show Code 9234"}},
        LabelGotoCase{"AbsoluteInTheDataViewsBank", "Loop", true, false, {"open Data", "show Data 1234"}},
        // Names are matched whole and as written.
        LabelGotoCase{"Unknown", "Nope", true, true, {}, kNotFound},
        LabelGotoCase{"CaseCounts", "reset", true, true, {}, kNotFound},
        LabelGotoCase{"Dollar", "$8000", true, true, {}, kNotFound},
        LabelGotoCase{"HexPrefix", "0x10", true, true, {}, kNotFound},
        LabelGotoCase{"LeadingBlank", " 12", true, true, {}, kNotFound},
        LabelGotoCase{"DirectPage", "frame", false, true, {}, kDirectPage},
        // A label whose address lies outside the image: the view opens, nothing moves.
        LabelGotoCase{"LongInWorkRam", "Ram", true, true, {"open Data", "show Data 3F0000"}, kOutside}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvedit

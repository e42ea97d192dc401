/*
 * Checks how the Data view edits and moves over a ROM image: typed hex digits and characters,
 * caret keys, scroll requests, clicks, go-to, the text of each row and the reset of the view
 * state. The fixture builds an image whose byte i holds i modulo 256 and a fresh DataView of the
 * same size, so expected bytes and rows can be read straight from the offset. Each test sets
 * DataTop, DataCaret and the caret flags directly, calls one entry point such as TypeDataChar,
 * MoveDataCaret, ScrollData or ClickData, then checks the view fields, the image and any returned
 * DataUpdate. The engine state set in SetUp and TearDown decides the address column of the row
 * texts.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "dataview/data_geometry.h"
#include "dataview/data_nav.h"
#include "engine_state.h"
#include "model/app_state.h"

namespace corvedit {
namespace {

// A Data view over an image of `size` bytes counting 0, 1, 2, ..., 10 rows high, LoROM.
class DataViewTest : public ::testing::Test {
 protected:
  // Every test starts from the same engine state, which decides the SNES addresses printed at the
  // start of each row.
  void SetUp() override { corvedit::testing::ResetEngineState(0x20); }
  // Back to the default state, so set_mapping and set_fastrom calls made by a test do not carry
  // over to other tests.
  void TearDown() override { corvedit::testing::ResetEngineState(); }

  // Rebuilds both the image and the view, so it must come before any view field is set, since the
  // view is replaced by a default one.
  void MakeRom(uint32_t size, int rows = 10) {
    rom.RomImage.resize(size);
    // Byte i holds i modulo 256, so a byte that still equals the low bits of its offset has not
    // been written.
    for (uint32_t i = 0; i < size; ++i) rom.RomImage[i] = static_cast<uint8_t>(i);
    rom.RomSize = size;
    view = DataView{};
    view.DataSize = static_cast<int32_t>(size);
    // Ten rows of 16 bytes by default, which makes one page 0xA0 bytes.
    view.DataRows = rows;
  }
  void Type(const std::u32string& text) {
    // The result, whether a byte was written, is dropped; tests that need it call TypeDataChar
    // themselves.
    for (char32_t c : text) TypeDataChar(view, rom, c);
  }
  std::string Row(int row) {
    const DataRowText text = DataRow(view, rom, row);
    std::string narrow;
    // Characters past ASCII, such as the euro sign shown for 0x80 or the no-break space for 0xA0,
    // become '?', so tests that care about those cells read DataRow directly.
    for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return narrow;
  }

  Rom rom;
  DataView view;
};

// ---- Typing ----

TEST_F(DataViewTest, HexDigitsFillTheHighThenTheLowNibble) {
  MakeRom(0x100);
  rom.RomImage[0x10] = 0xFF;
  view.DataCaret = 0x10;
  Type(U"4");
  // The first digit replaces only the high half, so 0xFF with 4 becomes 0x4F, and the caret waits
  // on the same byte.
  EXPECT_EQ(rom.RomImage[0x10], 0x4F);
  EXPECT_EQ(view.DataCaret, 0x10);
  EXPECT_EQ(view.CaretNibble, 1);
  // The caret stands on the low nibble: 72 + 24k for byte k = 0 of row 1.
  auto at = PlaceDataCaret(view);
  ASSERT_TRUE(at);
  // Each text column is 8 pixels wide: byte k's high digit sits at column 8 + 3k (x = 64 + 24k)
  // and its low digit one column further on, so byte 0 gives 72; rows are 16 pixels high, so row 1
  // gives y 16.
  EXPECT_EQ(at->x, 72);
  EXPECT_EQ(at->y, 16);
  Type(U"1");
  EXPECT_EQ(rom.RomImage[0x10], 0x41);
  EXPECT_EQ(view.DataCaret, 0x11);
  EXPECT_EQ(view.CaretNibble, 0);
  at = PlaceDataCaret(view);
  // The next byte's high digit: 64 + 24 for byte 1 of the row.
  EXPECT_EQ(at->x, 88);
  // Lower-case digits are digits too.
  Type(U"bc");
  EXPECT_EQ(rom.RomImage[0x11], 0xBC);
}

TEST_F(DataViewTest, ACaretKeyBetweenTwoDigitsStartsTheNextByteAtItsHighHalf) {
  MakeRom(0x100);
  rom.RomImage[0] = 0xFF;
  rom.RomImage[1] = 0xFF;
  Type(U"4");
  // Moving after a single digit leaves byte 0 half-written as 0x4F and sends the next digit to the
  // high half.
  MoveDataCaret(view, DataKey::Right);
  EXPECT_EQ(view.CaretNibble, 0);
  Type(U"1");
  EXPECT_EQ(rom.RomImage[0], 0x4F);
  EXPECT_EQ(rom.RomImage[1], 0x1F);
  EXPECT_EQ(view.DataCaret, 1);
}

// Typing "42" after one digit and any move but typing writes 42 at the new place, never F4
// and 2F over two bytes.
struct MoveCase {
  const char* name;
  // Any action that changes the caret or the view; caret is the byte the following "42" must land
  // on.
  std::function<void(DataView&, const Rom&)> move;
  int32_t caret;  // where the caret then is
};

// Lets gtest print a failing case by its name.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MovesButTyping : public DataViewTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovesButTyping, StartTheNextDigitAtTheHighHalf) {
  MakeRom(0x1000);
  Type(U"9");
  // The first digit left the caret on the low half of byte 0.
  ASSERT_EQ(view.CaretNibble, 1);
  GetParam().move(view, rom);
  EXPECT_EQ(view.CaretNibble, 0);
  // Kept so the test also shows that "42" fills one byte and does not spill into the next.
  const uint8_t before = rom.RomImage[GetParam().caret + 1];
  Type(U"42");
  EXPECT_EQ(rom.RomImage[GetParam().caret], 0x42);
  EXPECT_EQ(rom.RomImage[GetParam().caret + 1], before);
}

// Click at x 65 + 72 falls in byte 3's cell and y 16 is row 1, so 0x13 from top 0; Scroll keeps
// the caret at 0 yet still sends the next digit to the high half of byte 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovesButTyping,
    ::testing::Values(MoveCase{"Goto", [](DataView& v, const Rom& r) { DataViewGoTo(v, r, 0x234); }, 0x234},
                      MoveCase{"Click", [](DataView& v, const Rom&) { ClickData(v, 65 + 24 * 3, 16); }, 0x13},
                      MoveCase{"CaretKey", [](DataView& v, const Rom&) { MoveDataCaret(v, DataKey::Down); }, 0x10},
                      MoveCase{"Scroll", [](DataView& v, const Rom&) { ScrollData(v, ScrollRequest::LineDown); }, 0},
                      MoveCase{"Undo", [](DataView& v, const Rom&) { ShowRestoredByte(v, 0x800); }, 0x800}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

struct TypeCase {
  const char* name;
  // 1 puts the caret in the character column, 0 in the hex column.
  int inText;
  char32_t c;
  int written;  // the byte's new value, or -1 for no change
  int caret;    // where the caret ends, from 5
};

class Typing : public DataViewTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(Typing, OneCharacter) {
  const TypeCase& t = GetParam();
  MakeRom(0x100);
  view.DataCaret = 5;
  view.CaretInText = t.inText;
  const std::vector<uint8_t> before = rom.RomImage;
  // TypeDataChar returns true exactly when it writes a byte.
  EXPECT_EQ(TypeDataChar(view, rom, t.c), t.written >= 0);
  std::vector<uint8_t> expected = before;
  // Only byte 5 may change; the whole image is compared so that any other write shows.
  if (t.written >= 0) expected[5] = static_cast<uint8_t>(t.written);
  EXPECT_EQ(rom.RomImage, expected);
  EXPECT_EQ(view.DataCaret, t.caret);
}

// In the character column a character is written as its Windows-1252 code, control characters
// included, and the caret moves on to byte 6; in the hex column anything but a hex digit, even a
// fullwidth one, is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        TypeCase{"TextA", 1, U'A', 0x41, 6}, TypeCase{"TextBackspace", 1, 8, 0x08, 6},
        TypeCase{"TextTab", 1, 9, 0x09, 6}, TypeCase{"TextReturn", 1, 13, 0x0D, 6},
        TypeCase{"TextEscape", 1, 27, 0x1B, 6},
        // A hex digit in the character column is a character.
        TypeCase{"TextDigit", 1, U'4', 0x34, 6},
        // Windows-1252 codes of characters beyond ASCII.
        TypeCase{"TextEuro", 1, U'\u20AC', 0x80, 6}, TypeCase{"TextYDiaeresis", 1, U'\u00FF', 0xFF, 6},
        TypeCase{"TextCapitalYDiaeresis", 1, U'\u0178', 0x9F, 6},
        // No code in the code page: ignored, the caret stays.
        TypeCase{"TextAMacron", 1, U'\u0100', -1, 5}, TypeCase{"TextC1Control", 1, U'\u0081', -1, 5},
        TypeCase{"TextEmoji", 1, U'\U0001F600', -1, 5},
        TypeCase{"HexG", 0, U'G', -1, 5}, TypeCase{"HexSpace", 0, U' ', -1, 5},
        TypeCase{"HexBackspace", 0, 8, -1, 5}, TypeCase{"HexFullwidthDigit", 0, U'\uFF11', -1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataViewTest, TypingOnTheLastByteStaysOnIt) {
  MakeRom(0x100);
  view.DataCaret = 0xFF;
  // Right on the last byte does not move the caret.
  MoveDataCaret(view, DataKey::Right);
  EXPECT_EQ(view.DataCaret, 0xFF);
  Type(U"3C");
  EXPECT_EQ(rom.RomImage[0xFF], 0x3C);
  // Filling the last byte keeps the caret on it instead of passing the end.
  EXPECT_EQ(view.DataCaret, 0xFF);
  view.CaretInText = 1;
  Type(U"xy");
  // Both characters land on byte 0xFF, so the second overwrites the first.
  EXPECT_EQ(rom.RomImage[0xFF], 'y');
  EXPECT_EQ(view.DataCaret, 0xFF);
  EXPECT_EQ(rom.RomImage.size(), 0x100u);
}

TEST_F(DataViewTest, TypingPastTheLastRowHidesTheCaretWithoutScrolling) {
  // Two rows show bytes 0 to 0x1F.
  MakeRom(0x1000, 2);
  view.DataCaret = 0x1F;
  view.CaretInText = 1;
  ASSERT_TRUE(PlaceDataCaret(view));
  Type(U"A");
  // The caret moves past the visible rows but DataTop stays, so the caret has no place and
  // CaretHidden is set.
  EXPECT_EQ(view.DataCaret, 0x20);
  EXPECT_EQ(view.DataTop, 0);
  EXPECT_FALSE(PlaceDataCaret(view));
  EXPECT_EQ(view.CaretHidden, 1);
  // A caret key brings it back into view.
  MoveDataCaret(view, DataKey::Left);
  ASSERT_TRUE(PlaceDataCaret(view));
  EXPECT_EQ(view.CaretHidden, 0);
}

// ---- Caret keys ----

struct KeyCase {
  const char* name;
  int32_t caret;
  DataKey key;
  int32_t expectedCaret;
  int32_t expectedTop;
  // Whether the view must be redrawn; in the table below it is true exactly where DataTop changes.
  bool repaint;
};

class CaretKeys : public DataViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CaretKeys, MoveAndKeepInView) {
  const KeyCase& k = GetParam();
  MakeRom(0x1000, 10);
  // Ten rows from 0x100 show bytes 0x100 to 0x19F.
  view.DataTop = 0x100;
  view.DataCaret = k.caret;
  view.CaretNibble = 1;
  view.CaretInText = 1;
  const DataUpdate update = MoveDataCaret(view, k.key);
  EXPECT_EQ(view.DataCaret, k.expectedCaret);
  EXPECT_EQ(view.DataTop, k.expectedTop);
  EXPECT_EQ(update.repaint, k.repaint);
  // A caret key sends the next digit into the high half of a byte; the column stays.
  EXPECT_EQ(view.CaretNibble, k.key == DataKey::Other ? 1 : 0);
  EXPECT_EQ(view.CaretInText, 1);
  // A thumb position comes back whenever the caret moves, and it equals DataThumb of the new view.
  if (k.expectedCaret != k.caret) {
    ASSERT_TRUE(update.thumb);
    EXPECT_EQ(*update.thumb, DataThumb(view));
  }
}

// Up and Down move 0x10, PageUp and PageDown move 0xA0; when the caret leaves the visible rows or
// pages, its row becomes DataTop, held between 0 and DataSize - 0xA0, while the caret itself is
// held between 0 and DataSize - 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretKeys,
    ::testing::Values(
        KeyCase{"Right", 0x105, DataKey::Right, 0x106, 0x100, false},
        KeyCase{"Left", 0x105, DataKey::Left, 0x104, 0x100, false},
        KeyCase{"Down", 0x105, DataKey::Down, 0x115, 0x100, false},
        KeyCase{"Up", 0x115, DataKey::Up, 0x105, 0x100, false},
        // Down off the last whole row: its row becomes the top row, a whole page down.
        KeyCase{"DownOffTheLastRow", 0x195, DataKey::Down, 0x1A5, 0x1A0, true},
        // Up off the top row: the caret's row comes to the top.
        KeyCase{"UpOffTheTopRow", 0x105, DataKey::Up, 0xF5, 0xF0, true},
        KeyCase{"PageDown", 0x105, DataKey::PageDown, 0x1A5, 0x1A0, true},
        KeyCase{"PageUp", 0x105, DataKey::PageUp, 0x65, 0x60, true},
        KeyCase{"LeftAtZero", 0, DataKey::Left, 0, 0x100, false},
        KeyCase{"PageUpNearZero", 0x125, DataKey::PageUp, 0x85, 0x80, true},
        KeyCase{"PageUpStopsAtZero", 0x5, DataKey::PageUp, 0, 0, true},
        KeyCase{"RightAtTheLastByte", 0xFFF, DataKey::Right, 0xFFF, 0x100, false},
        // Down on the last rows: the top is kept at DataSize - 16 x DataRows.
        KeyCase{"DownNearTheEnd", 0xFE5, DataKey::Down, 0xFF5, 0x1000 - 0xA0, true},
        KeyCase{"PageDownStopsAtTheLastByte", 0xFA5, DataKey::PageDown, 0xFFF, 0x1000 - 0xA0, true},
        KeyCase{"HomeDoesNothing", 0x105, DataKey::Other, 0x105, 0x100, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Scrolling ----

struct ScrollCase {
  const char* name;
  int32_t top;
  ScrollRequest request;
  // Thumb position passed in; among these cases only ThumbTrack uses it.
  int thumb;
  int32_t expectedTop;
  int expectedThumb;
};

class Scrolling : public DataViewTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, Requests) {
  const ScrollCase& s = GetParam();
  // A 0x100000-byte image, so kLimit is its size less one page of 0xA0 bytes.
  MakeRom(0x100000, 10);
  view.DataTop = s.top;
  view.DataCaret = 0x1234;
  const DataUpdate update = ScrollData(view, s.request, s.thumb);
  EXPECT_EQ(view.DataTop, s.expectedTop);
  ASSERT_TRUE(update.thumb);
  EXPECT_EQ(*update.thumb, s.expectedThumb);
  EXPECT_TRUE(update.repaint);
  EXPECT_EQ(view.DataCaret, 0x1234);  // scrolling never moves the caret
}

// The largest DataTop for this image: the last ten whole rows fill the window.
constexpr int32_t kLimit = 0x100000 - 0xA0;
// The thumb a given top should show, as a percentage of kLimit rounded down, so a top of 0x810
// still shows 0.
constexpr int ThumbOf(int64_t top) { return static_cast<int>(top * 100 / kLimit); }

// Lines move 0x10 and pages 0xA0; ThumbTrack maps the held percentage onto DataSize rather than
// kLimit, rounds down to a row, clamps, and reports the held value back, so 50 gives 0x80000;
// every other request reports ThumbOf of the new top.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scrolling,
    ::testing::Values(
        ScrollCase{"LineDown", 0x800, ScrollRequest::LineDown, 0, 0x810, ThumbOf(0x810)},
        ScrollCase{"LineUp", 0x800, ScrollRequest::LineUp, 0, 0x7F0, ThumbOf(0x7F0)},
        ScrollCase{"LineUpAtTop", 0, ScrollRequest::LineUp, 0, 0, 0},
        ScrollCase{"PageDown", 0x800, ScrollRequest::PageDown, 0, 0x8A0, ThumbOf(0x8A0)},
        ScrollCase{"PageUp", 0x800, ScrollRequest::PageUp, 0, 0x760, ThumbOf(0x760)},
        ScrollCase{"PageDownAtBottom", kLimit - 0x10, ScrollRequest::PageDown, 0, kLimit, 100},
        ScrollCase{"ThumbTrackHalf", 0, ScrollRequest::ThumbTrack, 50, 0x80000, 50},
        // 1% of 0x100000 is 10485 bytes, on a row boundary 0x28F0.
        ScrollCase{"ThumbTrackOne", 0, ScrollRequest::ThumbTrack, 1, 0x28F0, 1},
        // The whole image: kept in range while the thumb stays where it is held.
        ScrollCase{"ThumbTrackEnd", 0, ScrollRequest::ThumbTrack, 100, kLimit, 100},
        ScrollCase{"Top", 0x800, ScrollRequest::Top, 0, 0, 0},
        ScrollCase{"Bottom", 0x800, ScrollRequest::Bottom, 0, kLimit, 100},
        // The thumb snaps back to where the rows are.
        ScrollCase{"ThumbPosition", 0x80000, ScrollRequest::ThumbPosition, 0, 0x80000, ThumbOf(0x80000)},
        ScrollCase{"Other", 0x80000, ScrollRequest::Other, 0, 0x80000, ThumbOf(0x80000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataViewTest, ATinyImageStaysAtItsTop) {
  // Up to one page, 0xA0 bytes, the limit is 0 and no request moves the top.
  for (uint32_t size : {1u, 0x10u, 0x9Fu, 0xA0u}) {
    SCOPED_TRACE(size);
    MakeRom(size, 10);
    EXPECT_EQ(DataTopLimit(view), 0);
    for (ScrollRequest request : {ScrollRequest::LineDown, ScrollRequest::PageDown, ScrollRequest::Bottom,
                                  ScrollRequest::ThumbTrack, ScrollRequest::LineUp}) {
      const DataUpdate update = ScrollData(view, request, 100);
      EXPECT_EQ(view.DataTop, 0);
      // ThumbTrack reports the held position even when the top cannot move.
      EXPECT_EQ(*update.thumb, request == ScrollRequest::ThumbTrack ? 100 : 0);
    }
    view.DataCaret = 0;
    MoveDataCaret(view, DataKey::PageDown);
    // PageDown from 0 is held at the last byte, size - 1.
    EXPECT_EQ(view.DataCaret, static_cast<int32_t>(size - 1));
    EXPECT_EQ(view.DataTop, 0);
  }
  // A window too low for one whole row: every byte is out of view, yet nothing divides by zero.
  MakeRom(0x100, 0);
  // Bottom reaches that limit and reports a thumb of 100.
  EXPECT_EQ(ScrollData(view, ScrollRequest::Bottom).thumb, 100);
  EXPECT_EQ(view.DataTop, 0x100);
  EXPECT_FALSE(PlaceDataCaret(view));
}

// ---- Clicks ----

struct ClickCase {
  int x;
  int y;
  bool hit;
  int32_t caret;
  int inText;
};

class Clicks : public DataViewTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, AtColumnBounds) {
  const ClickCase& c = GetParam();
  MakeRom(0x1000);
  view.DataTop = 0x100;
  view.DataCaret = 0x777;
  // The column flag starts opposite to the expected one, so a hit has to switch it.
  view.CaretInText = 1 - c.inText;
  view.CaretNibble = 1;
  EXPECT_EQ(ClickData(view, c.x, c.y), c.hit);
  EXPECT_EQ(view.DataCaret, c.hit ? c.caret : 0x777);
  EXPECT_EQ(view.CaretInText, c.hit ? c.inText : 1 - c.inText);
  EXPECT_EQ(view.CaretNibble, c.hit ? 0 : 1);  // a click that moves the caret starts at the high half
}

// Hex cells cover x 65 to 447, 24 pixels per byte with x 88 starting byte 1; character cells cover
// x 465 to 591, 8 pixels per byte; y 47 is row 2, so 0x100 + 0x20 + 0xF = 0x12F; x 64, the gap
// between the columns, x 30 and y -1 all miss.
INSTANTIATE_TEST_SUITE_P(Cases, Clicks,
                         ::testing::Values(ClickCase{64, 0, false, 0, 0}, ClickCase{65, 0, true, 0x100, 0},
                                           ClickCase{87, 20, true, 0x110, 0}, ClickCase{88, 20, true, 0x111, 0},
                                           ClickCase{447, 0, true, 0x10F, 0}, ClickCase{448, 0, false, 0, 0},
                                           ClickCase{450, 0, false, 0, 0}, ClickCase{464, 0, false, 0, 1},
                                           ClickCase{465, 0, true, 0x100, 1}, ClickCase{591, 47, true, 0x12F, 1},
                                           ClickCase{592, 0, false, 0, 1}, ClickCase{30, 0, false, 0, 0},
                                           ClickCase{100, -1, false, 0, 0}));

TEST_F(DataViewTest, AClickPastTheEndPutsTheCaretOnTheLastByte) {
  MakeRom(0x108);
  view.DataTop = 0x100;
  // Row 5 from top 0x100 would start at 0x150, past the end of the 0x108-byte image, so the caret
  // goes to 0x107.
  EXPECT_TRUE(ClickData(view, 300, 5 * 16));
  EXPECT_EQ(view.DataCaret, 0x107);
}

// ---- Go-to and the caret's place ----

TEST_F(DataViewTest, GoToPutsTheCaretRowOnTop) {
  MakeRom(0x2000);
  // Go-to returns 0 and puts the target's row start, 0x1230, on top.
  EXPECT_EQ(DataViewGoTo(view, rom, 0x1234), 0);
  EXPECT_EQ(view.DataTop, 0x1230);
  EXPECT_EQ(view.DataCaret, 0x1234);
  const auto at = PlaceDataCaret(view);
  ASSERT_TRUE(at);
  // Byte 4 of the row: 64 + 24 x 4.
  EXPECT_EQ(at->x, 160);
  EXPECT_EQ(at->y, 0);
  view.CaretInText = 1;
  // In the character column byte 4 sits at 464 + 8 x 4.
  EXPECT_EQ(PlaceDataCaret(view)->x, 464 + 8 * 4);

  // Near the end the top is not kept in range; the thumb shows the end.
  EXPECT_EQ(DataViewGoTo(view, rom, 0x1FFF), 0);
  // Top 0x1FF0 lies past the scroll limit 0x1F60, yet the thumb reads 100 and no more.
  EXPECT_EQ(view.DataTop, 0x1FF0);
  EXPECT_EQ(DataThumb(view), 100);
  // An address at or past DataSize is refused with -1 and leaves the caret where it was.
  EXPECT_EQ(DataViewGoTo(view, rom, 0x2000), -1);
  EXPECT_EQ(view.DataCaret, 0x1FFF);
  EXPECT_EQ(DataViewGoTo(view, rom, 0xFFFFFFFF), -1);
}

// ---- Row texts ----

TEST_F(DataViewTest, RowTextsAndBlankCellsPastTheEnd) {
  MakeRom(0x28);
  rom.RomImage[0x20] = 'H';
  rom.RomImage[0x21] = 0x7F;
  rom.RomImage[0x22] = 0x80;
  rom.RomImage[0x23] = 0x81;
  rom.RomImage[0x24] = 0xA0;
  rom.RomImage[0x25] = 0xFF;
  // Each row has the SNES address, two spaces, 16 hex cells each followed by a space, two more
  // spaces, then 16 character cells starting at column 58, kTextColumn: 74 characters in all.
  EXPECT_EQ(Row(0), "008000  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   ................");
  EXPECT_EQ(Row(1), "008010  10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F   ................");
  // Past the end of the image both cells are blank: three spaces in the hex part and one in the
  // character part.
  EXPECT_EQ(Row(2), "008020  48 7F 80 81 A0 FF 26 27                           H.?.??&'        ");
  EXPECT_EQ(Row(2).size(), 74u);
  // A row lying wholly past the end is 74 spaces.
  EXPECT_EQ(Row(3), std::string(74, ' '));
  const DataRowText row2 = DataRow(view, rom, 2);
  // Byte 0x80 shows its code-page character, which the narrowed string turned into '?'.
  EXPECT_EQ(row2[kTextColumn + 2], u'\u20AC');
  EXPECT_EQ(row2[kTextColumn + 4], u'\u00A0');
  EXPECT_EQ(row2[kTextColumn + 5], u'\u00FF');

  // HiROM and FastROM addresses come from the engine; a row from the middle of a bank.
  set_mapping(0);
  view.DataTop = 0x10;
  EXPECT_EQ(Row(0).substr(0, 8), "C00010  ");
  set_mapping(0x20);
  set_fastrom(1);
  EXPECT_EQ(Row(0).substr(0, 8), "808010  ");
}

TEST_F(DataViewTest, RowsOfAGoToNearTheEndStopAtTheImage) {
  MakeRom(0x10008);
  DataViewGoTo(view, rom, 0x10004);
  // Go-to near the end puts the row at 0x10000 on top, even though that leaves nine rows without
  // bytes.
  EXPECT_EQ(Row(0).substr(0, 34), "028000  00 01 02 03 04 05 06 07   ");
  EXPECT_EQ(Row(1), std::string(74, ' '));
  EXPECT_EQ(Row(9), std::string(74, ' '));
}

TEST_F(DataViewTest, CharacterCellsAreOneCharacterForEveryByte) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char16_t c = DataCellChar(static_cast<uint8_t>(code));
    // Bytes 0 to 0x1F and 0x7F are control codes; 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no
    // character in Windows-1252.
    const bool control = code < 0x20 || code == 0x7F;
    const bool undefined = code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
    if (control || undefined) {
      EXPECT_EQ(c, u'.');
    } else {
      // Every other code shows its own character, which types back as the same code.
      EXPECT_EQ(UnicodeToWindows1252(c), code);
      EXPECT_EQ(Windows1252ToUnicode(static_cast<uint8_t>(code)), char32_t{c});
    }
  }
  EXPECT_EQ(DataCellChar(0x41), u'A');
  EXPECT_EQ(DataCellChar(0x80), u'\u20AC');
  EXPECT_EQ(DataCellChar(0x99), u'\u2122');
}

// ---- Reset ----

TEST(DataViewReset, ResetViewsResetsTheDataViewButNotTheFindState) {
  AppState app;
  // Every field starts non-zero, so the reset's zeroing of each one shows.
  app.data = DataView{0x100, 0x1000, 0x123, 1, 1, 20, 1};
  app.find.FindText = "A9";
  app.find.FindLength = 1;
  app.find.FindDirectionDown = 0;
  // ResetViews clears app.data but leaves app.find as it was.
  ResetViews(app);
  EXPECT_EQ(app.data.DataTop, 0);
  EXPECT_EQ(app.data.DataSize, 0);
  EXPECT_EQ(app.data.DataCaret, 0);
  EXPECT_EQ(app.data.CaretNibble, 0);
  EXPECT_EQ(app.data.CaretInText, 0);
  EXPECT_EQ(app.data.DataRows, 0);
  EXPECT_EQ(app.data.CaretHidden, 0);
  EXPECT_EQ(app.find.FindText, "A9");
  EXPECT_EQ(app.find.FindLength, 1u);
  EXPECT_EQ(app.find.FindDirectionDown, 0);
}

}  // namespace
}  // namespace corvedit

// The Data view's rules: the row texts, the caret keys, typing over the image, scrolling,
// clicks, keeping the top in range and the go-to. The window paints what these compute.
//
// Nothing here reads or writes the image outside its size: cells at or past the end are
// blank, and the caret stays on the image's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dataview/data_geometry.h"
#include "model/data_state.h"
#include "model/rom.h"
#include "model/scroll_request.h"

namespace corvedit {

// What an operation left for the window to show.
struct DataUpdate {
  bool repaint = false;       // the rows are painted again
  std::optional<int> thumb;   // the scroll bar's new position (0..100), if it changes
};

// The highest DataTop scrolling reaches: DataSize - 16 x DataRows, or 0 for an image that
// fits in the window (the view then stays at its top).
int32_t DataTopLimit(const DataView& view);

// The thumb position (0..100) for DataTop; 100 while a go-to near the end has put DataTop
// beyond the limit.
int DataThumb(const DataView& view);

// Keeps DataTop in 0 .. DataTopLimit and returns the thumb position for it.
int KeepDataTopInRange(DataView& view);

// The caret keys. Any other key moves nothing.
enum class DataKey { PageUp, PageDown, Left, Right, Up, Down, Other };

// Moves the caret, stopping at the image's first and last byte. A caret that leaves the
// visible rows brings its row to the top (kept in range). Every caret key, and every other
// move of the caret or the view but typing (a click, a scroll, a go-to, a search, an undo),
// sends the next hex digit into the high half of a byte.
DataUpdate MoveDataCaret(DataView& view, DataKey key);

// A character typed into the view (a Unicode character; backspace, tab, return and escape
// as 8, 9, 13 and 27). In the hex column a hex digit goes into the caret byte's high or low
// nibble; in the character column the character's Windows-1252 code replaces the byte.
// Other characters, and characters the code page lacks, change nothing. Returns whether the
// image was written. Bytes typed one after the other make one undo step; the run ends when
// the caret is moved, clicked or sent elsewhere, or the view loses the keyboard.
bool TypeDataChar(DataView& view, Rom& rom, char32_t c);

// The view lost the keyboard to another window: the next byte typed begins a new undo step.
void EndDataTyping(DataView& view);

// After an Undo or Redo restored bytes from file offset `offset` on: a caret whose view does
// not show that byte moves onto it, with its row brought to the top (kept in range); the rows
// are painted again either way.
DataUpdate ShowRestoredByte(DataView& view, uint32_t offset);

// One scroll-bar request. `thumb` is the position held during ThumbTrack (0..100); the bar
// then stays where it is held. Scrolling never moves the caret.
DataUpdate ScrollData(DataView& view, ScrollRequest request, int thumb = 0);

// A left click at client point (x, y): puts the caret on the byte under it in the hex or the
// character column; false (nothing changed) elsewhere.
bool ClickData(DataView& view, int x, int y);

// Puts the caret on file offset `offset` and its row at the top, without keeping the top in
// range. -1 (nothing changed) when the offset is not below the image size, else 0.
int DataViewGoTo(DataView& view, const Rom& rom, uint32_t offset);

// Where the caret is drawn (its top-left pixel), or nothing while its byte is out of the
// visible rows; CaretHidden follows.
struct CaretPoint {
  int x;
  int y;
};
std::optional<CaretPoint> PlaceDataCaret(DataView& view);

// The 74 characters of visible row `row` (0 is the top row), ready to draw one per cell:
// the address, the hex cells and the character cells. Cells for offsets at or past the end
// of the image are blanks, and so is the address of a row that starts past it.
using DataRowText = std::array<char16_t, kDataRowChars>;
DataRowText DataRow(const DataView& view, const Rom& rom, int row);

// How byte `code` shows in the character column: its Windows-1252 character, or "." for
// control codes and codes the code page leaves undefined, so that every cell is one
// character wide.
char16_t DataCellChar(uint8_t code);

}  // namespace corvedit

/*
 * Implements the Data view's navigation and editing over a DataView and a Rom image. DataTop,
 * DataCaret, DataRows and DataSize are shared by most functions: RowSpan and DataTopLimit derive
 * the visible span and scroll range, and DataThumb maps DataTop onto the 0..100 bar. Caret keys,
 * clicks, go-tos and restores call EndTyping so the next hex digit starts a new byte and undo
 * step, while TypeDataChar writes through WriteTyped and keeps TypingRun set. DataRow and
 * PlaceDataCaret turn the state into text and caret pixels.
 */
#include "dataview/data_nav.h"

#include <algorithm>

#include "common/cp1252.h"
#include "common/numbers.h"
#include "corvo.h"

namespace corvedit {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The bytes that may be read: the view's size, never more than the image holds.
int64_t ViewBytes(const DataView& view, const Rom& rom) {
  // A negative DataSize counts as 0; capping at ImageSize keeps every RomImage index below it
  // inside the image.
  return std::min<int64_t>(std::max(view.DataSize, 0), ImageSize(rom));
}

// Computed in 64 bits; negative DataRows count as no rows.
int64_t RowSpan(const DataView& view) { return int64_t{kDataBytesPerRow} * std::max(view.DataRows, 0); }

bool CaretInView(const DataView& view) {
  const int64_t d = int64_t{view.DataCaret} - view.DataTop;
  // With no rows the span is 0 and this range is empty, so the caret is never in view.
  return d >= 0 && d <= RowSpan(view) - 1;
}

// A typed byte joins the run of typing before it, if the caret has not been moved since.
void WriteTyped(DataView& view, Rom& rom, uint32_t at, uint8_t value) {
  WriteImage(rom, at, &value, 1, view.TypingRun ? WriteMode::MoreTyping : WriteMode::NewTyping);
  view.TypingRun = 1;
}

// The caret was moved, or the view scrolled, by anything but typing: the next digit typed
// goes into the high half of the caret's byte, and begins a new undo step.
void EndTyping(DataView& view) {
  view.TypingRun = 0;
  view.CaretNibble = 0;
}

// The caret moves on by one byte, but never past the view's last byte.
void AdvanceCaret(DataView& view) {
  // At the last byte the caret stays, so further typing rewrites that byte.
  if (view.DataCaret < view.DataSize - 1) ++view.DataCaret;
}

}  // namespace

int32_t DataTopLimit(const DataView& view) {
  // E.g. DataSize 0x1000 with 16 rows gives 4096 - 256 = 3840.
  const int64_t limit = int64_t{view.DataSize} - RowSpan(view);
  return limit > 0 ? static_cast<int32_t>(limit) : 0;
}

int DataThumb(const DataView& view) {
  const int32_t limit = DataTopLimit(view);
  if (limit == 0 || view.DataTop <= 0) return 0;
  // E.g. DataTop 1920 of limit 3840 gives 50; the min caps a top past the limit at 100.
  return static_cast<int>(std::min<int64_t>(int64_t{view.DataTop} * 100 / limit, 100));
}

int KeepDataTopInRange(DataView& view) {
  view.DataTop = std::clamp(view.DataTop, 0, DataTopLimit(view));
  return DataThumb(view);
}

DataUpdate MoveDataCaret(DataView& view, DataKey key) {
  int64_t step = 0;
  switch (key) {
    case DataKey::PageUp:
      step = -RowSpan(view);
      break;
    case DataKey::PageDown:
      step = RowSpan(view);
      break;
    case DataKey::Left:
      step = -1;
      break;
    case DataKey::Right:
      step = 1;
      break;
    case DataKey::Up:
      step = -kDataBytesPerRow;
      break;
    case DataKey::Down:
      step = kDataBytesPerRow;
      break;
    case DataKey::Other:
      break;
  }
  const int32_t old = view.DataCaret;
  const int64_t last = std::max(view.DataSize - 1, 0);
  // The run ends even when the caret sits at an edge and does not move.
  if (key != DataKey::Other) EndTyping(view);
  // The 64-bit sum cannot overflow; an empty image gives last 0, keeping the caret on 0.
  view.DataCaret = static_cast<int32_t>(std::clamp<int64_t>(int64_t{old} + step, 0, last));

  DataUpdate update;
  // An unmoved caret asks for neither a repaint nor a thumb.
  if (view.DataCaret == old) return update;
  if (!CaretInView(view)) {
    // The caret's row becomes the top row: moving down off the last row pages down.
    view.DataTop = view.DataCaret & ~0xF;
    KeepDataTopInRange(view);
    update.repaint = true;
  }
  update.thumb = DataThumb(view);
  return update;
}

bool TypeDataChar(DataView& view, Rom& rom, char32_t c) {
  const bool onImage = view.DataCaret >= 0 && view.DataCaret < ViewBytes(view, rom);
  // The check keeps wide characters from truncating into a digit, e.g. U+0131 cast to char would
  // read as '1'.
  const int digit = c < 0x80 ? HexDigitValue(static_cast<char>(c)) : -1;
  if (!onImage) return false;
  const auto at = static_cast<uint32_t>(view.DataCaret);

  if (digit >= 0 && view.CaretInText == 0) {
    const uint8_t old = rom.RomImage[at];
    uint8_t value;
    // High nibble first: byte 0x3C with 'A' gives 0xAC, then '5' gives 0xA5 and the caret
    // advances.
    if (view.CaretNibble == 0) {
      value = static_cast<uint8_t>((old & 0x0F) | digit << 4);
      view.CaretNibble = 1;
    } else {
      value = static_cast<uint8_t>((old & 0xF0) | digit);
      view.CaretNibble = 0;
    }
    WriteTyped(view, rom, at, value);
    if (view.CaretNibble == 0) AdvanceCaret(view);
    return true;
  }
  if (view.CaretInText == 1) {
    const int code = UnicodeToWindows1252(c);
    if (code < 0) return false;
    WriteTyped(view, rom, at, static_cast<uint8_t>(code));
    AdvanceCaret(view);
    return true;
  }
  // A non-digit typed in the hex column lands here and changes nothing.
  return false;
}

void EndDataTyping(DataView& view) { view.TypingRun = 0; }

DataUpdate ShowRestoredByte(DataView& view, uint32_t offset) {
  EndTyping(view);
  DataUpdate update;
  update.repaint = true;
  const int64_t d = int64_t{offset} - view.DataTop;
  // Only a restored byte inside the image and outside the visible rows moves the caret; otherwise
  // only a repaint is asked for.
  if (offset < static_cast<uint32_t>(std::max(view.DataSize, 0)) && (d < 0 || d > RowSpan(view) - 1)) {
    view.DataCaret = static_cast<int32_t>(offset);
    view.DataTop = view.DataCaret & ~0xF;
    update.thumb = KeepDataTopInRange(view);
  }
  return update;
}

DataUpdate ScrollData(DataView& view, ScrollRequest request, int thumb) {
  // The caret stays, and so does the run of typing for Undo; only a half-typed byte ends.
  view.CaretNibble = 0;
  int64_t top = view.DataTop;
  switch (request) {
    case ScrollRequest::LineUp:
      top -= kDataBytesPerRow;
      break;
    case ScrollRequest::LineDown:
      top += kDataBytesPerRow;
      break;
    case ScrollRequest::PageUp:
      top -= RowSpan(view);
      break;
    case ScrollRequest::PageDown:
      top += RowSpan(view);
      break;
    case ScrollRequest::ThumbTrack: {
      // The thumb's share of the image, on a row boundary; the bar stays where it is held.
      const auto t = static_cast<uint32_t>(std::clamp(thumb, 0, 100));
      const uint32_t size = static_cast<uint32_t>(std::max(view.DataSize, 0));
      // E.g. thumb 50: 50 x 65536 / 100 = 32768, times a 0x1000 size shifted right 16 gives 0x800;
      // the returned thumb is the held one, not DataThumb.
      view.DataTop = static_cast<int32_t>(FixedMul(t * 65536 / 100, size) & ~uint32_t{0xF});
      KeepDataTopInRange(view);
      return {true, static_cast<int>(t)};
    }
    case ScrollRequest::Top:
      top = 0;
      break;
    case ScrollRequest::Bottom:
      // Can be negative for a small image; the clamp below brings it to 0.
      top = int64_t{view.DataSize} - RowSpan(view);
      break;
    case ScrollRequest::ThumbPosition:
    case ScrollRequest::Other:
      break;
  }
  // ThumbPosition and Other keep the top, so this clamp and DataThumb just snap the bar back to
  // the rows.
  view.DataTop = static_cast<int32_t>(std::clamp<int64_t>(top, 0, DataTopLimit(view)));
  return {true, DataThumb(view)};
}

bool ClickData(DataView& view, int x, int y) {
  // Rejected because division truncates toward zero: y -1 to -15 would otherwise hit row 0.
  if (y < 0) return false;
  const int64_t row = int64_t{view.DataTop} + int64_t{kDataBytesPerRow} * (y / kDataRowHeight);
  int64_t caret;
  // Strict bounds leave the edge pixels outside. E.g. x 100, y 40: row DataTop + 32, cell (100 -
  // 64) / 24 = 1, caret DataTop + 33.
  if (x > kHexLeft && x < kHexRight) {
    view.CaretInText = 0;
    caret = row + (x - kHexLeft) / kHexCellWidth;
  } else if (x > kTextLeft && x < kTextRight) {
    view.CaretInText = 1;
    caret = row + (x - kTextLeft) / kDataCharWidth;
  } else {
    return false;
  }
  EndTyping(view);
  // Clicks in cells past the end land on the last byte.
  view.DataCaret = static_cast<int32_t>(std::min<int64_t>(caret, std::max(view.DataSize - 1, 0)));
  return true;
}

int DataViewGoTo(DataView& view, const Rom& rom, uint32_t offset) {
  if (offset >= ImageSize(rom)) return -1;
  EndTyping(view);
  view.DataCaret = static_cast<int32_t>(offset);
  // Not clamped to DataTopLimit; DataThumb then shows 100.
  view.DataTop = static_cast<int32_t>(offset & ~uint32_t{0xF});
  return 0;
}

std::optional<CaretPoint> PlaceDataCaret(DataView& view) {
  if (!CaretInView(view)) {
    view.CaretHidden = 1;
    return std::nullopt;
  }
  view.CaretHidden = 0;
  const int d = view.DataCaret - view.DataTop;
  const int row = d / kDataBytesPerRow;
  const int k = d % kDataBytesPerRow;
  // E.g. d 33 in hex, nibble 1: row 2, k 1, x = 64 + 24 + 8 = 96, y 32.
  const int x = view.CaretInText ? kTextLeft + kDataCharWidth * k
                                 : kHexLeft + kHexCellWidth * k + kDataCharWidth * view.CaretNibble;
  return CaretPoint{x, kDataRowHeight * row};
}

DataRowText DataRow(const DataView& view, const Rom& rom, int row) {
  DataRowText text;
  text.fill(u' ');
  const int64_t size = ViewBytes(view, rom);
  const int64_t start = int64_t{view.DataTop} + int64_t{kDataBytesPerRow} * row;
  // Rows starting past the readable bytes stay all blanks, address included.
  if (row < 0 || start < 0 || start >= size) return text;

  // Six digits: the 24-bit SNES address, whatever a plug-in puts above it.
  const uint32_t address = addr2snes(static_cast<uint32_t>(start)) & 0xFFFFFF;
  // Digits are written high nibble first, six of them.
  for (int i = 0; i < kAddressChars; ++i) text[i] = kHexDigits[(address >> (4 * (kAddressChars - 1 - i))) & 0xF];

  // A last partial row shows only its remaining bytes; the later cells stay blank.
  const int count = static_cast<int>(std::min<int64_t>(size - start, kDataBytesPerRow));
  for (int k = 0; k < count; ++k) {
    const uint8_t byte = rom.RomImage[static_cast<size_t>(start + k)];
    text[kHexColumn + kHexCellChars * k] = kHexDigits[byte >> 4];
    text[kHexColumn + kHexCellChars * k + 1] = kHexDigits[byte & 0xF];
    text[kTextColumn + k] = DataCellChar(byte);
  }
  return text;
}

char16_t DataCellChar(uint8_t code) {
  // Undefined codes map to 0 and show as "." too; every defined code fits in one char16_t.
  if (code < 0x20 || code == 0x7F) return u'.';
  const char32_t c = Windows1252ToUnicode(code);
  return c == 0 ? u'.' : static_cast<char16_t>(c);
}

}  // namespace corvedit

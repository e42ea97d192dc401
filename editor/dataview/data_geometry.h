// Pixel geometry of the Data view: rows of 74 characters on the listing font's grid of
// 8 x 16 pixel cells. A row is the SNES address, two blanks, 16 bytes as "XX " cells, two
// blanks and the same 16 bytes as characters.
#pragma once

namespace corvedit {

inline constexpr int kDataRowHeight = 16;
inline constexpr int kDataCharWidth = 8;
inline constexpr int kDataBytesPerRow = 16;
inline constexpr int kDataRightMargin = 20;  // never painted: the scroll bar lies there

// Character positions within a row's text.
inline constexpr int kAddressChars = 6;
inline constexpr int kHexColumn = kAddressChars + 2;  // 8
inline constexpr int kHexCellChars = 3;
inline constexpr int kTextColumn = kHexColumn + kDataBytesPerRow * kHexCellChars + 2;  // 58
inline constexpr int kDataRowChars = kTextColumn + kDataBytesPerRow;                   // 74

// The same in pixels.
inline constexpr int kHexLeft = kHexColumn * kDataCharWidth;                         // 64
inline constexpr int kHexCellWidth = kHexCellChars * kDataCharWidth;                 // 24
inline constexpr int kHexRight = kHexLeft + kDataBytesPerRow * kHexCellWidth;        // 448
inline constexpr int kTextLeft = kTextColumn * kDataCharWidth;                       // 464
inline constexpr int kTextRight = kTextLeft + kDataBytesPerRow * kDataCharWidth;     // 592
inline constexpr int kDataTextWidth = kDataRowChars * kDataCharWidth;                // 592

inline constexpr int kCaretWidth = 2;
inline constexpr int kCaretHeight = 15;

static_assert(kDataRowChars == 74 && kTextRight == kDataTextWidth);

}  // namespace corvedit

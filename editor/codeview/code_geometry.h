// Pixel geometry of the Code view's client area and the hit test from a point to a line and
// a column. The listing is drawn on a grid of 8 x 16 pixel cells with a tab stop every 56
// pixels: the bytes start at the third stop (168), the instruction at the sixth (336).
#pragma once

namespace corvedit {

inline constexpr int kCodeLineHeight = 16;
inline constexpr int kCodeCharWidth = 8;
inline constexpr int kCodeTabWidth = 56;
inline constexpr int kCodeRightMargin = 20;  // never painted: the scroll bar lies there

// Where each column's text starts: the bytes at the third tab stop, the instruction at the
// sixth.
inline constexpr int kBytesColumnX = 3 * kCodeTabWidth;        // 168
inline constexpr int kInstructionColumnX = 6 * kCodeTabWidth;  // 336

// Widths of the columns in character cells.
inline constexpr int kLabelCells = 13;        // a 12-character name and its colon
inline constexpr int kBytesCells = 8;         // four bytes in hex digits
inline constexpr int kInstructionCells = 25;  // a mnemonic and its longest operand

// Click areas, inclusive bounds in client x: the label from the left edge, the others from
// one pixel right of the column's start, each to the last pixel of its cells.
inline constexpr int kLabelClickRight = kLabelCells * kCodeCharWidth - 1;  // 103
inline constexpr int kBytesClickLeft = kBytesColumnX + 1;                  // 169
inline constexpr int kBytesClickRight = kBytesColumnX + kBytesCells * kCodeCharWidth - 1;  // 231
inline constexpr int kInstructionClickLeft = kInstructionColumnX + 1;      // 337
inline constexpr int kInstructionClickRight =
    kInstructionColumnX + kInstructionCells * kCodeCharWidth - 1;         // 535

// Editor rectangles per column (1 label, 2 bytes, 3 instruction); y is 16 x the line. The
// edit field's frame makes it 4 pixels taller than a line, and the bytes field has one cell
// more than its digits.
inline constexpr int kEditorHeight = kCodeLineHeight + 4;  // 20
struct EditorSpan {
  int x;
  int width;
};
inline constexpr EditorSpan kEditorSpans[4] = {
    {0, 0},
    {0, kLabelCells * kCodeCharWidth},                          // 0, 104
    {kBytesColumnX, (kBytesCells + 1) * kCodeCharWidth},        // 168, 72
    {kInstructionColumnX, kInstructionCells * kCodeCharWidth},  // 336, 200
};

// Column numbers as EditColumn holds them.
inline constexpr int kColumnNone = 0;
inline constexpr int kColumnLabel = 1;
inline constexpr int kColumnBytes = 2;
inline constexpr int kColumnInstruction = 3;

struct CodeHit {
  int line;    // y / 16; -1 above the client area
  int column;  // kColumnNone .. kColumnInstruction
};

constexpr int CodeColumnAt(int x) {
  if (x <= kLabelClickRight) return kColumnLabel;
  if (x >= kBytesClickLeft && x <= kBytesClickRight) return kColumnBytes;
  if (x >= kInstructionClickLeft && x <= kInstructionClickRight) return kColumnInstruction;
  return kColumnNone;
}

constexpr CodeHit CodeHitTest(int x, int y) {
  return {y < 0 ? -1 : y / kCodeLineHeight, CodeColumnAt(x)};
}

// The instruction column, where the hand cursor shows and a right click follows.
constexpr bool InInstructionColumn(int x) {
  return x >= kInstructionClickLeft && x <= kInstructionClickRight;
}

}  // namespace corvedit

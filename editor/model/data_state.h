// The Data view's state: where the hex dump starts, how many bytes and rows it covers, and
// the caret on one byte in the hex or the character column.
#pragma once

#include <cstdint>

namespace corvedit {

struct DataView {
  int32_t DataTop = 0;    // file offset of the top row's first byte
  int32_t DataSize = 0;   // bytes the view covers: the image's size when the window was created
  int32_t DataCaret = 0;  // file offset of the byte under the caret
  int CaretNibble = 0;    // 0: the next digit goes into the high nibble; 1: into the low one (only
                          // right after a digit typed into the high one)
  int CaretInText = 0;    // 0: the caret is in the hex column; 1: in the character column
  int32_t DataRows = 0;   // whole 16-pixel rows the window shows
  int CaretHidden = 0;    // 1 while the caret is out of view
  // 1 while the bytes typed since the caret last moved by other means make one undo step.
  int TypingRun = 0;
};

// Everything back to 0; runs with ResetViews when a project is created or opened.
void ResetDataView(DataView& view);

}  // namespace corvedit

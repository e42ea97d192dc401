// The Code view's state: where the listing starts, its decoded lines and the histories
// that let it step back and return from calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "corvo.h"
#include "model/stacks.h"

namespace corvedit {

inline constexpr int kMaxCodeLines = 50;

struct CodeLine {
  int32_t offset = 0;
  char text[CORVO_MAX_LINE] = {};
  uint16_t length = 0;  // characters of `text` before its zero, as the engine wrote them
  // The register widths the line was decoded with (1 = 8 bits, 0 = 16 bits): those the REP
  // and SEP above it in the listing left, or the width note at its offset. A follow from the
  // line decodes its target with them.
  int8_t aflag = 1;
  int8_t xflag = 1;
};

struct CodeView {
  int32_t CodeTop = 0;
  int32_t VisibleLines = 0;
  std::array<CodeLine, kMaxCodeLines> LineTable{};
  int32_t SelectedLine = 0;
  int32_t EditColumn = 0;  // 0 none, 1 label, 2 bytes, 3 instruction
  int32_t HoverLine = -1;
  // Created with the Code view window and freed with it.
  std::unique_ptr<ByteStack> StepHistory;
  std::unique_ptr<IntStack> CallTrace;
  // Beside each CallTrace entry, the widths in force at that top line (bit 0 aflag, bit 1
  // xflag), so that a return lists the caller as it was listed before the call.
  std::unique_ptr<ByteStack> CallWidths;
};

// Back to offset 0: VisibleLines, CodeTop, SelectedLine and EditColumn 0, HoverLine -1, the
// line offsets zero (texts kept). The stacks are left alone.
void ResetCodeView(CodeView& view);

}  // namespace corvedit

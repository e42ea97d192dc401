// What the Code view draws for a listing line. The listing keeps its columns whatever the
// length of the names in it: a field wider than its column (a long label name before the
// colon, an instruction whose operand is a long name) is drawn cut, its last visible cell an
// ellipsis, and the whole field is what the pointer resting on it shows.
#pragma once

#include <string>
#include <string_view>

#include "model/code_state.h"
#include "model/rom.h"

namespace corvedit {

// The ellipsis in Windows-1252, the listing's character set.
inline constexpr char kEllipsis = '\x85';

// `line` (a listing line) as drawn: the address label cut to its column (the name's first
// characters, the ellipsis and the colon), the instruction cut to its column (the mnemonic
// and the operand's first characters, the ellipsis and the last `suffixLength` characters, the
// operand's suffix such as ",x" or "),y"). Fields that fit are left as they are.
std::string ShownListingLine(std::string_view line, int suffixLength);

// Line `line` of the view as drawn: its instruction's suffix is that of the opcode at the
// line's offset.
std::string ShownCodeLine(const CodeView& view, const Rom& rom, int line);

// The whole field under client point (x, y) when the view draws it cut: the label's name
// (without its colon) or the whole instruction; empty over any other point.
std::string CutFieldAt(const CodeView& view, int x, int y);

}  // namespace corvedit

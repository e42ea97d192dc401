/*
 * Maps prompt text to HexInput: empty is ignored, hex text stores its value, anything else is
 * invalid.
 */
#include "common/hex_value.h"

#include "common/numbers.h"

namespace corvedit {

HexInput CheckHexInput(const std::string& text, uint32_t* value) {
  if (text.empty()) return HexInput::Ignore;
  return ParseHex(text.c_str(), value) == 0 ? HexInput::Value : HexInput::Invalid;
}

}  // namespace corvedit

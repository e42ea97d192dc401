// The rule of the small "Enter X Value" prompt: what its OK button does with the text.
#pragma once

#include <cstdint>
#include <string>

namespace corvedit {

enum class HexInput {
  Ignore,   // empty text: OK does nothing, the prompt stays open
  Invalid,  // not hexadecimal: "Hex characters only." / "Invalid Input", the prompt stays open
  Value,    // the value is taken and the prompt closes
};

HexInput CheckHexInput(const std::string& text, uint32_t* value);

}  // namespace corvedit

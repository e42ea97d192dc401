// The 65c816 reference page of the help window, generated from the engine's instruction
// table so that it always shows exactly the notation the listing prints and the assembler
// accepts.
#pragma once

#include <string>

namespace corvedit {

// One table row per opcode byte 0x00-0xFF (an HTML page).
std::string OpcodeReferenceHtml();

}  // namespace corvedit

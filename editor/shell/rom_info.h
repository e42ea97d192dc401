// The nine lines of the ROM Info dialog, computed from the loaded header.
#pragma once

#include <array>
#include <string>

#include "model/rom.h"

namespace corvedit {

struct RomInfoLine {
  int id;            // control id of the line
  std::string text;
};

// The lines from top to bottom: title, HiRom, type, ROM size, RAM size, file size, country,
// NMI and reset vectors.
std::array<RomInfoLine, 9> RomInfoLines(const Rom& rom);

}  // namespace corvedit

// The header fields of the loaded ROM as ROM Info shows them, and the dialog's nine lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/rom.h"

namespace corvedit {

// The fields of the header last loaded, as ROM Info reads them.
struct RomHeaderFields {
  std::string title;  // up to the first zero byte, at most 20 bytes, Windows-1252
  uint8_t mapMode = 0;
  uint8_t type = 0;
  uint8_t romSizeCode = 0;
  uint8_t ramSizeCode = 0;
  uint8_t country = 0;
  uint16_t checksum = 0;
  uint16_t complement = 0;
  uint16_t nmi = 0;
  uint16_t reset = 0;
};
RomHeaderFields ReadHeaderFields(const Rom& rom);

// The names of the lookup tables; "Unknown" for a code at or past a table's end.
const char* TypeName(uint8_t type);
const char* RamSizeName(uint8_t code);
const char* CountryName(uint8_t code);
// "2 MB" to "32 MB" for the size codes 8 to 12, "Unknown" for any other.
std::string RomSizeText(uint8_t code);

struct RomInfoLine {
  int id;            // control id of the line
  std::string text;
};

// The lines from top to bottom: title, HiRom, type, ROM size, RAM size, file size, country,
// NMI and reset vectors.
std::array<RomInfoLine, 9> RomInfoLines(const Rom& rom);

}  // namespace corvedit

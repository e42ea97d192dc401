/*
 * Turns the loaded ROM's header bytes into the texts the ROM Info dialog shows. ReadHeaderFields
 * copies the raw fields out of rom.RomHeader, and the name functions map codes through fixed
 * tables with a bounds check. RomInfoLines formats each field into a line paired with its control
 * id.
 */
#include "project/rom_info.h"

#include <cstdio>

#include "project/rom_loader.h"

namespace corvedit {
namespace {

constexpr const char* TypeNames[] = {"ROM",       "ROM + RAM",        "ROM + SRAM", "ROM + DSP",
                                     "ROM + DSP + RAM", "ROM + DSP + SRAM", "FX"};
constexpr const char* RamSizeNames[] = {"0 KBits",  "16 KBits",  "32 KBits",
                                        "64 KBits", "128 KBits", "256 KBits"};
constexpr const char* CountryNames[] = {"Japan", "America", "PAL",   "Sweden", "Finland",
                                        "Denmark", "France", "Holland", "Spain", "Germany",
                                        "Italy", "China", "India", "Korea"};

template <size_t N>
const char* Lookup(const char* const (&names)[N], uint8_t index) {
  // An index past the table's last entry yields "Unknown" instead of reading beyond the array; for
  // example, type 7 against the seven type names (0 to 6).
  return index < N ? names[index] : "Unknown";
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[256];
  // snprintf stops at 255 characters plus the terminating zero, so no argument can overrun the
  // buffer before it is copied into the returned string.
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

RomHeaderFields ReadHeaderFields(const Rom& rom) {
  const auto& h = rom.RomHeader;
  RomHeaderFields fields;
  // The title field is 21 bytes, but byte 0x14 was overwritten with 0 by the load.
  for (int i = 0; i < kHeaderTitleEnd && h[i]; ++i) fields.title += static_cast<char>(h[i]);
  fields.mapMode = h[kHeaderMapMode];
  fields.type = h[kHeaderType];
  fields.romSizeCode = h[kHeaderRomSize];
  fields.ramSizeCode = h[kHeaderRamSize];
  fields.country = h[kHeaderCountry];
  fields.checksum = HeaderWord(h, kHeaderChecksum);
  fields.complement = HeaderWord(h, kHeaderComplement);
  fields.nmi = HeaderWord(h, kHeaderNmi);
  fields.reset = HeaderWord(h, kHeaderReset);
  return fields;
}

const char* TypeName(uint8_t type) { return Lookup(TypeNames, type); }
const char* RamSizeName(uint8_t code) { return Lookup(RamSizeNames, code); }
const char* CountryName(uint8_t code) { return Lookup(CountryNames, code); }

std::string RomSizeText(uint8_t code) {
  // Each code step doubles the size: code 8 gives 1 << 1 = 2 MB, and code 12 gives 1 << 5 = 32 MB.
  return code >= 8 && code <= 12 ? Format("%d MB", 1 << (code - 7)) : std::string("Unknown");
}

std::array<RomInfoLine, 9> RomInfoLines(const Rom& rom) {
  const RomHeaderFields f = ReadHeaderFields(rom);
  // %.4X prints each vector as four uppercase hex digits; for example, a reset vector of 0x8000
  // prints as "8000".
  return {{
      {605, Format("Title     : %s", f.title.c_str())},
      {607, Format("HiRom     : %s", rom.HiRomFlag ? "Yes" : "No")},
      {600, Format("Type      : %s", TypeName(f.type))},
      {603, Format("Rom Size  : %s", RomSizeText(f.romSizeCode).c_str())},
      {606, Format("Ram Size  : %s", RamSizeName(f.ramSizeCode))},
      {601, Format("File Size : %u bytes", rom.RomSize)},
      {604, Format("Country   : %s", CountryName(f.country))},
      {608, Format("NMI/VBL   : %.4X", unsigned{f.nmi})},
      {602, Format("Reset     : %.4X", unsigned{f.reset})},
  }};
}

}  // namespace corvedit

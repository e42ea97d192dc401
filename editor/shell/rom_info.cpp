/*
 * Builds the nine ROM Info lines from the header bytes and the flags kept in a Rom, pairing each
 * text with its control id in display order. Enumerated header bytes index fixed name tables, and
 * codes outside a table read "Unknown".
 */
#include "shell/rom_info.h"

#include <cstdio>

#include "shell/rom_loader.h"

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
  // For example, a country byte of 20 is past the 14 names and gives "Unknown".
  return index < N ? names[index] : "Unknown";
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[256];
  // Text longer than 255 characters is cut by snprintf, and the buffer is always terminated.
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

std::array<RomInfoLine, 9> RomInfoLines(const Rom& rom) {
  const auto& h = rom.RomHeader;
  // The title field is 21 bytes, but byte 0x14 was overwritten with 0 by the load.
  std::string title;
  for (int i = 0; i < kHeaderTitleEnd && h[i]; ++i) title += static_cast<char>(h[i]);

  uint8_t romCode = h[kHeaderRomSize];
  // Codes 8 to 12 give 1 << (code - 7) MB, so code 10 gives 8 MB; any other code reads Unknown.
  std::string romSize = romCode >= 8 && romCode <= 12 ? Format("Rom Size  : %d MB", 1 << (romCode - 7))
                                                       : std::string("Rom Size  : Unknown");
  // The vectors are little-endian: bytes 0x00 then 0x80 give 0x8000, printed as "8000".
  unsigned nmi = h[kHeaderNmi] | (h[kHeaderNmi + 1] << 8);
  unsigned reset = h[kHeaderReset] | (h[kHeaderReset + 1] << 8);

  return {{
      {605, Format("Title     : %s", title.c_str())},
      {607, Format("HiRom     : %s", rom.HiRomFlag ? "Yes" : "No")},
      {600, Format("Type      : %s", Lookup(TypeNames, h[kHeaderType]))},
      {603, romSize},
      {606, Format("Ram Size  : %s", Lookup(RamSizeNames, h[kHeaderRamSize]))},
      {601, Format("File Size : %u bytes", rom.RomSize)},
      {604, Format("Country   : %s", Lookup(CountryNames, h[kHeaderCountry]))},
      {608, Format("NMI/VBL   : %.4X", nmi)},
      {602, Format("Reset     : %.4X", reset)},
  }};
}

}  // namespace corvedit

// How the exported source lays the ROM image out for ld65: the image cut into areas whose
// SNES addresses run on without a gap inside one bank (as the engine's mapping, or the
// mapping plug-in, gives them), each an ld65 memory area filled by one segment, written to
// the output file in image order. Also the Makefile and the build command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvedit {

struct RomArea {
  uint32_t offset = 0;   // file offset of its first byte
  uint32_t size = 0;     // bytes
  uint32_t address = 0;  // SNES address of its first byte
  std::string name;      // its segment and memory area: BANK_BB, or ROM_BBAAAA where a bank
                         // holds more than one area
  uint32_t End() const { return offset + size; }
};

// The areas of an image of `imageSize` bytes, in file order, by addr2snes.
std::vector<RomArea> RomAreas(uint32_t imageSize);

// The index of the area holding file offset `offset` (which must lie in one of them).
size_t AreaOf(const std::vector<RomArea>& areas, uint32_t offset);

// The ld65 configuration: one memory area and one segment of the same name for each area.
std::string LinkConfig(const std::vector<RomArea>& areas, const std::string& base);

// The shell command that builds `base`.sfc from `base`.s and `base`.cfg, and the Makefile
// that runs it.
std::string BuildCommand(const std::string& base);
std::string Makefile(const std::string& base);

}  // namespace corvedit

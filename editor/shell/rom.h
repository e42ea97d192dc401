// The loaded ROM: the image every view, search and dump works on, in file offsets (offset 0
// is the first byte after any copier header).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace corvedit {

inline constexpr int kCopierHeaderSize = 512;
inline constexpr int kRomHeaderSize = 62;

struct Rom {
  std::vector<uint8_t> RomImage;      // the file without its copier header; empty when none
  uint32_t RomSize = 0;               // RomImage.size(); kept after the project closes
  std::vector<uint8_t> CopierHeader;  // empty, or the file's first 512 bytes as read
  std::array<uint8_t, kRomHeaderSize> RomHeader{};  // the header position tried last
  int HiRomFlag = 0;                  // 0 LoROM, 1 HiROM
};

}  // namespace corvedit

// The loaded ROM: the image every view, search and dump works on, in file offsets (offset 0
// is the first byte after any copier header).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/edit_history.h"

namespace corvedit {

inline constexpr int kCopierHeaderSize = 512;
inline constexpr int kRomHeaderSize = 62;

struct Rom {
  std::vector<uint8_t> RomImage;      // the file without its copier header; empty when none
  uint32_t RomSize = 0;               // RomImage.size(); kept after the project closes
  std::vector<uint8_t> CopierHeader;  // empty, or the file's first 512 bytes as read
  std::array<uint8_t, kRomHeaderSize> RomHeader{};  // the header position tried last
  int HiRomFlag = 0;                  // 0 LoROM, 1 HiROM
  EditHistory History;                // the changes since the project was created or opened
};

// The bytes of the image that may be read: RomImage, bounded by RomSize.
inline uint32_t ImageSize(const Rom& rom) {
  return static_cast<uint32_t>(std::min<uint64_t>(rom.RomSize, rom.RomImage.size()));
}

// `count` (1 to 4) little-endian bytes at file offset `offset`, when all of them lie inside
// the image.
std::optional<uint32_t> ReadImage(const Rom& rom, uint64_t offset, int count);

// The one way the editor changes the image: writes `count` bytes from `offset` on, dropping
// those that would fall past its end, and records the change in the history for Undo.
// Returns how many were written.
size_t WriteImage(Rom& rom, uint64_t offset, const uint8_t* bytes, size_t count,
                  WriteMode mode = WriteMode::Step);

}  // namespace corvedit

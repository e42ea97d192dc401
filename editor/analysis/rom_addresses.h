// The SNES addresses the width analysis may read and walk: those the cartridge maps to the
// ROM image, and the interrupt vectors it starts from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvedit::analysis {

// The file offset of a SNES address that the engine's mapping (or the mapping plug-in) puts in
// the ROM image of `imageSize` bytes. The console's own areas are never ROM, whatever the
// cartridge: work RAM (banks 7E and 7F) and the system area below 8000 in banks 00-3F and
// 80-BF. Elsewhere the address is ROM when the mapping takes it to an offset inside the image
// and back to an address with the same 16 low bits (so LoROM's lower half of a bank, which the
// mapping folds onto the upper half, is not).
std::optional<uint32_t> RomOffset(uint32_t imageSize, uint32_t address);

// RomOffset for one image, the mapping read once for each 4 KiB page of the address space:
// where it takes a page's first and last addresses to offsets 0xFFF apart inside the image,
// every address of the page lies in order between them (cartridge mappings decode whole
// pages); a page that the mapping takes apart, or that the image's end cuts, is read address by
// address. Gives what RomOffset gives for every address of such mappings.
class RomMap {
 public:
  explicit RomMap(uint32_t imageSize) : m_size(imageSize), m_pages(size_t{1} << 12, kUnread) {}

  std::optional<uint32_t> Offset(uint32_t address) const {
    address &= 0xFFFFFF;
    const int64_t page = m_pages[address >> 12];
    if (page >= 0) return static_cast<uint32_t>(page + (address & 0xFFF));
    return ReadPage(address);
  }

 private:
  static constexpr int64_t kUnread = -2;
  static constexpr int64_t kByAddress = -1;

  std::optional<uint32_t> ReadPage(uint32_t address) const;

  uint32_t m_size;
  mutable std::vector<int64_t> m_pages;  // the page's first offset, kUnread or kByAddress
};

// An interrupt vector in bank 0 and the mode the processor is in when it takes it.
struct Vector {
  uint16_t address;
  bool emulation;
};

// The vectors the walk starts from, in the order walked: reset first, so that code the reset
// routine reaches is walked with its widths before an interrupt handler reaches it.
std::span<const Vector> EntryVectors();

}  // namespace corvedit::analysis

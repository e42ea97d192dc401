// The SNES addresses the width analysis may read and walk: those the cartridge maps to the
// ROM image, and the interrupt vectors it starts from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace corvedit::analysis {

// The file offset of a SNES address that the engine's mapping (or the mapping plug-in) puts in
// the ROM image of `imageSize` bytes. The console's own areas are never ROM, whatever the
// cartridge: work RAM (banks 7E and 7F) and the system area below 8000 in banks 00-3F and
// 80-BF. Elsewhere the address is ROM when the mapping takes it to an offset inside the image
// and back to an address with the same 16 low bits (so LoROM's lower half of a bank, which the
// mapping folds onto the upper half, is not).
std::optional<uint32_t> RomOffset(uint32_t imageSize, uint32_t address);

// An interrupt vector in bank 0 and the mode the processor is in when it takes it.
struct Vector {
  uint16_t address;
  bool emulation;
};

// The vectors the walk starts from, in the order walked: reset first, so that code the reset
// routine reaches is walked with its widths before an interrupt handler reaches it.
std::span<const Vector> EntryVectors();

}  // namespace corvedit::analysis

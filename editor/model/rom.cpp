#include "model/rom.h"

namespace corvedit {

std::optional<uint32_t> ReadImage(const Rom& rom, uint64_t offset, int count) {
  const uint64_t size = ImageSize(rom);
  if (offset >= size || size - offset < static_cast<uint64_t>(count)) return std::nullopt;
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | rom.RomImage[offset + i];
  return value;
}

size_t WriteImage(Rom& rom, uint64_t offset, const uint8_t* bytes, size_t count) {
  const uint64_t size = ImageSize(rom);
  if (offset >= size) return 0;
  const size_t written = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
  std::copy(bytes, bytes + written, rom.RomImage.begin() + static_cast<std::ptrdiff_t>(offset));
  return written;
}

}  // namespace corvedit

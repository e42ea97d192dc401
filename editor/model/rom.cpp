/*
 * Reads and writes the image with bounds checked against ImageSize. ReadImage returns a value only
 * when all the bytes it needs lie inside the image. WriteImage clips the write at the image's end,
 * copies the old bytes, overwrites them and hands both to the history so Undo can restore them.
 */
#include "model/rom.h"

namespace corvedit {

std::optional<uint32_t> ReadImage(const Rom& rom, uint64_t offset, int count) {
  const uint64_t size = ImageSize(rom);
  if (offset >= size || size - offset < static_cast<uint64_t>(count)) return std::nullopt;
  uint32_t value = 0;
  // The highest byte is read first and shifted up, so bytes 0x34 0x12 give 0x1234.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | rom.RomImage[offset + i];
  return value;
}

size_t WriteImage(Rom& rom, uint64_t offset, const uint8_t* bytes, size_t count, WriteMode mode) {
  const uint64_t size = ImageSize(rom);
  if (offset >= size) return 0;
  const size_t written = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
  const auto at = rom.RomImage.begin() + static_cast<std::ptrdiff_t>(offset);
  const std::vector<uint8_t> before(at, at + static_cast<std::ptrdiff_t>(written));
  std::copy(bytes, bytes + written, at);
  RecordImageChange(rom.History, static_cast<uint32_t>(offset), before.data(), bytes, written, mode);
  return written;
}

}  // namespace corvedit

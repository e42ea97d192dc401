#include "shell/rom_loader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corvo.h"

namespace corvedit {
namespace {

bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& bytes) {
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  return !std::ferror(file);
}

}  // namespace

int FindRomHeader(const std::vector<uint8_t>& file, std::array<uint8_t, kRomHeaderSize>& header) {
  for (int index = 0; index < 4; ++index) {
    // Cleared before each try, so a position cut off by the end of the file never tests
    // bytes left over from an earlier position or an earlier ROM.
    header.fill(0);
    size_t at = HeaderOffsets[index];
    size_t available = file.size() > at ? std::min<size_t>(kRomHeaderSize, file.size() - at) : 0;
    if (available > 0) std::memcpy(header.data(), file.data() + at, available);
    // The bytes that exist are kept for ROM Info, but a position the file ends inside never passes.
    if (available < kRomHeaderSize) continue;
    if (HeaderChecksumPasses(header)) return index;
  }
  return -1;
}

int LoadRomBytes(Rom& rom, Host& host, Owner owner, const std::vector<uint8_t>& file,
                 bool askOnBadHeader) {
  if (file.empty()) {
    host.Message(owner, "The ROM file is empty.", "Error");
    return -1;
  }
  int match = FindRomHeader(file, rom.RomHeader);
  rom.RomHeader[kHeaderTitleEnd] = 0;

  size_t copier = (match == 1 || match == 3) ? kCopierHeaderSize : 0;
  // Without a passing header the image is taken as LoROM, not as whatever the previous ROM was.
  rom.HiRomFlag = (match == 2 || match == 3) ? 1 : 0;

  if (match < 0 && askOnBadHeader &&
      host.Message(owner, "Bad Checksum. Continue anyways?", "Warning!", Buttons::YesNo,
                   Icon::Exclamation) != Answer::Yes)
    return -1;

  rom.RomImage.clear();
  rom.CopierHeader.clear();
  try {
    rom.CopierHeader.assign(file.begin(), file.begin() + copier);
    rom.RomImage.assign(file.begin() + copier, file.end());
  } catch (const std::bad_alloc&) {
    rom.RomImage = {};
    rom.CopierHeader = {};
    host.Message(owner, "Out of memory.", "Error!");
    return -1;
  }
  rom.RomSize = static_cast<uint32_t>(rom.RomImage.size());

  set_mapping(32 + rom.HiRomFlag);
  set_fastrom(FastRomSetting(MapMode(rom)));
  return 0;
}

int LoadRom(Rom& rom, Host& host, Owner owner, std::FILE* file, bool askOnBadHeader) {
  std::vector<uint8_t> bytes;
  bool read = false;
  try {
    read = ReadWholeFile(file, bytes);
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    host.Message(owner, "Out of memory.", "Error!");
    return -1;
  }
  std::fclose(file);
  if (!read) {
    host.Message(owner, "Can't open file.", "Error");
    return -1;
  }
  return LoadRomBytes(rom, host, owner, bytes, askOnBadHeader);
}

}  // namespace corvedit

#include "project/rom_loader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corvo.h"

namespace corvedit {
namespace {

// Every candidate header position lies inside the file's first kHeaderSpan bytes, so the
// search gives the same answer on them as on the whole file.
constexpr size_t kHeaderSpan = HeaderOffsets[3] + kRomHeaderSize;

// The header search, the copier-header and HiROM decision, and the question when no position
// passes. `head` is the whole file or its first kHeaderSpan bytes. Returns the copier-header
// size, or -1 when the user abandoned the load.
int SettleLayout(Rom& rom, Host& host, Owner owner, const std::vector<uint8_t>& head,
                 bool askOnBadHeader) {
  int match = FindRomHeader(head, rom.RomHeader);
  rom.RomHeader[kHeaderTitleEnd] = 0;
  // Without a passing header the image is taken as LoROM, not as whatever the previous ROM was.
  rom.HiRomFlag = (match == 2 || match == 3) ? 1 : 0;
  if (match < 0 && askOnBadHeader &&
      host.Message(owner, "Bad Checksum. Continue anyways?", "Warning!", Buttons::YesNo,
                   Icon::Exclamation) != Answer::Yes)
    return -1;
  return (match == 1 || match == 3) ? kCopierHeaderSize : 0;
}

void SetEngineMapping(const Rom& rom) {
  set_mapping(32 + rom.HiRomFlag);
  set_fastrom(FastRomSetting(MapMode(rom)));
}

// The loader's messages, each written once.
constexpr char kEmptyFile[] = "The ROM file is empty.";
constexpr char kCannotRead[] = "Can't open file.";

int Refuse(Host& host, Owner owner, const char* text, const char* caption = "Error") {
  host.Message(owner, text, caption);
  return -1;
}

// Makes the copier header (the first `copier` bytes of `head`) and an image of `imageSize`
// bytes that `fill` then writes; the engine's mapping follows the header found.
template <typename Fill>
int PlaceImage(Rom& rom, Host& host, Owner owner, const std::vector<uint8_t>& head, int copier, size_t imageSize,
               Fill fill) {
  rom.RomImage.clear();
  rom.CopierHeader.clear();
  try {
    rom.CopierHeader.assign(head.begin(), head.begin() + copier);
    rom.RomImage.resize(imageSize);
  } catch (const std::bad_alloc&) {
    rom.RomImage = {};
    rom.CopierHeader = {};
    return Refuse(host, owner, "Out of memory.", "Error!");
  }
  if (!fill(rom.RomImage.data())) {
    rom.RomImage = {};
    rom.CopierHeader = {};
    return Refuse(host, owner, kCannotRead);
  }
  rom.RomSize = static_cast<uint32_t>(rom.RomImage.size());
  SetEngineMapping(rom);
  return 0;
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
  if (file.empty()) return Refuse(host, owner, kEmptyFile);
  if (file.size() > kMaxImageSize + kCopierHeaderSize) return Refuse(host, owner, kRomTooLarge);
  const int copier = SettleLayout(rom, host, owner, file, askOnBadHeader);
  if (copier < 0) return -1;
  if (file.size() - static_cast<size_t>(copier) > kMaxImageSize) return Refuse(host, owner, kRomTooLarge);
  return PlaceImage(rom, host, owner, file, copier, file.size() - static_cast<size_t>(copier), [&](uint8_t* image) {
    std::copy(file.begin() + copier, file.end(), image);
    return true;
  });
}

int LoadRom(Rom& rom, Host& host, Owner owner, std::FILE* file, bool askOnBadHeader) {
  // The size first. The header positions (and a copier header) are read from the start of
  // the file; then the image in one read of its size straight into its block, with no
  // growing and no second copy.
  struct Closer {
    std::FILE* file;
    ~Closer() { std::fclose(file); }
  } closer{file};
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size == 0) return Refuse(host, owner, kEmptyFile);
  // Before anything is read: a size past the limit would not even fit the image's 32-bit size.
  if (size > 0 && static_cast<uint64_t>(size) > kMaxImageSize + kCopierHeaderSize)
    return Refuse(host, owner, kRomTooLarge);
  std::vector<uint8_t> head(size > 0 ? std::min(static_cast<size_t>(size), kHeaderSpan) : 0);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0 ||
      std::fread(head.data(), 1, head.size(), file) != head.size())
    return Refuse(host, owner, kCannotRead);
  const int copier = SettleLayout(rom, host, owner, head, askOnBadHeader);
  if (copier < 0) return -1;
  const size_t imageSize = static_cast<size_t>(size) - static_cast<size_t>(copier);
  if (imageSize > kMaxImageSize) return Refuse(host, owner, kRomTooLarge);
  return PlaceImage(rom, host, owner, head, copier, imageSize, [&](uint8_t* image) {
    return std::fseek(file, copier, SEEK_SET) == 0 && std::fread(image, 1, imageSize, file) == imageSize;
  });
}

}  // namespace corvedit

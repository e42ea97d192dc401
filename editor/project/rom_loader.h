// Reading a ROM file into the image: the internal header search, the copier-header and
// HiROM decision, and the engine's mapping settings.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/host.h"
#include "model/rom.h"

namespace corvedit {

// Candidate header positions in the order tried: LoROM, LoROM behind a copier header,
// HiROM, HiROM behind a copier header.
inline constexpr uint32_t HeaderOffsets[4] = {0x7FC0, 0x81C0, 0xFFC0, 0x101C0};

// The largest image: 16 MiB, every address a 24-bit SNES address can name (256 banks of
// 64 KiB, as HiROM maps them; LoROM's banks of 32 KiB reach half of it). A file may hold it
// behind a 512-byte copier header. A larger file is refused before it is read.
inline constexpr uint64_t kMaxImageSize = uint64_t{1} << 24;
inline constexpr char kRomTooLarge[] =
    "The ROM file is too large: a ROM image holds at most 16 MiB (16,777,216 bytes, every "
    "address a 24-bit SNES address can name), after a copier header of 512 bytes if there is one.";

// Offsets of the fields used inside the 62-byte header record.
inline constexpr int kHeaderTitleEnd = 0x14;
inline constexpr int kHeaderMapMode = 0x15;
inline constexpr int kHeaderType = 0x16;
inline constexpr int kHeaderRomSize = 0x17;
inline constexpr int kHeaderRamSize = 0x18;
inline constexpr int kHeaderCountry = 0x19;
inline constexpr int kHeaderComplement = 0x1C;
inline constexpr int kHeaderChecksum = 0x1E;
inline constexpr int kHeaderNmi = 0x2A;
inline constexpr int kHeaderReset = 0x3C;

// A 16-bit little-endian field of the header record.
inline uint16_t HeaderWord(const std::array<uint8_t, kRomHeaderSize>& header, int at) {
  return static_cast<uint16_t>(header[at] | (header[at + 1] << 8));
}

// The header test: checksum plus complement, added without truncation, is exactly 0xFFFF.
inline bool HeaderChecksumPasses(const std::array<uint8_t, kRomHeaderSize>& header) {
  return uint32_t{HeaderWord(header, kHeaderChecksum)} + HeaderWord(header, kHeaderComplement) == 0xFFFF;
}

// The engine's FastROM setting for a map mode byte: (map mode >> 4) - 2, so 0x20 and 0x21
// give 0 and 0x30 and 0x31 give 1; other map modes pass the formula's number on unchanged.
inline int FastRomSetting(uint8_t mapMode) { return (mapMode >> 4) - 2; }

// Tries the candidate positions in order and returns the index of the first whose checksum
// plus complement is exactly 0xFFFF, or -1. A position whose 62 bytes do not all lie inside
// the file does not pass. `header` receives the bytes of the position tried last (zero where
// the file ends before them).
int FindRomHeader(const std::vector<uint8_t>& file, std::array<uint8_t, kRomHeaderSize>& header);

// Turns the whole file's bytes into the loaded ROM and sets the engine's mapping. With
// `askOnBadHeader`, a file without a passing header asks "Bad Checksum. Continue anyways?"
// first. Returns 0 when the ROM is loaded, -1 when loading was abandoned (then `rom` holds
// no image).
int LoadRomBytes(Rom& rom, Host& host, Owner owner, const std::vector<uint8_t>& file,
                 bool askOnBadHeader);

// Loads the open file as LoadRomBytes loads its bytes, reading the image in one read straight
// into RomImage; closes the file on every path.
int LoadRom(Rom& rom, Host& host, Owner owner, std::FILE* file, bool askOnBadHeader);

// The map mode byte of the header last loaded.
inline uint8_t MapMode(const Rom& rom) { return rom.RomHeader[kHeaderMapMode]; }

}  // namespace corvedit

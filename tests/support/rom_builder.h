// Builds ROM files in memory for the tests: an image with a valid or broken internal header
// at any of the four candidate positions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace corvedit::testing {

struct HeaderFields {
  const char* title = "CORVEDIT TEST ROM    ";  // 21 bytes
  uint8_t mapMode = 0x20;
  uint8_t type = 0x02;
  uint8_t romSize = 0x08;
  uint8_t ramSize = 0x03;
  uint8_t country = 0x01;
  uint16_t checksum = 0x1234;
  uint16_t complement = 0xEDCB;  // checksum + complement = 0xFFFF
  uint16_t nmi = 0x8123;
  uint16_t reset = 0x8000;
};

inline void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Writes the header record at file position `at` (the file must be long enough).
inline void PutHeader(std::vector<uint8_t>& bytes, size_t at, const HeaderFields& h = {}) {
  for (int i = 0; i < 21 && h.title[i]; ++i) bytes[at + i] = static_cast<uint8_t>(h.title[i]);
  bytes[at + 0x15] = h.mapMode;
  bytes[at + 0x16] = h.type;
  bytes[at + 0x17] = h.romSize;
  bytes[at + 0x18] = h.ramSize;
  bytes[at + 0x19] = h.country;
  PutWord(bytes, at + 0x1C, h.complement);
  PutWord(bytes, at + 0x1E, h.checksum);
  PutWord(bytes, at + 0x2A, h.nmi);
  PutWord(bytes, at + 0x3C, h.reset);
}

// A file of `size` bytes with a recognisable pattern, so a test sees where each byte went.
inline std::vector<uint8_t> PatternFile(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + (i >> 8)) & 0xFF);
  return bytes;
}

// A 64 KiB LoROM image with a valid header at 0x7FC0.
inline std::vector<uint8_t> LoRomFile(const HeaderFields& h = {}) {
  auto bytes = PatternFile(0x10000);
  // Make sure no other candidate position passes by accident.
  PutWord(bytes, 0xFFC0 + 0x1C, 0);
  PutWord(bytes, 0xFFC0 + 0x1E, 0);
  PutHeader(bytes, 0x7FC0, h);
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (!file) return bytes;
  int c;
  while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  return bytes;
}

}  // namespace corvedit::testing

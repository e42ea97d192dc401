// Text-to-number parsers of the dialogs and the 16.16 product used for scroll thumbs.
#pragma once

#include <cstdint>

namespace corvedit {

// The value 0 to 15 of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the whole zero-terminated text as hexadecimal (0-9, a-f, A-F), value = value * 16 +
// digit in 32-bit arithmetic, so leading digits beyond eight are shifted out. Any other
// character returns -1 at once and leaves *result unwritten; otherwise stores the value and
// returns 0. An empty text gives 0.
int ParseHex(const char* text, uint32_t* result);

// The same in base 10 with the digits 0-9.
int ParseDecimal(const char* text, uint32_t* result);

// Bits 16 to 47 of the 64-bit product a * b.
inline uint32_t FixedMul(uint32_t a, uint32_t b) {
  return static_cast<uint32_t>((static_cast<uint64_t>(a) * b) >> 16);
}

}  // namespace corvedit

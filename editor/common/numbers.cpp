/*
 * Parses whole zero-terminated strings as unsigned hex or decimal numbers through one base-generic
 * loop.
 */
#include "common/numbers.h"

namespace corvedit {
namespace {

int DigitValue(char c, uint32_t base) {
  const int digit = HexDigitValue(c);
  // Reuses the hex digit table and drops digits not below the base, so 'A' is invalid in decimal.
  return digit >= 0 && static_cast<uint32_t>(digit) < base ? digit : -1;
}

int Parse(const char* text, uint32_t base, uint32_t* result) {
  uint32_t value = 0;
  for (const char* p = text; *p; ++p) {
    int digit = DigitValue(*p, base);
    if (digit < 0) return -1;
    // Wraps modulo 2^32; e.g. "1F" gives 1 x 16 + 15 = 31.
    value = value * base + static_cast<uint32_t>(digit);
  }
  *result = value;
  return 0;
}

}  // namespace

int ParseHex(const char* text, uint32_t* result) { return Parse(text, 16, result); }
int ParseDecimal(const char* text, uint32_t* result) { return Parse(text, 10, result); }

}  // namespace corvedit

// Windows-1252, the 8-bit code page of the ROM's text as the editor shows and types it:
// 0x00-0x7F are ASCII, 0xA0-0xFF Latin-1, and 0x80-0x9F typographic characters, five of
// which the code page leaves undefined.
#pragma once

#include <cstdint>

namespace corvedit {

// The Unicode character of byte `code`, or 0 for the five undefined codes 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D.
char32_t Windows1252ToUnicode(uint8_t code);

// The Windows-1252 code of Unicode character `c`, or -1 when the code page has none.
int UnicodeToWindows1252(char32_t c);

}  // namespace corvedit

// Windows-1252, the 8-bit code page of the ROM's text as the editor shows and types it:
// 0x00-0x7F are ASCII, 0xA0-0xFF Latin-1, and 0x80-0x9F typographic characters, five of
// which the code page leaves undefined.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvedit {

// The Unicode character of byte `code`, or 0 for the five undefined codes 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D.
char32_t Windows1252ToUnicode(uint8_t code);

// The Windows-1252 code of Unicode character `c`, or -1 when the code page has none.
int UnicodeToWindows1252(char32_t c);

// Windows-1252 text as UTF-8; the five undefined codes become U+FFFD.
std::string Windows1252ToUtf8(std::string_view text);

// UTF-8 text as Windows-1252, or nothing when the text is not valid UTF-8 or holds a
// character the code page has no code for.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

}  // namespace corvedit

/*
 * Converts between Qt strings and Windows-1252 bytes one character at a time, and validates fields
 * so that they hold only characters the code page can map.
 */
#include "widgets/cp1252_text.h"

#include "common/cp1252.h"

namespace corvedit {

std::string ToWindows1252(const QString& text) {
  std::string bytes;
  for (char32_t c : text.toUcs4()) {
    const int code = UnicodeToWindows1252(c);
    bytes.push_back(static_cast<char>(code < 0 ? '?' : code));
  }
  return bytes;
}

QString FromWindows1252(const std::string& text) {
  QString result;
  for (char byte : text) {
    const auto code = static_cast<uint8_t>(byte);
    const char32_t c = Windows1252ToUnicode(code);
    // A zero result means no mapping, except for byte 0, which stays a NUL character rather than
    // becoming "?".
    result.append(c || code == 0 ? QChar(static_cast<char16_t>(c)) : QChar(u'?'));
  }
  return result;
}

QValidator::State Windows1252Validator::validate(QString& input, int&) const {
  for (char32_t c : input.toUcs4())
    if (UnicodeToWindows1252(c) < 0) return Invalid;
  return Acceptable;
}

}  // namespace corvedit

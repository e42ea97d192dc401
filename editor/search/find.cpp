/*
 * Turns the Find dialog's text into a byte pattern and runs the search. BuildFindPattern reads the
 * text as hex pairs, as raw characters or as one assembled instruction. FindGo stores the dialog's
 * choices in app.find and keeps the pattern only when the text parses. It then opens the chosen
 * view and hands off to SearchData or SearchCode.
 */
#include "search/find.h"

#include <algorithm>

#include "common/numbers.h"
#include "corvo.h"
#include "search/search.h"

namespace corvedit {

FindPatternResult BuildFindPattern(const std::string& text, FindType type) {
  FindPatternResult result;
  // In every mode, characters past kFindTextMax are dropped before parsing.
  const size_t length = std::min<size_t>(text.size(), kFindTextMax);
  switch (type) {
    case FindType::Hex:
      // An odd count leaves one digit without a partner; for example, "A9F" has three characters.
      if (length % 2 != 0) {
        result.error = "Hexidecimal string must have an even length.";
        return result;
      }
      for (size_t i = 0; i < length; i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
          result.error = "Invalid hex character typed.";
          return result;
        }
        // Two digits make one byte, high digit first: "A9" gives 0xA9 at bytes[0].
        result.bytes[i / 2] = static_cast<uint8_t>(high << 4 | low);
      }
      result.length = static_cast<uint32_t>(length / 2);
      return result;
    case FindType::Ascii:
      for (size_t i = 0; i < length; ++i) result.bytes[i] = static_cast<uint8_t>(text[i]);
      result.length = static_cast<uint32_t>(length);
      return result;
    case FindType::Asm: {
      // out[0] is the length, the opcode and operand bytes follow.
      unsigned char out[kFindPatternSize] = {};
      const std::string line = text.substr(0, length);
      // ParseASM must succeed and report between 1 and 4 bytes; anything else is refused.
      if (ParseASM(line.c_str(), out) != 0 || out[0] < 1 || out[0] > 4) {
        result.error = "Invalid instruction.";
        return result;
      }
      result.length = out[0];
      for (uint32_t i = 0; i < result.length; ++i) result.bytes[i] = out[i + 1];
      return result;
    }
  }
  return result;
}

bool FindGo(AppState& app, ViewNavigator& views, Host& host, const FindRequest& request) {
  FindState& find = app.find;
  find.FindPatternType = request.type;
  find.FindDirectionDown = request.down ? 1 : 0;
  find.FindViewData = request.data ? 1 : 0;
  find.FindText = request.text.substr(0, kFindTextMax);
  // An empty text returns before the pattern is touched, so FindPattern and FindLength keep their
  // previous bytes.
  if (find.FindText.empty()) return false;

  // The pattern is kept only when the whole text is good, so Find Again never searches for
  // a mixture of old and new bytes.
  const FindPatternResult pattern = BuildFindPattern(find.FindText, request.type);
  if (pattern.error) {
    host.Message(Owner::Dialog, pattern.error, "Error");
    return false;
  }
  find.FindPattern = pattern.bytes;
  find.FindLength = pattern.length;

  if (request.data) {
    views.OpenView(ViewKind::Data);
    SearchData(app, views, host, Owner::Dialog, request.down, false);
  } else {
    views.OpenView(ViewKind::Code);
    SearchCode(app, views, host, Owner::Dialog, request.down, false);
  }
  return true;
}

}  // namespace corvedit

// The rules of the "Find" dialog: what it opens with, how its text becomes the bytes to
// look for, and what "Go" does.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/host.h"
#include "model/app_state.h"
#include "model/view_navigator.h"

namespace corvedit {

// The bytes a text stands for, or the message that refuses it ("Error" is the caption).
struct FindPatternResult {
  const char* error = nullptr;
  std::array<uint8_t, kFindPatternSize> bytes{};
  uint32_t length = 0;
};
FindPatternResult BuildFindPattern(const std::string& text, FindType type);

// What "Go" reads from the dialog. The text is Windows-1252.
struct FindRequest {
  std::string text;
  FindType type = FindType::Hex;
  bool down = true;
  bool data = true;
};

// "Go": remembers the type, the direction, the view and the text (also when the text is then
// refused),
// builds the pattern, opens the chosen view and searches from its current position. Returns
// false while the dialog stays open: the text is empty, or refused with a message.
bool FindGo(AppState& app, ViewNavigator& views, Host& host, const FindRequest& request);

}  // namespace corvedit

// What the last Find chose: the text, its type, the bytes searched for, the direction and the
// view.
// It lives for the whole run; projects do not reset it, so Find Again works across them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace corvedit {

inline constexpr int kFindTextMax = 16;      // characters the Find field takes
inline constexpr int kFindPatternSize = 19;  // bytes FindPattern holds

// How the text is read: hex digit pairs, the characters themselves, or one instruction.
enum class FindType { Hex, Ascii, Asm };

struct FindState {
  std::string FindText;  // at most kFindTextMax characters, as Windows-1252 bytes
  FindType FindPatternType = FindType::Hex;  // the type the dialog opens with
  std::array<uint8_t, kFindPatternSize> FindPattern{};
  uint32_t FindLength = 0;    // valid bytes of FindPattern; 0 until a pattern was built
  int FindDirectionDown = 1;  // 1 towards higher offsets, 0 towards lower
  int FindViewData = 1;       // 1 the Data view, 0 the Code view
};

}  // namespace corvedit

// What the width analysis knows of the processor at an instruction, and how one instruction
// changes it: the M and X widths, the emulation bit, the carry (for the CLC or SEC before an
// XCE), the widths PHP saved, and how many bytes the routine has pushed since it was entered.
#pragma once

#include <array>
#include <cstdint>

namespace corvedit::analysis {

// A processor flag as the walk knows it: set (1; for M and X that is 8 bits, as in aflag),
// clear (0), or unknown.
inline constexpr uint8_t kClear = 0;
inline constexpr uint8_t kSet = 1;
inline constexpr uint8_t kUnknown = 2;

// PHP-saved widths the state remembers; older ones are forgotten.
inline constexpr int kSavedWidths = 4;

// The stack depth is known from kLowestDepth to kHighestDepth bytes relative to the routine's
// entry; past that range it is unknown.
inline constexpr int kLowestDepth = -8;
inline constexpr int kHighestDepth = 22;

struct Flags {
  uint8_t m = kUnknown;
  uint8_t x = kUnknown;
  uint8_t e = kUnknown;
  uint8_t c = kUnknown;
  bool operator==(const Flags&) const = default;
};

struct State {
  Flags f;
  uint8_t depth = 0;  // PHP-saved widths held
  std::array<uint8_t, kSavedWidths> saved{};  // m | x << 2, most recent last
  bool stackKnown = true;
  int8_t stack = 0;  // bytes pushed since the routine was entered (negative: pulled)
};

// In emulation mode both widths are 8 bits; where the mode is unknown, a 16-bit width might
// be 8 bits.
void Normalize(Flags& f);

// Flags in one byte, and back.
uint8_t PackFlags(const Flags& f);
Flags UnpackFlags(uint32_t packed);

// A whole state in 32 bits, and back; equal states pack alike.
uint32_t Pack(const State& s);
State Unpack(uint32_t packed);

// The state after the instruction `op` with first operand byte `operand`. Calls and returns
// are the walk's to handle: their stack effect is not counted here.
void Step(State& s, uint8_t op, uint8_t operand);

// Whether a return at this state goes back to the routine's caller: the stack holds what it
// held at the entry. A return after the routine pushed an address of its own is a computed
// jump; with the depth unknown it is taken as a return.
inline bool ReturnsToCaller(const State& s) { return !s.stackKnown || s.stack == 0; }

}  // namespace corvedit::analysis

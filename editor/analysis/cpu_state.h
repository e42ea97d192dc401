// What the width analysis knows of the processor at an instruction, and how one instruction
// changes it: the M and X widths, the emulation bit, the carry (for the CLC or SEC before an
// XCE), the widths PHP saved, and how many bytes the routine has pushed since it was entered.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "corvo.h"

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
inline void Normalize(Flags& f) {
  if (f.e == kSet) {
    f.m = kSet;
    f.x = kSet;
  } else if (f.e == kUnknown) {
    if (f.m == kClear) f.m = kUnknown;
    if (f.x == kClear) f.x = kUnknown;
  }
}

// Flags in one byte, and back.
inline uint8_t PackFlags(const Flags& f) { return static_cast<uint8_t>(f.m | f.x << 2 | f.e << 4 | f.c << 6); }

inline Flags UnpackFlags(uint32_t v) {
  return {static_cast<uint8_t>(v & 3), static_cast<uint8_t>(v >> 2 & 3), static_cast<uint8_t>(v >> 4 & 3),
          static_cast<uint8_t>(v >> 6 & 3)};
}

// A whole state in 32 bits, and back; equal states pack alike: flags in bits 0-7, the PHP
// depth in bits 8-10, the saved widths in bits 11-26 (4 bits each), the stack in bits 27-31
// (the depth less kLowestDepth, or kStackUnknown).
inline constexpr uint32_t kStackUnknown = 31;
static_assert(kHighestDepth - kLowestDepth < static_cast<int>(kStackUnknown));
static_assert(11 + 4 * kSavedWidths <= 27);

inline uint32_t Pack(const State& s) {
  uint32_t v = PackFlags(s.f) | uint32_t{s.depth} << 8;
  for (int i = 0; i < s.depth; ++i) v |= uint32_t{s.saved[i]} << (11 + 4 * i);
  const uint32_t stack = s.stackKnown ? static_cast<uint32_t>(s.stack - kLowestDepth) : kStackUnknown;
  return v | stack << 27;
}

inline State Unpack(uint32_t v) {
  State s;
  s.f = UnpackFlags(v);
  s.depth = static_cast<uint8_t>(std::min<uint32_t>(v >> 8 & 7, kSavedWidths));
  for (int i = 0; i < s.depth; ++i) s.saved[i] = static_cast<uint8_t>(v >> (11 + 4 * i) & 15);
  const uint32_t stack = v >> 27;
  s.stackKnown = stack != kStackUnknown;
  s.stack = s.stackKnown ? static_cast<int8_t>(static_cast<int>(stack) + kLowestDepth) : 0;
  return s;
}

// Bytes a push of a register of width `width` moves; 0 when the width is unknown.
inline int RegisterBytes(uint8_t width) { return width == kSet ? 1 : width == kClear ? 2 : 0; }

// Moves the stack by `bytes` (0: by an unknown amount).
inline void Move(State& s, int bytes) {
  if (!s.stackKnown) return;
  const int depth = s.stack + bytes;
  if (bytes == 0 || depth < kLowestDepth || depth > kHighestDepth) {
    s.stackKnown = false;
    s.stack = 0;
    return;
  }
  s.stack = static_cast<int8_t>(depth);
}

// The stack's move by a push or pull; unknown where the width the move depends on is.
inline void StepStack(State& s, uint8_t op) {
  switch (op) {
    case 0x08:  // PHP
    case 0x4B:  // PHK
    case 0x8B:  // PHB
      Move(s, 1);
      break;
    case 0x28:  // PLP
    case 0xAB:  // PLB
      Move(s, -1);
      break;
    case 0x0B:  // PHD
    case 0xF4:  // PEA
    case 0xD4:  // PEI
    case 0x62:  // PER
      Move(s, 2);
      break;
    case 0x2B:  // PLD
      Move(s, -2);
      break;
    case 0x48:  // PHA
      Move(s, RegisterBytes(s.f.m));
      break;
    case 0x68:  // PLA
      Move(s, -RegisterBytes(s.f.m));
      break;
    case 0xDA:  // PHX
    case 0x5A:  // PHY
      Move(s, RegisterBytes(s.f.x));
      break;
    case 0xFA:  // PLX
    case 0x7A:  // PLY
      Move(s, -RegisterBytes(s.f.x));
      break;
    case 0x9A:  // TXS
    case 0x1B:  // TCS
      s.stackKnown = false;
      s.stack = 0;
      break;
    default:
      break;
  }
}

// The state after the instruction `op` with first operand byte `operand`. Calls and returns
// are the walk's to handle: their stack effect is not counted here.
inline void Step(State& s, uint8_t op, uint8_t operand) {
  // Pushes and pulls move by the widths in force before the instruction.
  StepStack(s, op);
  const uint8_t carry = s.f.c;
  s.f.c = kUnknown;
  switch (op) {
    case 0x18:  // CLC
      s.f.c = kClear;
      break;
    case 0x38:  // SEC
      s.f.c = kSet;
      break;
    case 0xC2:    // REP
    case 0xE2: {  // SEP
      int m = s.f.m;
      int x = s.f.x;
      corvo_width_step(op, operand, &m, &x);
      s.f.m = static_cast<uint8_t>(m);
      s.f.x = static_cast<uint8_t>(x);
      if (operand & 0x01) s.f.c = op == 0xE2 ? kSet : kClear;
      break;
    }
    case 0xFB:  // XCE exchanges the carry and the emulation bit
      s.f.c = s.f.e;
      s.f.e = carry;
      break;
    case 0x08:  // PHP
      if (s.depth == kSavedWidths) {
        // The oldest saved widths are forgotten; a PLP that reaches them finds them unknown.
        std::move(s.saved.begin() + 1, s.saved.end(), s.saved.begin());
        --s.depth;
      }
      s.saved[s.depth++] = static_cast<uint8_t>(s.f.m | s.f.x << 2);
      break;
    case 0x28:  // PLP
      if (s.depth > 0) {
        const uint8_t saved = s.saved[--s.depth];
        s.saved[s.depth] = 0;
        s.f.m = saved & 3;
        s.f.x = saved >> 2 & 3;
      } else {
        s.f.m = kUnknown;
        s.f.x = kUnknown;
      }
      break;
    case 0x40:  // RTI pulls the flags of the interrupted code
      s.f.m = kUnknown;
      s.f.x = kUnknown;
      break;
    default:
      break;
  }
  Normalize(s.f);
}

// Whether a return at this state goes back to the routine's caller: the stack holds what it
// held at the entry. A return after the routine pushed an address of its own is a computed
// jump; with the depth unknown it is taken as a return.
inline bool ReturnsToCaller(const State& s) { return !s.stackKnown || s.stack == 0; }

}  // namespace corvedit::analysis

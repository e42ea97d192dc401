// Control flow beside the opcodes: which instructions branch, jump, call or return, how each
// finds its target, and which of them the Code view's follow and the code dump take. Every
// rule that asks "is this a call?" or "where does this go?" reads this one table. WAI has no
// row: after the interrupt it waits for, the processor goes on with the next instruction.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/rom.h"

namespace corvedit {

enum class FlowKind : uint8_t {
  Branch,
  Jump,
  Call,
  Return,     // RTS and RTL: back to after the matching call
  Interrupt,  // BRK and COP: through a vector to a handler that ends in RTI
  InterruptReturn,  // RTI: back to the interrupted code
  Stop,       // STP: the processor stops until reset
};

// How the target is found, from the instruction's file offset o and its operand bytes.
enum class FlowOperand : uint8_t {
  Relative8,        // o + 2 + the signed operand byte
  Relative16,       // o + 3 + the signed operand word
  Absolute,         // snes2addr(bank | w), bank being the instruction's own bank
  Long,             // snes2addr(l)
  Indirect,         // snes2addr(bank | the word at snes2addr(bank | w))
  IndexedIndirect,  // as Indirect, the word read X bytes further on
  IndirectLong,     // snes2addr(the 24-bit value at snes2addr(bank | w))
  Stacked,          // where the matching call or interrupt left off: not in the instruction
  Vector,           // the interrupt vector in the ROM header: not in the instruction
  None,             // nowhere: the processor stops
};

struct FlowRow {
  uint8_t opcode;
  FlowKind kind;
  FlowOperand operand;
  bool next;  // the processor may go on with the next instruction: conditional branches, calls
              // (after their return) and BRK and COP (after the handler's RTI)
  bool view;  // followed by the Code view (Follow Jump, Follow Subroutine, right click, hover)
  bool dump;  // followed by the code dump's "Follow Jumps"
};

// The row of an opcode, or nullptr for one that does not change the flow.
const FlowRow* FlowRowOf(uint8_t opcode);
std::span<const FlowRow> ControlFlowTable();

// Number of operand bytes the target computation reads after the opcode (0 for Stacked,
// Vector and None).
int FlowOperandBytes(FlowOperand operand);

// Whether the instruction at `offset` has all its operand bytes inside the image.
bool FlowOperandInside(const Rom& rom, uint32_t offset, const FlowRow& row);

// The SNES address an indirect jump or call goes to: the pointer at `pointer` (the operand)
// in bank `pointerBank`, read through `read(address, bytes)`; a 16-bit pointer stays in
// `programBank`. The processor reads the pointer of JMP (abs) and JML [abs] in bank 0 and that
// of (abs,X) in the program bank (ProcessorPointerBank); the listing's follow and the dump read
// each in the instruction's own bank. For the indexed forms `read` adds X its own way: the
// processor within the bank, the listing to the pointer's file offset. Nothing for the other
// operand kinds or when `read` gives nothing.
template <typename Read>
std::optional<uint32_t> IndirectTarget(FlowOperand operand, uint32_t pointer, uint32_t pointerBank,
                                       uint32_t programBank, const Read& read) {
  const uint32_t at = (pointerBank & 0xFF0000) | (pointer & 0xFFFF);
  switch (operand) {
    case FlowOperand::Indirect:
    case FlowOperand::IndexedIndirect:
      if (const std::optional<uint32_t> word = read(at, 2)) return (programBank & 0xFF0000) | *word;
      return std::nullopt;
    case FlowOperand::IndirectLong:
      return read(at, 3);
    default:
      return std::nullopt;
  }
}

// The bank in which the processor reads the pointer of an indirect jump or call made from
// program bank `programBank`.
inline uint32_t ProcessorPointerBank(FlowOperand operand, uint32_t programBank) {
  return operand == FlowOperand::IndexedIndirect ? programBank & 0xFF0000 : 0;
}

// The file offset the instruction at `offset` goes to; `x` is added to the pointer of the
// indexed forms. Relative targets may fall before 0 or past the image; nothing when the
// operand or a pointer does not lie wholly inside the image, and for Stacked, Vector and None.
std::optional<int64_t> FlowTarget(const Rom& rom, uint32_t offset, const FlowRow& row, uint32_t x = 0);

}  // namespace corvedit

/*
 * Keeps the control-flow rows in one constant array sorted by opcode, and turns a row plus the ROM
 * image into facts about one instruction. FlowRowOf finds the row and FlowOperandBytes gives the
 * operand length. FlowOperandInside checks that those bytes lie in the image, and FlowTarget reads
 * them and computes the file offset the instruction goes to. No state is kept between calls.
 */
#include "model/control_flow.h"

#include "corvo.h"

namespace corvedit {
namespace {

using K = FlowKind;
using O = FlowOperand;

// clang-format off
constexpr FlowRow kFlow[] = {
    // opcode kind               operand              next   view   dump
    {0x00, K::Interrupt,       O::Vector,           true,  false, false},  // BRK #$nn
    {0x02, K::Interrupt,       O::Vector,           true,  false, false},  // COP #$nn
    {0x10, K::Branch,          O::Relative8,        true,  true,  false},  // BPL
    {0x20, K::Call,            O::Absolute,         true,  true,  true },  // JSR $hhll
    {0x22, K::Call,            O::Long,             true,  true,  true },  // JSL $bbhhll
    {0x30, K::Branch,          O::Relative8,        true,  true,  false},  // BMI
    {0x40, K::InterruptReturn, O::Stacked,          false, false, false},  // RTI
    {0x4C, K::Jump,            O::Absolute,         false, true,  true },  // JMP $hhll
    {0x50, K::Branch,          O::Relative8,        true,  true,  false},  // BVC
    {0x5C, K::Jump,            O::Long,             false, true,  true },  // JML $bbhhll
    {0x60, K::Return,          O::Stacked,          false, true,  true },  // RTS
    {0x6B, K::Return,          O::Stacked,          false, true,  true },  // RTL
    {0x6C, K::Jump,            O::Indirect,         false, true,  true },  // JMP ($hhll)
    {0x70, K::Branch,          O::Relative8,        true,  true,  false},  // BVS
    {0x7C, K::Jump,            O::IndexedIndirect,  false, true,  true },  // JMP ($hhll,x)
    {0x80, K::Branch,          O::Relative8,        false, true,  false},  // BRA
    {0x82, K::Branch,          O::Relative16,       false, true,  false},  // BRL
    {0x90, K::Branch,          O::Relative8,        true,  true,  false},  // BCC
    {0xB0, K::Branch,          O::Relative8,        true,  true,  false},  // BCS
    {0xD0, K::Branch,          O::Relative8,        true,  true,  false},  // BNE
    {0xDB, K::Stop,            O::None,             false, false, false},  // STP
    {0xDC, K::Jump,            O::IndirectLong,     false, false, true },  // JML [$hhll]
    {0xF0, K::Branch,          O::Relative8,        true,  true,  false},  // BEQ
    {0xFC, K::Call,            O::IndexedIndirect,  true,  true,  true },  // JSR ($hhll,x)
};
// clang-format on

}  // namespace

std::span<const FlowRow> ControlFlowTable() { return kFlow; }

// Does a linear scan; an opcode with no row, such as a load or store, gives nullptr.
const FlowRow* FlowRowOf(uint8_t opcode) {
  for (const FlowRow& row : kFlow)
    if (row.opcode == opcode) return &row;
  return nullptr;
}

int FlowOperandBytes(FlowOperand operand) {
  switch (operand) {
    case O::Relative8:
      return 1;
    case O::Long:
      return 3;
    case O::Stacked:
    case O::Vector:
    case O::None:
      return 0;
    // Relative16, Absolute, Indirect, IndexedIndirect and IndirectLong all read a 16-bit word.
    default:
      return 2;
  }
}

bool FlowOperandInside(const Rom& rom, uint32_t offset, const FlowRow& row) {
  const int bytes = FlowOperandBytes(row.operand);
  // With no operand bytes, only the opcode itself must lie in the image. The +1 is done in 64
  // bits, so an offset at the top of the 32-bit range cannot wrap to 0.
  return bytes == 0 ? offset < ImageSize(rom) : ReadImage(rom, offset + uint64_t{1}, bytes).has_value();
}

std::optional<int64_t> FlowTarget(const Rom& rom, uint32_t offset, const FlowRow& row, uint32_t x) {
  const int bytes = FlowOperandBytes(row.operand);
  if (bytes == 0) return std::nullopt;
  const std::optional<uint32_t> operand = ReadImage(rom, offset + uint64_t{1}, bytes);
  if (!operand) return std::nullopt;
  // Absolute operands and pointers stay in the bank of the instruction itself.
  const uint32_t bank = addr2snes(offset) & 0xFF0000;
  switch (row.operand) {
    case O::Relative8:
      // For example, BNE at offset 0x1000 with operand byte 0xFE reads it as -2, giving 0x1000 + 2
      // - 2 = 0x1000, itself. Operand 0x80 at offset 0 gives -126, hence the signed 64-bit result.
      return int64_t{offset} + 2 + static_cast<int8_t>(*operand);
    case O::Relative16:
      return int64_t{offset} + 3 + static_cast<int16_t>(*operand);
    case O::Absolute:
      // For example, operand $9000 in bank $810000 becomes the SNES address $819000, which is then
      // converted to its file offset.
      return snes2addr(bank | *operand);
    case O::Long:
      return snes2addr(*operand);
    case O::Indirect:
    case O::IndexedIndirect:
    case O::IndirectLong: {
      // X is added to the pointer's file offset.
      const uint32_t index = row.operand == O::IndexedIndirect ? x : 0;
      const auto read = [&rom, index](uint32_t address, int count) {
        return ReadImage(rom, uint64_t{snes2addr(address)} + index, count);
      };
      // The instruction's own bank serves as both pointer bank and program bank, because the
      // listing reads pointers there rather than in bank 0 as the processor does for JMP (abs) and
      // JML [abs].
      if (const std::optional<uint32_t> target = IndirectTarget(row.operand, *operand, bank, bank, read))
        return snes2addr(*target);
      return std::nullopt;
    }
    case O::Stacked:
    case O::Vector:
    case O::None:
      break;
  }
  return std::nullopt;
}

}  // namespace corvedit

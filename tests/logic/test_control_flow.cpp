#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvo.h"
#include "engine_state.h"
#include "model/control_flow.h"
#include "model/rom.h"

namespace corvedit {
namespace {

std::set<int> OpcodesWhere(bool (*keep)(const FlowRow&)) {
  std::set<int> opcodes;
  for (const FlowRow& row : ControlFlowTable())
    if (keep(row)) opcodes.insert(row.opcode);
  return opcodes;
}

TEST(ControlFlowTable, RowsForTheViewTheDumpAndEachKind) {
  // The Code view follows the nineteen branches, jumps, calls and returns it shows the hand over.
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.view; }),
            (std::set<int>{0x10, 0x20, 0x22, 0x30, 0x4C, 0x50, 0x5C, 0x60, 0x6B, 0x6C, 0x70, 0x7C, 0x80,
                           0x82, 0x90, 0xB0, 0xD0, 0xF0, 0xFC}));
  // The dump follows no branch, and the indirect long jump the view leaves alone.
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.dump; }),
            (std::set<int>{0x20, 0x22, 0x4C, 0x5C, 0x60, 0x6B, 0x6C, 0x7C, 0xDC, 0xFC}));
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.kind == FlowKind::Call; }),
            (std::set<int>{0x20, 0x22, 0xFC}));
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.kind == FlowKind::Return; }), (std::set<int>{0x60, 0x6B}));
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.kind == FlowKind::Branch; }),
            (std::set<int>{0x10, 0x30, 0x50, 0x70, 0x80, 0x82, 0x90, 0xB0, 0xD0, 0xF0}));
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.kind == FlowKind::Interrupt; }), (std::set<int>{0x00, 0x02}));
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.kind == FlowKind::InterruptReturn; }), (std::set<int>{0x40}));
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.kind == FlowKind::Stop; }), (std::set<int>{0xDB}));
  // After which the processor may go on with the next instruction: the conditional branches,
  // the calls and the software interrupts; never after BRA, BRL, a jump, a return or STP.
  EXPECT_EQ(OpcodesWhere([](const FlowRow& r) { return r.next; }),
            (std::set<int>{0x00, 0x02, 0x10, 0x20, 0x22, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0, 0xFC}));
  // The rows only the width analysis reads have no target in the instruction.
  for (int op : {0x00, 0x02, 0x40, 0xDB}) {
    EXPECT_EQ(FlowOperandBytes(FlowRowOf(static_cast<uint8_t>(op))->operand), 0) << op;
  }

  // One row per opcode, found by FlowRowOf; every other opcode has none.
  std::set<int> seen;
  for (const FlowRow& row : ControlFlowTable()) {
    EXPECT_TRUE(seen.insert(row.opcode).second) << int(row.opcode);
    EXPECT_EQ(FlowRowOf(row.opcode), &row);
  }
  for (int op = 0; op < 256; ++op) {
    if (!seen.count(op)) {
      EXPECT_EQ(FlowRowOf(static_cast<uint8_t>(op)), nullptr) << op;
    }
  }
}

// A 128 KiB LoROM image of NOPs: file offset 0x9000 is SNES 01:9000.
class FlowTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvedit::testing::ResetEngineState(0x20);
    MakeRom(0x20000);
  }
  void TearDown() override { corvedit::testing::ResetEngineState(); }

  void MakeRom(uint32_t size) {
    rom.RomImage.assign(size, 0xEA);
    rom.RomImage.shrink_to_fit();  // so that the sanitizer sees a read past the end
    rom.RomSize = size;
  }
  void Put(uint32_t offset, std::vector<uint8_t> bytes) {
    for (uint8_t b : bytes) rom.RomImage.at(offset++) = b;
  }
  std::optional<int64_t> TargetAt(uint32_t offset, uint32_t x = 0) {
    const FlowRow* row = FlowRowOf(rom.RomImage.at(offset));
    if (!row) return std::nullopt;
    return FlowTarget(rom, offset, *row, x);
  }

  Rom rom;
};

struct TargetCase {
  const char* name;
  std::vector<uint8_t> instruction;  // placed at 0x9000, SNES 01:9000
  uint32_t x;
  std::optional<int64_t> target;
};

class FlowTargetForms : public FlowTargetTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(FlowTargetForms, OfEachOperandForm) {
  Put(0xB000, {0x23, 0xC1});              // JMP ($B000): pointer to 01:C123
  Put(0xB100, {0x11, 0x91, 0x56, 0xD4});  // JMP ($B100,x): 01:9111, 01:D456
  Put(0xB200, {0x00, 0x80, 0x02});        // JML [$B200]: 02:8000
  Put(0x9000, GetParam().instruction);
  EXPECT_EQ(TargetAt(0x9000, GetParam().x), GetParam().target);
  const FlowRow* row = FlowRowOf(GetParam().instruction[0]);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(FlowOperandBytes(row->operand), static_cast<int>(GetParam().instruction.size()) - 1);
  EXPECT_TRUE(FlowOperandInside(rom, 0x9000, *row));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FlowTargetForms,
    ::testing::Values(TargetCase{"Relative8Forward", {0x10, 0x10}, 0, 0x9012},
                      TargetCase{"Relative8Back", {0xF0, 0xFC}, 0, 0x8FFE},
                      TargetCase{"Relative16Forward", {0x82, 0x00, 0x10}, 0, 0xA003},
                      TargetCase{"Relative16Back", {0x82, 0x00, 0xF0}, 0, 0x8003},
                      // Bank 01 of the instruction, not bank 00.
                      TargetCase{"Absolute", {0x4C, 0x00, 0xC0}, 0, 0xC000},
                      TargetCase{"Long", {0x22, 0x00, 0xA0, 0x02}, 0, 0x12000},
                      TargetCase{"Indirect", {0x6C, 0x00, 0xB0}, 0, 0xC123},
                      TargetCase{"IndexedIndirectXZero", {0x7C, 0x00, 0xB1}, 0, 0x9111},
                      // X is added to the pointer's file offset: the second entry.
                      TargetCase{"IndexedIndirectXTwo", {0xFC, 0x00, 0xB1}, 2, 0xD456},
                      TargetCase{"IndirectLong", {0xDC, 0x00, 0xB2}, 0, 0x10000},
                      // A return's target is where the matching call left off, not in it.
                      TargetCase{"Stacked", {0x60}, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTargetTest, RelativeTargetsMayFallOutsideTheImage) {
  Put(0, {0x80, 0x80});  // BRA -128 from offset 0
  EXPECT_EQ(TargetAt(0), -126);
  Put(0x1FFFD, {0x82, 0xFF, 0x7F});  // BRL +32767 at the very end
  EXPECT_EQ(TargetAt(0x1FFFD), 0x1FFFD + 3 + 0x7FFF);
}

// Absolute operands and pointers take the bank of the instruction itself.
TEST_F(FlowTargetTest, BankOfTheInstruction) {
  Put(0x0100, {0x4C, 0x00, 0x80});   // 00:8100 JMP $8000 -> 00:8000
  Put(0x10100, {0x4C, 0x00, 0x80});  // 02:8100 JMP $8000 -> 02:8000
  EXPECT_EQ(TargetAt(0x0100), 0x0000);
  EXPECT_EQ(TargetAt(0x10100), 0x10000);
  // The pointer of JMP ($hhll) is read in that bank too, and so is the address it holds.
  Put(0x10200, {0x6C, 0x00, 0x90});  // 02:8200 JMP ($9000)
  Put(0x11000, {0x00, 0xA0});        // 02:9000 holds A000
  Put(0x01000, {0x00, 0xC0});        // 00:9000 holds C000, not read
  EXPECT_EQ(TargetAt(0x10200), 0x12000);
  // With FastROM the bank is 81; converted back it is the same place.
  set_fastrom(1);
  Put(0x8000, {0x4C, 0x34, 0x92});  // 81:8000 JMP $9234
  ASSERT_EQ(addr2snes(0x8000), 0x818000u);
  EXPECT_EQ(TargetAt(0x8000), 0x9234);
}

TEST_F(FlowTargetTest, OperandsAndPointersOutsideTheImageGiveNothing) {
  MakeRom(0xC001);
  struct {
    uint32_t offset;
    std::vector<uint8_t> bytes;
    uint32_t x;
  } const cutOff[] = {
      {0xC000, {0x10}, 0},              // a branch without its operand byte
      {0xBFFF, {0x82, 0x00}, 0},        // BRL with one of its two bytes
      {0xBFFF, {0x4C, 0x00}, 0},        // JMP absolute with one byte
      {0xBFFE, {0x5C, 0x00, 0x80}, 0},  // JML with two of its three bytes
  };
  for (const auto& c : cutOff) {
    Put(c.offset, c.bytes);
    const FlowRow* row = FlowRowOf(c.bytes[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(FlowOperandInside(rom, c.offset, *row)) << std::hex << c.offset;
    EXPECT_EQ(FlowTarget(rom, c.offset, *row, c.x), std::nullopt) << std::hex << c.offset;
    MakeRom(0xC001);
  }
  // Pointers that run past the end: 01:C000 is offset C000, the last byte of the image.
  Put(0x9000, {0x6C, 0x00, 0xC0});
  EXPECT_TRUE(FlowOperandInside(rom, 0x9000, *FlowRowOf(0x6C)));
  EXPECT_EQ(TargetAt(0x9000), std::nullopt);
  Put(0x9000, {0x7C, 0x00, 0xB0});
  EXPECT_EQ(TargetAt(0x9000, 0xFFF), 0xEAEA);  // the last two bytes of the image
  EXPECT_EQ(TargetAt(0x9000, 0x1000), std::nullopt);
  EXPECT_EQ(TargetAt(0x9000, 0xFFFFFFFF), std::nullopt);
  Put(0x9000, {0xDC, 0xFE, 0xBF});  // JML [$BFFE]: the last three bytes of the image
  EXPECT_EQ(TargetAt(0x9000), snes2addr(0xEAEAEA));
  Put(0x9000, {0xDC, 0xFF, 0xBF});  // JML [$BFFF]: one of the three bytes missing
  EXPECT_EQ(TargetAt(0x9000), std::nullopt);
  // An instruction that starts past the end has no operand inside either.
  EXPECT_FALSE(FlowOperandInside(rom, 0xC001, *FlowRowOf(0x60)));
  EXPECT_TRUE(FlowOperandInside(rom, 0xC000, *FlowRowOf(0x60)));
}

}  // namespace
}  // namespace corvedit

// Code view tests start from the engine's load-time widths with no labels or notes, LoROM
// mapping without FastROM, and a view whose stacks exist as while its window is open.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "codeview/code_nav.h"
#include "corvo.h"
#include "engine_state.h"
#include "model/code_state.h"
#include "model/rom.h"

namespace corvedit {

class CodeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvedit::testing::ResetEngineState(0x20);
    view.StepHistory = std::make_unique<ByteStack>();
    view.CallTrace = std::make_unique<IntStack>();
    view.CallWidths = std::make_unique<ByteStack>();
    view.VisibleLines = 10;
  }
  void TearDown() override { ClearLabelsAndNotes(); }

  // An image of `size` NOPs.
  void MakeRom(uint32_t size, uint8_t fill = 0xEA) {
    rom.RomImage.assign(size, fill);
    rom.RomSize = size;
  }
  void Put(uint32_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) rom.RomImage.at(offset++) = b;
  }
  void Top(int32_t offset) {
    view.CodeTop = offset;
    RefreshCodeLines(view, rom);
  }

  Rom rom;
  CodeView view;
};

}  // namespace corvedit

// Every engine test starts from the engine's load-time state: 8-bit widths, no notes, no
// labels, HiROM formulas, no mapping plug-in.
#pragma once

#include <gtest/gtest.h>

#include "corvo.h"
#include "engine_state.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { corvedit::testing::ResetEngineState(); }
  void TearDown() override { ClearLabelsAndNotes(); }
};

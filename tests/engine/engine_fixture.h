// Every engine test starts from the engine's load-time state: 8-bit widths, no notes, no
// labels, HiROM formulas, no mapping plug-in.
#pragma once

#include <gtest/gtest.h>

#include "corvo.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_aflag(1);
    set_xflag(1);
    ClearLabelsAndNotes();
    set_mapping(0);
    set_fastrom(0);
    UnMapAddressConversionDllFunction();
  }
  void TearDown() override { ClearLabelsAndNotes(); }
};

// The engine's state as the library has it when loaded (8-bit widths, no notes, no labels,
// no plug-in), with the layout given: 0x20 for LoROM, 0 (never set) for the HiROM formulas.
#pragma once

#include "corvo.h"

namespace corvedit::testing {

inline void ResetEngineState(int mapping = 0) {
  set_aflag(1);
  set_xflag(1);
  ClearLabelsAndNotes();
  set_mapping(mapping);
  set_fastrom(0);
  UnMapAddressConversionDllFunction();
}

}  // namespace corvedit::testing

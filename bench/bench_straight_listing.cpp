// Where a jump lands and where Page Up backs up to, at their bounds: a width note at the start
// of a 64 KiB HiROM bank and the target at its end, over one-byte instructions (65,535 steps
// of the walk); the same with the note list full; and Page Up's decoding back from a jump
// without any note, for a window of 50 and of 135 lines.
#include <benchmark/benchmark.h>

#include <vector>

#include "codeview/straight_listing.h"
#include "corvo.h"
#include "engine_state.h"

namespace {

constexpr uint32_t kImageSize = 4u << 20;

corvedit::Rom& HiRom(uint8_t fill) {
  static corvedit::Rom rom;
  rom.RomImage.assign(kImageSize, fill);
  rom.RomSize = kImageSize;
  corvedit::testing::ResetEngineState(0);  // the HiROM formulas
  return rom;
}

void Landing(benchmark::State& state, int notes) {
  corvedit::Rom& rom = HiRom(0xEA);  // NOP: one byte
  const uint32_t bank = 0x120000;
  AddFlagChange(bank, 0, 0);
  // The other notes elsewhere in the image, in the list before the one that counts.
  for (int i = 1; i < notes; ++i) AddFlagChange(0x200000 + static_cast<uint32_t>(i) * 16, 1, 1);
  const uint32_t target = bank + 0xFFFF;
  for (auto _ : state) {
    auto widths = corvedit::LandingWidths(rom, target);
    if (!widths || widths->a != 0) state.SkipWithError("the note's widths did not arrive");
    benchmark::DoNotOptimize(widths);
  }
  ClearLabelsAndNotes();
}

void BM_LandingAcrossABank(benchmark::State& state) { Landing(state, 1); }
void BM_LandingAcrossABankWithFullNotes(benchmark::State& state) { Landing(state, CORVO_MAX_NOTES); }

void BM_PageUpWithoutNotes(benchmark::State& state) {
  corvedit::Rom& rom = HiRom(0x22);  // JSL: four bytes
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto back = corvedit::InstructionsBack(rom, 0x200000, lines, corvedit::Widths{});
    if (back.offset != 0x200000 - 4 * lines) state.SkipWithError("wrong start");
    benchmark::DoNotOptimize(back);
  }
}

}  // namespace

BENCHMARK(BM_LandingAcrossABank)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingAcrossABankWithFullNotes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageUpWithoutNotes)->Arg(50)->Arg(135)->Unit(benchmark::kMicrosecond);

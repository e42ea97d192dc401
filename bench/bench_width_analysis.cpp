// The width analysis on 4 MiB LoROM images: a program generated to fill the image (routines in
// every bank with their own widths, long calls between them, REP and SEP, PHP and PLP, branches
// and loops, and near routines called through tables), and random bytes. Items are
// instructions reached.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "analysis/width_analysis.h"
#include "bench_ratios.h"
#include "bench_roms.h"
#include "corvo.h"
#include "model/rom.h"

namespace {

using bench::GeneratedRom;
using bench::RandomHiRom;
using bench::RandomRom;

void Analyze(benchmark::State& state, const corvedit::Rom& rom, int labels = 0) {
  set_mapping(rom.HiRomFlag ? 0x21 : 0x20);
  set_fastrom(0);
  UnMapAddressConversionDllFunction();
  ClearLabelsAndNotes();
  std::mt19937 random(5);
  for (int i = 0; i < labels; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "R%d", i);
    AddLGLabel(name, (random() & 0xFFFFFF) | 0xC00000);
  }
  int64_t reached = 0;
  for (auto _ : state) {
    const corvedit::WidthAnalysis analysis = corvedit::AnalyzeWidths(rom);
    reached += static_cast<int64_t>(analysis.reached.size());
    state.counters["reached"] = static_cast<double>(analysis.reached.size());
    state.counters["notes"] = static_cast<double>(analysis.notes.size());
    state.counters["conflicts"] = static_cast<double>(analysis.conflicts.size());
  }
  state.SetItemsProcessed(reached);
}

}  // namespace

void RegisterWidthAnalysisBenchmarks(bench::Ratios& ratios) {
  benchmark::RegisterBenchmark("widths4MiB/generated program", [](benchmark::State& state) {
    Analyze(state, GeneratedRom());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("widths4MiB/random bytes", [](benchmark::State& state) {
    Analyze(state, RandomRom());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("widths4MiB/random bytes, HiROM, 64 labels", [](benchmark::State& state) {
    Analyze(state, RandomHiRom(), 64);
  })->Unit(benchmark::kMillisecond);
  ratios.Seconds("analyse a 4 MiB program: seconds", "widths4MiB/generated program", 0.5);
  ratios.Seconds("analyse 4 MiB of random bytes: seconds", "widths4MiB/random bytes", 0.5);
  ratios.Seconds("analyse 4 MiB of random HiROM, labels: seconds", "widths4MiB/random bytes, HiROM, 64 labels", 2);
}

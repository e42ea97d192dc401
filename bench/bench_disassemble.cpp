// Listing throughput: one Code view refresh (50 lines with REP/SEP tracking) with empty and
// with full label tables and note list, and a straight pass over a 4 MiB image.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "corvo.h"

namespace {

std::vector<unsigned char> RandomImage(std::size_t size) {
  std::vector<unsigned char> image(size);
  std::mt19937 random(12345);
  for (auto& byte : image) byte = static_cast<unsigned char>(random());
  return image;
}

void FillTables() {
  ClearLabelsAndNotes();
  char name[16];
  for (int i = 0; i < CORVO_MAX_LABELS; ++i) {
    std::snprintf(name, sizeof name, "DP%03d", i);
    AddDPLabel(name, static_cast<uint8_t>(i));  // values repeat: renames, table stays < 500
    std::snprintf(name, sizeof name, "AB%03d", i);
    AddABLabel(name, static_cast<uint16_t>(i * 131));
    std::snprintf(name, sizeof name, "LG%03d", i);
    AddLGLabel(name, 0x808000u + static_cast<uint32_t>(i) * 97);
  }
  for (int i = 0; i < CORVO_MAX_NOTES; ++i) AddFlagChange(static_cast<uint32_t>(i) * 83, i & 1, (i >> 1) & 1);
}

void Refresh(benchmark::State& state, bool full) {
  set_mapping(0x20);
  set_fastrom(0);
  if (full) FillTables(); else ClearLabelsAndNotes();
  const auto image = RandomImage(1 << 20);
  char line[CORVO_MAX_LINE];
  uint32_t top = 0;
  for (auto _ : state) {
    uint32_t offset = top;
    for (int i = 0; i < 50; ++i) {
      Disassemble(image.data(), static_cast<uint32_t>(image.size()), &offset, 1, line);
      benchmark::DoNotOptimize(line);
    }
    top = (top + 4099) % (1 << 19);
  }
  state.SetItemsProcessed(state.iterations() * 50);
  ClearLabelsAndNotes();
}

void BM_Refresh50EmptyTables(benchmark::State& state) { Refresh(state, false); }
void BM_Refresh50FullTables(benchmark::State& state) { Refresh(state, true); }

void BM_Disassemble4MiB(benchmark::State& state) {
  set_mapping(0x20);
  ClearLabelsAndNotes();
  const auto image = RandomImage(4 << 20);
  const auto size = static_cast<uint32_t>(image.size());
  char line[CORVO_MAX_LINE];
  for (auto _ : state) {
    uint32_t offset = 0;
    while (offset < size) Disassemble(image.data(), size, &offset, 1, line);
    benchmark::DoNotOptimize(line);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

}  // namespace

BENCHMARK(BM_Refresh50EmptyTables);
BENCHMARK(BM_Refresh50FullTables);
BENCHMARK(BM_Disassemble4MiB)->Unit(benchmark::kMillisecond);

// The source export of 4 MiB LoROM images: the generated program of the width analysis's
// benchmark and random bytes; the text alone (the analysis made once beforehand) and the
// analysis with it, as Source... runs them. Items are bytes of the image.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "analysis/width_analysis.h"
#include "bench_ratios.h"
#include "bench_roms.h"
#include "corvo.h"
#include "dump/source_export.h"
#include "model/rom.h"

namespace {

// Sets the mapping from HiRomFlag (0x21 when set, 0x20 otherwise), turns fast ROM off and clears
// labels and notes, so that each benchmark starts from the same engine state whatever ran before
// it.
void Prepare(const corvedit::Rom& rom) {
  set_mapping(rom.HiRomFlag ? 0x21 : 0x20);
  set_fastrom(0);
  UnMapAddressConversionDllFunction();
  ClearLabelsAndNotes();
}

// The counters come from the last iteration's export. Bytes processed are iterations times the
// image size, so the reported rate is image bytes per second.
void Count(benchmark::State& state, const corvedit::Rom& rom, const corvedit::SourceExport& source) {
  state.counters["instructions"] = static_cast<double>(source.instructions);
  state.counters["lines"] = static_cast<double>(source.lines);
  state.counters["MB of text"] = static_cast<double>(source.source.size()) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rom.RomSize);
}

// The analysis runs once, before the timed loop, so only ExportSource is measured. The result is
// kept outside the loop so that Count can read it.
void Text(benchmark::State& state, const corvedit::Rom& rom) {
  Prepare(rom);
  const corvedit::WidthAnalysis analysis = corvedit::AnalyzeWidths(rom);
  corvedit::SourceExport source;
  for (auto _ : state) {
    source = corvedit::ExportSource(rom, analysis, "bench");
    // Keeps the exported text in use, so the export cannot be dropped as unused work.
    benchmark::DoNotOptimize(source.source.data());
  }
  Count(state, rom, source);
}

// AnalyzeWidths runs inside the loop here, so each iteration times the analysis and the export
// together.
void WithAnalysis(benchmark::State& state, const corvedit::Rom& rom) {
  Prepare(rom);
  corvedit::SourceExport source;
  for (auto _ : state) {
    source = corvedit::ExportSource(rom, corvedit::AnalyzeWidths(rom), "bench");
    benchmark::DoNotOptimize(source.source.data());
  }
  Count(state, rom, source);
}

}  // namespace

// The names registered here must match the names given to ratios.Seconds character for character.
// Each of those calls pairs a printed label with one benchmark and a number of seconds.
void RegisterSourceExportBenchmarks(bench::Ratios& ratios) {
  benchmark::RegisterBenchmark("export4MiB/generated program: text", [](benchmark::State& state) {
    Text(state, bench::GeneratedRom());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("export4MiB/generated program: analysis and text", [](benchmark::State& state) {
    WithAnalysis(state, bench::GeneratedRom());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("export4MiB/random bytes: text", [](benchmark::State& state) {
    Text(state, bench::RandomRom());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("export4MiB/random bytes: analysis and text", [](benchmark::State& state) {
    WithAnalysis(state, bench::RandomRom());
  })->Unit(benchmark::kMillisecond);
  ratios.Seconds("export a 4 MiB program as source: seconds", "export4MiB/generated program: text", 0.5);
  ratios.Seconds("export 4 MiB of random bytes as source: seconds", "export4MiB/random bytes: text", 0.5);
  ratios.Seconds("analyse and export a 4 MiB program: seconds", "export4MiB/generated program: analysis and text", 1);
  ratios.Seconds("analyse and export 4 MiB of random bytes: seconds", "export4MiB/random bytes: analysis and text", 1);
}

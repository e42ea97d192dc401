// Listing throughput of the engine beside the literal model of
// tests/support/reference_disassembler.h, with empty tables, with "full" tables as projects
// had them when a table held at most 500 labels (500 labels of each kind with names of 1 to
// 12 characters, 50,000 width notes) and with large ones of 60,000 labels with names of 8 to
// 40 characters and 50,000 notes: as a game's symbols have them (every direct-page address
// named, 4,000 names of RAM and registers, the rest names of places in the ROM), and evenly
// 20,000 of each kind, which names a third of all absolute addresses. A straight pass over a
// 4 MiB image and the Code view's refresh of 50 lines with REP/SEP tracking, at a new place
// each time or one line further down. Items are listing lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_ratios.h"
#include "corvo.h"
#include "reference_disassembler.h"

namespace {

using corvedit::testing::FillTables;
using corvedit::testing::ReferenceDisassemble;
using corvedit::testing::ReferenceState;

constexpr uint32_t kImageSize = 4u << 20;
// The model scans all 50,000 notes twice for every line, so with full tables its straight
// pass covers only the image's first 64 KiB; lines per second compare all the same.
constexpr uint32_t kModelFullSlice = 64u << 10;

const std::vector<unsigned char>& Image() {
  static const std::vector<unsigned char> image = [] {
    std::vector<unsigned char> bytes(kImageSize);
    std::mt19937 random(12345);
    for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
    return bytes;
  }();
  return image;
}

enum class Tables { kEmpty, kFull, kLarge, kGame };

// LoROM without FastROM, 8-bit widths, and the tables asked for.
void PrepareTables(ReferenceState& model, Tables tables) {
  set_mapping(0x20);
  set_fastrom(0);
  UnMapAddressConversionDllFunction();
  model = ReferenceState{};
  switch (tables) {
    case Tables::kEmpty: ClearLabelsAndNotes(); break;
    case Tables::kFull: FillTables(model, kImageSize, {.labels = 500, .notes = 50000, .minName = 1, .maxName = 12}); break;
    case Tables::kLarge:
      FillTables(model, kImageSize, {.labels = 20000, .notes = 50000, .minName = 8, .maxName = 40});
      break;
    case Tables::kGame:
      FillTables(model, kImageSize,
                 {.notes = 50000, .minName = 8, .maxName = 40, .direct = 256, .absolute = 4000, .longs = 55744});
      break;
  }
}

// Lines of one straight pass from offset 0 to `size`, widths starting at 8 bits.
template <typename Line>
int64_t StraightPass(uint32_t size, Line line) {
  uint32_t offset = 0;
  int64_t lines = 0;
  char text[CORVO_MAX_LINE];
  while (offset < size) {
    line(&offset, text);
    ++lines;
  }
  benchmark::DoNotOptimize(text);
  return lines;
}

void StraightEngine(benchmark::State& state, Tables tables) {
  ReferenceState model;
  PrepareTables(model, tables);
  const unsigned char* image = Image().data();
  int64_t lines = 0;
  for (auto _ : state) {
    set_aflag(1);
    set_xflag(1);
    lines += StraightPass(
        kImageSize, [&](uint32_t* offset, char* text) { Disassemble(image, kImageSize, offset, 1, text); });
  }
  state.SetItemsProcessed(lines);
  ClearLabelsAndNotes();
}

void StraightModel(benchmark::State& state, Tables tables) {
  ReferenceState model;
  PrepareTables(model, tables);
  const unsigned char* image = Image().data();
  const uint32_t size = tables == Tables::kEmpty ? kImageSize : kModelFullSlice;
  int64_t lines = 0;
  for (auto _ : state) {
    model.aflag = 1;
    model.xflag = 1;
    lines += StraightPass(size, [&](uint32_t* offset, char* text) {
      ReferenceDisassemble(model, image, size, offset, 1, text);
    });
  }
  state.SetItemsProcessed(lines);
  ClearLabelsAndNotes();
}

// How the Code view's top line moves between refreshes: a jump 4,099 bytes on, as a Goto or a
// followed jump makes (the lines and their names are new to the caches), or one line down, as a
// key, the wheel or a scroll-bar arrow makes (49 of the 50 lines were shown before).
enum class Move { kJump, kLineStep };

// The Code view's refresh: 50 lines from a top line that moves through the image.
template <typename Line>
void Refresh(benchmark::State& state, Tables tables, Move move, Line line) {
  ReferenceState model;
  PrepareTables(model, tables);
  char text[CORVO_MAX_LINE];
  uint32_t top = 0;
  for (auto _ : state) {
    uint32_t offset = top;
    line(model, &offset, text);
    // A line step makes the second line the top one.
    const uint32_t second = offset;
    for (int i = 1; i < 50; ++i) line(model, &offset, text);
    benchmark::DoNotOptimize(text);
    if (move == Move::kJump)
      top = (top + 4099) % (kImageSize - 256);
    else
      top = second < kImageSize - 256 ? second : 0;
  }
  state.SetItemsProcessed(state.iterations() * 50);
  ClearLabelsAndNotes();
}

void RefreshEngine(benchmark::State& state, Tables tables, Move move) {
  const unsigned char* image = Image().data();
  Refresh(state, tables, move, [&](ReferenceState&, uint32_t* offset, char* text) {
    Disassemble(image, kImageSize, offset, 1, text);
  });
}

void RefreshModel(benchmark::State& state, Tables tables) {
  const unsigned char* image = Image().data();
  Refresh(state, tables, Move::kJump, [&](ReferenceState& model, uint32_t* offset, char* text) {
    ReferenceDisassemble(model, image, kImageSize, offset, 1, text);
  });
}

}  // namespace

void RegisterListingBenchmarks(bench::Ratios& ratios) {
  benchmark::RegisterBenchmark("straight/engine/empty", StraightEngine, Tables::kEmpty)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("straight/engine/full", StraightEngine, Tables::kFull)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("straight/engine/60,000 labels", StraightEngine, Tables::kLarge)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("straight/model/empty", StraightModel, Tables::kEmpty)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("straight/model/full (first 64 KiB)", StraightModel, Tables::kFull)
      ->Unit(benchmark::kMillisecond);
  for (auto [name, tables] : {std::pair{"empty", Tables::kEmpty}, std::pair{"full", Tables::kFull},
                              std::pair{"60,000 labels", Tables::kLarge},
                              std::pair{"60,000 labels as a game's", Tables::kGame}}) {
    benchmark::RegisterBenchmark((std::string("refresh50/engine/") + name).c_str(), RefreshEngine, tables,
                                 Move::kJump);
    if (tables != Tables::kEmpty)
      benchmark::RegisterBenchmark((std::string("refresh50 after a line step/engine/") + name).c_str(),
                                   RefreshEngine, tables, Move::kLineStep);
  }
  benchmark::RegisterBenchmark("refresh50/model/empty", RefreshModel, Tables::kEmpty)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("refresh50/model/full", RefreshModel, Tables::kFull)->Unit(benchmark::kMicrosecond);

  // Lines per second, engine over model (at least), or more labels over fewer (at most).
  ratios.Faster("straight, empty tables: engine / model", "straight/engine/empty", "straight/model/empty", 4);
  ratios.Faster("straight, full tables: engine / model", "straight/engine/full",
                "straight/model/full (first 64 KiB)", 8);
  ratios.Slower("straight, engine: full / empty tables", "straight/engine/full", "straight/engine/empty",
                1.3);
  ratios.Slower("straight, engine: 60,000 labels / empty tables", "straight/engine/60,000 labels",
                "straight/engine/empty", 0);
  ratios.Faster("refresh50, empty tables: engine / model", "refresh50/engine/empty", "refresh50/model/empty",
                0);
  ratios.Faster("refresh50, full tables: engine / model", "refresh50/engine/full", "refresh50/model/full",
                500);
  // A project with 60,000 labels should refresh about as fast as one with 1,500. At a new
  // place each name a line shows is a 64-byte text read from tables larger than the cache:
  // spread evenly, 20,000 absolute labels name a third of the absolute operands of random code,
  // and as a game has them, 55,744 long labels make most long operands of random code read a
  // bit of a 2 MiB set and the line addresses probe the long index; these misses keep both
  // above it. With every look-up taken away the three tables refresh alike.
  ratios.Slower("refresh50, engine: 60,000 labels as a game's / 1,500", "refresh50/engine/60,000 labels as a game's",
                "refresh50/engine/full", 1.1);
  ratios.Slower("refresh50, engine: 20,000 labels of each kind / 1,500", "refresh50/engine/60,000 labels",
                "refresh50/engine/full", 1.1);
  // After a line step the names of 49 lines were read a moment before and are still cached.
  ratios.Slower("refresh50 after a line step, engine: 60,000 labels as a game's / 1,500",
                "refresh50 after a line step/engine/60,000 labels as a game's", "refresh50 after a line step/engine/full",
                1.1);
  ratios.Slower("refresh50 after a line step, engine: 20,000 labels of each kind / 1,500",
                "refresh50 after a line step/engine/60,000 labels", "refresh50 after a line step/engine/full", 1.1);
}

// Label tables of real size through the exported functions: adding labels one by one as an
// import does (each add checks the name against all three tables and indexes the new entry),
// and a project's label block saved and loaded whole. Items are labels added, or entries and
// notes of a block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "bench_ratios.h"
#include "corvo.h"
#include "labels/symbol_files.h"
#include "model/rom.h"

namespace {

// Names like those of an assembler's symbol file: a word and a serial number, of 8 to
// `longest` characters in turn (12 at most for projects of the old limits, 40 for others).
int longest = 40;
std::string SymbolName(const char* word, int serial) {
  std::string name = std::string(word) + "_" + std::to_string(serial);
  const std::size_t length = 8 + static_cast<std::size_t>(serial * 7 % (longest - 7));
  if (name.size() < length) name.resize(length, 'x');
  return name;
}

// The label block of the engine's tables, in memory.
std::vector<char> SavedBlock() {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&buffer, &size);
  if (!file || SaveLabel(file) != 0) std::abort();
  std::fclose(file);
  std::vector<char> block(buffer, buffer + size);
  std::free(buffer);
  return block;
}

void LoadBlock(std::vector<char>& block) {
  std::FILE* file = fmemopen(block.data(), block.size(), "rb");
  if (!file || LoadLabel(file) != 0) std::abort();
  std::fclose(file);
}

// Adds state.range(0) long labels one by one to tables that hold state.range(1) absolute
// labels, names of up to state.range(2) characters; each iteration starts from those tables
// again.
void AddLongLabels(benchmark::State& state) {
  const int adds = static_cast<int>(state.range(0));
  const int held = static_cast<int>(state.range(1));
  longest = static_cast<int>(state.range(2));
  ClearLabelsAndNotes();
  for (int i = 0; i < held; ++i) AddABLabel(SymbolName("Variable", i).c_str(), static_cast<uint16_t>(i));
  std::vector<char> start = SavedBlock();
  std::vector<std::string> names;
  for (int i = 0; i < adds; ++i) names.push_back(SymbolName("Routine", i));
  for (auto _ : state) {
    state.PauseTiming();
    LoadBlock(start);
    state.ResumeTiming();
    for (int i = 0; i < adds; ++i)
      if (AddLGLabel(names[static_cast<std::size_t>(i)].c_str(), 0x808000u + 4u * static_cast<uint32_t>(i)) != 0)
        std::abort();
  }
  state.SetItemsProcessed(state.iterations() * adds);
  ClearLabelsAndNotes();
}

// A block of state.range(0) labels, a third in each table (the direct-page ones added on the
// one free value and moved onto the others, as the 256 values are fewer), and
// state.range(1) notes, names of up to state.range(2) characters; saved (SaveLabel) or
// loaded (LoadLabel) whole.
void FillForBlock(int labels, int notes) {
  ClearLabelsAndNotes();
  for (int i = 0; i < labels / 3; ++i) {
    const std::string name = SymbolName("Zp", i);
    AddDPLabel(name.c_str(), 0xFF);
    ModifyLabel(name.c_str(), static_cast<uint32_t>(i % 255));
  }
  for (int i = 0; i < labels / 3; ++i) AddABLabel(SymbolName("Variable", i).c_str(), static_cast<uint16_t>(i * 3));
  for (int i = 0; i < labels - 2 * (labels / 3); ++i)
    AddLGLabel(SymbolName("Routine", i).c_str(), 0x808000u + 4u * static_cast<uint32_t>(i));
  for (int i = 0; i < notes; ++i) AddFlagChange(static_cast<uint32_t>(i) * 21, i & 1, (i >> 1) & 1);
}

void SaveBlockBench(benchmark::State& state) {
  longest = static_cast<int>(state.range(2));
  FillForBlock(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(SavedBlock());
  state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
  ClearLabelsAndNotes();
}

void LoadBlockBench(benchmark::State& state) {
  longest = static_cast<int>(state.range(2));
  FillForBlock(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<char> block = SavedBlock();
  for (auto _ : state) LoadBlock(block);
  state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
  ClearLabelsAndNotes();
}

// The ld65 label file of state.range(0) routines with names of up to 40 characters, imported
// as Import Labels does (read, placed, checked against the project's labels, added as one
// undo step) into a project of 1,500 labels. Items are symbols.
void ImportSymbols(benchmark::State& state) {
  const int symbols = static_cast<int>(state.range(0));
  set_mapping(0x20);
  set_fastrom(1);
  FillForBlock(1500, 0);
  std::vector<char> start = SavedBlock();
  longest = 40;
  std::string text;
  char address[16];
  for (int i = 0; i < symbols; ++i) {
    std::snprintf(address, sizeof address, "%06X", 0x908000u + 16u * static_cast<unsigned>(i) % 0x8000u +
                                                       (static_cast<unsigned>(i) * 16u / 0x8000u) * 0x10000u);
    text += "al " + std::string(address) + " ." + SymbolName("Import", i) + "\n";
  }
  constexpr uint32_t kImage = 4u << 20;
  for (auto _ : state) {
    state.PauseTiming();
    LoadBlock(start);
    corvedit::Rom rom;
    state.ResumeTiming();
    const std::optional<corvedit::SymbolFile> file = corvedit::ParseSymbolFile(text, nullptr);
    if (!file) std::abort();
    const corvedit::ImportOutcome outcome =
        corvedit::ApplyImport(rom.History, corvedit::PlanImport(*file, kImage), corvedit::ConflictChoice::KeepProject);
    if (outcome.added != symbols) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * symbols);
  ClearLabelsAndNotes();
}

}  // namespace

void RegisterLabelBenchmarks(bench::Ratios& ratios) {
  for (int symbols : {1500, 20000})
    benchmark::RegisterBenchmark(("labels/import " + std::to_string(symbols) + " symbols").c_str(), ImportSymbols)
        ->Arg(symbols)
        ->Unit(benchmark::kMillisecond);
  // An import costs the same for each symbol whether the file holds 1,500 or 20,000.
  ratios.Slower("import, per symbol: 20,000 / 1,500 symbols", "labels/import 20000 symbols",
                "labels/import 1500 symbols", 1.25);
  ratios.Seconds("import 20,000 symbols: seconds", "labels/import 20000 symbols", 0.5);
  // 500 long labels beside 500 absolute ones with names of up to 12 characters, the most the
  // tables once held; 20,000 beside 40,000 with names of up to 40, an import into a large
  // project.
  for (auto [adds, held, name] : {std::tuple{500, 500, 12}, std::tuple{20000, 40000, 40}}) {
    benchmark::RegisterBenchmark(("labels/add " + std::to_string(adds) + " into " + std::to_string(held)).c_str(),
                                 AddLongLabels)
        ->Args({adds, held, name})
        ->Unit(benchmark::kMillisecond);
  }
  for (auto [labels, notes, name] : {std::tuple{1500, 50000, 12}, std::tuple{2000, 200000, 40}}) {
    const std::string size = std::to_string(labels) + " labels, " + std::to_string(notes) + " notes";
    benchmark::RegisterBenchmark(("labels/save " + size).c_str(), SaveBlockBench)
        ->Args({labels, notes, name})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("labels/load " + size).c_str(), LoadBlockBench)
        ->Args({labels, notes, name})
        ->Unit(benchmark::kMillisecond);
  }
  ratios.Seconds("add 20,000 labels into 40,000: seconds", "labels/add 20000 into 40000", 0.1);
}

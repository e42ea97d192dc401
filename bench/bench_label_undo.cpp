// Undo of label and note changes with full tables: one label change recorded as a step, and
// one step undone or made again, with the tables of an older project at its limits (500
// labels a table, names of up to 12 characters, 50,000 notes) and with tables of today's size
// (60,256 labels, 999,999 notes). Items are steps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_ratios.h"
#include "corvo.h"
#include "model/edit_history.h"
#include "model/rom.h"

namespace {

struct Tables {
  int direct;
  int absolute;
  int longs;
  int notes;
  int longest;  // characters of the longest names
};

// One place is left in the long table and the notes, for the steps that add one.
constexpr Tables kOldLimits{500, 500, 499, 49999, 12};
constexpr Tables kRealSize{256, 30000, 30000, 999999, 40};

// Names like those of an assembler's symbol file, of 8 to `longest` characters in turn.
std::string SymbolName(const char* word, int serial, int longest) {
  std::string name = std::string(word) + std::to_string(serial);
  const std::size_t length = 8 + static_cast<std::size_t>(serial * 7 % (longest - 7));
  if (name.size() < length) name.resize(length, 'x');
  if (name.size() > static_cast<std::size_t>(longest)) name.resize(static_cast<std::size_t>(longest));
  return name;
}

// Fills the tables and notes as `tables` says, through a label block as a project is opened
// (a direct-page table of more than 256 entries repeats values, as only a block can).
void Fill(const Tables& tables) {
  std::vector<unsigned char> block;
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) block.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  for (int count : {tables.direct, tables.absolute, tables.longs, tables.notes}) put(static_cast<uint32_t>(count), 4);
  const int counts[] = {tables.direct, tables.absolute, tables.longs};
  const char* words[] = {"d", "a", "l"};
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < counts[t]; ++i) {
      const std::string name = SymbolName(words[t], i, tables.longest);
      block.push_back(static_cast<unsigned char>(name.size() + 1));
      block.insert(block.end(), name.begin(), name.end());
      block.push_back(0);
      const uint32_t values[] = {static_cast<uint32_t>(i), static_cast<uint32_t>(i), 0x808000u + static_cast<uint32_t>(i) * 3};
      put(values[t], t == 0 ? 1 : t == 1 ? 2 : 4);
    }
  }
  for (int i = 0; i < tables.notes; ++i) {
    put(static_cast<uint32_t>(i & 1), 4);
    put(static_cast<uint32_t>((i >> 1) & 1), 4);
    put(static_cast<uint32_t>(i) * 5, 4);
  }
  std::FILE* file = fmemopen(block.data(), block.size(), "rb");
  if (!file || LoadLabel(file) != 0) std::abort();
  std::fclose(file);
}

const Tables& TablesOf(const benchmark::State& state) { return state.range(0) ? kRealSize : kOldLimits; }

// One label revalued in the middle of the long table, recorded as a step, each iteration.
void RecordStep(benchmark::State& state) {
  const Tables& tables = TablesOf(state);
  Fill(tables);
  corvedit::Rom rom;
  const std::string name = SymbolName("l", tables.longs / 2, tables.longest);
  uint32_t value = 0xC00000;
  for (auto _ : state) {
    corvedit::ChangeLabels(rom.History, [&] { ModifyLabel(name.c_str(), value); });
    value ^= 1;
  }
  if (rom.History.undo.empty()) state.SkipWithError("nothing was recorded");
  state.SetItemsProcessed(state.iterations());
  ClearLabelsAndNotes();
}

// One step undone and made again in turn, each iteration one of them: a label added (kind 0),
// a label in the middle of the long table destroyed (1), a width note added (2).
void UndoRedoStep(benchmark::State& state) {
  const Tables& tables = TablesOf(state);
  Fill(tables);
  corvedit::Rom rom;
  const std::string name = SymbolName("l", tables.longs / 2, tables.longest);
  switch (state.range(1)) {
    case 0: corvedit::ChangeLabels(rom.History, [] { AddLGLabel("NewLabel", 0xC12345); }); break;
    case 1: corvedit::ChangeLabels(rom.History, [&] { KillLabel(name.c_str()); }); break;
    default: corvedit::AddWidthNote(rom.History, 0xFFFFF1, 0, 0); break;
  }
  bool undo = true;
  for (auto _ : state) {
    const bool done = undo ? corvedit::Undo(rom).has_value() : corvedit::Redo(rom).has_value();
    if (!done) {
      state.SkipWithError("the step was not undone or redone");
      break;
    }
    undo = !undo;
  }
  state.SetItemsProcessed(state.iterations());
  ClearLabelsAndNotes();
}

}  // namespace

void RegisterLabelUndoBenchmarks(bench::Ratios& ratios) {
  const bool realSize = CORVO_MAX_LABELS >= kRealSize.absolute && CORVO_MAX_NOTES >= kRealSize.notes;
  for (int size = 0; size <= (realSize ? 1 : 0); ++size) {
    const std::string tables = size ? "60,256 labels, 999,999 notes" : "1,499 labels, 49,999 notes";
    const std::string record = "labelUndo/record a revalued label, " + tables;
    benchmark::RegisterBenchmark(record.c_str(), RecordStep)->Args({size, 0});
    const char* kinds[] = {"an added label", "a destroyed label", "an added note"};
    for (int kind = 0; kind < 3; ++kind) {
      const std::string undo = std::string("labelUndo/undo or redo ") + kinds[kind] + ", " + tables;
      benchmark::RegisterBenchmark(undo.c_str(), UndoRedoStep)->Args({size, kind});
      ratios.Seconds(undo.substr(10) + ": seconds", undo, 50e-6);
    }
    ratios.Seconds(record.substr(10) + ": seconds", record, 50e-6);
  }
}

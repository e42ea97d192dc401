// The symbol file reader over random text, after one byte of switches (bit 0 HiROM, bit 1 a
// project that already holds labels, bit 2 take the file's labels on conflicts).
// A file is read or refused without a fault; what it gives is placed, imported as one undo
// step, and every format's export of the tables is read back to the same tables.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "corvo.h"
#include "fuzz_support.h"
#include "labels/symbol_files.h"
#include "model/rom.h"

namespace {

using Label = std::tuple<int, std::string, uint32_t>;

std::vector<Label> Tables() {
  std::vector<Label> labels;
  for (int i = 0; i < get_DPstack(); ++i) labels.emplace_back(0, get_DPlabel()[i], get_DPlabela()[i]);
  for (int i = 0; i < get_ABstack(); ++i) labels.emplace_back(1, get_ABlabel()[i], get_ABlabela()[i]);
  for (int i = 0; i < get_LGstack(); ++i) labels.emplace_back(2, get_LGlabel()[i], get_LGlabela()[i]);
  return labels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace corvedit;
  FuzzInput in(data, size);
  const uint8_t switches = in.Byte();
  ClearLabelsAndNotes();
  UnMapAddressConversionDllFunction();
  set_mapping(switches & 1 ? 0x21 : 0x20);
  set_fastrom(0);
  const uint32_t imageSize = switches & 1 ? 0x20000 : 0x10000;
  if (switches & 2) {
    AddLGLabel("Reset", addr2snes(0));
    AddDPLabel("zp", 0x10);
    AddABLabel("INIDISP", 0x2100);
  }
  const std::string_view text(reinterpret_cast<const char*>(in.Rest()), in.Left());
  SymbolFileError error;
  const std::optional<SymbolFile> file = ParseSymbolFile(text, &error);
  if (!file) {
    FUZZ_CHECK(!error.text.empty());
    return 0;
  }
  Rom rom;
  const std::vector<Label> before = Tables();
  const ImportPlan plan = PlanImport(*file, imageSize);
  const ImportOutcome outcome =
      ApplyImport(rom.History, plan, switches & 4 ? ConflictChoice::TakeFile : ConflictChoice::KeepProject);
  FUZZ_CHECK(outcome.added + outcome.replaced <= static_cast<int>(plan.labels.size()));
  // The import is one step at most, and undoing it gives back the tables it started from.
  FUZZ_CHECK(rom.History.undo.size() <= 1);
  const std::vector<Label> imported = Tables();
  if (!rom.History.undo.empty()) {
    FUZZ_CHECK(Undo(rom).has_value());
    FUZZ_CHECK(Tables() == before);
    FUZZ_CHECK(Redo(rom).has_value());
    FUZZ_CHECK(Tables() == imported);
  }
  // Every name the import took reads back; an export of what it made reads back whole where
  // it places every label where it was.
  for (int format = 0; format < kSymbolFormats; ++format) {
    const ExportedSymbols exported = ExportSymbols(static_cast<SymbolFormat>(format), imageSize);
    const std::optional<SymbolFile> back = ParseSymbolFile(exported.text, &error);
    FUZZ_CHECK(back.has_value() || exported.written == 0);
    if (!back || exported.readBackOtherwise != 0 || exported.notWritten != 0 || before.size() != 0) continue;
    ClearLabelsAndNotes();
    Rom again;
    ApplyImport(again.History, PlanImport(*back, imageSize), ConflictChoice::KeepProject);
    FUZZ_CHECK(Tables() == imported);
  }
  ClearLabelsAndNotes();
  return 0;
}

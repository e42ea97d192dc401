// The source export over random images, mappings, labels with any names and width notes.
// Input: one byte of switches, one byte of counts, the notes, the labels (kind, value, name
// length, name), then the image.
// The export must stay inside the image and end; every name it defines must be one ca65 takes
// and be defined once; the source must hold one segment for each area, and its figures must
// add up.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "analysis/width_analysis.h"
#include "corvo.h"
#include "dump/source_export.h"
#include "dump/source_names.h"
#include "fuzz_support.h"
#include "model/rom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ClearLabelsAndNotes();
  UnMapAddressConversionDllFunction();

  const uint8_t switches = in.Byte();
  const bool hirom = switches & 1;
  set_mapping(hirom ? 0x21 : 0x20);
  set_fastrom((switches >> 1) & 1);

  const uint8_t counts = in.Byte();
  const int notes = counts & 0x0F;
  const int labels = counts >> 4;
  AddNotes(in, notes);
  for (int i = 0; i < labels; ++i) {
    const uint8_t kind = in.Byte() % 3;
    const uint32_t value = in.Value(3);
    std::string name;
    for (int n = in.Byte() % (CORVO_MAX_NAME + 8); n > 0; --n) {
      const char c = static_cast<char>(in.Byte());
      if (c) name += c;
    }
    if (kind == 0) AddDPLabel(name.c_str(), static_cast<uint8_t>(value));
    if (kind == 1) AddABLabel(name.c_str(), static_cast<uint16_t>(value));
    if (kind == 2) AddLGLabel(name.c_str(), value);
  }

  corvedit::Rom rom;
  rom.HiRomFlag = hirom ? 1 : 0;
  // Exactly the input's size, so that a read past the image is caught.
  rom.RomImage.assign(in.Rest(), in.Rest() + in.Left());
  rom.RomSize = static_cast<uint32_t>(rom.RomImage.size());
  if (rom.RomSize == 0) return 0;

  const corvedit::SourceExport source = corvedit::ExportSource(rom, corvedit::AnalyzeWidths(rom), "fuzz");
  FUZZ_CHECK(source.instructions <= rom.RomSize && source.dataBytes <= rom.RomSize);
  FUZZ_CHECK(source.dataBytes + source.instructions <= rom.RomSize);
  FUZZ_CHECK(!source.source.empty() && source.source.back() == '\n');

  std::set<std::string> defined;
  std::size_t segments = 0;
  std::size_t lines = 0;
  for (std::size_t at = 0; at < source.source.size();) {
    const std::size_t end = source.source.find('\n', at);
    const std::string line = source.source.substr(at, end - at);
    at = end + 1;
    ++lines;
    if (line.empty() || line[0] == ' ' || line[0] == ';') continue;
    if (line.rfind(".segment \"", 0) == 0) {
      ++segments;
      continue;
    }
    // A label line "NAME:" or an equate "NAME = VALUE", each maybe with a comment.
    const std::size_t stop = line.find_first_of(":= ");
    FUZZ_CHECK(stop != std::string::npos);
    const std::string name = line.substr(0, stop);
    FUZZ_CHECK(corvedit::IsAcceptableName(name));
    FUZZ_CHECK(defined.insert(name).second);
  }
  FUZZ_CHECK(segments == source.areas);
  FUZZ_CHECK(lines == source.lines);
  return 0;
}

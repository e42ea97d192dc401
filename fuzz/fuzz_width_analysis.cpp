// The width analysis over random images, vectors, long labels and width notes.
// Input: one byte of switches, one byte of counts, the vectors (when the image is a whole
// bank), the notes, the labels, then the image.
// The walk must stay inside the image and end, what it returns must be consistent, and the
// note list must take all its notes while there is room.
#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/width_analysis.h"
#include "corvo.h"
#include "fuzz_support.h"
#include "model/rom.h"
#include "width_analysis_checks.h"

namespace {

// The vectors' addresses in bank 0, native table then emulation table.
constexpr uint16_t kVectors[] = {0xFFE4, 0xFFE6, 0xFFEA, 0xFFEE, 0xFFF4, 0xFFFA, 0xFFFC, 0xFFFE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ClearLabelsAndNotes();
  UnMapAddressConversionDllFunction();

  const uint8_t switches = in.Byte();
  const bool hirom = switches & 1;
  const bool wholeBank = switches & 2;
  set_mapping(hirom ? 0x21 : 0x20);
  set_fastrom((switches >> 2) & 1);

  const uint8_t counts = in.Byte();
  const int notes = counts & 0x0F;
  const int labels = counts >> 4;

  // A whole bank holds the header and its vectors; otherwise the image is the input's rest
  // and has none.
  const uint32_t vectorsAt = hirom ? 0xFF00 : 0x7F00;
  std::vector<uint8_t> vectors;
  if (wholeBank)
    for (int i = 0; i < 16; ++i) vectors.push_back(in.Byte());

  // Notes and labels land in the first 64 KiB, where the image is.
  AddNotes(in, notes);
  for (int i = 0; i < labels; ++i) {
    const uint32_t low = in.Value(2);
    const uint32_t bank = in.Byte() & 0x81;
    const uint32_t address = hirom ? (0xC0 | bank) << 16 | low : bank << 16 | 0x8000 | (low & 0x7FFF);
    const std::string name = "L" + std::to_string(i);
    AddLGLabel(name.c_str(), address);
  }

  corvedit::Rom rom;
  rom.HiRomFlag = hirom ? 1 : 0;
  const std::size_t rest = in.Left();
  if (wholeBank) {
    const uint32_t bankSize = hirom ? 0x10000 : 0x8000;
    rom.RomImage.assign(bankSize, 0);
    std::memcpy(rom.RomImage.data(), in.Rest(), std::min<std::size_t>(rest, vectorsAt));
    for (std::size_t i = 0; i < 8; ++i) {
      const uint32_t at = vectorsAt + (kVectors[i] & 0xFF);
      rom.RomImage[at] = vectors[2 * i];
      rom.RomImage[at + 1] = vectors[2 * i + 1];
    }
  } else {
    // Exactly the input's size, so that a read past the image is caught.
    rom.RomImage.assign(in.Rest(), in.Rest() + rest);
  }
  rom.RomSize = static_cast<uint32_t>(rom.RomImage.size());
  const uint32_t imageSize = rom.RomSize;

  const corvedit::WidthAnalysis analysis = corvedit::AnalyzeWidths(rom);
  const std::string fault = corvedit::testing::CheckAnalysis(analysis, imageSize);
  if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
  FUZZ_CHECK(fault.empty());

  const int before = get_FlagCount();
  const int added = corvedit::AddWidthNotes(analysis);
  FUZZ_CHECK(added >= 0 && static_cast<std::size_t>(added) <= analysis.notes.size());
  FUZZ_CHECK(get_FlagCount() == before + added);
  if (before + static_cast<int>(analysis.notes.size()) <= CORVO_MAX_NOTES)
    FUZZ_CHECK(static_cast<std::size_t>(added) == analysis.notes.size());
  return 0;
}

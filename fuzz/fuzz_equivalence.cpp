// Disassemble against the literal model of tests/support/reference_disassembler.h: after a
// random series of label and note changes, the tables are those of the literal model of the
// label operations, and every line of a random image, how far the offset moved and the
// widths left behind are the same, byte for byte.
// Input: one byte of switches, one byte with the number of changes, the changes, the image.
// A change is a byte choosing add, modify or kill of a label, or add or kill of a note,
// followed by its arguments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "corvo.h"
#include "fuzz_support.h"
#include "reference_disassembler.h"
#include "reference_labels.h"

namespace {

using corvedit::testing::ReferenceDisassemble;
using corvedit::testing::ReferenceLabels;
using corvedit::testing::ReferenceState;

// The names the tables hold now, in table order.
std::vector<std::string> LiveNames() {
  std::vector<std::string> names;
  for (auto [table, count] :
       {std::pair{get_DPlabel(), get_DPstack()}, std::pair{get_ABlabel(), get_ABstack()},
        std::pair{get_LGlabel(), get_LGstack()}})
    names.insert(names.end(), table, table + count);
  return names;
}

void ApplyChange(FuzzInput& in, ReferenceState& model, ReferenceLabels& labels) {
  const uint8_t change = in.Byte();
  switch (change % 5) {
    case 0: {
      const uint8_t table = in.Byte();
      const uint32_t value = in.Value(3);
      std::string name(in.Byte() % (CORVO_MAX_NAME + 16), 'L');  // some longer than shown
      for (char& c : name) c = static_cast<char>(in.Byte() | 1);  // any byte but zero
      if (table % 3 == 0)
        FUZZ_CHECK(AddDPLabel(name.c_str(), static_cast<uint8_t>(value)) ==
                   labels.Add(ReferenceLabels::kDirectPage, name, value & 0xFF));
      else if (table % 3 == 1)
        FUZZ_CHECK(AddABLabel(name.c_str(), static_cast<uint16_t>(value)) ==
                   labels.Add(ReferenceLabels::kAbsolute, name, value & 0xFFFF));
      else
        FUZZ_CHECK(AddLGLabel(name.c_str(), value) == labels.Add(ReferenceLabels::kLong, name, value));
      break;
    }
    case 1: {
      const std::vector<std::string> names = LiveNames();
      const uint8_t pick = in.Byte();
      const uint32_t value = in.Value(3);
      if (!names.empty()) {
        ModifyLabel(names[pick % names.size()].c_str(), value);
        labels.Modify(names[pick % names.size()], value);
      }
      break;
    }
    case 2: {
      const std::vector<std::string> names = LiveNames();
      const uint8_t pick = in.Byte();
      if (!names.empty()) {
        FUZZ_CHECK(KillLabel(names[pick % names.size()].c_str()) == 0);
        labels.Kill(names[pick % names.size()]);
      }
      break;
    }
    case 3: {
      const uint32_t key = in.Value(2);
      const uint8_t widths = in.Byte();
      AddFlagChange(key, widths & 1, (widths >> 1) & 1);
      model.notes.Add(key, widths & 1, (widths >> 1) & 1);
      break;
    }
    default: {
      const uint32_t key = in.Value(2);
      KillFlag(key);
      model.notes.Kill(key);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ClearLabelsAndNotes();
  UnMapAddressConversionDllFunction();
  ReferenceState model;

  const uint8_t switches = in.Byte();
  model.aflag = switches & 1;
  model.xflag = (switches >> 1) & 1;
  set_aflag(model.aflag);
  set_xflag(model.xflag);
  const int track = (switches >> 2) & 1;
  set_mapping((switches & 8) ? 0x20 : 0x21);
  set_fastrom((switches >> 4) & 1);

  ReferenceLabels labels;
  const int changes = in.Byte() % 64;
  for (int i = 0; i < changes; ++i) ApplyChange(in, model, labels);
  FUZZ_CHECK(get_FlagCount() == static_cast<int>(model.notes.notes().size()));
  // The tables hold what the scans of the model say, and every name finds its value.
  FUZZ_CHECK(labels.DifferenceFromEngine().empty());
  for (const std::string& name : LiveNames()) FUZZ_CHECK(GetLabelValue(name.c_str()) == labels.Value(name));

  // The image in a block of exactly its size: neither side may read beyond it.
  const auto imageSize = static_cast<uint32_t>(in.Left());
  auto* image = new unsigned char[imageSize ? imageSize : 1];
  std::memcpy(image, in.Rest(), imageSize);
  char engineLine[CORVO_MAX_LINE];
  char modelLine[CORVO_MAX_LINE];

  uint32_t engineAt = 0;
  uint32_t modelAt = 0;
  do {
    const uint32_t at = modelAt;
    Disassemble(image, imageSize, &engineAt, track, engineLine);
    ReferenceDisassemble(model, image, imageSize, &modelAt, track, modelLine);
    const bool same = std::strcmp(engineLine, modelLine) == 0 && engineAt == modelAt &&
                      get_aflag() == model.aflag && get_xflag() == model.xflag;
    if (!same) {
      std::fprintf(
          stderr, "at %u\n  engine: \"%s\" next %u widths %d,%d\n  model:  \"%s\" next %u widths %d,%d\n", at,
          engineLine, engineAt, get_aflag(), get_xflag(), modelLine, modelAt, model.aflag, model.xflag);
    }
    FUZZ_CHECK(same);
  } while (modelAt < imageSize);

  delete[] image;
  return 0;
}

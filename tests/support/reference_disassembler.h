// A literal model of the listing, kept to check the engine's Disassemble against: each line
// printed with snprintf and the listing's format strings, each label found by scanning a
// whole table, each width note by scanning the list. It is slow on purpose and shared by the
// equivalence test, the fuzz target and the benchmark.
//
// The labels are the engine's own tables, read through the exported accessors. The width
// notes are not exported, so the model keeps its own list; a caller makes every change to
// the notes on both (AddFlagChange and Add, KillFlag and Kill, a loaded block and Replace).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corvo.h"

namespace corvedit::testing {

// The width notes in first-added order, a key at most once (a loaded block may repeat one).
class ReferenceNotes {
 public:
  struct Note {
    uint32_t key;
    int a;
    int x;
  };

  // A note already held for the key is overwritten in its place; a new key is appended while
  // the list has room.
  void Add(uint32_t key, int a, int x) {
    for (Note& note : notes_) {
      if (note.key == key) {
        note.a = a;
        note.x = x;
        return;
      }
    }
    if (notes_.size() < static_cast<std::size_t>(CORVO_MAX_NOTES)) notes_.push_back({key, a, x});
  }

  // Removes the first note with the key; the later ones move up in order.
  void Kill(uint32_t key) {
    for (std::size_t i = 0; i < notes_.size(); ++i) {
      if (notes_[i].key == key) {
        notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void Replace(std::vector<Note> notes) { notes_ = std::move(notes); }
  void Clear() { notes_.clear(); }

  // GetAstatus and GetXstatus: the first note with the key, else the current flag.
  int Astatus(uint32_t key, int aflag) const {
    for (const Note& note : notes_)
      if (note.key == key) return note.a;
    return aflag;
  }
  int Xstatus(uint32_t key, int xflag) const {
    for (const Note& note : notes_)
      if (note.key == key) return note.x;
    return xflag;
  }

  const std::vector<Note>& notes() const { return notes_; }

 private:
  std::vector<Note> notes_;
};

// The register widths and the notes the model carries from line to line.
struct ReferenceState {
  int aflag = 1;
  int xflag = 1;
  ReferenceNotes notes;
};

// The three resolve_label look-ups: the whole table is scanned and the last entry holding
// the key is printed; with none, the key in hex digits. Names are cut to the block of
// CORVO_LABEL_TEXT bytes, that is to CORVO_MAX_NAME characters.
inline std::string ReferenceResolve(uint8_t value) {
  char text[CORVO_LABEL_TEXT] = {};
  const char* const* names = get_DPlabel();
  const uint8_t* values = get_DPlabela();
  const int count = get_DPstack();
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (values[i] == value) {
      std::snprintf(text, sizeof text, "%s", names[i]);
      found = true;
    }
  }
  if (!found) std::snprintf(text, sizeof text, "%.02X", value);
  return text;
}

inline std::string ReferenceResolve(uint8_t high, uint8_t low) {
  char text[CORVO_LABEL_TEXT] = {};
  const char* const* names = get_ABlabel();
  const uint16_t* values = get_ABlabela();
  const int count = get_ABstack();
  const uint32_t key = high * 256u + low;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (values[i] == key) {
      std::snprintf(text, sizeof text, "%s", names[i]);
      found = true;
    }
  }
  if (!found) std::snprintf(text, sizeof text, "%.02X%.02X", high, low);
  return text;
}

inline std::string ReferenceResolve(uint8_t bank, uint8_t high, uint8_t low) {
  char text[CORVO_LABEL_TEXT] = {};
  const char* const* names = get_LGlabel();
  const uint32_t* values = get_LGlabela();
  const int count = get_LGstack();
  const uint32_t key = bank * 65536u + high * 256u + low;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (values[i] == key) {
      std::snprintf(text, sizeof text, "%-6s", names[i]);
      found = true;
    }
  }
  if (!found) std::snprintf(text, sizeof text, "%.02X%.02X%.02X", bank, high, low);
  return text;
}

// Disassemble as described, on the model's widths and notes; `out` holds CORVO_MAX_LINE
// bytes. At or past the end of the image the line is empty and the offset stays; an
// instruction cut off by the end shows the bytes that exist and "MNE ?", changes no width
// and moves the offset to the end.
inline void ReferenceDisassemble(ReferenceState& state, const unsigned char* image, uint32_t size,
                                 uint32_t* offset, int track, char* out) {
  const uint32_t at = *offset;
  if (at >= size) {
    out[0] = '\0';
    return;
  }
  // All four bytes are read whatever the length; past the end they read as zero.
  unsigned b[4] = {};
  for (uint32_t i = 0; i < 4; ++i)
    if (at + i < size) b[i] = image[at + i];

  const uint32_t address = addr2snes(at);
  state.aflag = state.notes.Astatus(at, state.aflag);
  state.xflag = state.notes.Xstatus(at, state.xflag);
  const std::string label = ReferenceResolve(
      static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address));
  const CorvoOpcode& row = get_OpcodeTable()[b[0]];
  uint32_t length = row.sizeClass + 1u;
  if (row.kind == CORVO_IMM_A) length = state.aflag ? 2 : 3;
  if (row.kind == CORVO_IMM_X) length = state.xflag ? 2 : 3;

  if (length > size - at) {
    char bytes[9] = {};
    for (uint32_t i = 0; at + i < size; ++i)
      std::snprintf(bytes + 2 * i, sizeof bytes - 2 * i, "%.02X", b[i]);
    std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%s\t\t\t%s ?", label.c_str(), bytes, row.mnemonic);
    *offset = size;
    return;
  }

  if (track == 1)
    corvo_width_step(static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]), &state.aflag, &state.xflag);

  const char* name = label.c_str();
  const char* mnemonic = row.mnemonic;
  const char* prefix = row.prefix;
  const char* suffix = row.suffix;
  std::string operand;
  if (row.sizeClass == 0) {
    if (prefix[0] != '\0')
      std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X\t\t\t%s %s", name, b[0], mnemonic, prefix);
    else
      std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X\t\t\t%s", name, b[0], mnemonic);
  } else if (row.sizeClass == 1 && (row.kind == CORVO_FIXED || row.kind == CORVO_RELATIVE)) {
    if (row.kind == CORVO_FIXED) {
      operand = ReferenceResolve(static_cast<uint8_t>(b[1]));
    } else {
      const uint32_t target = address + static_cast<uint32_t>(static_cast<int8_t>(b[1])) + 2;
      operand = ReferenceResolve(static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target));
    }
    std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X\t\t\t%s %s%s%s", name, b[0], b[1], mnemonic, prefix,
                  operand.c_str(), suffix);
  } else if (row.sizeClass == 1 && length == 2) {
    std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X\t\t\t%s %s%.02X%s", name, b[0], b[1], mnemonic,
                  prefix, b[1], suffix);
  } else if (row.sizeClass == 1) {
    std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X%.02X\t\t\t%s %s%.02X%.02X%s", name, b[0], b[1],
                  b[2], mnemonic, prefix, b[2], b[1], suffix);
  } else if (row.sizeClass == 2) {
    if (row.kind == CORVO_RELATIVE) {
      const auto displacement = static_cast<int16_t>(b[2] * 256 + b[1]);
      const uint32_t target = address + static_cast<uint32_t>(displacement) + 3;
      operand = ReferenceResolve(static_cast<uint8_t>(target >> 16), static_cast<uint8_t>(target >> 8),
                                 static_cast<uint8_t>(target));
    } else {
      operand = ReferenceResolve(static_cast<uint8_t>(b[2]), static_cast<uint8_t>(b[1]));
    }
    std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X%.02X\t\t\t%s %s%s%s", name, b[0], b[1], b[2],
                  mnemonic, prefix, operand.c_str(), suffix);
  } else {
    operand =
        ReferenceResolve(static_cast<uint8_t>(b[3]), static_cast<uint8_t>(b[2]), static_cast<uint8_t>(b[1]));
    std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X%.02X%.02X\t\t%s %s%s%s", name, b[0], b[1], b[2],
                  b[3], mnemonic, prefix, operand.c_str(), suffix);
  }
  *offset = at + length;
}

// Unique label names whose lengths run through minLength to maxLength characters in turn (a
// length whose names are used up is skipped).
class LabelNames {
 public:
  explicit LabelNames(int minLength = 1, int maxLength = CORVO_MAX_NAME)
      : minLength_(minLength), lengths_(maxLength - minLength + 1), used_(static_cast<std::size_t>(lengths_)) {}

  std::string Next() {
    for (;;) {
      const int slot = static_cast<int>(turn_++ % static_cast<uint64_t>(lengths_));
      const int length = minLength_ + slot;
      uint64_t id = used_[slot];
      uint64_t capacity = 1;
      for (int i = 0; i < length && capacity <= id; ++i) capacity *= 26;
      if (id >= capacity) continue;
      ++used_[slot];
      std::string name(static_cast<std::size_t>(length), 'A');
      for (int i = length - 1; i >= 0 && id > 0; --i, id /= 26) name[i] = static_cast<char>('A' + id % 26);
      return name;
    }
  }

 private:
  int minLength_;
  int lengths_;
  uint64_t turn_ = 0;
  std::vector<uint64_t> used_;
};

// How many labels of each kind and width notes FillTables makes, and how long the names are.
// A kind's own count, where given (not -1), takes the place of `labels` for it.
struct TableFill {
  int labels = 500;
  int notes = 50000;
  int minName = 1;
  int maxName = CORVO_MAX_NAME;
  int direct = -1;
  int absolute = -1;
  int longs = -1;
};

// Tables for an image of `size` bytes under the current mapping: `fill.labels` labels of each
// kind (or the kind's own count) and `fill.notes` width notes, the notes also given to `model`. The direct-page table
// holds its labels on 255 values, so most values carry several names; the absolute labels
// name values spread over the bank; the long labels name addresses spread over the image and
// the notes sit at evenly spaced offsets, at least two bytes apart so that lines with and
// without a note alternate.
inline void FillTables(ReferenceState& model, uint32_t size, const TableFill& fill = {}) {
  ClearLabelsAndNotes();
  LabelNames names(fill.minName, fill.maxName);
  const int direct = fill.direct >= 0 ? fill.direct : fill.labels;
  const int absolute = fill.absolute >= 0 ? fill.absolute : fill.labels;
  const int longs = fill.longs >= 0 ? fill.longs : fill.labels;
  const int firstValues = direct < 255 ? direct : 255;
  for (int i = 0; i < firstValues; ++i) AddDPLabel(names.Next().c_str(), static_cast<uint8_t>(i));
  // Each further name is added on the one free value, then moved onto a taken one.
  for (int i = 255; i < direct; ++i) {
    const std::string name = names.Next();
    AddDPLabel(name.c_str(), 0xFF);
    ModifyLabel(name.c_str(), static_cast<uint32_t>(i * 37 % 255));
  }
  // Distinct values while there are fewer labels than values; the step is odd, so it visits
  // every value of the bank.
  for (int i = 0; i < absolute; ++i) AddABLabel(names.Next().c_str(), static_cast<uint16_t>(i * 131));
  const uint32_t labelStep = std::max<uint32_t>(size / static_cast<uint32_t>(std::max(longs, 1)), 1);
  for (int i = 0; i < longs; ++i)
    AddLGLabel(names.Next().c_str(), addr2snes(static_cast<uint32_t>(i) * labelStep));

  const uint32_t noteStep = std::max<uint32_t>(size / static_cast<uint32_t>(std::max(fill.notes, 1)), 2);
  std::vector<ReferenceNotes::Note> notes;
  for (int i = 0; i < fill.notes; ++i) {
    const ReferenceNotes::Note note{static_cast<uint32_t>(i) * noteStep, i & 1, (i >> 1) & 1};
    AddFlagChange(note.key, note.a, note.x);
    notes.push_back(note);
  }
  model.notes.Replace(std::move(notes));
}

}  // namespace corvedit::testing

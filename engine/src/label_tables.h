// The three label tables (direct page, absolute, long) and their indexes from a value to the
// entry a scan of the table picks: the last one holding the value. labels.cpp owns and
// changes the tables; the disassembler and the assembler read them. Nothing here is exported.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "corvo.h"
#include "engine.h"
#include "key_index.h"

namespace corvo {

// One slot for every possible value (256 for the direct-page table, 65,536 for the absolute
// one), holding the last entry with that value. A bit per value, in an array small enough to
// stay in the first-level cache, answers most look-ups of values without a label.
template <typename Value>
class DirectIndex {
 public:
  // The last entry holding `value`, or -1.
  int Find(Value value) const { return present_.MayHold(value) ? slot_[value] - 1 : -1; }

  // Indexes entries 0 to count - 1. Later entries overwrite earlier ones, as the last match
  // of a scan does. Only the slots set by the previous rebuild are cleared.
  void Rebuild(const Value* values, int count) {
    for (int i = 0; i < indexedCount_; ++i) {
      slot_[indexed_[i]] = 0;
      present_.Unset(indexed_[i]);
    }
    for (int i = 0; i < count; ++i) {
      slot_[values[i]] = static_cast<uint16_t>(i + 1);
      present_.Set(values[i]);
      indexed_[i] = values[i];
    }
    indexedCount_ = count;
  }

 private:
  static constexpr int kBits = 8 * sizeof(Value);
  PresenceBits<kBits> present_;
  uint16_t slot_[std::size_t{1} << kBits];  // entry + 1; 0 for none
  Value indexed_[CORVO_MAX_LABELS];          // the values of the last rebuild
  int indexedCount_;
};

// The long table's 32-bit values: open addressing with linear probing in 2,048 slots, so at
// most a quarter of them are ever in use and a miss ends within a probe or two. Before the
// slots, a bit for each low 16 bits of a value: the address of nearly every listing line has
// no label, and consecutive addresses read neighbouring bits.
class HashIndex {
 public:
  int Find(uint32_t value) const {
    if (!present_.MayHold(value)) return -1;
    for (uint32_t at = Home(value);; at = (at + 1) & kMask) {
      const Slot& slot = slots_[at];
      if (slot.entry == 0) return -1;
      if (slot.value == value) return static_cast<int>(slot.entry) - 1;
    }
  }

  void Rebuild(const uint32_t* values, int count) {
    std::fill(std::begin(slots_), std::end(slots_), Slot{});
    present_.Clear();
    for (int i = 0; i < count; ++i) {
      present_.Set(values[i]);
      uint32_t at = Home(values[i]);
      while (slots_[at].entry != 0 && slots_[at].value != values[i]) at = (at + 1) & kMask;
      // A later entry with the same value takes the slot over.
      slots_[at] = {values[i], static_cast<uint32_t>(i + 1)};
    }
  }

 private:
  static constexpr int kBits = 11;
  static constexpr uint32_t kMask = (1u << kBits) - 1;
  static_assert((1 << kBits) >= 4 * CORVO_MAX_LABELS);

  struct Slot {
    uint32_t value;
    uint32_t entry;  // entry + 1; 0 for an empty slot
  };

  // Fibonacci hashing: the top bits of the product depend on every bit of the value.
  static uint32_t Home(uint32_t value) { return (value * 0x9E3779B1u) >> (32 - kBits); }

  PresenceBits<16> present_;
  Slot slots_[1u << kBits];
};

// One table: the names, values and count that the accessors hand out, the index by value,
// and each entry's listing text: the name cut to what a resolve_label block holds
// (CORVO_LABEL_TEXT - 1 characters) and padded with blanks to kPad characters.
// Objects live in static storage and start zero-filled, that is empty.
template <typename Value, typename Index, std::size_t kPad>
struct LabelTable {
  char* names[CORVO_MAX_LABELS];
  Value values[CORVO_MAX_LABELS];
  int count;
  Index index;
  char text[CORVO_MAX_LABELS][CORVO_LABEL_TEXT];  // zero-filled after the text
  uint8_t textLength[CORVO_MAX_LABELS];

  // Brings the index and the texts up to date; every change to the table ends with it.
  void Reindex() {
    index.Rebuild(values, count);
    for (int i = 0; i < count; ++i) {
      char* line = text[i];
      std::memset(line, 0, CORVO_LABEL_TEXT);
      std::size_t length = 0;
      while (length < CORVO_LABEL_TEXT - 1 && names[i][length] != '\0') ++length;
      std::memcpy(line, names[i], length);
      if constexpr (kPad > 0)
        for (; length < kPad; ++length) line[length] = ' ';
      textLength[i] = static_cast<uint8_t>(length);
    }
  }

  // Copies the text of the last entry holding `value` to `out` as CORVO_LABEL_TEXT bytes (the
  // text, then zeros) and returns its length; -1, writing nothing, when no entry holds it.
  int Text(Value value, char* out) const {
    const int i = index.Find(value);
    if (i < 0) return -1;
    std::memcpy(out, text[i], CORVO_LABEL_TEXT);
    return textLength[i];
  }
};

using DirectPageTable = LabelTable<uint8_t, DirectIndex<uint8_t>, 0>;
using AbsoluteTable = LabelTable<uint16_t, DirectIndex<uint16_t>, 0>;
using LongTable = LabelTable<uint32_t, HashIndex, 6>;

extern DirectPageTable dpLabels;
extern AbsoluteTable abLabels;
extern LongTable lgLabels;

// The texts of resolve_label without the block: the name, or the value in hex digits. They
// are written to `out`, which has room for CORVO_LABEL_TEXT bytes (those after the text may
// be overwritten), without a terminating zero; the result is the text's length.
inline int DirectPageText(uint8_t value, char* out) {
  const int length = dpLabels.Text(value, out);
  if (length >= 0) return length;
  PutHex(out, value);
  return 2;
}

inline int AbsoluteText(uint8_t high, uint8_t low, char* out) {
  const int length = abLabels.Text(static_cast<uint16_t>(high << 8 | low), out);
  if (length >= 0) return length;
  PutHex(PutHex(out, high), low);
  return 4;
}

inline int LongText(uint8_t bank, uint8_t high, uint8_t low, char* out) {
  const int length = lgLabels.Text(uint32_t{bank} << 16 | uint32_t{high} << 8 | low, out);
  if (length >= 0) return length;
  PutHex(PutHex(PutHex(out, bank), high), low);
  return 6;
}

}  // namespace corvo

// The three label tables (direct page, absolute, long) and their indexes from a value to the
// entry a scan of the table picks: the last one holding the value. labels.cpp owns and
// changes the tables; the disassembler and the assembler read them. Nothing here is exported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "corvo.h"
#include "engine.h"
#include "key_index.h"

namespace corvo {

// How the indexes by value follow the entries. Each keeps for a value the last entry holding
// it (the one a scan picks) and how many entries hold it, so that an entry giving the value
// up finds out at once whether another one keeps it:
//   Find(value)              the last entry holding the value, or -1 (every listing line);
//   Hold(value, entry)       the entry now holds the value (appended, or its value changed);
//   Release(value, entry)    the entry gives the value up; true when others still hold it
//                            and this was the last of them, so the caller names the next;
//   Show(value, entry)       the entry becomes the one shown for a value that others hold;
//   Clear(values, count)     empty; it held exactly these values (a table's entries), so
//                            emptying costs in proportion to them, not to the capacity;
//   Reserve(count)           room for that many entries to come.

// One slot for every possible value (256 for the direct-page table, 65,536 for the absolute
// one). A bit per value, in an array small enough to stay in the first-level cache, answers
// most look-ups of values without a label; the counts lie apart from the look-ups' data.
template <typename Value>
class DirectIndex {
 public:
  int Find(Value value) const { return present_.MayHold(value) ? static_cast<int>(entry_[value]) - 1 : -1; }

  void Hold(Value value, int entry) {
    const auto shown = static_cast<uint32_t>(entry) + 1;
    if (count_[value]++ == 0) present_.Set(value);
    if (entry_[value] < shown) entry_[value] = shown;
  }

  bool Release(Value value, int entry) {
    if (--count_[value] == 0) {
      present_.Unset(value);
      entry_[value] = 0;
      return false;
    }
    return entry_[value] == static_cast<uint32_t>(entry) + 1;
  }

  void Show(Value value, int entry) { entry_[value] = static_cast<uint32_t>(entry) + 1; }

  void Clear(const Value* values, int count) {
    for (int i = 0; i < count; ++i) {
      present_.Unset(values[i]);
      entry_[values[i]] = 0;
      count_[values[i]] = 0;
    }
  }

  void Reserve(int) {}

 private:
  static constexpr std::size_t kValues = std::size_t{1} << (8 * sizeof(Value));
  PresenceBits<8 * sizeof(Value)> present_;
  uint32_t entry_[kValues];  // entry + 1; 0 for none
  uint32_t count_[kValues];
};

// The long table's 32-bit values, in the shared open-addressing index. The address of nearly
// every listing line has no label, so two sets of presence bits answer first: those of the
// index for the low 16 bits of a value (8 KiB, always at hand: random operands), then a bit
// for each 24-bit address (2 MiB, but the lines of a listing read neighbouring bits), which
// still tells most addresses apart when a large table sets most of the first bits.
class LongIndex {
 public:
  int Find(uint32_t value) const {
    if (!index_.MayHold(value) || !addresses_.MayHold(value)) return -1;
    const Holder* holder = index_.Find(value);
    return holder ? static_cast<int>(holder->entry) - 1 : -1;
  }

  void Hold(uint32_t value, int entry) {
    const auto shown = static_cast<uint32_t>(entry) + 1;
    addresses_.Set(value);
    Holder& holder = index_.Insert(value, {shown, 0});
    ++holder.count;
    if (holder.entry < shown) holder.entry = shown;
  }

  bool Release(uint32_t value, int entry) {
    Holder* holder = index_.Find(value);
    if (--holder->count == 0) {
      index_.Erase(value);
      stale_ = true;
      return false;
    }
    return holder->entry == static_cast<uint32_t>(entry) + 1;
  }

  void Show(uint32_t value, int entry) { index_.Find(value)->entry = static_cast<uint32_t>(entry) + 1; }

  // A value given up keeps its bit among the addresses until the index is emptied (another
  // value may share its low 24 bits); that costs a probe at most.
  void Clear(const uint32_t* values, int count) {
    if (stale_) {
      addresses_.Clear();
      stale_ = false;
    } else {
      for (int i = 0; i < count; ++i) addresses_.Unset(values[i]);
    }
    index_.Clear(0);
  }

  void Reserve(int count) { index_.Reserve(static_cast<std::size_t>(count)); }

 private:
  struct Holder {
    uint32_t entry;  // entry + 1
    uint32_t count;
  };
  KeyIndex<Holder, 16> index_;
  PresenceBits<24> addresses_;
  bool stale_;  // bits of values given up may be set
};

// One table: the names, values and count that the accessors hand out, the index by value and
// each entry's listing text: the name cut to CORVO_MAX_NAME characters and padded with blanks
// to kPad characters, in a slot of CORVO_MAX_NAME bytes (one cache line) that is copied whole.
// Objects live in static storage and start zero-filled, that is empty.
template <typename Value, typename Index, std::size_t kPad>
struct LabelTable {
  char* names[CORVO_MAX_LABELS];
  Value values[CORVO_MAX_LABELS];
  int count;
  Index index;
  alignas(64) char text[CORVO_MAX_LABELS][CORVO_MAX_NAME];  // zero-filled after the text
  uint8_t textLength[CORVO_MAX_LABELS];

  // The last entry holding `value`, or -1.
  int Find(Value value) const { return index.Find(value); }

  // Entry i was appended, or its value changed: it now holds values[i].
  void Hold(int i) { index.Hold(values[i], i); }

  // Entry i gives up `value` (its value changes, or it is removed). Where it was the shown
  // entry of a value that others hold too, the last of those before it is shown; only then
  // are entries scanned.
  void Release(int i, Value value) {
    if (!index.Release(value, i)) return;
    int j = i - 1;
    while (values[j] != value) --j;
    index.Show(value, j);
  }

  // Entry i is about to be removed and the entries behind it to move up one place: the
  // index gives up its value and follows the moved entries.
  void ReleaseAndMoveUp(int i) {
    Release(i, values[i]);
    for (int j = i + 1; j < count; ++j)
      if (index.Find(values[j]) == j) index.Show(values[j], j - 1);
  }

  // Empties the index before the entries are replaced wholesale.
  void Unindex() { index.Clear(values, count); }

  // Indexes all the entries, as after the table was replaced.
  void IndexAll() {
    index.Reserve(count);
    for (int i = 0; i < count; ++i) Hold(i);
  }

  // Entry i's listing text, from its name.
  void SetText(int i) {
    char* line = text[i];
    std::memset(line, 0, CORVO_MAX_NAME);
    std::size_t length = 0;
    while (length < CORVO_MAX_NAME && names[i][length] != '\0') ++length;
    std::memcpy(line, names[i], length);
    if constexpr (kPad > 0)
      for (; length < kPad; ++length) line[length] = ' ';
    textLength[i] = static_cast<uint8_t>(length);
  }

  // Copies the text of the last entry holding `value` to `out` as CORVO_MAX_NAME bytes (the
  // text, then zeros) and returns its length; -1, writing nothing, when no entry holds it.
  int Text(Value value, char* out) const {
    const int i = index.Find(value);
    if (i < 0) return -1;
    std::memcpy(out, text[i], CORVO_MAX_NAME);
    return textLength[i];
  }
};

using DirectPageTable = LabelTable<uint8_t, DirectIndex<uint8_t>, 0>;
using AbsoluteTable = LabelTable<uint16_t, DirectIndex<uint16_t>, 0>;
using LongTable = LabelTable<uint32_t, LongIndex, 6>;

extern DirectPageTable dpLabels;
extern AbsoluteTable abLabels;
extern LongTable lgLabels;

// The texts of resolve_label without the block: the name (at most CORVO_MAX_NAME characters,
// a long label's padded to six), or the value in hex digits. They are written to `out`,
// which has room for CORVO_MAX_NAME bytes (those after the text may be overwritten), without
// a terminating zero; the result is the text's length.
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

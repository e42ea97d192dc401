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

// How the indexes by value follow the entries. Each keeps for a value the slot (see
// LabelTable) of the entry a scan picks, the last one holding it, and how many entries hold
// it, so that an entry giving the value up finds out at once whether another one keeps it:
//   Find(value)              the slot of the shown entry, or -1 (every listing line);
//   Hold(value, slot)        one more entry holds the value; true when it is the only one,
//                            and then its slot is shown;
//   Release(value, slot)     the entry of `slot` gives the value up; true when others still
//                            hold it and this one was shown, so the caller shows the next;
//   Show(value, slot)        the entry of `slot` becomes the one shown for the value;
//   Clear(values, count)     empty; it held exactly these values (a table's entries), so
//                            emptying costs in proportion to them, not to the capacity;
//   Reserve(count)           room for that many entries to come.
// Slots do not move when entries before them come and go, so neither do the indexes.

// One slot for every possible value (256 for the direct-page table, 65,536 for the absolute
// one). A bit per value, in an array small enough to stay in the first-level cache, answers
// most look-ups of values without a label; the counts lie apart from the look-ups' data.
template <typename Value>
class DirectIndex {
 public:
  int Find(Value value) const { return present_.MayHold(value) ? static_cast<int>(entry_[value]) - 1 : -1; }

  bool Hold(Value value, int slot) {
    if (count_[value]++ != 0) return false;
    present_.Set(value);
    entry_[value] = static_cast<uint32_t>(slot) + 1;
    return true;
  }

  bool Release(Value value, int slot) {
    if (--count_[value] == 0) {
      present_.Unset(value);
      entry_[value] = 0;
      return false;
    }
    return entry_[value] == static_cast<uint32_t>(slot) + 1;
  }

  void Show(Value value, int slot) { entry_[value] = static_cast<uint32_t>(slot) + 1; }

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
  uint32_t entry_[kValues];  // slot + 1; 0 for none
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

  bool Hold(uint32_t value, int slot) {
    addresses_.Set(value);
    Holder& holder = index_.Insert(value, {static_cast<uint32_t>(slot) + 1, 0});
    return ++holder.count == 1;
  }

  bool Release(uint32_t value, int slot) {
    Holder* holder = index_.Find(value);
    if (--holder->count == 0) {
      index_.Erase(value);
      stale_ = true;
      return false;
    }
    return holder->entry == static_cast<uint32_t>(slot) + 1;
  }

  void Show(uint32_t value, int slot) { index_.Find(value)->entry = static_cast<uint32_t>(slot) + 1; }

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
    uint32_t entry;  // slot + 1
    uint32_t count;
  };
  KeyIndex<Holder, 16> index_;
  PresenceBits<24> addresses_;
  bool stale_;  // bits of values given up may be set
};

// One table: the names, values and count that the accessors hand out, in order, and beside
// them what does not move when entries before it come and go: each entry has a slot, which
// holds its listing text (the name cut to CORVO_MAX_NAME characters and padded with blanks to
// kPad characters, in CORVO_MAX_NAME bytes, one cache line, that are copied whole) and which
// the index by value and the places of names refer to. Removing or inserting an entry then
// moves the arrays in order and renumbers the slots' entries, and nothing else.
// Objects live in static storage and start zero-filled, that is empty.
template <typename Value, typename Index, std::size_t kPad>
struct LabelTable {
  static_assert(CORVO_MAX_LABELS <= 65536, "slots and entries are kept in 16 bits");

  char* names[CORVO_MAX_LABELS];
  Value values[CORVO_MAX_LABELS];
  int count;
  Index index;
  uint16_t slotOf[CORVO_MAX_LABELS];   // entry -> slot
  uint16_t entryOf[CORVO_MAX_LABELS];  // slot -> entry, for the slots in use
  uint16_t freed[CORVO_MAX_LABELS];    // slots given back, taken again first
  int freedCount;
  int fresh;  // the slots from here on were never used since the table was emptied
  alignas(64) char text[CORVO_MAX_LABELS][CORVO_MAX_NAME];  // by slot, zero-filled after the text
  uint8_t textLength[CORVO_MAX_LABELS];                     // by slot

  // The last entry holding `value`, or -1.
  int Find(Value value) const {
    const int slot = index.Find(value);
    return slot < 0 ? -1 : entryOf[slot];
  }

  // Entry i was appended or inserted, or its value changed: it now holds values[i]. Where
  // others hold the value too, it is shown when it lies behind the one shown.
  void Hold(int i) {
    const Value value = values[i];
    if (index.Hold(value, slotOf[i])) return;
    const int shown = index.Find(value);
    if (shown >= 0 && i > entryOf[shown]) index.Show(value, slotOf[i]);
  }

  // Entry i gives up `value` (its value changes, or it is removed). Where it was the shown
  // entry of a value that others hold too, the last of those before it is shown; only then
  // are entries scanned.
  void Release(int i, Value value) {
    if (!index.Release(value, slotOf[i])) return;
    int j = i - 1;
    while (values[j] != value) --j;
    index.Show(value, slotOf[j]);
  }

  // Makes room for an entry at i, which gets a slot of its own; the entries from i on move
  // down one place. Its name and value are for the caller to set.
  void OpenAt(int i) {
    const int moved = count - i;
    std::memmove(names + i + 1, names + i, moved * sizeof names[0]);
    std::memmove(values + i + 1, values + i, moved * sizeof values[0]);
    std::memmove(slotOf + i + 1, slotOf + i, moved * sizeof slotOf[0]);
    ++count;
    slotOf[i] = static_cast<uint16_t>(freedCount > 0 ? freed[--freedCount] : fresh++);
    Renumber(i);
  }

  // Removes entry i, whose name the caller has released; the entries behind it move up one
  // place, and its slot is given back.
  void CloseAt(int i) {
    Release(i, values[i]);
    freed[freedCount++] = slotOf[i];
    const int moved = count - i - 1;
    std::memmove(names + i, names + i + 1, moved * sizeof names[0]);
    std::memmove(values + i, values + i + 1, moved * sizeof values[0]);
    std::memmove(slotOf + i, slotOf + i + 1, moved * sizeof slotOf[0]);
    --count;
    names[count] = nullptr;
    values[count] = 0;
    Renumber(i);
  }

  // Empties the index and the slots before the entries are replaced wholesale; the names are
  // the caller's to release.
  void Unindex() {
    index.Clear(values, count);
    freedCount = 0;
    fresh = 0;
  }

  // Gives every entry the slot of its number and indexes it, as after the table was replaced.
  void IndexAll() {
    index.Reserve(count);
    for (int i = 0; i < count; ++i) {
      slotOf[i] = static_cast<uint16_t>(i);
      entryOf[i] = static_cast<uint16_t>(i);
      SetText(i);
    }
    fresh = count;
    for (int i = 0; i < count; ++i) Hold(i);
  }

  // Entry i's listing text, from its name.
  void SetText(int i) {
    char* line = text[slotOf[i]];
    std::memset(line, 0, CORVO_MAX_NAME);
    std::size_t length = 0;
    while (length < CORVO_MAX_NAME && names[i][length] != '\0') ++length;
    std::memcpy(line, names[i], length);
    if constexpr (kPad > 0)
      for (; length < kPad; ++length) line[length] = ' ';
    textLength[slotOf[i]] = static_cast<uint8_t>(length);
  }

  // The listing text of the last entry holding `value` (CORVO_MAX_NAME bytes: the text, then
  // zeros) with its length in `length`; nullptr when no entry holds it.
  const char* TextOf(Value value, int& length) const {
    const int slot = index.Find(value);
    if (slot < 0) return nullptr;
    length = textLength[slot];
    return text[slot];
  }

  // Copies the text of the last entry holding `value` to `out` as CORVO_MAX_NAME bytes and
  // returns its length; -1, writing nothing, when no entry holds it.
  int Text(Value value, char* out) const {
    int length = 0;
    const char* found = TextOf(value, length);
    if (found == nullptr) return -1;
    std::memcpy(out, found, CORVO_MAX_NAME);
    return length;
  }

 private:
  // The entries from i on are where slotOf says.
  void Renumber(int i) {
    for (int j = i; j < count; ++j) entryOf[slotOf[j]] = static_cast<uint16_t>(j);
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

// Register widths and the width notes that pin them at chosen file offsets.
#include <algorithm>
#include <iterator>

#include "corvo.h"
#include "engine.h"

namespace corvo {

int aflag = 1;
int xflag = 1;

namespace {

// The notes in the order their keys were first added, as three parallel arrays.
uint32_t noteKey[CORVO_MAX_NOTES];
int32_t noteA[CORVO_MAX_NOTES];
int32_t noteX[CORVO_MAX_NOTES];
int noteCount = 0;

// File offset -> position of the first note with that key. Every listing line looks its
// offset up, so a scan of up to 50,000 notes per line would dominate a refresh. Open
// addressing with linear probing in 131,072 slots: the notes fill at most 38% of them.
// A slot is in use only when it carries the current generation, so emptying the slots is
// one increment, not a 1 MiB fill. The slots lie spread over 1 MiB, so a bit for each file
// offset below 8 MiB (the low 23 bits of a key) answers first for most offsets without a
// note; consecutive lines read neighbouring bits.
class NoteIndex {
 public:
  int Find(uint32_t key) const {
    if (!present_.MayHold(key)) return -1;
    for (uint32_t at = Home(key);; at = (at + 1) & kMask) {
      const Slot& slot = slots_[at];
      if (slot.generation != generation_) return -1;
      if (slot.key == key) return slot.position - 1;
    }
  }

  // Indexes the note at `position` unless its key is indexed already: the first note with a
  // key is the one a scan finds.
  void Insert(uint32_t key, int position) {
    present_.Set(key);
    uint32_t at = Home(key);
    while (slots_[at].generation == generation_) {
      if (slots_[at].key == key) return;
      at = (at + 1) & kMask;
    }
    slots_[at] = {key, static_cast<uint16_t>(position + 1), generation_};
  }

  // Empties the index; `keys` are all the keys indexed since it was last emptied.
  void Clear(const uint32_t* keys, int count) {
    for (int i = 0; i < count; ++i) present_.Unset(keys[i]);
    if (++generation_ != 0) return;
    // After 65,535 clears the generations start again from slots that are truly empty.
    std::fill(std::begin(slots_), std::end(slots_), Slot{});
    generation_ = 1;
  }

 private:
  static constexpr int kBits = 17;
  static constexpr uint32_t kMask = (1u << kBits) - 1;
  static_assert((1 << kBits) >= 2 * CORVO_MAX_NOTES);
  static_assert(CORVO_MAX_NOTES < 0xFFFF);

  struct Slot {
    uint32_t key;
    uint16_t position;    // position + 1
    uint16_t generation;  // in use when equal to generation_
  };

  // Fibonacci hashing: the top bits of the product depend on every bit of the key.
  static uint32_t Home(uint32_t key) { return (key * 0x9E3779B1u) >> (32 - kBits); }

  PresenceBits<23> present_;
  Slot slots_[1u << kBits];
  uint16_t generation_ = 1;  // slots start zero-filled, that is at generation 0: empty
};

NoteIndex noteIndex;

// Every key in the list is indexed (a repeated key with its first note), so emptying the
// index before the list changes names all the keys it holds.
void EmptyIndex() { noteIndex.Clear(noteKey, noteCount); }

void IndexAll() {
  for (int i = 0; i < noteCount; ++i) noteIndex.Insert(noteKey[i], i);
}

int FindNote(uint32_t key) { return noteIndex.Find(key); }

}  // namespace

void AdoptNote(uint32_t key) {
  int i = FindNote(key);
  if (i >= 0) {
    aflag = noteA[i];
    xflag = noteX[i];
  }
}

std::vector<Note> Notes() {
  std::vector<Note> notes;
  notes.reserve(noteCount);
  for (int i = 0; i < noteCount; ++i) notes.push_back({noteKey[i], noteA[i], noteX[i]});
  return notes;
}

void ReplaceNotes(const std::vector<Note>& notes) {
  EmptyIndex();
  noteCount = static_cast<int>(std::min<std::size_t>(notes.size(), CORVO_MAX_NOTES));
  for (int i = 0; i < noteCount; ++i) {
    noteKey[i] = notes[i].key;
    noteA[i] = notes[i].a;
    noteX[i] = notes[i].x;
  }
  IndexAll();
}

}  // namespace corvo

using namespace corvo;

CORVO_API int get_aflag() { return aflag; }
CORVO_API void set_aflag(int value) { aflag = value; }
CORVO_API int get_xflag() { return xflag; }
CORVO_API void set_xflag(int value) { xflag = value; }

CORVO_API int next_bytes(const unsigned char* image, uint32_t size, uint32_t offset) {
  if (offset >= size) return 1;
  AdoptNote(offset);
  return InstructionLength(Row(image[offset]), aflag, xflag);
}

CORVO_API void AddFlagChange(uint32_t key, int a, int x) {
  int i = FindNote(key);
  if (i >= 0) {
    noteA[i] = a;
    noteX[i] = x;
    return;
  }
  if (noteCount >= CORVO_MAX_NOTES) return;  // full: a new key has no room
  noteKey[noteCount] = key;
  noteA[noteCount] = a;
  noteX[noteCount] = x;
  noteIndex.Insert(key, noteCount);
  ++noteCount;
}

CORVO_API void KillFlag(uint32_t key) {
  int i = FindNote(key);
  if (i < 0) return;
  EmptyIndex();
  std::copy(noteKey + i + 1, noteKey + noteCount, noteKey + i);
  std::copy(noteA + i + 1, noteA + noteCount, noteA + i);
  std::copy(noteX + i + 1, noteX + noteCount, noteX + i);
  --noteCount;
  IndexAll();
}

CORVO_API int GetAstatus(uint32_t key) {
  int i = FindNote(key);
  return i >= 0 ? noteA[i] : aflag;
}

CORVO_API int GetXstatus(uint32_t key) {
  int i = FindNote(key);
  return i >= 0 ? noteX[i] : xflag;
}

CORVO_API int get_FlagCount() { return noteCount; }

CORVO_API int get_FlagChange(int index, uint32_t* key, int* a, int* x) {
  if (index < 0 || index >= noteCount) return -1;
  *key = noteKey[index];
  *a = noteA[index];
  *x = noteX[index];
  return 0;
}

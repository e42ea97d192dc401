// Register widths and the width notes that pin them at chosen file offsets.
#include <algorithm>
#include <new>
#include <unordered_map>

#include "corvo.h"
#include "engine.h"

namespace corvo {
namespace {

int aflag = 1;
int xflag = 1;

// The notes in the order their keys were first added, as three parallel arrays.
uint32_t noteKey[CORVO_MAX_NOTES];
int32_t noteA[CORVO_MAX_NOTES];
int32_t noteX[CORVO_MAX_NOTES];
int noteCount = 0;

// Key -> position of the first note with that key. Every listing line looks its offset up
// twice, so a scan of up to 50,000 notes per line would dominate a refresh.
std::unordered_map<uint32_t, int> noteIndex;

void RebuildIndex() {
  try {
    noteIndex.clear();
    for (int i = 0; i < noteCount; ++i) noteIndex.try_emplace(noteKey[i], i);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

int FindNote(uint32_t key) {
  auto it = noteIndex.find(key);
  return it == noteIndex.end() ? -1 : it->second;
}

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
  noteCount = static_cast<int>(std::min<std::size_t>(notes.size(), CORVO_MAX_NOTES));
  for (int i = 0; i < noteCount; ++i) {
    noteKey[i] = notes[i].key;
    noteA[i] = notes[i].a;
    noteX[i] = notes[i].x;
  }
  RebuildIndex();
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
  try {
    noteIndex.emplace(key, noteCount);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  ++noteCount;
}

CORVO_API void KillFlag(uint32_t key) {
  int i = FindNote(key);
  if (i < 0) return;
  std::copy(noteKey + i + 1, noteKey + noteCount, noteKey + i);
  std::copy(noteA + i + 1, noteA + noteCount, noteA + i);
  std::copy(noteX + i + 1, noteX + noteCount, noteX + i);
  --noteCount;
  RebuildIndex();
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

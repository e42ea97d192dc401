// Register widths and the width notes that pin them at chosen file offsets.
#include <algorithm>
#include <iterator>

#include "corvo.h"
#include "engine.h"
#include "key_index.h"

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
// offset up, so a scan of the notes per line would dominate a refresh. The presence bits
// cover the file offsets below 8 MiB (the low 23 bits of a key): they answer first for most
// offsets without a note, and consecutive lines read neighbouring bits.
struct NotePosition {
  uint32_t entry;  // position + 1
};
KeyIndex<NotePosition, 23> noteIndex;

// Indexes the note at `position` unless its key is indexed already: the first note with a
// key is the one a scan finds.
void IndexNote(int position) {
  noteIndex.Insert(noteKey[position], {static_cast<uint32_t>(position) + 1});
}

// Indexes the whole list anew, as after a removal moved the notes behind it.
void IndexAll() {
  noteIndex.Clear(static_cast<std::size_t>(noteCount));
  for (int i = 0; i < noteCount; ++i) IndexNote(i);
}

int FindNote(uint32_t key) {
  const NotePosition* note = noteIndex.Find(key);
  return note ? static_cast<int>(note->entry) - 1 : -1;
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
  if (Recording()) RecordWholeNotes(Notes(), notes);
  noteCount = static_cast<int>(std::min<std::size_t>(notes.size(), CORVO_MAX_NOTES));
  for (int i = 0; i < noteCount; ++i) {
    noteKey[i] = notes[i].key;
    noteA[i] = notes[i].a;
    noteX[i] = notes[i].x;
  }
  IndexAll();
}

int NoteCount() { return noteCount; }

bool NoteAtIs(int index, const Note& note) {
  return index >= 0 && index < noteCount && noteKey[index] == note.key && noteA[index] == note.a &&
         noteX[index] == note.x;
}

void InsertNoteAt(int index, const Note& note) {
  std::copy_backward(noteKey + index, noteKey + noteCount, noteKey + noteCount + 1);
  std::copy_backward(noteA + index, noteA + noteCount, noteA + noteCount + 1);
  std::copy_backward(noteX + index, noteX + noteCount, noteX + noteCount + 1);
  noteKey[index] = note.key;
  noteA[index] = note.a;
  noteX[index] = note.x;
  ++noteCount;
  // A note added at the end moves nothing: it is indexed unless its key was there already.
  if (index == noteCount - 1)
    IndexNote(index);
  else
    IndexAll();
}

void RemoveNoteAt(int index) {
  const uint32_t key = noteKey[index];
  std::copy(noteKey + index + 1, noteKey + noteCount, noteKey + index);
  std::copy(noteA + index + 1, noteA + noteCount, noteA + index);
  std::copy(noteX + index + 1, noteX + noteCount, noteX + index);
  --noteCount;
  // The last note leaves the index when it was its key's first; nothing else moved.
  if (index == noteCount) {
    if (FindNote(key) == index) noteIndex.Erase(key);
  } else {
    IndexAll();
  }
}

void ReplaceNoteAt(int index, const Note& note) {
  const bool sameKey = noteKey[index] == note.key;
  noteKey[index] = note.key;
  noteA[index] = note.a;
  noteX[index] = note.x;
  if (!sameKey) IndexAll();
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
    if (Recording() && (noteA[i] != a || noteX[i] != x))
      Record({EntryChange::kReplace, kNoteTable, i, {}, {}, {key, noteA[i], noteX[i]}, {key, a, x}});
    noteA[i] = a;
    noteX[i] = x;
    return;
  }
  if (noteCount >= CORVO_MAX_NOTES) return;  // full: a new key has no room
  if (Recording()) Record({EntryChange::kInsert, kNoteTable, noteCount, {}, {}, {}, {key, a, x}});
  noteKey[noteCount] = key;
  noteA[noteCount] = a;
  noteX[noteCount] = x;
  IndexNote(noteCount);
  ++noteCount;
}

CORVO_API void KillFlag(uint32_t key) {
  int i = FindNote(key);
  if (i < 0) return;
  if (Recording()) Record({EntryChange::kRemove, kNoteTable, i, {}, {}, {key, noteA[i], noteX[i]}, {}});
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

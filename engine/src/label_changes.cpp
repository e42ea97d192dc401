// Undo and redo of label and note changes: while a recording runs, the operations that change
// the tables or the notes report each entry they change (its place, and the entry before and
// after), so that a change is taken back and made again entry by entry, in time that follows
// the entries changed, not the size of the tables.
#include <new>
#include <utility>
#include <vector>

#include "corvo.h"
#include "engine.h"

struct CorvoLabelChanges {
  std::vector<corvo::EntryChange> entries;  // in the order they were made
  // What kWhole entries point at: the tables or the notes before and after a replacement.
  struct Whole {
    std::vector<corvo::Label> labels[2][3];
    std::vector<corvo::Note> notes[2];
  };
  std::vector<Whole> wholes;
};

namespace corvo {

// Found by the comparisons of whole tables (std::vector's operator==) through the types.
static bool operator==(const Label& a, const Label& b) { return a.value == b.value && a.name == b.name; }
static bool operator==(const Note& a, const Note& b) { return a.key == b.key && a.a == b.a && a.x == b.x; }

namespace {

CorvoLabelChanges* recording = nullptr;

bool TablesAre(const std::vector<Label> (&tables)[3]) {
  for (int t = 0; t < 3; ++t)
    if (Labels(static_cast<LabelKind>(t)) != tables[t]) return false;
  return true;
}

// Whether the tables hold what `change` leaves (undo) or what it starts from (redo), so that
// it can be taken back or made again.
bool Fits(const CorvoLabelChanges& changes, const EntryChange& change, bool undo) {
  const bool notes = change.table == kNoteTable;
  const auto kind = static_cast<LabelKind>(change.table);
  const int count = notes ? NoteCount() : LabelCount(kind);
  const int capacity = notes ? CORVO_MAX_NOTES : CORVO_MAX_LABELS;
  const auto holds = [&](const Label& label, const Note& note) {
    return notes ? NoteAtIs(change.index, note) : LabelAtIs(kind, change.index, label);
  };
  const bool roomAt = change.index >= 0 && change.index <= count && count < capacity;
  switch (change.op) {
    case EntryChange::kInsert: return undo ? holds(change.after, change.noteAfter) : roomAt;
    case EntryChange::kRemove: return undo ? roomAt : holds(change.before, change.noteBefore);
    case EntryChange::kReplace:
      return undo ? holds(change.after, change.noteAfter) : holds(change.before, change.noteBefore);
    case EntryChange::kWhole: {
      const CorvoLabelChanges::Whole& whole = changes.wholes[change.index];
      const int side = undo ? 1 : 0;
      return notes ? Notes() == whole.notes[side] : TablesAre(whole.labels[side]);
    }
  }
  return false;
}

void Apply(const CorvoLabelChanges& changes, const EntryChange& change, bool undo) {
  const auto kind = static_cast<LabelKind>(change.table);
  const bool notes = change.table == kNoteTable;
  const auto insert = [&](const Label& label, const Note& note) {
    notes ? InsertNoteAt(change.index, note) : InsertLabelAt(kind, change.index, label);
  };
  const auto remove = [&] { notes ? RemoveNoteAt(change.index) : RemoveLabelAt(kind, change.index); };
  switch (change.op) {
    case EntryChange::kInsert:
      undo ? remove() : insert(change.after, change.noteAfter);
      break;
    case EntryChange::kRemove:
      undo ? insert(change.before, change.noteBefore) : remove();
      break;
    case EntryChange::kReplace:
      if (notes)
        ReplaceNoteAt(change.index, undo ? change.noteBefore : change.noteAfter);
      else
        ReplaceLabelAt(kind, change.index, undo ? change.before : change.after);
      break;
    case EntryChange::kWhole: {
      const CorvoLabelChanges::Whole& whole = changes.wholes[change.index];
      const int side = undo ? 0 : 1;
      notes ? ReplaceNotes(whole.notes[side]) : ReplaceLabels(whole.labels[side]);
      break;
    }
  }
}

// Takes the changes back (undo) or makes them again, entry by entry. Should an entry not fit,
// the entries already done are put back, so that nothing changes.
int Move(const CorvoLabelChanges* changes, bool undo) {
  if (changes == nullptr) return -1;
  CorvoLabelChanges* const paused = std::exchange(recording, nullptr);
  const auto& entries = changes->entries;
  const auto count = static_cast<std::ptrdiff_t>(entries.size());
  const auto at = [&](std::ptrdiff_t step) -> const EntryChange& {
    return entries[static_cast<std::size_t>(undo ? count - 1 - step : step)];
  };
  int result = 0;
  try {
    for (std::ptrdiff_t step = 0; step < count; ++step) {
      if (!Fits(*changes, at(step), undo)) {
        while (step-- > 0) Apply(*changes, at(step), !undo);
        result = -1;
        break;
      }
      Apply(*changes, at(step), undo);
    }
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  recording = paused;
  return result;
}

}  // namespace

bool Recording() { return recording != nullptr; }

void Record(EntryChange change) {
  try {
    recording->entries.push_back(std::move(change));
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void RecordWholeLabels(std::vector<Label> (&before)[3], const std::vector<Label> (&after)[3]) {
  if (before[0] == after[0] && before[1] == after[1] && before[2] == after[2]) return;
  try {
    CorvoLabelChanges::Whole& whole = recording->wholes.emplace_back();
    for (int t = 0; t < 3; ++t) {
      whole.labels[0][t] = std::move(before[t]);
      whole.labels[1][t] = after[t];
    }
    recording->entries.push_back({EntryChange::kWhole, kDirectPage, static_cast<int>(recording->wholes.size() - 1),
                                  {}, {}, {}, {}});
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void RecordWholeNotes(std::vector<Note> before, const std::vector<Note>& after) {
  if (before == after) return;
  try {
    CorvoLabelChanges::Whole& whole = recording->wholes.emplace_back();
    whole.notes[0] = std::move(before);
    whole.notes[1] = after;
    recording->entries.push_back({EntryChange::kWhole, kNoteTable, static_cast<int>(recording->wholes.size() - 1),
                                  {}, {}, {}, {}});
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

}  // namespace corvo

using namespace corvo;

CORVO_API void RecordLabelChanges() {
  delete recording;
  recording = new (std::nothrow) CorvoLabelChanges;
  if (recording == nullptr) OutOfMemory();
}

CORVO_API CorvoLabelChanges* TakeLabelChanges() {
  CorvoLabelChanges* changes = std::exchange(recording, nullptr);
  if (changes != nullptr && changes->entries.empty()) {
    delete changes;
    return nullptr;
  }
  return changes;
}

CORVO_API int UndoLabelChanges(const CorvoLabelChanges* changes) { return Move(changes, true); }
CORVO_API int RedoLabelChanges(const CorvoLabelChanges* changes) { return Move(changes, false); }

CORVO_API std::size_t LabelChangesSize(const CorvoLabelChanges* changes) {
  if (changes == nullptr) return 0;
  std::size_t size = sizeof *changes + changes->entries.capacity() * sizeof(EntryChange);
  // Names are counted whole, as if none fitted inside its string.
  for (const EntryChange& change : changes->entries) size += change.before.name.size() + change.after.name.size();
  for (const CorvoLabelChanges::Whole& whole : changes->wholes) {
    for (const auto& side : whole.labels)
      for (const auto& table : side)
        for (const Label& label : table) size += sizeof(Label) + label.name.size();
    for (const auto& side : whole.notes) size += side.size() * sizeof(Note);
  }
  return size;
}

CORVO_API void FreeLabelChanges(CorvoLabelChanges* changes) { delete changes; }

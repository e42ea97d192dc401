#include "model/edit_history.h"

#include <algorithm>
#include <utility>

#include "corvo.h"
#include "model/rom.h"

namespace corvedit {
namespace {

using Bytes = std::vector<uint8_t>;

void Notify(const EditHistory& history) {
  if (history.changed) history.changed();
}

size_t StepBytes(const HistoryStep& step) {
  return step.before.size() + step.after.size() + LabelChangesSize(step.changes.get());
}

bool IsImageStep(const HistoryStep& step) { return step.kind == StepKind::Image; }

// The state of the image (image true) or of the labels and notes: the serial of the last step
// of that part still to undo, or the part's base.
uint64_t PartState(const EditHistory& history, bool image) {
  for (auto step = history.undo.rbegin(); step != history.undo.rend(); ++step)
    if (IsImageStep(*step) == image) return step->serial;
  return image ? history.imageBase : history.labelsBase;
}

// Drops the oldest steps until the history is within its bounds; the newest step stays even
// when it alone is larger.
void KeepBounds(EditHistory& history) {
  while (history.undo.size() > 1 &&
         (history.undo.size() + history.redo.size() > history.maxSteps || history.bytes > history.maxBytes)) {
    // The state the dropped step led to becomes its part's base.
    const HistoryStep& dropped = history.undo.front();
    (IsImageStep(dropped) ? history.imageBase : history.labelsBase) = dropped.serial;
    history.bytes -= StepBytes(dropped);
    history.undo.pop_front();
  }
}

void Push(EditHistory& history, HistoryStep step, bool typing) {
  for (const HistoryStep& dropped : history.redo) history.bytes -= StepBytes(dropped);
  history.redo.clear();
  history.bytes += StepBytes(step);
  step.serial = history.nextSerial++;
  history.undo.push_back(std::move(step));
  history.typingOpen = typing;
  KeepBounds(history);
  Notify(history);
}

bool PatchImage(Rom& rom, uint32_t offset, const Bytes& from, const Bytes& to) {
  const uint64_t size = ImageSize(rom);
  if (from.size() != to.size() || offset > size || to.size() > size - offset) return false;
  std::copy(to.begin(), to.end(), rom.RomImage.begin() + offset);
  return true;
}

// Puts the state of one side of `step` back: the state before it (undo) or after it (redo).
bool Apply(Rom& rom, const HistoryStep& step, bool undo) {
  const Bytes& from = undo ? step.after : step.before;
  const Bytes& to = undo ? step.before : step.after;
  switch (step.kind) {
    case StepKind::Image:
      return PatchImage(rom, step.offset, from, to);
    case StepKind::Labels:
    case StepKind::Note:
      return (undo ? UndoLabelChanges(step.changes.get()) : RedoLabelChanges(step.changes.get())) == 0;
  }
  return false;
}

// Runs `change` while the engine records the entries it changes; those make one step.
void RecordChanges(EditHistory& history, const std::function<void()>& change, StepKind kind, uint32_t offset) {
  RecordLabelChanges();
  change();
  std::shared_ptr<CorvoLabelChanges> changes(TakeLabelChanges(), FreeLabelChanges);
  if (!changes) {
    history.typingOpen = false;
    return;
  }
  HistoryStep step;
  step.kind = kind;
  step.offset = offset;
  step.changes = std::move(changes);
  Push(history, std::move(step), false);
}

std::optional<RestoredChange> Move(Rom& rom, bool undo) {
  EditHistory& history = rom.History;
  if (undo ? history.undo.empty() : history.redo.empty()) return std::nullopt;
  HistoryStep step = undo ? std::move(history.undo.back()) : std::move(history.redo.back());
  if (undo)
    history.undo.pop_back();
  else
    history.redo.pop_back();
  if (!Apply(rom, step, undo)) {
    // Which state the part is in is no longer known: it counts as changed.
    ClearHistory(history);
    (IsImageStep(step) ? history.imageBase : history.labelsBase) = history.nextSerial++;
    Notify(history);
    return std::nullopt;
  }
  const RestoredChange restored{step.kind, step.offset, step.kind == StepKind::Image ? step.after.size() : 0};
  if (undo)
    history.redo.push_back(std::move(step));
  else
    history.undo.push_back(std::move(step));
  history.typingOpen = false;
  Notify(history);
  return restored;
}

}  // namespace

bool CanUndo(const EditHistory& history) { return !history.undo.empty(); }
bool CanRedo(const EditHistory& history) { return !history.redo.empty(); }

void ClearHistory(EditHistory& history) {
  history.imageBase = PartState(history, true);
  history.labelsBase = PartState(history, false);
  history.undo.clear();
  history.redo.clear();
  history.bytes = 0;
  history.typingOpen = false;
  Notify(history);
}

void RecordImageChange(EditHistory& history, uint32_t offset, const uint8_t* before, const uint8_t* after,
                       size_t count, WriteMode mode) {
  if (count == 0) return;
  if (mode == WriteMode::MoreTyping && history.typingOpen && !history.undo.empty()) {
    HistoryStep& run = history.undo.back();
    const size_t length = run.after.size();
    if (run.kind == StepKind::Image && offset >= run.offset && offset - run.offset <= length) {
      // Bytes typed again keep their first old value; bytes past the run's end lengthen it.
      const size_t at = offset - run.offset;
      for (size_t i = 0; i < count; ++i) {
        if (at + i < length) {
          run.after[at + i] = after[i];
        } else {
          run.before.push_back(before[i]);
          run.after.push_back(after[i]);
          history.bytes += 2;
        }
      }
      KeepBounds(history);
      return;
    }
  }
  if (std::equal(before, before + count, after)) {
    // Nothing changed, and the next typed byte begins a run of its own.
    history.typingOpen = false;
    return;
  }
  HistoryStep step;
  step.kind = StepKind::Image;
  step.offset = offset;
  step.before.assign(before, before + count);
  step.after.assign(after, after + count);
  Push(history, std::move(step), mode != WriteMode::Step);
}

void ChangeLabels(EditHistory& history, const std::function<void()>& change) {
  RecordChanges(history, change, StepKind::Labels, 0);
}

void AddWidthNote(EditHistory& history, uint32_t key, int a, int x) {
  // A note that holds these widths already, or a new key when the list is full, changes
  // nothing and records nothing.
  RecordChanges(history, [&] { AddFlagChange(key, a, x); }, StepKind::Note, key);
}

bool ImageChanged(const EditHistory& history) { return PartState(history, true) != history.imageSaved; }
bool LabelsChanged(const EditHistory& history) { return PartState(history, false) != history.labelsSaved; }

void MarkImageSaved(EditHistory& history) {
  history.imageSaved = PartState(history, true);
  history.typingOpen = false;
  Notify(history);
}

void MarkLabelsSaved(EditHistory& history) {
  history.labelsSaved = PartState(history, false);
  history.typingOpen = false;
  Notify(history);
}

std::optional<RestoredChange> Undo(Rom& rom) { return Move(rom, true); }
std::optional<RestoredChange> Redo(Rom& rom) { return Move(rom, false); }

}  // namespace corvedit

#include "model/edit_history.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "corvo.h"
#include "model/rom.h"

namespace corvedit {
namespace {

using Bytes = std::vector<uint8_t>;

void Notify(const EditHistory& history) {
  if (history.changed) history.changed();
}

size_t StepBytes(const HistoryStep& step) { return step.before.size() + step.after.size(); }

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

// The label tables and the width notes as the engine writes them into a project file. The
// engine's own writer and reader are the one exact copy of its tables, so a step goes
// through them, by way of a temporary file.
std::optional<Bytes> SaveLabelBlock() {
  std::FILE* file = std::tmpfile();
  if (!file) return std::nullopt;
  std::optional<Bytes> block;
  if (SaveLabel(file) == 0 && std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
      Bytes bytes(static_cast<size_t>(size));
      if (std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) block = std::move(bytes);
    }
  }
  std::fclose(file);
  return block;
}

bool LoadLabelBlock(const Bytes& block) {
  std::FILE* file = std::tmpfile();
  if (!file) return false;
  const bool loaded = std::fwrite(block.data(), 1, block.size(), file) == block.size() &&
                      std::fflush(file) == 0 && std::fseek(file, 0, SEEK_SET) == 0 && LoadLabel(file) == 0;
  std::fclose(file);
  return loaded;
}

// Replaces the stretch `from` at `offset` of the current label block with `to`. False, with
// nothing changed, when the block does not hold `from` there.
bool PatchLabelBlock(uint32_t offset, const Bytes& from, const Bytes& to) {
  std::optional<Bytes> block = SaveLabelBlock();
  if (!block || block->size() < from.size() || offset > block->size() - from.size() ||
      !std::equal(from.begin(), from.end(), block->begin() + offset))
    return false;
  Bytes patched(block->begin(), block->begin() + offset);
  patched.insert(patched.end(), to.begin(), to.end());
  patched.insert(patched.end(), block->begin() + offset + static_cast<std::ptrdiff_t>(from.size()), block->end());
  return LoadLabelBlock(patched);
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
      return PatchLabelBlock(step.offset, from, to);
    case StepKind::Note:
      // A note that was new goes again; the list closes up behind it, and it was the last.
      if (undo && !step.noteBefore)
        KillFlag(step.offset);
      else if (undo)
        AddFlagChange(step.offset, step.aBefore, step.xBefore);
      else
        AddFlagChange(step.offset, step.aAfter, step.xAfter);
      return true;
  }
  return false;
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
  const std::optional<Bytes> before = SaveLabelBlock();
  change();
  const std::optional<Bytes> after = before ? SaveLabelBlock() : std::nullopt;
  if (!after) {
    // The change was made but cannot be recorded: it is a change all the same.
    ClearHistory(history);
    history.labelsBase = history.nextSerial++;
    Notify(history);
    return;
  }
  if (*before == *after) {
    history.typingOpen = false;
    return;
  }
  // One label added, revalued or removed changes the counts at the block's start and one
  // entry, so the step keeps only the stretch from the first to the last differing byte.
  const size_t shorter = std::min(before->size(), after->size());
  size_t head = 0;
  while (head < shorter && (*before)[head] == (*after)[head]) ++head;
  size_t tail = 0;
  while (tail < shorter - head && (*before)[before->size() - 1 - tail] == (*after)[after->size() - 1 - tail]) ++tail;

  const auto from = static_cast<std::ptrdiff_t>(head);
  const auto cut = static_cast<std::ptrdiff_t>(tail);
  HistoryStep step;
  step.kind = StepKind::Labels;
  step.offset = static_cast<uint32_t>(head);
  step.before.assign(before->begin() + from, before->end() - cut);
  step.after.assign(after->begin() + from, after->end() - cut);
  Push(history, std::move(step), false);
}

void AddWidthNote(EditHistory& history, uint32_t key, int a, int x) {
  const int count = get_FlagCount();
  const int aBefore = GetAstatus(key);
  const int xBefore = GetXstatus(key);
  AddFlagChange(key, a, x);
  const bool added = get_FlagCount() > count;
  const int aAfter = GetAstatus(key);
  const int xAfter = GetXstatus(key);
  // Without a new note and with the same widths read back, nothing changed: the note held
  // these widths already, or the list was full and a new key found no room.
  if (!added && aAfter == aBefore && xAfter == xBefore) {
    history.typingOpen = false;
    return;
  }
  HistoryStep step;
  step.kind = StepKind::Note;
  step.offset = key;
  step.noteBefore = !added;
  step.aBefore = aBefore;
  step.xBefore = xBefore;
  step.aAfter = aAfter;
  step.xAfter = xAfter;
  Push(history, std::move(step), false);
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

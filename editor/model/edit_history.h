// Undo and redo. Every change to the ROM image, the label tables and the width notes is kept
// as one step of a bounded history, so that it can be taken back and made again exactly:
// afterwards the image, the tables and the notes (their order included) are byte for byte
// what they were, and so is a project saved from them.
//
// The image is changed only through WriteImage (model/rom.h), which records here; the labels
// only through ChangeLabels and the notes only through AddWidthNote below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct CorvoLabelChanges;

namespace corvedit {

struct Rom;

// The history keeps at most this many steps holding at most this many recorded bytes (the
// bytes before and after each change); beyond either bound the oldest steps are dropped.
inline constexpr size_t kHistorySteps = 10000;
inline constexpr size_t kHistoryBytes = size_t{64} << 20;

enum class StepKind {
  Image,   // bytes of the ROM image
  Labels,  // the label tables
  Note,    // one width note
};

struct HistoryStep {
  StepKind kind = StepKind::Image;
  // Image: the file offset of the bytes. Note: the note's key.
  uint32_t offset = 0;
  // Image: the bytes before and after the change.
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;
  // Labels and Note: the entries of the tables and notes that the change changed, as the
  // engine recorded them.
  std::shared_ptr<CorvoLabelChanges> changes;
  // Names the state the step leads to: the same step undone and made again leads to the
  // same state, so a state that was saved is recognised when Undo or Redo returns to it.
  uint64_t serial = 0;
};

struct EditHistory {
  std::deque<HistoryStep> undo;   // oldest first; Undo takes the last
  std::vector<HistoryStep> redo;  // Redo takes the last
  size_t bytes = 0;               // recorded bytes of the steps in both
  // The last step is a run of typing that the next typed byte may extend.
  bool typingOpen = false;
  size_t maxSteps = kHistorySteps;
  size_t maxBytes = kHistoryBytes;
  // Told after every change of what Undo or Redo would do (the frame grays its items) and of
  // what is saved (the frame marks its title).
  std::function<void()> changed;
  // What is saved, in two parts that are written to different files: the image (the ROM
  // file) and the labels with the width notes (the project file). A part's state is the
  // serial of its last step still to undo, or its base when none is left (the state the
  // dropped or forgotten steps led to); it is unchanged while its state is the one saved.
  uint64_t nextSerial = 1;
  uint64_t imageBase = 0;
  uint64_t labelsBase = 0;
  uint64_t imageSaved = 0;
  uint64_t labelsSaved = 0;
};

// How a write to the image enters the history.
enum class WriteMode {
  Step,        // a step of its own (a line editor commit)
  NewTyping,   // a typed byte that begins a run of typing
  MoreTyping,  // a typed byte that goes on with the run, when the run's step is still the
               // last one and the byte lies inside it or right after it
};

bool CanUndo(const EditHistory& history);
bool CanRedo(const EditHistory& history);

// Empties the history (a project created, opened or closed). What is saved stays as it was:
// changes made before are still unsaved changes, though they can no longer be undone.
void ClearHistory(EditHistory& history);

// Whether the image, or the labels and notes, differ from what was last read or saved:
// changes undone back to that point count as none.
bool ImageChanged(const EditHistory& history);
bool LabelsChanged(const EditHistory& history);
inline bool ProjectChanged(const EditHistory& history) { return ImageChanged(history) || LabelsChanged(history); }

// The image, or the labels and notes, as they are now have been read or written. A run of
// typing ends here, so that the next byte typed is a change of its own.
void MarkImageSaved(EditHistory& history);
void MarkLabelsSaved(EditHistory& history);

// Records that the image bytes at `offset` changed from `before` to `after` (the same
// count). A write that leaves the bytes as they were records nothing unless it extends a run
// of typing. A new step empties the redo list. WriteImage calls this; nothing else should.
void RecordImageChange(EditHistory& history, uint32_t offset, const uint8_t* before, const uint8_t* after,
                       size_t count, WriteMode mode);

// Runs `change`, which adds, revalues or removes labels (or adds width notes) through the
// engine, and records the entries it changed as one step; a change that changed no entry (a
// refused name) records nothing.
void ChangeLabels(EditHistory& history, const std::function<void()>& change);

// The engine's AddFlagChange(key, a, x), recorded as one step when it changed the notes.
void AddWidthNote(EditHistory& history, uint32_t key, int a, int x);

// What an Undo or Redo put back, for the views to show.
struct RestoredChange {
  StepKind kind;
  uint32_t offset;  // Image: the first restored byte; Note: the note's key
  size_t count;     // Image: how many bytes
};

// Takes back the last step, or makes the last undone step again. Nothing (and no change)
// when there is none. Should a step no longer fit what it changed, which the recording
// rules out, nothing is changed and the history is emptied.
std::optional<RestoredChange> Undo(Rom& rom);
std::optional<RestoredChange> Redo(Rom& rom);

}  // namespace corvedit

/*
 * Applies a width analysis's notes as one undoable step, then shows the user a report of what the
 * analysis found and what fitted.
 */
#include "analysis/analyze_widths.h"

#include "model/edit_history.h"

namespace corvedit {

// Each count goes on its own line, and the notes line is extended only when fewer were added than
// found: with 5 notes and 3 added it reads "Width notes added: 3 of 5 (2 notes did not fit: the
// note list is full)".
std::string WidthAnalysisMessage(const WidthAnalysis& analysis, int added) {
  std::string text = "Instructions reached: " + std::to_string(analysis.reached.size()) + "\n";
  text += "Width notes added: " + std::to_string(added);
  if (static_cast<size_t>(added) < analysis.notes.size()) {
    const size_t missing = analysis.notes.size() - static_cast<size_t>(added);
    text += " of " + std::to_string(analysis.notes.size()) + " (" + std::to_string(missing) +
            (missing == 1 ? " note" : " notes") + " did not fit: the note list is full)";
  }
  text += "\nConflicts left alone: " + std::to_string(analysis.conflicts.size());
  // Only the first kConflictsShown conflicts are named, through FirstConflicts, so a long list
  // stays short.
  if (!analysis.conflicts.empty()) text += "\nFirst conflicts at: " + FirstConflicts(analysis, kConflictsShown);
  if (analysis.callsAssumed)
    text += "\nCalls assumed to return: " + std::to_string(analysis.callsAssumed) +
            " (where the callee goes is out of the walk's reach)";
  if (analysis.tablesCut) text += "\nJump tables not followed: the walk reached its limit";
  return text;
}

// Returns how many notes AddWidthNotes added, which can be fewer than analysis.notes holds.
int ApplyWidthAnalysis(Rom& rom, const WidthAnalysis& analysis, Host& host) {
  int added = 0;
  // All the notes are one step: one Undo takes the whole analysis back.
  ChangeLabels(rom.History, [&] { added = AddWidthNotes(analysis); });
  host.Message(Owner::Frame, WidthAnalysisMessage(analysis, added), "Analyze Widths");
  return added;
}

}  // namespace corvedit

#include "analysis/analyze_widths.h"

#include "model/edit_history.h"

namespace corvedit {

std::string WidthAnalysisMessage(const WidthAnalysis& analysis, int added) {
  std::string text = "Instructions reached: " + std::to_string(analysis.reached.size()) + "\n";
  text += "Width notes added: " + std::to_string(added);
  if (static_cast<size_t>(added) < analysis.notes.size())
    text += " of " + std::to_string(analysis.notes.size()) + " (the note list is full)";
  text += "\nConflicts left alone: " + std::to_string(analysis.conflicts.size());
  if (!analysis.conflicts.empty()) text += "\nFirst conflicts at: " + FirstConflicts(analysis, kConflictsShown);
  if (analysis.tablesCut) text += "\nJump tables not followed: the walk reached its limit";
  return text;
}

int ApplyWidthAnalysis(Rom& rom, const WidthAnalysis& analysis, Host& host) {
  int added = 0;
  // All the notes are one step: one Undo takes the whole analysis back.
  ChangeLabels(rom.History, [&] { added = AddWidthNotes(analysis); });
  host.Message(Owner::Frame, WidthAnalysisMessage(analysis, added), "Analyze Widths");
  return added;
}

}  // namespace corvedit

// The "Analyze Widths" command: the width analysis run on the open project, its notes added,
// and what it did told in one message box.
#pragma once

#include <string>

#include "analysis/width_analysis.h"
#include "common/host.h"
#include "model/rom.h"

namespace corvedit {

inline constexpr size_t kConflictsShown = 5;

// The message: instructions reached, notes added (`added` of the analysis's notes; fewer
// when the note list is full), conflicts left alone and where the first ones are, and whether
// the walk's budget left the jump tables unfollowed.
std::string WidthAnalysisMessage(const WidthAnalysis& analysis, int added);

// Adds the analysis's notes as one step of the history of `rom` and shows the message under
// "Analyze Widths". Returns how many notes were added.
int ApplyWidthAnalysis(Rom& rom, const WidthAnalysis& analysis, Host& host);

}  // namespace corvedit

// What every width analysis must satisfy, whatever the image: reached instructions in
// ascending order and whole inside the image, the conflicts exactly those reached with two
// lengths, and notes only at reached instructions that had no note of the user's.
// Shared by the logic tests and the fuzz target.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/width_analysis.h"
#include "corvo.h"

namespace corvedit::testing {

// The first inconsistency found, or "" when there is none. Reads the engine's notes as they
// were when the analysis ran (call it before adding the analysis's notes).
inline std::string CheckAnalysis(const WidthAnalysis& analysis, uint32_t imageSize) {
  std::vector<bool> hadNote(imageSize, false);
  for (int i = 0; i < get_FlagCount(); ++i) {
    uint32_t key = 0;
    int a = 0;
    int x = 0;
    if (get_FlagChange(i, &key, &a, &x) == 0 && key < imageSize) hadNote[key] = true;
  }
  std::vector<bool> reachedAt(imageSize, false);
  std::vector<uint32_t> conflicts;
  int64_t previous = -1;
  for (const ReachedInstruction& reached : analysis.reached) {
    const std::string at = " at " + std::to_string(reached.offset);
    if (static_cast<int64_t>(reached.offset) <= previous) return "reached instructions out of order" + at;
    previous = reached.offset;
    if (reached.offset >= imageSize) return "reached instruction outside the image" + at;
    if (reached.lengths == 0 || reached.lengths >= 16) return "bad lengths" + at;
    const int longest = std::bit_width(reached.lengths);
    if (reached.offset + uint64_t(longest) > imageSize) return "instruction runs past the image" + at;
    if (reached.a >= 4 || reached.x >= 4) return "bad widths" + at;
    if (reached.conflict != (std::popcount(reached.lengths) > 1)) return "conflict flag wrong" + at;
    if (reached.conflict) conflicts.push_back(reached.offset);
    reachedAt[reached.offset] = true;
  }
  if (analysis.conflicts != conflicts) return "conflict list differs from the conflicts reached";
  previous = -1;
  for (const WidthNote& note : analysis.notes) {
    const std::string at = " at " + std::to_string(note.offset);
    if (static_cast<int64_t>(note.offset) <= previous) return "notes out of order" + at;
    previous = note.offset;
    if (note.offset >= imageSize || !reachedAt[note.offset]) return "note where nothing was reached" + at;
    if (hadNote[note.offset]) return "note over the user's note" + at;
    if ((note.a != 0 && note.a != 1) || (note.x != 0 && note.x != 1)) return "bad note widths" + at;
  }
  const std::string report = WidthReport(analysis);
  if (static_cast<size_t>(std::count(report.begin(), report.end(), '\n')) != analysis.reached.size() + 1)
    return "report lines differ from the instructions reached";
  return "";
}

}  // namespace corvedit::testing

// The analysis's figures as text: addresses, the first conflicts and the report.
#include <cstdio>

#include "analysis/width_analysis.h"
#include "corvo.h"

namespace corvedit {
namespace {

// Gives the report text for a set of widths; 0 (unknown) and any value outside the three sets read
// "?".
std::string WidthText(uint8_t widths) {
  switch (widths) {
    case kWidth8:
      return "8";
    case kWidth16:
      return "16";
    case kWidth8 | kWidth16:
      return "8/16";
    default:
      return "?";
  }
}

}  // namespace

std::string AnalysisAddress(uint32_t offset) {
  char text[16];
  // Masking to the low 24 bits keeps the text to six hex digits.
  std::snprintf(text, sizeof text, "%06X", addr2snes(offset) & 0xFFFFFF);
  return text;
}

std::string FirstConflicts(const WidthAnalysis& analysis, size_t count) {
  std::string text;
  // Stops at `count` or at the list's end, whichever comes first; a count of zero gives an empty
  // string.
  for (size_t i = 0; i < analysis.conflicts.size() && i < count; ++i) {
    // A blank goes before each address but the first, so none trails.
    if (i) text += ' ';
    text += AnalysisAddress(analysis.conflicts[i]);
  }
  return text;
}

std::string WidthReport(const WidthAnalysis& analysis) {
  std::string text = "offset\taddress\ta\tx\tconflict\n";
  char offset[16];
  for (const ReachedInstruction& reached : analysis.reached) {
    std::snprintf(offset, sizeof offset, "%06X", reached.offset);
    text += offset;
    // A row without a conflict still ends in a tab before its "\n", so every line has five fields.
    text += '\t' + AnalysisAddress(reached.offset) + '\t' + WidthText(reached.a) + '\t' + WidthText(reached.x) + '\t' +
            (reached.conflict ? "conflict" : "") + '\n';
  }
  return text;
}

}  // namespace corvedit

#include "analysis/width_analysis.h"

#include <algorithm>

#include "analysis/note_placement.h"
#include "analysis/user_notes.h"
#include "analysis/walk.h"
#include "corvo.h"

namespace corvedit {
namespace {

// Passes of the walk with the tables cut shorter each time.
constexpr int kMaxPasses = 8;

}  // namespace

WidthAnalysis AnalyzeWidths(const Rom& rom) {
  // A table read while the code behind it was not yet known may have run on into the next
  // table or into code; the walk is then made again with the tables cut where the finished
  // pass shows they end. Limits only fall, so this ends; a few passes suffice in practice.
  // All passes together decode at most about one width state per byte of the image (and a
  // megabyte's worth on small images). Past that, the tables' entries cannot be told from
  // data: a last walk follows no table at all, so that no note rests on a misread one.
  const analysis::UserNotes notes(ImageSize(rom));
  analysis::TableLimits limits;
  size_t budget = size_t{ImageSize(rom)} + (size_t{1} << 20);
  size_t nodes = 0;
  for (int pass = 1;; ++pass) {
    // A walker with no budget left reads no table entry.
    analysis::Walker walker(rom, notes, limits, budget, nodes);
    walker.WalkEntries();
    const bool last = budget == 0 || (!walker.TablesCut() && (pass == kMaxPasses || !walker.LowerLimits(limits)));
    if (last) {
      WidthAnalysis result = walker.Result();
      result.notes = analysis::PlaceNotes(result.reached, rom.RomImage.data(), notes);
      return result;
    }
    nodes = walker.Nodes();
    budget = walker.TablesCut() ? 0 : budget - std::min(budget, nodes);
  }
}

int AddWidthNotes(const WidthAnalysis& analysis) {
  const int before = get_FlagCount();
  for (const WidthNote& note : analysis.notes) AddFlagChange(note.offset, note.a, note.x);
  return get_FlagCount() - before;
}

}  // namespace corvedit

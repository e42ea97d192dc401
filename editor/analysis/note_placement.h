// Where the width analysis puts its notes: see width_analysis.h, "Placing notes".
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/user_notes.h"
#include "analysis/width_analysis.h"

namespace corvedit::analysis {

// The notes the listing needs to decode every reached instruction (ascending offsets) of
// `image` with the length the walk found, given the user's notes.
std::vector<WidthNote> PlaceNotes(const std::vector<ReachedInstruction>& reached, const uint8_t* image,
                                  const UserNotes& notes);

}  // namespace corvedit::analysis

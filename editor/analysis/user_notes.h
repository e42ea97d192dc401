// The user's width notes as the width analysis reads them: the engine's list at the start of
// the analysis, the first note of each offset inside the image.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "corvo.h"

namespace corvedit::analysis {

struct NoteWidths {
  bool a8;
  bool x8;
};

class UserNotes {
 public:
  explicit UserNotes(uint32_t imageSize) {
    for (int i = 0; i < get_FlagCount(); ++i) {
      uint32_t key = 0;
      int a = 0;
      int x = 0;
      if (get_FlagChange(i, &key, &a, &x) != 0 || key >= imageSize) continue;
      m_notes.emplace(key, NoteWidths{a != 0, x != 0});
    }
  }

  const NoteWidths* At(uint32_t offset) const {
    const auto found = m_notes.find(offset);
    return found == m_notes.end() ? nullptr : &found->second;
  }

  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& [offset, widths] : m_notes) visit(offset, widths);
  }

 private:
  std::unordered_map<uint32_t, NoteWidths> m_notes;
};

}  // namespace corvedit::analysis

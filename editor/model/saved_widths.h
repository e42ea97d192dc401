// The engine's register widths kept across a stretch of decoding that changes them: the
// dump, a straight walk of the listing. They are put back when the object goes.
#pragma once

#include "corvo.h"

namespace corvedit {

class SavedWidths {
 public:
  SavedWidths() : m_a(get_aflag()), m_x(get_xflag()) {}
  ~SavedWidths() {
    set_aflag(m_a);
    set_xflag(m_x);
  }
  SavedWidths(const SavedWidths&) = delete;
  SavedWidths& operator=(const SavedWidths&) = delete;

 private:
  int m_a;
  int m_x;
};

}  // namespace corvedit

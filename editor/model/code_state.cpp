/*
 * Clears the Code view's position, selection, edit column and hover, and zeroes each table line's
 * offset in place.
 */
#include "model/code_state.h"

namespace corvedit {

void ResetCodeView(CodeView& view) {
  view.VisibleLines = 0;
  view.CodeTop = 0;
  view.SelectedLine = 0;
  view.EditColumn = 0;
  view.HoverLine = -1;
  for (CodeLine& line : view.LineTable) line.offset = 0;
}

}  // namespace corvedit

/*
 * Resets only the Code and Data views, leaving the ROM, project and find state untouched.
 */
#include "model/app_state.h"

namespace corvedit {

void ResetViews(AppState& app) {
  ResetCodeView(app.code);
  ResetDataView(app.data);
}

}  // namespace corvedit

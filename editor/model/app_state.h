// The editor's state records, one instance each, owned by the application object and
// passed by reference to the operations (a test builds its own).
#pragma once

#include "model/code_state.h"
#include "model/data_state.h"
#include "model/find_state.h"
#include "model/project_state.h"
#include "model/rom.h"

namespace corvedit {

struct AppState {
  Rom rom;
  Project project;
  CodeView code;
  DataView data;
  FindState find;  // not reset by projects
};

// Puts the views back to file offset 0; runs when a ROM has been loaded for a new or
// opened project.
void ResetViews(AppState& app);

}  // namespace corvedit

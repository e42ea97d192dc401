// The "Source..." command of the Dump menu: asks for a folder, asks before writing into one
// that is not empty, exports the open project's ROM as source there and says what it wrote
// or why it could not. Messages and the folder dialog go through the host, owned by the frame.
#pragma once

#include <functional>

#include "common/host.h"
#include "model/project_state.h"
#include "model/rom.h"

namespace corvedit {

inline constexpr const char* kExportSourceCaption = "Export Source";

// `busy` is told when the analysis and the export start (true) and end (false), so that the
// window can show it is working. Returns true when the files were written.
bool ExportSourceCommand(const Rom& rom, const ProjectPaths& paths, Host& host,
                         const std::function<void(bool)>& busy = {});

}  // namespace corvedit

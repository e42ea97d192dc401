// What the "Dump" button of the "Dump Code..." dialog does: reads the start and the count,
// asks for the file, dumps, and tells the user. Messages and the file dialog go through the
// host, owned by the dialog.
#pragma once

#include <string>
#include <vector>

#include "common/host.h"
#include "dump/dump.h"
#include "model/rom.h"

namespace corvedit {

// Text limits of the start field (hex SNES address) and the count field (decimal).
inline constexpr int kDumpStartChars = 6;
inline constexpr int kDumpCountChars = 4;

// "Text File  (*.txt)" and "All Files (*.*)".
const std::vector<FileFilter>& DumpFileFilters();

// The button, in order: the start (hex), the count (decimal), the save-file dialog, the
// dump, the message. Returns true when the dialog closes: after a dump that wrote its file.
// A bad field, a cancelled file dialog or a file that could not be created or written keeps
// it open; a failure is shown with the system's reason. A name without an extension gets
// ".txt".
bool DumpFromDialog(const Rom& rom, Host& host, const std::string& startText, const std::string& countText,
                    bool follow);

}  // namespace corvedit

// File dialog type lists in the form Qt's file dialogs take.
#pragma once

#include <string>
#include <vector>

#include "common/host.h"

namespace corvedit {

// "Name (p1 p2)" entries joined by ";;". The pattern list of the name is written with blanks
// instead of ";" (a name that already ends in its pattern list has it replaced), and "*.*"
// becomes "*" so that it also matches files without a dot, as it does on Windows.
std::string QtFilterString(const std::vector<FileFilter>& filters);

// The extension a name saved without one gets: ".cvj" for projects, ".txt" for dumps, ".lbl"
// (an ld65 label file) for labels, none for ROMs (which are never saved under a new name).
std::string DefaultSuffix(FileKind kind);

// `path` with the kind's extension added when its last component has none (no dot after its
// first character); unchanged otherwise.
std::string WithDefaultSuffix(const std::string& path, FileKind kind);

// Whether a file dialog may start in `folder`: a plain folder the user may read and enter,
// outside the system's own trees (/proc, /sys, /dev), where listing the entries reads
// nothing that blocks or changes the system.
bool FolderSafeToList(const std::string& folder);

// The folder of `path` when a file dialog may start there; empty otherwise.
std::string FolderToRemember(const std::string& path);

}  // namespace corvedit

// Where the source export writes: a folder of its own, never over the ROM or the project
// file, never through a link out of the folder. Every file goes through WriteFileSafely.
#pragma once

#include <string>
#include <vector>

#include "dump/source_export.h"

namespace corvedit {

enum class FolderState { Missing, Empty, NotEmpty, NotAFolder };

FolderState InspectFolder(const std::string& folder);

// Why the export may not write into `folder`; "" when it may. `kept` are the files it must
// never write over (the ROM and the project file; empty paths are skipped). Refused: a folder
// that is one of them or holds one of them (links followed), and a folder where a file the
// export writes, or the build makes, is one of them; also a file the export writes that is
// a link or not a regular file, as writing it would reach outside the folder.
std::string SourceFolderProblem(const std::string& folder, const std::string& base, const std::vector<std::string>& kept);

// Creates the folder (with its parents) when missing and writes base.s, base.cfg and the
// Makefile into it. Returns "" or why it could not.
std::string WriteSourceFiles(const std::string& folder, const SourceExport& source);

// What was written, one item a line: the files, the source's lines, the instructions and
// the bytes written as data.
std::string SourceExportSummary(const std::string& folder, const SourceExport& source, uint32_t imageSize);

}  // namespace corvedit

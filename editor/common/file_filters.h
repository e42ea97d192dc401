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

}  // namespace corvedit

// The open project: the ROM's path and the project file's path.
#pragma once

#include <string>

namespace corvedit {

struct ProjectPaths {
  std::string RomPath;      // full path of the ROM file
  std::string ProjectPath;  // full path of the project file; empty until saved under a name
  std::string RomFileName;  // the ROM path's last component
};

struct Project {
  ProjectPaths Paths;
  int ProjectOpen = 0;
};

}  // namespace corvedit

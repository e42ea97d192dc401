// What the program is asked to open from outside its windows: the command line (its help,
// its version, one file to open) and a file dropped on the frame.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"

namespace corvedit {

struct EditorArguments {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string file;     // Run: the file to open at once, empty for none
  std::string problem;  // Refuse: what is wrong with the arguments
};

// The arguments after the program's name. "-h" or "--help" and "--version" win wherever they
// stand before "--"; otherwise an option the program does not know, an empty argument or a
// second file is refused. After "--" every argument is a file's name.
EditorArguments ParseEditorArguments(const std::vector<std::string>& arguments);

// The text "--help" prints.
const std::string& EditorUsage();

// Whether a file's name says it is a project file: it ends in ".cvj", in any case.
bool IsProjectFileName(const std::string& path);

// Opens a file named on the command line or dropped on the frame: a project file as File >
// Open Project opens the file chosen in its dialog, any other file as the ROM of a new
// project, as File > New Project does; with their questions and messages. The result is
// theirs.
int OpenNamedFile(Session& s, const std::string& path);

}  // namespace corvedit

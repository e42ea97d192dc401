// The command line of corvo read into the options of one subcommand, apart from running it,
// so that the fuzz target can read any command line without touching a file.
#pragma once

#include <string>
#include <vector>

#include "commands.h"

namespace corvo_cli {

enum class Subcommand { None, Info, Dis, Find, Asm, Labels, Analyze };

struct CommandLine {
  Subcommand subcommand = Subcommand::None;
  InfoOptions info;
  DisOptions dis;
  FindOptions find;
  AsmOptions assemble;
  LabelsOptions labels;
  AnalyzeOptions analyze;
};

struct ParseOutcome {
  bool run = false;  // the subcommand in the CommandLine is to run
  int exitCode = kExitOk;
  std::string out;  // for standard output: the help or the version
  std::string err;  // for standard error: the usage error and where the help is
};

// Reads the arguments after the program's name. An empty argument is refused before the
// argument library sees it (it would loop on one placed before an option).
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine* line);

// Runs the subcommand that was read; returns its exit code.
int RunCommandLine(const CommandLine& line);

}  // namespace corvo_cli

// corvo: the command line of corvedit, for scripts and makefiles. Every subcommand runs the
// editor's own operations (commands.cpp); command_line.cpp reads the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  corvo_cli::CommandLine line;
  const corvo_cli::ParseOutcome outcome = corvo_cli::ParseCommandLine({argv + 1, argv + argc}, &line);
  std::fputs(outcome.out.c_str(), stdout);
  std::fputs(outcome.err.c_str(), stderr);
  if (!outcome.run) return outcome.exitCode;
  return corvo_cli::RunCommandLine(line);
}

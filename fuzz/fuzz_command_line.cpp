// corvo's command line read from any arguments (the input split at its zero bytes): reading
// ends, refuses or accepts, and never touches a file; an accepted line names one subcommand
// and a refused one says why. Run with a time limit, the fuzzer reports an argument list the
// reading loops on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() <= 24; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  if (size == 0) args.clear();
  corvo_cli::CommandLine line;
  const corvo_cli::ParseOutcome outcome = corvo_cli::ParseCommandLine(args, &line);
  if (outcome.run) {
    FUZZ_CHECK(line.subcommand != corvo_cli::Subcommand::None);
    FUZZ_CHECK(outcome.exitCode == corvo_cli::kExitOk);
  } else {
    FUZZ_CHECK(outcome.exitCode == corvo_cli::kExitOk ? !outcome.out.empty() : !outcome.err.empty());
  }
  return 0;
}

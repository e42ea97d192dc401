// corvedit run as a process: its command line. Help and version answer without a display;
// refused arguments are said on standard error with exit status 2. Every run has a deadline.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the built corvedit program in a child process and checks its exit status and its standard
// output and error, which are caught in files. Corvedit forks, points the child's input at
// /dev/null and its outputs at two files in a folder named by the test's process id, and removes
// the display variables. It then sets or clears QT_QPA_PLATFORM and polls until the child ends or
// 20 seconds pass. Result keeps the status, or -1, and both outputs. Help and version must answer
// with no display; refused arguments must exit with status 2.
struct Result {
  int code = -1;  // -1 when the process did not end by itself within the deadline
  std::string out;
  std::string err;
};

// Reads the whole file as bytes, with no newline translation.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs corvedit with `args` and `platform` as QT_QPA_PLATFORM (none: unset, and no display),
// killing it after 20 seconds.
Result Corvedit(const std::vector<std::string>& args, const char* platform) {
  // The folder is named by the process id, so test programs running at once do not share capture
  // files.
  const fs::path dir = fs::temp_directory_path() / ("corvedit_process_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "stdout";
  const fs::path err = dir / "stderr";
  // Everything up to execv runs in the child, so the environment changes below never reach the
  // test process.
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Status 126 marks a failed redirection and 127 a failed execv, both seen as the result code.
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    // With both display variables unset and no platform given, the child has no display to reach.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (platform) setenv("QT_QPA_PLATFORM", platform, 1);
    else unsetenv("QT_QPA_PLATFORM");
    std::vector<char*> argv{const_cast<char*>(CORVEDIT_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(CORVEDIT_PROGRAM, argv.data());
    _exit(127);
  }
  Result result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 10 ms. A child killed at the deadline, or ended by a signal, leaves code at -1.
  while (child > 0) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
      break;
    }
    // waitpid failing ends the wait with code still -1.
    if (done < 0) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The outputs are read even after a kill, so a failure message can show what the child wrote.
  result.out = Slurp(out);
  result.err = Slurp(err);
  fs::remove_all(dir);
  return result;
}

TEST(CorveditCommandLine, HelpAndVersionNeedNoDisplay) {
  for (const char* help : {"--help", "-h"}) {
    const Result r = Corvedit({help}, nullptr);
    EXPECT_EQ(r.code, 0) << help;
    // Only the first line of the help is fixed; the rest may change freely.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Usage: corvedit [OPTIONS] [FILE]");
    EXPECT_EQ(r.err, "");
  }
  // The version line carries the CORVEDIT_VERSION text the build gives, followed by a newline.
  const Result version = Corvedit({"--version"}, nullptr);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "corvedit " CORVEDIT_VERSION "\n");
  // Wherever it stands among other arguments.
  EXPECT_EQ(Corvedit({"game.smc", "--version"}, nullptr).out, "corvedit " CORVEDIT_VERSION "\n");
}

TEST(CorveditCommandLine, RefusedArgumentsAreSaidWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The rows are an unknown option, two files and an empty file name, each with its expected first
  // message.
  for (const Case& c : {Case{{"--open"}, "corvedit: unknown option '--open'"},
                        Case{{"a.smc", "b.smc"}, "corvedit: only one file can be opened"},
                        Case{{""}, "corvedit: an empty file name"}}) {
    const Result r = Corvedit(c.args, "offscreen");
    EXPECT_EQ(r.code, 2) << c.message;
    // The message and the help hint must appear together, in that order, anywhere in standard
    // error.
    EXPECT_NE(r.err.find(c.message + "\nTry 'corvedit --help' for more information.\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace

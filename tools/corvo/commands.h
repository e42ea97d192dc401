// The subcommands of corvo. Each takes what the command line gave, does its work with the
// editor's own operations, writes its result to standard output and its messages to
// standard error, and returns the exit code.
#pragma once

#include <string>

namespace corvo_cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoMatch = 1;  // a search found nothing
inline constexpr int kExitError = 2;    // a usage error, or a file that cannot be read or written

struct InfoOptions {
  std::string rom;
  bool json = false;
};

enum class LineEnd { Default, Crlf, Lf };

struct DisOptions {
  std::string rom;
  std::string project;  // empty: no project
  std::string start;    // SNES address, hex; empty: the reset vector
  std::string offset;   // file offset, hex; empty: use the address
  std::string lines = "20";
  std::string output;  // empty: standard output
  bool follow = false;
  LineEnd lineEnd = LineEnd::Default;
};

enum class PatternKind { Hex, Text, Asm };

struct FindOptions {
  std::string rom;
  PatternKind kind = PatternKind::Hex;
  std::string pattern;
  std::string from;  // file offset, hex; empty: the first (or, upwards, the last) position
  bool all = false;
  bool up = false;
};

struct AsmOptions {
  std::string project;
  std::string at;  // SNES address of the line, hex; empty: none (a branch takes its displacement)
  std::string line;
};

enum class ConflictFlag { None, Replace, Keep };

struct LabelsOptions {
  std::string project;     // the project read (listing, import into, export from)
  std::string rom;         // import: a ROM to start a project from, without labels
  std::string importFile;  // a symbol file to import
  std::string exportFormat;  // ld65, dbg, sym or mlb
  std::string output;      // import: the project file to write; export: the symbol file
                           // (empty: standard output)
  ConflictFlag conflicts = ConflictFlag::None;
};

struct AnalyzeOptions {
  std::string rom;
  std::string project;  // empty: start without labels and notes
  std::string output;   // the project file to write
  std::string report;   // empty: no report
};

struct ExportOptions {
  std::string rom;
  std::string project;  // empty: start without labels and notes
  std::string output;   // the folder to write
  bool force = false;   // write into an existing folder
};

int RunInfo(const InfoOptions& options);
int RunDis(const DisOptions& options);
int RunFind(const FindOptions& options);
int RunAsm(const AsmOptions& options);
int RunLabels(const LabelsOptions& options);
int RunAnalyze(const AnalyzeOptions& options);
int RunExport(const ExportOptions& options);

}  // namespace corvo_cli

/*
 * Turns corvo's arguments into one filled CommandLine and runs the subcommand it names.
 * ParseCommandLine builds a CLI11 parser whose options are bound directly to the fields of the
 * CommandLine passed in, so parsing fills the options of whichever subcommand appears. Before the
 * library sees anything, empty arguments and an unknown first word are refused. Nothing is printed
 * here: help, version and usage errors come back as text in ParseOutcome, and `run` is set only
 * after a clean parse. RunCommandLine then dispatches on `subcommand` to the matching Run
 * function.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <sstream>
#include <utility>

#ifndef CORVO_VERSION
#define CORVO_VERSION "unknown"
#endif

namespace corvo_cli {
namespace {

// "corvo: MESSAGE" and where the help of the command at hand is.
std::string UsageError(const CLI::App& app, const std::string& message) {
  std::string command = "corvo";
  // After a parse the app's subcommand list holds only the ones that were parsed, so the hint
  // names the subcommand at hand ("Try 'corvo dis --help'"). Before parsing, as in the checks on
  // the raw arguments, the list is empty and the hint is the top-level "corvo --help".
  if (!app.get_subcommands().empty()) command += " " + app.get_subcommands().front()->get_name();
  return "corvo: " + message + "\nTry '" + command + " --help' for more information.\n";
}

}  // namespace

ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine* line) {
  ParseOutcome outcome;
  // Starting from the error code means every early return below reports a usage error unless a
  // branch sets another code.
  outcome.exitCode = kExitError;
  CLI::App app{"Reads SNES ROM images and corvedit projects: the header, listings, searches, "
                "one assembled line, a project's labels and symbol files, the register widths of the code, the ROM "
                "as source. Never writes to a ROM; only analyze and labels --import write a project file, and "
                "never the one they read.",
               "corvo"};
  app.set_version_flag("--version", "corvo " CORVO_VERSION);
  // Exactly one subcommand: none, or two in one command line, is a parse error.
  app.require_subcommand(1, 1);
  app.footer("Addresses and offsets are hexadecimal (no $ or 0x); counts are decimal.\n"
             "Exit status: 0 success, 1 no match (find), 2 usage error or a file that cannot be read or written.");

  InfoOptions& info = line->info;
  CLI::App* infoCommand = app.add_subcommand("info", "Shows the ROM's internal header, as ROM Info does.");
  // A blank option text keeps the help from printing a generated type placeholder after the
  // positional name.
  infoCommand->add_option("ROM", info.rom, "the ROM file (.smc, .fig, .swc)")->required()->option_text(" ");
  infoCommand->add_flag("--json", info.json, "a JSON object instead of key: value lines");

  DisOptions& dis = line->dis;
  CLI::App* disCommand = app.add_subcommand("dis", "Writes listing lines, as the code dump does.");
  disCommand->add_option("ROM", dis.rom, "the ROM file")->required()->option_text(" ");
  disCommand->add_option("-p,--project", dis.project, "a project file whose labels and width notes apply")
      ->option_text("FILE.cvj");
  CLI::Option* start =
      disCommand->add_option("-s,--start", dis.start, "SNES address of the first line (default: the reset vector)")
          ->option_text("ADDR");
  CLI::Option* offset = disCommand->add_option("--offset", dis.offset, "file offset of the first line instead")
                            ->option_text("OFFSET");
  // Giving both --start and --offset is a parse error rather than one silently winning.
  start->excludes(offset);
  disCommand->add_option("-n,--lines", dis.lines, "number of lines (default 20)")->option_text("N");
  disCommand->add_flag("-f,--follow", dis.follow, "follow calls, jumps and returns (Follow Jumps)");
  disCommand->add_option("-o,--output", dis.output, "write the lines to FILE, ended by CR LF, instead of standard output")
      ->option_text("FILE");
  // The two flags write through callbacks; when neither is given, dis.lineEnd keeps its initial
  // value, and RunDis then picks the line end by where the output goes.
  CLI::Option* crlf = disCommand->add_flag_callback("--crlf", [&dis] { dis.lineEnd = LineEnd::Crlf; },
                                                    "end lines with CR LF (the default with -o)");
  CLI::Option* lf = disCommand->add_flag_callback("--lf", [&dis] { dis.lineEnd = LineEnd::Lf; }, "end lines with LF (the default on standard output)");
  // Exclusion makes "--crlf --lf" a usage error, so the order of the callbacks never decides the
  // line end.
  crlf->excludes(lf);
  // Without this the help would list the exclusion beside each name.
  crlf->option_text(" ");
  lf->option_text(" ");

  FindOptions& find = line->find;
  CLI::App* findCommand = app.add_subcommand("find", "Searches the ROM image for bytes, text or an instruction, as Find does.");
  findCommand->add_option("ROM", find.rom, "the ROM file")->required()->option_text(" ");
  // Each pattern option sets the kind and the text together (the comma operator in its callback),
  // so both always describe the same option.
  CLI::Option_group* pattern = findCommand->add_option_group("pattern", "what to look for (exactly one)");
  pattern->add_option_function<std::string>(
             "--hex", [&find](const std::string& text) { find.kind = PatternKind::Hex, find.pattern = text; },
             "hex digit pairs, e.g. A912")
      ->option_text("HEX");
  pattern->add_option_function<std::string>(
             "--text", [&find](const std::string& text) { find.kind = PatternKind::Text, find.pattern = text; },
             "characters, case kept")
      ->option_text("TEXT");
  pattern->add_option_function<std::string>(
             "--asm", [&find](const std::string& text) { find.kind = PatternKind::Asm, find.pattern = text; },
             "one instruction, e.g. \"LDA #$12\"")
      ->option_text("LINE");
  // require_option(1) makes the group demand exactly one of --hex, --text and --asm.
  pattern->require_option(1);
  findCommand->add_flag("-a,--all", find.all, "every match, not only the first");
  findCommand->add_option("--from", find.from, "file offset to start at (default: the first, or with --up the last)")
      ->option_text("OFFSET");
  findCommand->add_flag("-u,--up", find.up, "search towards lower offsets");

  AsmOptions& assemble = line->assemble;
  CLI::App* asmCommand = app.add_subcommand("asm", "Assembles one instruction line and prints its bytes in hex.");
  asmCommand->add_option("-p,--project", assemble.project, "a project file whose labels the operand may name")
      ->option_text("FILE.cvj");
  asmCommand->add_option("--at", assemble.at, "SNES address of the line: a branch may then name its target, "
                                              "as the listing shows it (BNE $8148)")
      ->option_text("ADDR");
  asmCommand->add_option("LINE", assemble.line, "the instruction, e.g. \"LDA #$1234\"")->required()->option_text(" ");

  LabelsOptions& labels = line->labels;
  CLI::App* labelsCommand = app.add_subcommand(
      "labels", "Lists a project's labels (kind name value) and width notes (note offset a x); imports a symbol "
                "file into a project (--import) or writes a project's labels as one (--export).");
  // The positional PROJECT and -p write the same field, labels.project; the exclusion below keeps
  // both from being given at once.
  CLI::Option* labelsProject =
      labelsCommand->add_option("PROJECT", labels.project, "the project file (.cvj)")->option_text(" ");
  CLI::Option* labelsProjectOption =
      labelsCommand->add_option("-p,--project", labels.project, "the project file read (the same as PROJECT)")
          ->option_text("IN.cvj");
  labelsProject->excludes(labelsProjectOption);
  CLI::Option* importOption =
      labelsCommand->add_option("--import", labels.importFile,
                                "import the symbol file FILE: ld65 -Ln labels, ca65/ld65 --dbgfile information, a "
                                "[labels] .sym file or an emulator's label file, recognised by content")
          ->option_text("FILE");
  CLI::Option* exportOption =
      labelsCommand->add_option("--export", labels.exportFormat,
                                "write the project's labels as ld65 (al lines), dbg (debug information), sym "
                                "([labels]) or mlb (emulator label file)")
          ->check(CLI::IsMember({"ld65", "dbg", "sym", "mlb"}))
          ->option_text("FORMAT");
  importOption->excludes(exportOption);
  CLI::Option* romOption =
      labelsCommand->add_option("--rom", labels.rom, "import: start from this ROM without labels instead of a project")
          ->option_text("ROM");
  // --rom is meaningful only for an import, and it takes the place of a project, so either project
  // form beside it is refused.
  romOption->needs(importOption);
  romOption->excludes(labelsProject)->excludes(labelsProjectOption);
  labelsCommand->add_option("-o,--output", labels.output,
                            "import: the project file to write (required); export: the symbol file to write "
                            "(default: standard output)")
      ->option_text("FILE");
  CLI::Option* replace = labelsCommand->add_flag_callback(
      "--replace", [&labels] { labels.conflicts = ConflictFlag::Replace; },
      "import: where a name or a value is taken, take the file's label");
  CLI::Option* keep = labelsCommand->add_flag_callback(
      "--keep", [&labels] { labels.conflicts = ConflictFlag::Keep; },
      "import: where a name or a value is taken, keep the project's label");
  // As with --crlf and --lf, both conflict choices at once are a usage error.
  replace->excludes(keep);
  replace->option_text(" ");
  keep->option_text(" ");

  AnalyzeOptions& analyze = line->analyze;
  CLI::App* analyzeCommand = app.add_subcommand(
      "analyze", "Traces the code from the vectors and long labels, as Analyze Widths does, and writes a "
                 "project with the width notes the listing needs.");
  analyzeCommand->add_option("ROM", analyze.rom, "the ROM file")->required()->option_text(" ");
  analyzeCommand->add_option("-p,--project", analyze.project, "a project file whose labels and width notes apply")
      ->option_text("IN.cvj");
  analyzeCommand->add_option("-o,--output", analyze.output, "the project file to write: the ROM's path, the labels "
                                                             "and notes read and the notes added")
      ->required()
      ->option_text("OUT.cvj");
  analyzeCommand->add_option("--report", analyze.report, "also write each reached instruction's file offset, address "
                                                         "and widths to FILE, tab-separated")
      ->option_text("FILE");

  ExportOptions& exportSource = line->exportSource;
  CLI::App* exportCommand = app.add_subcommand(
      "export", "Writes the ROM image as ca65 source, with an ld65 configuration and a Makefile, that "
                "ca65 and ld65 build back into the same bytes, as Source... of the Dump menu does.");
  exportCommand->add_option("ROM", exportSource.rom, "the ROM file")->required()->option_text(" ");
  exportCommand->add_option("-p,--project", exportSource.project, "a project file whose labels and width notes apply")
      ->option_text("P.cvj");
  exportCommand->add_option("-o,--output", exportSource.output, "the folder to write NAME.s, NAME.cfg and Makefile into")
      ->required()
      ->option_text("DIR");
  exportCommand->add_flag("--force", exportSource.force, "write into DIR even if it exists");

  // Positions are counted from 1 for the message: args[0] is reported as "argument 1".
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].empty()) {
      outcome.err = UsageError(app, "argument " + std::to_string(i + 1) + " is empty");
      return outcome;
    }
  }
  // A first word that is neither an option nor a subcommand would otherwise be reported as
  // a missing subcommand.
  if (!args.empty() && args[0][0] != '-') {
    const std::string& word = args[0];
    // The filtered lookup runs over every declared subcommand, not only parsed ones; std::as_const
    // selects the const overload that takes the filter.
    const std::function<bool(const CLI::App*)> named = [&word](const CLI::App* sub) { return sub->get_name() == word; };
    if (std::as_const(app).get_subcommands(named).empty()) {
      outcome.err = UsageError(app, "'" + word + "' is not a subcommand");
      return outcome;
    }
  }
  // "corvo" stands in as argv[0]; the other pointers point into `args`, which is not changed while
  // the parse runs.
  std::vector<const char*> argv{"corvo"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    // A successful parse fills the option fields of the CommandLine through the bindings made
    // above.
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    // Help and the version go to standard output with 0; every other parse error is a usage error.
    if (error.get_exit_code() == 0) {
      std::ostringstream out;
      std::ostringstream err;
      outcome.exitCode = app.exit(error, out, err);
      outcome.out = out.str();
      outcome.err = err.str();
      return outcome;
    }
    // The library's message goes under the "corvo: " prefix, and the hint names the subcommand if
    // one had already been parsed.
    outcome.err = UsageError(app, error.what());
    return outcome;
  }

  outcome.run = true;
  outcome.exitCode = kExitOk;
  // require_subcommand(1, 1) ensures that exactly one subcommand was parsed, so Labels is reached
  // as the last case without a test of its own.
  line->subcommand = infoCommand->parsed()      ? Subcommand::Info
                     : disCommand->parsed()     ? Subcommand::Dis
                     : findCommand->parsed()    ? Subcommand::Find
                     : asmCommand->parsed()     ? Subcommand::Asm
                     : analyzeCommand->parsed() ? Subcommand::Analyze
                     : exportCommand->parsed()  ? Subcommand::Export
                                                : Subcommand::Labels;
  return outcome;
}

// Each subcommand's Run function receives only its own options; an unparsed CommandLine, with
// subcommand None, yields kExitError.
int RunCommandLine(const CommandLine& line) {
  switch (line.subcommand) {
    case Subcommand::Info:
      return RunInfo(line.info);
    case Subcommand::Dis:
      return RunDis(line.dis);
    case Subcommand::Find:
      return RunFind(line.find);
    case Subcommand::Asm:
      return RunAsm(line.assemble);
    case Subcommand::Analyze:
      return RunAnalyze(line.analyze);
    case Subcommand::Labels:
      return RunLabels(line.labels);
    case Subcommand::Export:
      return RunExport(line.exportSource);
    case Subcommand::None:
      break;
  }
  return kExitError;
}

}  // namespace corvo_cli

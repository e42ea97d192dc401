/*
 * Runs each corvo subcommand on its parsed options and returns the exit code. A ROM is loaded as
 * the editor loads one, through a Host that answers the loader's questions on standard error.
 * Labels and width notes read from a project land in state the engine reaches through free
 * functions such as get_ABstack, so a project is read before the ROM and before any listing,
 * search, assembly or analysis that uses them. Each command first checks that no file it writes is
 * one it reads. Text for standard output goes through WriteOut and ends with FinishOutput, which
 * turns a failed write into kExitError. Project and symbol files are written through
 * WriteFileSafely.
 */
#include "commands.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "analysis/analyze_widths.h"
#include "analysis/width_analysis.h"
#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/host.h"
#include "common/input_file.h"
#include "common/numbers.h"
#include "corvo.h"
#include "dump/dump.h"
#include "dump/source_export.h"
#include "dump/source_folder.h"
#include "labels/symbol_files.h"
#include "model/find_state.h"
#include "model/rom.h"
#include "project/project.h"
#include "project/project_file.h"
#include "project/rom_info.h"
#include "project/rom_loader.h"
#include "search/find.h"
#include "search/search.h"

namespace corvo_cli {
namespace {

using namespace corvedit;

// Every diagnostic has the form "corvo: SUBJECT: PROBLEM", where the subject is a file path or a
// subcommand name.
void Error(const std::string& subject, const std::string& problem) {
  std::fprintf(stderr, "corvo: %s: %s\n", subject.c_str(), problem.c_str());
}

// Answers the questions a ROM load asks on the user's behalf and reports its messages on
// standard error, naming the file. The one question is whether to go on with a file whose
// header fails the checksum test: the command goes on, with a warning.
class CommandLineHost final : public Host {
 public:
  explicit CommandLineHost(std::string file) : m_file(std::move(file)) {}

  // A message with only an OK button is printed as an error; any other set of buttons is taken as
  // a question, printed as a warning ending in "yes", and answered Yes so the load goes on.
  Answer Message(Owner, const std::string& text, const std::string&, Buttons buttons, Icon) override {
    if (buttons == Buttons::Ok) {
      Error(m_file, text);
      return Answer::Ok;
    }
    std::fprintf(stderr, "corvo: %s: warning: %s yes\n", m_file.c_str(), text.c_str());
    return Answer::Yes;
  }
  // Returning no file name for each picker, and no value for AskHexValue, keeps a load from
  // waiting on input that a command line cannot give.
  std::optional<std::string> OpenFileName(Owner, FileKind, const std::vector<FileFilter>&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileName(Owner, FileKind, const std::vector<FileFilter>&, const std::string&) override {
    return std::nullopt;
  }
  void FileUsed(FileKind, const std::string&) override {}
  std::optional<uint32_t> AskHexValue(Owner, const std::string&, int) override { return std::nullopt; }
  void Beep() override {}

 private:
  std::string m_file;
};

// The ROM file as New Project reads it. False, with the reason on standard error, when it
// cannot be read.
bool ReadRom(const std::string& path, Rom& rom) {
  std::string why;
  std::FILE* file = OpenForReading(path, &why);
  if (!file) {
    Error(path, why);
    return false;
  }
  CommandLineHost host(path);
  // The Host names this path in its messages, and success is LoadRom returning 0.
  return LoadRom(rom, host, Owner::None, file, true) == 0;
}

// The project file's labels and width notes, loaded into the engine as Open Project loads
// them; the ROM path it names is not used.
bool ReadProject(const std::string& path) {
  std::string why;
  std::FILE* file = OpenForReading(path, &why);
  if (!file) {
    Error(path, why);
    return false;
  }
  // The ROM path the project names is read into this local and then ignored: the caller's ROM
  // argument is used.
  std::string romPath;
  const bool valid = ReadProjectFile(file, &romPath);
  std::fclose(file);
  if (!valid) Error(path, "not a valid project file");
  return valid;
}

// Hexadecimal digits only, as the editor's fields take them, at most `maxDigits` of them.
bool ParseHexArgument(const std::string& text, size_t maxDigits, uint32_t* value) {
  // The length is checked before parsing, so with maxDigits 6, "12345" passes while "1234567" is
  // refused.
  return !text.empty() && text.size() <= maxDigits && ParseHex(text.c_str(), value) == 0;
}

bool SameFile(const std::string& a, const std::string& b) { return SameFileTarget(a, b); }

// "cannot write the file" and the system's reason.
std::string CannotWrite(const std::string& reason) { return "cannot write the file: " + reason; }

// Matches the sink type DumpLines takes, so the listing can stream straight to standard output.
bool WriteOut(std::string_view text) {
  return WriteAll(stdout, text);
}

// Standard output's last word: a write that failed late (a full disk) shows only at the flush.
int FinishOutput(int code) {
  // ferror also catches a failure in an earlier write whose result was not checked, as with the
  // ignored WriteOut results elsewhere.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Error("standard output", "write error");
    return kExitError;
  }
  return code;
}

// Uppercase and zero-padded to `digits`: Hex(0x1A, 4) is "001A".
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// One line of `info`: the text after "key: " and the JSON value.
struct InfoField {
  const char* key;
  std::string text;
  std::string json;
};

// Each field holds both forms at once, so either output format can be produced from the same
// array.
InfoField Text(const char* key, const std::string& utf8) { return {key, utf8, JsonString(utf8)}; }
InfoField Flag(const char* key, bool value) { return {key, value ? "yes" : "no", value ? "true" : "false"}; }
// With hexDigits 0 the text is decimal; the JSON value is always decimal, so a checksum of 0x1A2B
// appears as "1A2B" in the text and 6699 in JSON.
InfoField Number(const char* key, unsigned value, int hexDigits) {
  return {key, hexDigits ? Hex(value, hexDigits) : std::to_string(value), std::to_string(value)};
}

}  // namespace

int RunInfo(const InfoOptions& options) {
  Rom rom;
  // The ROM loader's messages have already gone to standard error by the time this fails.
  if (!ReadRom(options.rom, rom)) return kExitError;
  const RomHeaderFields f = ReadHeaderFields(rom);
  const InfoField fields[] = {
      Text("title", Windows1252ToUtf8(f.title)),
      Text("mapping", rom.HiRomFlag ? "HiROM" : "LoROM"),
      Flag("fastrom", FastRomSetting(f.mapMode) != 0),
      Number("map_mode", f.mapMode, 2),
      Text("type", TypeName(f.type)),
      Text("rom_size", RomSizeText(f.romSizeCode)),
      Text("ram_size", RamSizeName(f.ramSizeCode)),
      Text("country", CountryName(f.country)),
      Number("checksum", f.checksum, 4),
      Number("complement", f.complement, 4),
      Flag("checksum_ok", HeaderChecksumPasses(rom.RomHeader)),
      Number("reset", f.reset, 4),
      Number("nmi", f.nmi, 4),
      Flag("copier_header", !rom.CopierHeader.empty()),
      Number("file_size", rom.RomSize, 0),
  };
  std::string out;
  if (options.json) {
    out = "{\n";
    for (const InfoField& field : fields) {
      // Comparing the field's address with the array's start puts a comma before every field
      // except the first.
      if (&field != fields) out += ",\n";
      out += "  \"" + std::string(field.key) + "\": " + field.json;
    }
    out += "\n}\n";
  } else {
    for (const InfoField& field : fields) out += std::string(field.key) + ": " + field.text + "\n";
  }
  WriteOut(out);
  return FinishOutput(kExitOk);
}

int RunDis(const DisOptions& options) {
  DumpRequest request;
  request.follow = options.follow;
  // At most nine digits: every such count fits 32 bits.
  if (options.lines.empty() || options.lines.size() > 9 || ParseDecimal(options.lines.c_str(), &request.lines) != 0) {
    Error("dis", "--lines: '" + options.lines + "' is not a decimal line count");
    return kExitError;
  }
  if (!options.start.empty() && !ParseHexArgument(options.start, 6, &request.start)) {
    Error("dis", "--start: '" + options.start + "' is not a hexadecimal SNES address (1 to 6 digits)");
    return kExitError;
  }
  if (!options.offset.empty()) {
    uint32_t offset = 0;
    if (!ParseHexArgument(options.offset, 8, &offset)) {
      Error("dis", "--offset: '" + options.offset + "' is not a hexadecimal file offset (1 to 8 digits)");
      return kExitError;
    }
    // The offset is assigned only when given, so request.offset stays unset otherwise.
    request.offset = offset;
  }
  // The command never writes over the files it reads.
  if (!options.output.empty() &&
      (SameFile(options.output, options.rom) || (!options.project.empty() && SameFile(options.output, options.project)))) {
    Error(options.output, "is the ROM or project file read; the listing is not written over it");
    return kExitError;
  }

  // The project goes first so its labels and width notes are in place when the ROM is read and
  // listed.
  if (!options.project.empty() && !ReadProject(options.project)) return kExitError;
  Rom rom;
  if (!ReadRom(options.rom, rom)) return kExitError;
  // Where the processor starts: the reset vector, in bank 0.
  if (options.start.empty() && options.offset.empty()) request.start = ReadHeaderFields(rom).reset;

  const bool toFile = !options.output.empty();
  // A file defaults to kDumpLineEnd and standard output to LF; --crlf or --lf then overrides
  // either default.
  std::string_view lineEnd = toFile ? kDumpLineEnd : "\n";
  if (options.lineEnd == LineEnd::Crlf) lineEnd = "\r\n";
  if (options.lineEnd == LineEnd::Lf) lineEnd = "\n";

  DumpResult dump;
  if (toFile) {
    const DumpFileResult result = DumpCode(rom, options.output, request, lineEnd);
    if (result.status == DumpStatus::CantCreate) {
      Error(options.output, "cannot create the file: " + result.reason);
      return kExitError;
    }
    if (result.status == DumpStatus::CantWrite) {
      Error(options.output, CannotWrite(result.reason) + " (a file that was there is unchanged)");
      return kExitError;
    }
    dump = result.dump;
  } else {
    // Lines are written as they are produced; a failed write stops the listing, and FinishOutput
    // still flushes before the error code is returned.
    dump = DumpLines(rom, request, WriteOut, lineEnd);
    if (dump.sinkFailed) return FinishOutput(kExitError);
  }
  // Running off the end of the image is only a warning: the lines written stand and the exit code
  // stays 0.
  if (dump.reachedEnd)
    std::fprintf(stderr, "corvo: %s: warning: the end of the ROM image was reached after %u of %u lines\n",
                 options.rom.c_str(), dump.written, request.lines);
  return FinishOutput(kExitOk);
}

int RunFind(const FindOptions& options) {
  std::string text = options.pattern;
  // Hex patterns stay as typed; other patterns are converted first, so the length limit below
  // counts the single-byte Windows-1252 characters.
  if (options.kind != PatternKind::Hex) {
    // Text and instructions are Windows-1252 in the ROM and in the editor's field.
    const std::optional<std::string> converted = Utf8ToWindows1252(text);
    if (!converted) {
      Error("find", "the pattern holds a character Windows-1252 has no code for");
      return kExitError;
    }
    text = *converted;
  }
  // A pattern that is empty, for example "--text ''", is refused here rather than searched for.
  if (text.empty()) {
    Error("find", "the pattern is empty");
    return kExitError;
  }
  if (text.size() > static_cast<size_t>(kFindTextMax)) {
    Error("find", "the pattern is longer than the " + std::to_string(kFindTextMax) + " characters Find takes");
    return kExitError;
  }
  const FindType type = options.kind == PatternKind::Hex    ? FindType::Hex
                        : options.kind == PatternKind::Text ? FindType::Ascii
                                                            : FindType::Asm;
  const FindPatternResult pattern = BuildFindPattern(text, type);
  if (pattern.error) {
    Error("find", pattern.error);
    return kExitError;
  }
  uint32_t from = 0;
  if (!options.from.empty() && !ParseHexArgument(options.from, 8, &from)) {
    Error("find", "--from: '" + options.from + "' is not a hexadecimal file offset (1 to 8 digits)");
    return kExitError;
  }

  Rom rom;
  if (!ReadRom(options.rom, rom)) return kExitError;
  const uint32_t size = ImageSize(rom);
  // Without --from: from the first position down, or from the last one up.
  int64_t first = SearchStart(options.from.empty() ? (options.up ? int64_t{size} : 0) : int64_t{from}, !options.up,
                              size, pattern.length);
  bool found = false;
  // Each match prints its file offset and its SNES address, six hex digits each. Without --all the
  // loop ends after the first.
  while (const std::optional<uint32_t> match =
             SearchBytes(rom.RomImage.data(), size, pattern.bytes.data(), pattern.length, first, !options.up)) {
    found = true;
    WriteOut(Hex(*match, 6) + " " + Hex(addr2snes(*match), 6) + "\n");
    if (!options.all) break;
    // As Find Again: one position beyond the match, so overlapping matches are found too.
    first = options.up ? int64_t{*match} - 1 : int64_t{*match} + 1;
  }
  // No match at all is kExitNoMatch, even though the search itself ran without error.
  return FinishOutput(found ? kExitOk : kExitNoMatch);
}

int RunAsm(const AsmOptions& options) {
  uint32_t address = 0;
  if (!options.at.empty() && !ParseHexArgument(options.at, 6, &address)) {
    Error("asm", "--at: '" + options.at + "' is not a hexadecimal SNES address (1 to 6 digits)");
    return kExitError;
  }
  if (!options.project.empty() && !ReadProject(options.project)) return kExitError;
  const std::optional<std::string> line = Utf8ToWindows1252(options.line);
  unsigned char out[8] = {};
  // With an address the line reads as the line editor reads it over a listing line there.
  const int result = !line                   ? -1
                     : options.at.empty()    ? ParseASM(line->c_str(), out)
                                             : ParseASMAt(line->c_str(), address, out);
  // A length outside 1 to 4 is refused as well, so the loop below never reads past out[4].
  if (result != 0 || out[0] < 1 || out[0] > 4) {
    Error("asm", "cannot assemble '" + options.line + "'");
    return kExitError;
  }
  // out[0] is the length; the opcode and the operand bytes follow, in memory order.
  std::string bytes;
  // "LDA #$12" gives out = {2, 0xA9, 0x12}, and the command prints "A9 12".
  for (int i = 1; i <= out[0]; ++i) {
    if (i > 1) bytes += ' ';
    bytes += Hex(out[i], 2);
  }
  WriteOut(bytes + "\n");
  return FinishOutput(kExitOk);
}

namespace {

// The ROM's path as a project file keeps it; false, with the error, when it does not fit.
bool ProjectRomPath(const std::string& rom, std::string* path) {
  std::error_code error;
  *path = std::filesystem::absolute(rom, error).string();
  if (!error && path->size() < static_cast<size_t>(kRomPathField)) return true;
  Error(rom, "the path is too long for a project file (at most " + std::to_string(kRomPathField - 1) + " characters)");
  return false;
}

// The project's labels and notes, and the ROM it names, which gives the image and mapping
// the symbols are placed by. `romPath` receives the path the project names.
bool ReadProjectAndRom(const std::string& project, Rom& rom, std::string* romPath) {
  std::string why;
  std::FILE* file = OpenForReading(project, &why);
  if (!file) {
    Error(project, why);
    return false;
  }
  const bool valid = ReadProjectFile(file, romPath);
  std::fclose(file);
  if (!valid) {
    Error(project, "not a valid project file");
    return false;
  }
  // The ROM is opened by the path the project names, not by any ROM named on the command line.
  return ReadRom(*romPath, rom);
}

int ListLabels(const LabelsOptions& options) {
  if (!ReadProject(options.project)) return kExitError;
  std::string out;
  const auto put = [&out](const char* kind, const char* name, const std::string& value) {
    out += std::string(kind) + " " + Windows1252ToUtf8(name) + " " + value + "\n";
  };
  // Each kind prints its value with its own width: direct page 2 digits, absolute 4, long 6.
  for (int i = 0; i < get_DPstack(); ++i) put("dp", get_DPlabel()[i], Hex(get_DPlabela()[i], 2));
  for (int i = 0; i < get_ABstack(); ++i) put("abs", get_ABlabel()[i], Hex(get_ABlabela()[i], 4));
  for (int i = 0; i < get_LGstack(); ++i) put("long", get_LGlabel()[i], Hex(get_LGlabela()[i], 6));
  for (int i = 0; i < get_FlagCount(); ++i) {
    uint32_t key = 0;
    int a = 0;
    int x = 0;
    // Only indices for which get_FlagChange returns 0 print a note line, as "note KEY A X".
    if (get_FlagChange(i, &key, &a, &x) == 0)
      out += "note " + Hex(key, 6) + " " + std::to_string(a) + " " + std::to_string(x) + "\n";
  }
  WriteOut(out);
  return FinishOutput(kExitOk);
}

// A message of several lines on one line of standard error.
std::string OneLine(std::string text) {
  // Each newline becomes "; ", so "a\nb" becomes "a; b". The next search starts at the
  // replacement, whose text holds no newline, so the loop always advances.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
  return text;
}

int ImportLabels(const LabelsOptions& options) {
  // Equality catches both a missing source and both sources given at once: exactly one of
  // --project and --rom is required.
  if (options.project.empty() == options.rom.empty()) {
    Error("labels", "--import needs either --project IN.cvj or --rom ROM");
    return kExitError;
  }
  if (options.output.empty()) {
    Error("labels", "--import needs -o OUT.cvj, the project file to write");
    return kExitError;
  }
  const std::string& read = options.project.empty() ? options.rom : options.project;
  // SameFile compares file targets, not path text, so another spelling of an input path is refused
  // too.
  if (SameFile(options.output, read) || SameFile(options.output, options.importFile)) {
    Error(options.output, "is a file the import reads; it is not written over");
    return kExitError;
  }
  Rom rom;
  std::string romPath;
  if (!options.project.empty()) {
    if (!ReadProjectAndRom(options.project, rom, &romPath)) return kExitError;
  } else {
    if (!ProjectRomPath(options.rom, &romPath) || !ReadRom(options.rom, rom)) return kExitError;
    // Starting from a bare ROM clears any labels and notes first, so the written project holds
    // only what the import adds.
    ClearLabelsAndNotes();
  }
  // This can be checked only now, since with --project the ROM path comes from inside the project
  // file.
  if (SameFile(options.output, romPath)) {
    Error(options.output, "is the ROM file; it is not written over");
    return kExitError;
  }

  SymbolFileError error;
  const std::optional<SymbolFile> file = ReadSymbolFile(options.importFile, &error);
  if (!file) {
    Error(options.importFile, error.text);
    return kExitError;
  }
  const ImportPlan plan = PlanImport(*file, ImageSize(rom));
  if (plan.conflicts > 0 && options.conflicts == ConflictFlag::None) {
    // The list of conflicts, one on each line, without the question the editor asks.
    const std::string question = ConflictQuestion(plan);
    // The editor's question follows the last blank line, so only the conflict list before it is
    // printed. Without a blank line rfind finds nothing and the whole text is printed.
    Error(options.importFile, question.substr(0, question.rfind("\n\n")));
    Error("labels", "choose --replace to take the file's labels or --keep to keep the project's; nothing was written");
    return kExitError;
  }
  // Without a conflict choice this point is reached only when there are no conflicts; keeping the
  // project's labels is then the value passed.
  const ImportOutcome outcome =
      ApplyImport(rom.History, plan,
                  options.conflicts == ConflictFlag::Replace ? ConflictChoice::TakeFile : ConflictChoice::KeepProject);
  const WriteResult written =
      WriteFileSafely(options.output, [&romPath](std::FILE* out) { return WriteProjectFile(out, romPath); });
  if (!written) {
    Error(options.output, CannotWrite(written.reason));
    return kExitError;
  }
  std::fprintf(stderr, "corvo: %s: %s\n", options.importFile.c_str(), OneLine(ImportMessage(outcome)).c_str());
  return kExitOk;
}

int ExportLabels(const LabelsOptions& options) {
  if (options.project.empty()) {
    Error("labels", "--export needs the project file (PROJECT or --project IN.cvj)");
    return kExitError;
  }
  if (!options.output.empty() && SameFile(options.output, options.project)) {
    Error(options.output, "is the project file read; it is not written over");
    return kExitError;
  }
  Rom rom;
  std::string romPath;
  if (!ReadProjectAndRom(options.project, rom, &romPath)) return kExitError;
  if (!options.output.empty() && SameFile(options.output, romPath)) {
    Error(options.output, "is the ROM file; it is not written over");
    return kExitError;
  }
  // exportFormat has passed the IsMember check in ParseCommandLine, which admits only ld65, dbg,
  // sym and mlb.
  const ExportedSymbols exported = ExportSymbols(*SymbolFormatNamed(options.exportFormat), ImageSize(rom));
  if (options.output.empty()) {
    WriteOut(exported.text);
    // A failed write to standard output returns here, before the summary on standard error.
    if (const int code = FinishOutput(kExitOk); code != kExitOk) return code;
  } else {
    const WriteResult written = WriteFileSafely(
        options.output, [&exported](std::FILE* out) { return WriteAll(out, exported.text); }, OutputKind::Text);
    if (!written) {
      Error(options.output, CannotWrite(written.reason));
      return kExitError;
    }
  }
  std::fprintf(stderr, "corvo: %s: %s\n", options.project.c_str(), OneLine(ExportMessage(exported)).c_str());
  return kExitOk;
}

}  // namespace

int RunLabels(const LabelsOptions& options) {
  // Import is tried before export, and the parser already refuses both together. Listing is the
  // remaining case and needs a project.
  if (!options.importFile.empty()) return ImportLabels(options);
  if (!options.exportFormat.empty()) return ExportLabels(options);
  if (options.project.empty()) {
    std::fputs("corvo: PROJECT is required\nTry 'corvo labels --help' for more information.\n", stderr);
    return kExitError;
  }
  // Options that belong only to import or export are refused rather than ignored when labels are
  // merely listed.
  if (!options.output.empty() || options.conflicts != ConflictFlag::None) {
    Error("labels", "-o, --replace and --keep go with --import or --export");
    return kExitError;
  }
  return ListLabels(options);
}

int RunAnalyze(const AnalyzeOptions& options) {
  // The command writes only files of its own: never the ROM or the project it reads.
  for (const std::string* written : {&options.output, &options.report}) {
    if (written->empty()) continue;
    if (SameFile(*written, options.rom) || (!options.project.empty() && SameFile(*written, options.project))) {
      Error(*written, "is the ROM or project file read; it is not written over");
      return kExitError;
    }
  }
  if (!options.report.empty() && SameFile(options.report, options.output)) {
    Error(options.report, "is also the project file to write");
    return kExitError;
  }
  std::error_code error;
  const std::string romPath = std::filesystem::absolute(options.rom, error).string();
  // An ROM path too long for the project file's field is refused before any analysis work is done.
  if (error || romPath.size() >= static_cast<size_t>(kRomPathField)) {
    Error(options.rom, "the path is too long for a project file (at most " + std::to_string(kRomPathField - 1) +
                           " characters)");
    return kExitError;
  }

  if (!options.project.empty() && !ReadProject(options.project)) return kExitError;
  Rom rom;
  if (!ReadRom(options.rom, rom)) return kExitError;
  const WidthAnalysis analysis = AnalyzeWidths(rom);
  // The analysis adds its notes to the labels and notes already loaded from --project, and the
  // project written below carries both.
  const int added = AddWidthNotes(analysis);

  const WriteResult project =
      WriteFileSafely(options.output, [&romPath](std::FILE* file) { return WriteProjectFile(file, romPath); });
  if (!project) {
    Error(options.output, CannotWrite(project.reason));
    return kExitError;
  }
  if (!options.report.empty()) {
    const std::string text = WidthReport(analysis);
    const auto write = [&text](std::FILE* file) { return WriteAll(file, text); };
    // The report is written after the project, so a failure here still leaves the new project file
    // in place.
    const WriteResult report = WriteFileSafely(options.report, write, OutputKind::Text);
    if (!report) {
      Error(options.report, CannotWrite(report.reason));
      return kExitError;
    }
  }
  // The figures Analyze Widths shows, on one line.
  std::string summary = WidthAnalysisMessage(analysis, added);
  for (size_t at = summary.find('\n'); at != std::string::npos; at = summary.find('\n', at)) summary.replace(at, 1, "; ");
  std::fprintf(stderr, "corvo: %s: %s\n", options.rom.c_str(), summary.c_str());
  return kExitOk;
}

int RunExport(const ExportOptions& options) {
  const std::string base = SourceBaseName(options.rom);
  const FolderState state = InspectFolder(options.output);
  // Missing and NotAFolder both pass this check; an existing folder needs --force.
  if (state != FolderState::Missing && state != FolderState::NotAFolder && !options.force) {
    Error(options.output, "exists; --force writes into it");
    return kExitError;
  }
  // SourceFolderProblem is given the ROM and project paths, and a problem is reported before the
  // ROM or project is read.
  const std::string problem = SourceFolderProblem(options.output, base, {options.rom, options.project});
  if (!problem.empty()) {
    Error(options.output, problem + "; nothing was written");
    return kExitError;
  }

  if (!options.project.empty() && !ReadProject(options.project)) return kExitError;
  Rom rom;
  if (!ReadRom(options.rom, rom)) return kExitError;
  // An empty image is refused, so no source files are written for it.
  if (ImageSize(rom) == 0) {
    Error(options.rom, "the ROM image is empty; nothing was written");
    return kExitError;
  }
  const SourceExport source = ExportSource(rom, AnalyzeWidths(rom), base);
  if (const std::string failed = WriteSourceFiles(options.output, source); !failed.empty()) {
    Error(options.output, failed);
    return kExitError;
  }
  // What Source... shows, on one line.
  std::string summary = SourceExportSummary(options.output, source, ImageSize(rom));
  // The first ":\n" becomes ": " so a heading joins its first item without a "; ", and "Wrote
  // D:\nA\nB" becomes "Wrote D: A; B".
  if (const size_t colon = summary.find(":\n"); colon != std::string::npos) summary.replace(colon, 2, ": ");
  for (size_t at = summary.find('\n'); at != std::string::npos; at = summary.find('\n', at)) summary.replace(at, 1, "; ");
  std::fprintf(stderr, "corvo: %s: %s\n", options.rom.c_str(), summary.c_str());
  return kExitOk;
}

}  // namespace corvo_cli

// Labels taken from and given to the symbol files of other tools: ld65's label file (-Ln),
// ca65/ld65 debug information (--dbgfile), the [labels] symbol files of WLA-DX-style tools and
// an emulator debugger's label file. The format of a file read is recognised by its content.
//
// Where a symbol goes (the rules the help lists):
// - an address that the project's mapping turns into a file offset inside the image becomes a
//   long label, at the address the listing shows for that offset;
// - any other address (work RAM, hardware registers) goes by its low 16 bits in banks $00-$3F,
//   $80-$BF and $7E: below $0100 a direct-page label, below $8000 an absolute label, otherwise
//   a long label; in every other bank (the rest of $7E0000-$7FFFFF included) a long label.
// A name already used, or a value that already has a name of that kind, is a conflict: the
// project's label is kept or the file's taken, as the user chooses. Names the listing's
// assembler could not read back are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "corvo.h"
#include "model/edit_history.h"
#include "model/label_lookup.h"

namespace corvedit {

enum class SymbolFormat {
  Ld65Labels,      // al 80EEC6 .Name
  Ca65Debug,       // sym id=0,name="Name",...,val=0x80EEC6,...,type=lab
  WlaSymbols,      // [labels] then 80:EEC6 Name (or 80EEC6 Name)
  EmulatorLabels,  // SnesPrgRom:6EC6:Name[:comment], SnesWorkRam:, SnesSaveRam:, SnesRegister:
};
inline constexpr int kSymbolFormats = 4;

// The command line's names of the formats ("ld65", "dbg", "sym", "mlb"), their descriptions
// for the file dialogs and the usual extension of each.
const char* SymbolFormatName(SymbolFormat format);
std::optional<SymbolFormat> SymbolFormatNamed(std::string_view name);
FileFilter SymbolFormatFilter(SymbolFormat format);
// Every format the import reads, then each on its own, then all files.
std::vector<FileFilter> ImportFilters();
// The export's type list: each format on its own, in the enum's order.
std::vector<FileFilter> ExportFilters();
// The format of an export's file name, by its extension; nothing for another one.
std::optional<SymbolFormat> SymbolFormatOfPath(const std::string& path);

// The largest symbol file read, checked before it is read, and the most symbols one may hold.
inline constexpr uint64_t kMaxSymbolFileSize = uint64_t{64} << 20;
inline constexpr int kMaxFileSymbols = 4 * CORVO_MAX_LABELS;

// Whether the listing's assembler reads `name` back as the label it is: 1 to CORVO_MAX_NAME
// characters, each an ASCII letter or digit, "_", "." or "@", the first not a digit.
bool LabelNameReadable(std::string_view name);

// Why a symbol of the file did not become a label.
enum class SkipReason {
  Unreadable,     // a name the assembler could not read back (blanks, other characters)
  TooLong,        // a name longer than CORVO_MAX_NAME characters
  NoName,         // an emulator line with a comment only
  NameTwice,      // the file gives the name to another value too (the first is taken)
  ValueTwice,     // the file gives another name to the same label (the first is taken)
  OutsideImage,   // a ROM offset at or past the end of the image
  OtherMemory,    // an emulator line for memory other than the SNES's ROM, RAM and registers
  KeptProject,    // a conflict where the project's label was kept
  TableFull,      // no room left in the label's table
};
inline constexpr int kSkipReasons = 9;

// One symbol as the file gives it: a SNES address, or (emulator's ROM lines) a file offset.
struct FileSymbol {
  std::string name;
  uint32_t value = 0;
  bool fileOffset = false;
  int line = 0;  // where the file gives it, from 1
};

struct SymbolFile {
  SymbolFormat format = SymbolFormat::Ld65Labels;
  std::vector<FileSymbol> symbols;
  // Lines that hold no symbol this program reads, with the reason (NoName, OtherMemory).
  std::array<int, kSkipReasons> skipped{};
};

struct SymbolFileError {
  std::string text;  // a whole sentence naming the line where there is one
};

// Reads the text of a symbol file. A text that is no symbol file this program reads, or that
// is malformed (a line cut short, a bad hex number, an impossible count, too many symbols),
// gives the error and no symbols.
std::optional<SymbolFile> ParseSymbolFile(std::string_view text, SymbolFileError* error);

// Reads the file at `path`: at most kMaxSymbolFileSize bytes, else an error.
std::optional<SymbolFile> ReadSymbolFile(const std::string& path, SymbolFileError* error);

// A label to be: its kind, name and value (cut to the kind's width).
struct PlannedLabel {
  LabelKind kind = LabelKind::Long;
  std::string name;
  uint32_t value = 0;
};

// Where the symbol goes, by the rules above, in an image of `imageSize` bytes under the
// engine's mapping; nothing for a file offset outside the image.
std::optional<PlannedLabel> PlaceSymbol(const FileSymbol& symbol, uint32_t imageSize);

// A label of the file against the project's labels: the project's label with the same name
// (when it is another label) and the one of the same kind that already has the value (when
// it has another name). Either makes a conflict.
struct PlannedImport {
  PlannedLabel label;
  std::optional<PlannedLabel> sameName;
  std::optional<PlannedLabel> sameValue;
  bool Conflicts() const { return sameName.has_value() || sameValue.has_value(); }
};

struct ImportPlan {
  std::vector<PlannedImport> labels;        // in the file's order
  int conflicts = 0;                        // of the labels
  int unchanged = 0;                        // already in the project as they are
  std::array<int, kSkipReasons> skipped{};  // and why
  std::vector<std::string> unreadable;      // the names skipped as unreadable or too long
};

// What the file's symbols would do to the engine's tables now.
ImportPlan PlanImport(const SymbolFile& file, uint32_t imageSize);

enum class ConflictChoice { KeepProject, TakeFile };

struct ImportOutcome {
  int added = 0;
  int replaced = 0;  // conflicts where the file's label was taken
  int unchanged = 0;
  std::array<int, kSkipReasons> skipped{};
  std::vector<std::string> unreadable;
};

// Adds the planned labels as ONE undo step in `history`; a conflict goes as `choice` says.
// Where the file's label is taken, the project's label of that name goes first and a label
// that has the value is renamed (the engine's rule).
ImportOutcome ApplyImport(EditHistory& history, const ImportPlan& plan, ConflictChoice choice);

// The question asked before conflicts are resolved: how many and the first of them.
std::string ConflictQuestion(const ImportPlan& plan);
inline constexpr const char* kImportCaption = "Import Labels";
inline constexpr const char* kExportCaption = "Export Labels";

// "N labels added, N replaced, N skipped." and one line for each reason of the skipped.
std::string ImportMessage(const ImportOutcome& outcome);

// The whole import as the Labels menu runs it: reads the file, asks about conflicts through
// `host` (Yes takes the file's labels, No keeps the project's, Cancel imports nothing) unless
// `choice` decides them, applies and shows the outcome. False when nothing was imported (an
// error shown, or Cancel).
bool ImportLabelsFromFile(Host& host, Owner owner, EditHistory& history, uint32_t imageSize,
                          const std::string& path, std::optional<ConflictChoice> choice = std::nullopt);

// "Import Labels...": the file chosen in the open dialog, imported into the loaded project.
void RunImportLabels(Host& host, EditHistory& history, uint32_t imageSize);

struct ExportedSymbols {
  std::string text;
  int written = 0;
  // Labels written that an import would give another kind or value (an absolute label at
  // $8000 and above reads back as a long label, a long label at a RAM address as a direct-page
  // or absolute one...), and labels the format cannot hold at all (not written).
  int readBackOtherwise = 0;
  int notWritten = 0;
};

// The engine's labels as a file of `format`, for an image of `imageSize` bytes.
ExportedSymbols ExportSymbols(SymbolFormat format, uint32_t imageSize);

// "N labels written to the file." and the labels that read back otherwise or were left out.
std::string ExportMessage(const ExportedSymbols& exported);

// The whole export as the Labels menu runs it: the file's format from its name (the
// ld65 label file for an unknown extension), written through the safe writer; the outcome
// or the failure shown through `host`. False when nothing was written.
bool ExportLabelsToFile(Host& host, Owner owner, uint32_t imageSize, const std::string& path);

// "Export Labels...": the file chosen in the save dialog (its type gives the format).
void RunExportLabels(Host& host, uint32_t imageSize);

}  // namespace corvedit

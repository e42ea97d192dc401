/*
 * Reads, plans, applies and writes label files in four formats: ld65 label lists, ca65/ld65 debug
 * information, [labels] symbol files and emulator label files. An import runs ReadSymbolFile (a
 * size-capped read), ParseSymbolFile (the format judged from the first non-blank line, then one
 * parser filling a SymbolFile), PlanImport (each symbol placed as a direct-page, absolute or long
 * label by PlaceSymbol and compared with one snapshot of the engine's tables) and ApplyImport (the
 * plan carried out in one ChangeLabels step under the conflict choice). An export lists the
 * engine's labels, writes them in the chosen format and counts those that PlaceSymbol would read
 * back differently. The Run functions ask the host for a path and report through it.
 */
#include "labels/symbol_files.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "analysis/rom_addresses.h"
#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/input_file.h"

namespace corvedit {
namespace {

// kAddressMask keeps the 24 bits of a SNES address; kWorkRam and kWorkRamSize bound work RAM to
// $7E0000-$7FFFFF.
constexpr uint32_t kAddressMask = 0xFFFFFF;
constexpr uint32_t kWorkRam = 0x7E0000;
constexpr uint32_t kWorkRamSize = 0x20000;

// name is the key SymbolFormatNamed matches; description and pattern form a dialog filter, and the
// pattern without its * is the extension SymbolFormatOfPath matches.
struct FormatInfo {
  const char* name;
  const char* description;
  const char* pattern;
};

// clang-format off
constexpr FormatInfo kFormats[kSymbolFormats] = {
    {"ld65", "ld65 label file (*.lbl)",            "*.lbl"},
    {"dbg",  "ca65/ld65 debug information (*.dbg)", "*.dbg"},
    {"sym",  "[labels] symbol file (*.sym)",        "*.sym"},
    {"mlb",  "Emulator label file (*.mlb)",         "*.mlb"},
};
// clang-format on

const FormatInfo& Info(SymbolFormat format) { return kFormats[static_cast<int>(format)]; }

// Zero-padded upper-case hex of at least `digits` digits: Hex(0x1F, 4) is "001F", and with 1 digit
// there is no padding.
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Carriage returns are stripped with the blanks, so CRLF line ends and stray \r at either end are
// dropped.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to `maxDigits` hex digits and nothing else.
bool ParseHexField(std::string_view text, size_t maxDigits, uint32_t* value) {
  if (text.empty() || text.size() > maxDigits) return false;
  uint32_t result = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    result = result << 4 | static_cast<uint32_t>(digit);
  }
  *value = result;
  return true;
}

// The 12-digit cap keeps the sum far below uint64_t overflow (10^12 < 2^64), so the limit test
// sees the true value.
bool ParseDecimalField(std::string_view text, uint64_t limit, uint64_t* value) {
  if (text.empty() || text.size() > 12) return false;
  uint64_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + static_cast<uint64_t>(c - '0');
  }
  if (result > limit) return false;
  *value = result;
  return true;
}

// Splits on spaces and tabs only; a run of blanks gives no empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t begin = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    if (at > begin) words.push_back(line.substr(begin, at - begin));
  }
  return words;
}

// Reads the text line by line; each parser says what its lines hold.
class Reader {
 public:
  // Lines are views into `text`, so the text must outlive the Reader; empty text gives no lines,
  // and a final \n adds no empty line after it.
  Reader(std::string_view text, SymbolFileError* error) : m_error(error) {
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      m_lines.push_back(line);
      at = end + 1;
    }
  }

  const std::vector<std::string_view>& Lines() const { return m_lines; }

  // The message is stored only when an error holder was passed, and false comes back either way,
  // so a parser can end with `return reader.Fail(...)`.
  bool Fail(int line, const std::string& text) {
    if (m_error) m_error->text = "Line " + std::to_string(line) + ": " + text;
    return false;
  }
  bool Fail(const std::string& text) {
    if (m_error) m_error->text = text;
    return false;
  }

  // A symbol more; false (after the error) past the most a file may hold.
  bool Add(SymbolFile& file, FileSymbol symbol) {
    if (file.symbols.size() >= static_cast<size_t>(kMaxFileSymbols))
      return Fail(symbol.line, "the file holds more than " + std::to_string(kMaxFileSymbols) + " symbols.");
    file.symbols.push_back(std::move(symbol));
    return true;
  }

 private:
  std::vector<std::string_view> m_lines;
  SymbolFileError* m_error;
};

// Refuses values above $FFFFFF, e.g. 1000000 read from an 8-digit field.
bool AddressFits(Reader& reader, int line, uint32_t value) {
  if (value <= kAddressMask) return true;
  return reader.Fail(line, "the address " + Hex(value, 1) + " is beyond the 24 bits of a SNES address.");
}

// ld65 -Ln: "al 80EEC6 .Name" on every line.
bool ParseLd65(Reader& reader, SymbolFile& file) {
  int number = 0;
  for (std::string_view raw : reader.Lines()) {
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    const std::vector<std::string_view> words = Words(line);
    // The third word must be a dot followed by at least one character; later words are not
    // checked, as the name is taken from the line itself below.
    if (words.size() < 3 || words[0] != "al" || words[2].size() < 2 || words[2][0] != '.')
      return reader.Fail(number, "not an ld65 label line (al ADDRESS .NAME).");
    uint32_t value = 0;
    if (!ParseHexField(words[1], 8, &value))
      return reader.Fail(number, "'" + std::string(words[1]) + "' is not a hexadecimal address.");
    if (!AddressFits(reader, number, value)) return false;
    // The name runs to the end of the line, so that blanks in it show as such.
    const size_t nameAt = static_cast<size_t>(words[2].data() - line.data()) + 1;
    // For "al 80EEC6 .Main Loop" the name is "Main Loop" with the dot dropped and the value
    // 0x80EEC6; fileOffset is false because the number is a CPU address, which PlaceSymbol maps
    // later.
    if (!reader.Add(file, {std::string(line.substr(nameAt)), value, false, number})) return false;
  }
  return true;
}

// The fields of a debug information line: key=value pairs separated by commas, a value in
// double quotes running to its closing quote. False for a line cut short.
bool DebugFields(std::string_view text, std::vector<std::pair<std::string_view, std::string_view>>& fields) {
  fields.clear();
  size_t at = 0;
  while (at < text.size()) {
    const size_t equals = text.find('=', at);
    if (equals == std::string_view::npos) return false;
    const std::string_view key = text.substr(at, equals - at);
    size_t end = equals + 1;
    // A quoted value keeps its quotes and may hold commas and = signs; only the closing quote ends
    // it.
    if (end < text.size() && text[end] == '"') {
      end = text.find('"', end + 1);
      if (end == std::string_view::npos) return false;
      ++end;
    } else {
      end = std::min(text.find(',', end), text.size());
    }
    // A key with a comma in it means a field had no = sign, as with "a=1,b,c=2", where the second
    // key reads as "b,c"; the line is refused.
    if (key.empty() || key.find(',') != std::string_view::npos) return false;
    fields.emplace_back(key, text.substr(equals + 1, end - equals - 1));
    // After a quoted value the next character must be a comma, so name="x"y is refused.
    if (end < text.size() && text[end] != ',') return false;
    at = end + 1;
    if (end + 1 == text.size()) return false;  // a comma with nothing after it
  }
  return !fields.empty();
}

// The first match wins; a missing key gives an empty view, which callers treat like an empty
// value.
std::string_view Field(const std::vector<std::pair<std::string_view, std::string_view>>& fields, std::string_view key) {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return {};
}

// ca65/ld65 --dbgfile: "sym" lines with name, val and type=lab are labels; the "info" line
// says how many "sym" lines follow, so that a file cut short is noticed.
bool ParseCa65Debug(Reader& reader, SymbolFile& file) {
  std::vector<std::pair<std::string_view, std::string_view>> fields;
  std::optional<uint64_t> declared;
  uint64_t symLines = 0;
  int number = 0;
  for (std::string_view raw : reader.Lines()) {
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    size_t gap = 0;
    while (gap < line.size() && !IsBlank(line[gap])) ++gap;
    const std::string_view keyword = line.substr(0, gap);
    // Every non-blank line must be a keyword, a blank and well-formed fields, whatever the
    // keyword; lines with keywords other than info and sym are then ignored.
    if (gap == line.size() || !DebugFields(Trim(line.substr(gap)), fields))
      return reader.Fail(number, "a debug information line cut short or malformed.");
    if (keyword == "info") {
      uint64_t count = 0;
      const std::string_view sym = Field(fields, "sym");
      // Without a sym count, `declared` stays empty and the count check at the end is not made; a
      // declared count above kMaxFileSymbols is refused at once.
      if (!sym.empty()) {
        if (!ParseDecimalField(sym, kMaxFileSymbols, &count))
          return reader.Fail(number, "the file declares " + std::string(sym) + " symbols; at most " +
                                         std::to_string(kMaxFileSymbols) + " are read.");
        declared = count;
      }
      continue;
    }
    if (keyword != "sym") continue;
    // Every sym line is counted, labels or not, since the info line's count covers all of them.
    ++symLines;
    const std::string_view name = Field(fields, "name");
    const std::string_view type = Field(fields, "type");
    if (name.empty() || type.empty()) return reader.Fail(number, "a sym line without its name or type.");
    if (type != "lab") continue;
    const std::string_view val = Field(fields, "val");
    uint32_t value = 0;
    // Values are 0x-prefixed hex or plain decimal; decimal is read into 64 bits and capped at
    // 0xFFFFFFFF before narrowing, so "16777216" parses and then fails AddressFits.
    const bool hex = StartsWith(val, "0x") || StartsWith(val, "0X");
    uint64_t decimal = 0;
    if (hex ? !ParseHexField(val.substr(2), 8, &value) : !ParseDecimalField(val, 0xFFFFFFFF, &decimal))
      return reader.Fail(number, "the label's value '" + std::string(val) + "' is not a number.");
    if (!hex) value = static_cast<uint32_t>(decimal);
    if (!AddressFits(reader, number, value)) return false;
    // Quotes are removed only when both ends have one; the name is otherwise kept as written.
    const bool quoted = name.size() >= 2 && name.front() == '"' && name.back() == '"';
    const std::string_view bare = quoted ? name.substr(1, name.size() - 2) : name;
    if (!reader.Add(file, {std::string(bare), value, false, number})) return false;
  }
  if (declared && symLines != *declared)
    return reader.Fail("The file holds " + std::to_string(symLines) + " of the " + std::to_string(*declared) +
                       " symbols its info line declares: it is cut short or malformed.");
  return true;
}

// A WLA-DX-style symbol file: "bb:aaaa Name" or "bbaaaa Name" in the [labels] section (or
// in a file without sections); ";" begins a comment; other sections are not read.
bool ParseWla(Reader& reader, SymbolFile& file) {
  // Starts true so that a file with no section headers is read whole.
  bool labels = true;
  int number = 0;
  for (std::string_view raw : reader.Lines()) {
    ++number;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return reader.Fail(number, "a section name without its closing ].");
      // Only an exact "[labels]" header turns reading on; any other header turns it off until the
      // next one.
      labels = line == "[labels]";
      continue;
    }
    if (!labels) continue;
    size_t gap = 0;
    while (gap < line.size() && !IsBlank(line[gap])) ++gap;
    const std::string_view address = line.substr(0, gap);
    const std::string_view name = Trim(line.substr(gap));
    if (name.empty()) return reader.Fail(number, "an address without a name (bb:aaaa NAME).");
    uint32_t value = 0;
    const size_t colon = address.find(':');
    if (colon != std::string_view::npos) {
      uint32_t bank = 0;
      uint32_t inBank = 0;
      // Each side takes 1 to 4 hex digits and the bank must then fit 8 bits: "80:EEC6" gives
      // 0x80EEC6, while "100:0000" is refused.
      if (!ParseHexField(address.substr(0, colon), 4, &bank) || !ParseHexField(address.substr(colon + 1), 4, &inBank))
        return reader.Fail(number, "'" + std::string(address) + "' is not a hexadecimal bank:address.");
      if (bank > 0xFF) return reader.Fail(number, "the bank " + Hex(bank, 2) + " is beyond $FF.");
      value = bank << 16 | inBank;
    } else if (!ParseHexField(address, 8, &value)) {
      return reader.Fail(number, "'" + std::string(address) + "' is not a hexadecimal address.");
    }
    if (!AddressFits(reader, number, value)) return false;
    if (!reader.Add(file, {std::string(name), value, false, number})) return false;
  }
  return true;
}

// The order matches kMemoryNames, which ExportSymbols indexes with these values; Other has no name
// there and EmulatorPlace never returns it.
enum class EmulatorMemory { PrgRom, WorkRam, SaveRam, Register, Other };

EmulatorMemory MemoryNamed(std::string_view name) {
  if (name == "SnesPrgRom") return EmulatorMemory::PrgRom;
  if (name == "SnesWorkRam") return EmulatorMemory::WorkRam;
  if (name == "SnesSaveRam") return EmulatorMemory::SaveRam;
  if (name == "SnesRegister") return EmulatorMemory::Register;
  return EmulatorMemory::Other;
}

// Whether the engine's mapping is HiROM-like: file offset 0 at the start of a bank.
bool HiRomMapping() { return (addr2snes(0) & 0xFFFF) == 0; }

// Save RAM as the cartridge maps it: LoROM from $700000 in 32 KiB banks, HiROM from $306000
// in 8 KiB windows.
uint32_t SaveRamAddress(uint32_t offset) {
  // Examples: the HiROM offset 0x2005 lies in window 1 and gives $316005; the LoROM offset 0x8005
  // lies in bank 1 and gives $710005.
  if (HiRomMapping()) return (0x30 + (offset >> 13)) << 16 | (0x6000 + (offset & 0x1FFF));
  return (0x70 + (offset >> 15)) << 16 | (offset & 0x7FFF);
}

// Accepts HiROM banks $30-$3F at $6000-$7FFF and LoROM banks $70-$7D at $0000-$7FFF, and nothing
// else; e.g. $710005 gives offset 0x8005 under LoROM.
std::optional<uint32_t> SaveRamOffset(uint32_t address) {
  const uint32_t bank = address >> 16;
  const uint32_t inBank = address & 0xFFFF;
  if (HiRomMapping()) {
    if (bank < 0x30 || bank > 0x3F || inBank < 0x6000 || inBank > 0x7FFF) return std::nullopt;
    return (bank - 0x30) << 13 | (inBank - 0x6000);
  }
  if (bank < 0x70 || bank > 0x7D || inBank > 0x7FFF) return std::nullopt;
  return (bank - 0x70) << 15 | inBank;
}

// An emulator debugger's label file: "SnesPrgRom:OFFSET:Name[:comment]" (OFFSET may be a
// range FIRST-LAST, which names FIRST), and the same for work RAM, save RAM and registers.
bool ParseEmulator(Reader& reader, SymbolFile& file) {
  int number = 0;
  for (std::string_view raw : reader.Lines()) {
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    const size_t first = line.find(':');
    const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    // Fewer than two colons is not a label line and stops the whole file.
    if (second == std::string_view::npos) return reader.Fail(number, "not a label line (MEMORY:OFFSET:NAME).");
    const EmulatorMemory memory = MemoryNamed(line.substr(0, first));
    if (memory == EmulatorMemory::Other) {
      // Lines for other memories are counted and skipped rather than refused, so the file's SNES
      // lines still import.
      ++file.skipped[static_cast<int>(SkipReason::OtherMemory)];
      continue;
    }
    std::string_view offsetText = line.substr(first + 1, second - first - 1);
    // For a range only FIRST is kept, though LAST must still be valid hex: "1000-100F" names
    // 0x1000.
    if (const size_t dash = offsetText.find('-'); dash != std::string_view::npos) {
      uint32_t last = 0;
      if (!ParseHexField(offsetText.substr(dash + 1), 8, &last))
        return reader.Fail(number, "'" + std::string(offsetText) + "' is not a hexadecimal range.");
      offsetText = offsetText.substr(0, dash);
    }
    uint32_t offset = 0;
    if (!ParseHexField(offsetText, 8, &offset))
      return reader.Fail(number, "'" + std::string(offsetText) + "' is not a hexadecimal offset.");
    std::string_view name = line.substr(second + 1);
    name = name.substr(0, name.find(':'));  // a comment follows the next colon
    if (name.empty()) {
      ++file.skipped[static_cast<int>(SkipReason::NoName)];
      continue;
    }
    // The offset stays the value until a memory case below maps it.
    FileSymbol symbol{std::string(name), offset, false, number};
    switch (memory) {
      case EmulatorMemory::PrgRom:
        // ROM offsets stay file offsets; PlaceSymbol turns them into addresses later and drops
        // those past the image.
        symbol.fileOffset = true;
        break;
      case EmulatorMemory::WorkRam:
        if (offset >= kWorkRamSize) return reader.Fail(number, "the offset " + Hex(offset, 1) + " is beyond work RAM.");
        // Work RAM offset 0x10 becomes $7E0010, and the largest offset, 0x1FFFF, becomes $7FFFFF.
        symbol.value = kWorkRam + offset;
        break;
      case EmulatorMemory::SaveRam:
        if (offset >= 0x80000) return reader.Fail(number, "the offset " + Hex(offset, 1) + " is beyond save RAM.");
        symbol.value = SaveRamAddress(offset);
        break;
      case EmulatorMemory::Register:
        // A register number is kept as the value unchanged.
        if (offset > 0xFFFF) return reader.Fail(number, "the register " + Hex(offset, 1) + " is beyond $FFFF.");
        break;
      case EmulatorMemory::Other:
        break;
    }
    if (!reader.Add(file, std::move(symbol))) return false;
  }
  return true;
}

// Needs a name after the first word, and a first word of "bb:aaaa" (1 to 4 hex digits on each
// side) or exactly six hex digits: "80EEC6 Main" matches, "8EEC6 Main" does not.
bool LooksLikeWlaLine(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 2) return false;
  uint32_t value = 0;
  const size_t colon = words[0].find(':');
  if (colon == std::string_view::npos) return words[0].size() == 6 && ParseHexField(words[0], 6, &value);
  return ParseHexField(words[0].substr(0, colon), 4, &value) && ParseHexField(words[0].substr(colon + 1), 4, &value);
}

// A word of letters and digits before the first colon, and a second colon later, as in
// "SnesPrgRom:6EC6:Name".
bool LooksLikeEmulatorLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : line.substr(0, colon))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return line.find(':', colon + 1) != std::string_view::npos;
}

// Only the first non-blank line is looked at, and the tests run in this order; a file whose first
// line fits none of them is refused even if later lines would fit. A first line starting with [ or
// ; selects the WLA format.
std::optional<SymbolFormat> RecogniseFormat(const std::vector<std::string_view>& lines) {
  for (std::string_view raw : lines) {
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    if (StartsWith(line, "version") && line.find("major=") != std::string_view::npos) return SymbolFormat::Ca65Debug;
    if (StartsWith(line, "al ") || StartsWith(line, "al\t")) return SymbolFormat::Ld65Labels;
    if (line.front() == '[' || line.front() == ';' || LooksLikeWlaLine(line)) return SymbolFormat::WlaSymbols;
    if (LooksLikeEmulatorLine(line)) return SymbolFormat::EmulatorLabels;
    return std::nullopt;
  }
  return std::nullopt;
}

// Both are indexed by the LabelKind value, so their order follows the enum's; the digits are the
// kind's width.
constexpr const char* kKindNames[] = {"direct-page", "absolute", "long"};
constexpr int kKindDigits[] = {2, 4, 6};

// For example, an absolute label at 0x2100 is described as "absolute 2100".
std::string Describe(const PlannedLabel& label) {
  const int k = static_cast<int>(label.kind);
  return std::string(kKindNames[k]) + " " + Hex(label.value, kKindDigits[k]);
}

// A label of the engine's tables: its kind and value, the name being the key it is found by.
struct HeldLabel {
  LabelKind kind;
  uint32_t value;
};

// Whether a label found by a name is the planned label of that name.
bool SameHeld(const HeldLabel& held, const PlannedLabel& label) {
  return held.kind == label.kind && held.value == label.value;
}

// The engine's tables read once: every name, and per kind the name each value shows (the last
// in table order, as the engine chooses). The names are the engine's own, valid until the
// tables change.
struct ProjectLabels {
  // byName keeps the first label of a name met in direct-page, absolute, long order, since emplace
  // does not overwrite; byValue keeps the last name of a value in each kind, since assignment
  // does.
  std::unordered_map<std::string_view, HeldLabel> byName;
  std::unordered_map<uint32_t, std::string_view> byValue[3];

  ProjectLabels() {
    byName.reserve(static_cast<size_t>(get_DPstack() + get_ABstack() + get_LGstack()));
    Read(LabelKind::DirectPage, get_DPlabel(), get_DPlabela(), get_DPstack());
    Read(LabelKind::Absolute, get_ABlabel(), get_ABlabela(), get_ABstack());
    Read(LabelKind::Long, get_LGlabel(), get_LGlabela(), get_LGstack());
  }

  // Value is the element type of the kind's value table; each value widens to uint32_t, both in
  // HeldLabel and as the byValue key.
  template <typename Value>
  void Read(LabelKind kind, char** names, const Value* values, int count) {
    byValue[static_cast<int>(kind)].reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      if (!names[i]) continue;
      byName.emplace(names[i], HeldLabel{kind, values[i]});
      byValue[static_cast<int>(kind)][values[i]] = names[i];
    }
  }
};

// The same casts as the dialog's Add, and the same results: 0 added, 2 table full, anything else
// refused.
int AddLabel(const PlannedLabel& label) {
  switch (label.kind) {
    case LabelKind::DirectPage:
      return AddDPLabel(label.name.c_str(), static_cast<uint8_t>(label.value));
    case LabelKind::Absolute:
      return AddABLabel(label.name.c_str(), static_cast<uint16_t>(label.value));
    case LabelKind::Long:
      break;
  }
  return AddLGLabel(label.name.c_str(), label.value);
}

// Plural(1, "label", "labels") is "1 label"; 0 takes the plural form.
std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Why a symbol was skipped, after its count.
constexpr const char* kSkipTexts[kSkipReasons] = {
    "the listing's assembler could not read the name back (blanks, or characters other than letters, digits, "
    "_ . and @)",
    "the name is longer than 64 characters",
    "the line has no name",
    "the file gives the name to another value too (the first was taken)",
    "the file names the same label already (the first name was taken)",
    "the ROM offset lies outside the image",
    "the line is for memory other than the SNES ROM, work RAM, save RAM and registers",
    "the project's label was kept",
    "the label's table is full",
};

// A label as an address-based format writes it: direct-page and absolute labels in bank 0.
uint32_t ExportAddress(const PlannedLabel& label) { return label.value; }

// A label's place in an emulator file: the memory it is in and the offset within that memory.
struct EmulatorLine {
  EmulatorMemory memory;
  uint32_t offset;
};

// Direct-page labels, and absolute labels below $2000, go to work RAM at the same offset; absolute
// labels from $2000 to $7FFF go to registers, and higher absolute values have no place. Long
// labels try ROM first, then work RAM, then save RAM. A nullopt leaves the label out, counted as
// notWritten.
std::optional<EmulatorLine> EmulatorPlace(const PlannedLabel& label, uint32_t imageSize) {
  switch (label.kind) {
    case LabelKind::DirectPage:
      return EmulatorLine{EmulatorMemory::WorkRam, label.value};
    case LabelKind::Absolute:
      if (label.value < 0x2000) return EmulatorLine{EmulatorMemory::WorkRam, label.value};
      if (label.value < 0x8000) return EmulatorLine{EmulatorMemory::Register, label.value};
      return std::nullopt;
    case LabelKind::Long:
      break;
  }
  // ROM is tried first, so a long address that RomOffset maps is written as a ROM offset;
  // otherwise $7E0010 gives SnesWorkRam offset 0x10.
  if (const std::optional<uint32_t> offset = analysis::RomOffset(imageSize, label.value))
    return EmulatorLine{EmulatorMemory::PrgRom, *offset};
  if (label.value >= kWorkRam && label.value < kWorkRam + kWorkRamSize)
    return EmulatorLine{EmulatorMemory::WorkRam, label.value - kWorkRam};
  if (const std::optional<uint32_t> offset = SaveRamOffset(label.value))
    return EmulatorLine{EmulatorMemory::SaveRam, *offset};
  return std::nullopt;
}

// Indexed by EmulatorMemory, so the first four enum values must keep this order.
constexpr const char* kMemoryNames[] = {"SnesPrgRom", "SnesWorkRam", "SnesSaveRam", "SnesRegister"};

// Labels come in table order within each kind: direct page first, then absolute, then long, with
// null slots skipped; this order is also the order of the written file.
std::vector<PlannedLabel> EngineLabels() {
  std::vector<PlannedLabel> labels;
  labels.reserve(static_cast<size_t>(get_DPstack() + get_ABstack() + get_LGstack()));
  for (int i = 0; i < get_DPstack(); ++i)
    if (get_DPlabel()[i]) labels.push_back({LabelKind::DirectPage, get_DPlabel()[i], get_DPlabela()[i]});
  for (int i = 0; i < get_ABstack(); ++i)
    if (get_ABlabel()[i]) labels.push_back({LabelKind::Absolute, get_ABlabel()[i], get_ABlabela()[i]});
  for (int i = 0; i < get_LGstack(); ++i)
    if (get_LGlabel()[i]) labels.push_back({LabelKind::Long, get_LGlabel()[i], get_LGlabela()[i]});
  return labels;
}

// Runs the import's placement on what was written; a different kind or value means the file would
// bring the label back otherwise. For example, a long label at $000010 reads back as a direct-page
// label unless that address lies in the image.
bool ReadsBackAs(const FileSymbol& symbol, const PlannedLabel& label, uint32_t imageSize) {
  const std::optional<PlannedLabel> placed = PlaceSymbol(symbol, imageSize);
  return placed && placed->kind == label.kind && placed->value == label.value;
}

}  // namespace

const char* SymbolFormatName(SymbolFormat format) { return Info(format).name; }

std::optional<SymbolFormat> SymbolFormatNamed(std::string_view name) {
  for (int i = 0; i < kSymbolFormats; ++i)
    if (name == kFormats[i].name) return static_cast<SymbolFormat>(i);
  return std::nullopt;
}

FileFilter SymbolFormatFilter(SymbolFormat format) { return {Info(format).description, Info(format).pattern}; }

// The first filter joins every pattern with ";" ("*.lbl;*.dbg;*.sym;*.mlb") so that all formats
// show at once; one filter per format and All Files follow.
std::vector<FileFilter> ImportFilters() {
  std::vector<FileFilter> filters;
  std::string all;
  for (const FormatInfo& info : kFormats) all += std::string(all.empty() ? "" : ";") + info.pattern;
  filters.push_back({"Symbol files (" + all + ")", all});
  for (int i = 0; i < kSymbolFormats; ++i) filters.push_back(SymbolFormatFilter(static_cast<SymbolFormat>(i)));
  filters.push_back({"All Files (*.*)", "*.*"});
  return filters;
}

// There is no combined or All Files filter here, since the extension of the chosen path selects
// the written format.
std::vector<FileFilter> ExportFilters() {
  std::vector<FileFilter> filters;
  for (int i = 0; i < kSymbolFormats; ++i) filters.push_back(SymbolFormatFilter(static_cast<SymbolFormat>(i)));
  return filters;
}

std::optional<SymbolFormat> SymbolFormatOfPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (int i = 0; i < kSymbolFormats; ++i)
    if (extension == kFormats[i].pattern + 1) return static_cast<SymbolFormat>(i);
  return std::nullopt;
}

// Allows letters, digits, _, . and @, no leading digit, and 1 to CORVO_MAX_NAME bytes; any byte
// above 127 fails, so Windows-1252 letters are refused.
bool LabelNameReadable(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(CORVO_MAX_NAME)) return false;
  if (name.front() >= '0' && name.front() <= '9') return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '.' && c != '@') return false;
  }
  return true;
}

// Each parser builds its names with std::string, so the result does not point into `text` after
// the Reader is gone.
std::optional<SymbolFile> ParseSymbolFile(std::string_view text, SymbolFileError* error) {
  Reader reader(text, error);
  const std::optional<SymbolFormat> format = RecogniseFormat(reader.Lines());
  if (!format) {
    reader.Fail(
        "The file is not a symbol file this program reads: an ld65 label file (al 80EEC6 .Name), ca65/ld65 debug "
        "information, a [labels] symbol file (80:EEC6 Name) or an emulator's label file (SnesPrgRom:6EC6:Name).");
    return std::nullopt;
  }
  SymbolFile file;
  file.format = *format;
  bool ok = false;
  switch (*format) {
    case SymbolFormat::Ld65Labels:
      ok = ParseLd65(reader, file);
      break;
    case SymbolFormat::Ca65Debug:
      ok = ParseCa65Debug(reader, file);
      break;
    case SymbolFormat::WlaSymbols:
      ok = ParseWla(reader, file);
      break;
    case SymbolFormat::EmulatorLabels:
      ok = ParseEmulator(reader, file);
      break;
  }
  // A parser that fails has already stored its message in `error`; any symbols it added are
  // dropped with the SymbolFile.
  if (!ok) return std::nullopt;
  return file;
}

std::optional<SymbolFile> ReadSymbolFile(const std::string& path, SymbolFileError* error) {
  std::string why;
  std::FILE* file = OpenForReading(path, &why);
  // The lambda closes the file before returning, so each early exit releases it; the success path
  // closes it itself and clears the handle.
  const auto fail = [&](const std::string& text) -> std::optional<SymbolFile> {
    if (error) error->text = text;
    if (file) std::fclose(file);
    return std::nullopt;
  };
  if (!file) return fail("The file cannot be opened: " + why + ".");
  if (std::fseek(file, 0, SEEK_END) != 0) return fail("The file cannot be read.");
  const long size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return fail("The file cannot be read.");
  // The size is checked before the buffer is allocated, so an oversized file takes no memory.
  if (static_cast<uint64_t>(size) > kMaxSymbolFileSize)
    return fail("The file is too large for a symbol file: at most 64 MiB (67,108,864 bytes) are read.");
  std::string text(static_cast<size_t>(size), '\0');
  // A short read, e.g. from a file that shrank after ftell, fails rather than parsing a text
  // padded with zero bytes.
  if (std::fread(text.data(), 1, text.size(), file) != text.size()) return fail("The file cannot be read.");
  std::fclose(file);
  file = nullptr;
  return ParseSymbolFile(text, error);
}

std::optional<PlannedLabel> PlaceSymbol(const FileSymbol& symbol, uint32_t imageSize) {
  if (symbol.fileOffset) {
    // File offsets past the image give nothing; inside it they become long labels at the engine's
    // address for that offset.
    if (symbol.value >= imageSize) return std::nullopt;
    return PlannedLabel{LabelKind::Long, symbol.name, addr2snes(symbol.value) & kAddressMask};
  }
  const uint32_t address = symbol.value & kAddressMask;
  // The listing names a line by the address it shows for the line's offset.
  if (const std::optional<uint32_t> offset = analysis::RomOffset(imageSize, address))
    return PlannedLabel{LabelKind::Long, symbol.name, addr2snes(*offset) & kAddressMask};
  const uint32_t bank = address >> 16;
  const uint32_t low = address & 0xFFFF;
  // Not in the image: in banks $00-$3F, $80-$BF and $7E, $0000-$00FF becomes a direct-page label
  // and $0100-$7FFF an absolute one, with the bank dropped. Anything else stays a long label at
  // the full address: $7E0010 gives direct page 10 and $801234 absolute 1234.
  const bool systemBank = bank <= 0x3F || (bank >= 0x80 && bank <= 0xBF) || bank == 0x7E;
  if (systemBank && low < 0x100) return PlannedLabel{LabelKind::DirectPage, symbol.name, low};
  if (systemBank && low < 0x8000) return PlannedLabel{LabelKind::Absolute, symbol.name, low};
  return PlannedLabel{LabelKind::Long, symbol.name, address};
}

// Each symbol passes four filters in order: an unreadable or too-long name (kept for the message),
// a place outside the image, a name already taken earlier in the file, and a value already taken
// for that kind earlier in the file. A survivor equal to a project label in name, kind and value
// counts as unchanged. Any other survivor is planned, noting the project's label of that name and
// the project's label at that value.
ImportPlan PlanImport(const SymbolFile& file, uint32_t imageSize) {
  ImportPlan plan;
  plan.skipped = file.skipped;
  const ProjectLabels project;
  // The file's names (kept in `file`) with the label each was taken as.
  std::unordered_map<std::string_view, HeldLabel> fileNames;
  std::unordered_set<uint32_t> fileValues[3];
  fileNames.reserve(file.symbols.size());
  for (std::unordered_set<uint32_t>& values : fileValues) values.reserve(file.symbols.size());
  plan.labels.reserve(file.symbols.size());
  const auto skip = [&plan](SkipReason reason) { ++plan.skipped[static_cast<int>(reason)]; };
  for (const FileSymbol& symbol : file.symbols) {
    // Both tests lead here; the counter chosen tells them apart, and every such name goes to one
    // list that ImportMessage later splits by length.
    if (symbol.name.size() > static_cast<size_t>(CORVO_MAX_NAME) || !LabelNameReadable(symbol.name)) {
      skip(symbol.name.size() > static_cast<size_t>(CORVO_MAX_NAME) ? SkipReason::TooLong : SkipReason::Unreadable);
      plan.unreadable.push_back(symbol.name);
      continue;
    }
    const std::optional<PlannedLabel> placed = PlaceSymbol(symbol, imageSize);
    if (!placed) {
      skip(SkipReason::OutsideImage);
      continue;
    }
    const int kind = static_cast<int>(placed->kind);
    if (const auto seen = fileNames.find(symbol.name); seen != fileNames.end()) {
      // The same label given twice (ld65 lists an exported label twice) is one label.
      if (!SameHeld(seen->second, *placed)) skip(SkipReason::NameTwice);
      continue;
    }
    // Values are unique per kind only: a direct-page $10 and an absolute $0010 can both be taken,
    // but a second long label at one address is skipped.
    if (!fileValues[kind].insert(placed->value).second) {
      skip(SkipReason::ValueTwice);
      continue;
    }
    // Only symbols that were taken are recorded, so a name skipped for its value can come again
    // later with another value.
    fileNames.emplace(symbol.name, HeldLabel{placed->kind, placed->value});

    PlannedImport entry{*placed, std::nullopt, std::nullopt};
    if (const auto named = project.byName.find(symbol.name); named != project.byName.end()) {
      if (SameHeld(named->second, *placed)) {
        ++plan.unchanged;
        continue;
      }
      // The project has this name with another kind or value; applying the plan removes that label
      // first.
      entry.sameName = PlannedLabel{named->second.kind, symbol.name, named->second.value};
    }
    // Compared with the name the engine shows for the value, the last in table order; a project
    // label at this value with the same name is no conflict.
    if (const auto valued = project.byValue[kind].find(placed->value);
        valued != project.byValue[kind].end() && valued->second != symbol.name)
      entry.sameValue = PlannedLabel{placed->kind, std::string(valued->second), placed->value};
    if (entry.Conflicts()) ++plan.conflicts;
    plan.labels.push_back(std::move(entry));
  }
  return plan;
}

ImportOutcome ApplyImport(EditHistory& history, const ImportPlan& plan, ConflictChoice choice) {
  ImportOutcome outcome;
  outcome.skipped = plan.skipped;
  outcome.unchanged = plan.unchanged;
  outcome.unreadable = plan.unreadable;
  // All entries run inside one ChangeLabels call, so the whole import is one step of the edit
  // history.
  ChangeLabels(history, [&] {
    for (const PlannedImport& entry : plan.labels) {
      // KeepProject skips only conflicting entries; the others are added under either choice.
      if (entry.Conflicts() && choice == ConflictChoice::KeepProject) {
        ++outcome.skipped[static_cast<int>(SkipReason::KeptProject)];
        continue;
      }
      // The project's label of that name goes first; a label that has the value is renamed
      // in place by the add.
      if (entry.sameName) KillLabel(entry.sameName->name.c_str());
      const int result = AddLabel(entry.label);
      if (result == 2) {
        ++outcome.skipped[static_cast<int>(SkipReason::TableFull)];
      } else if (result != 0) {
        ++outcome.skipped[static_cast<int>(SkipReason::KeptProject)];
      } else if (entry.Conflicts()) {
        ++outcome.replaced;
      } else {
        ++outcome.added;
      }
    }
  });
  return outcome;
}

std::string ConflictQuestion(const ImportPlan& plan) {
  constexpr int kShown = 8;
  std::string text = Plural(plan.conflicts, "label of the file conflicts", "labels of the file conflict") +
                     " with the project's labels:\n";
  int shown = 0;
  for (const PlannedImport& entry : plan.labels) {
    if (!entry.Conflicts()) continue;
    // At most 8 conflicts are listed; at the ninth the loop adds the rest as a count and stops, so
    // 11 conflicts show 8 lines and "... and 3 more".
    if (shown++ == kShown) {
      text += "  ... and " + std::to_string(plan.conflicts - kShown) + " more\n";
      break;
    }
    // Names are held as Windows-1252 and converted to UTF-8 only for display.
    text += "  " + Windows1252ToUtf8(entry.label.name) + " (" + Describe(entry.label) + "): ";
    if (entry.sameName) text += "the project's " + Windows1252ToUtf8(entry.sameName->name) + " is " + Describe(*entry.sameName);
    if (entry.sameName && entry.sameValue) text += "; ";
    if (entry.sameValue)
      text += Describe(*entry.sameValue) + " is the project's " + Windows1252ToUtf8(entry.sameValue->name);
    text += "\n";
  }
  // The three answers map onto the switch in ImportLabelsFromFile: Yes takes the file's labels, No
  // keeps the project's, and Cancel imports nothing.
  return text + "\nTake the file's labels (Yes), keep the project's (No), or import nothing (Cancel)?";
}

std::string ImportMessage(const ImportOutcome& outcome) {
  int skipped = 0;
  for (int count : outcome.skipped) skipped += count;
  std::string text = "Labels imported: " + std::to_string(outcome.added) + " added, " +
                     std::to_string(outcome.replaced) + " replaced, " + std::to_string(skipped) + " skipped.";
  if (outcome.unchanged > 0)
    text += "\n" + Plural(outcome.unchanged, "label was", "labels were") + " in the project already.";
  // One line per non-zero reason in enum order; only the unreadable and too-long reasons list
  // example names.
  for (int reason = 0; reason < kSkipReasons; ++reason) {
    if (outcome.skipped[reason] == 0) continue;
    text += "\n" + std::to_string(outcome.skipped[reason]) + " skipped: " + kSkipTexts[reason];
    const bool names = reason == static_cast<int>(SkipReason::Unreadable) || reason == static_cast<int>(SkipReason::TooLong);
    if (!names) continue;
    // A few of the names, as the file gives them.
    std::string examples;
    int listed = 0;
    const bool tooLong = reason == static_cast<int>(SkipReason::TooLong);
    for (const std::string& name : outcome.unreadable) {
      // The list holds both kinds of rejected name; the length test, the same one PlanImport uses,
      // decides which reason a name belongs to.
      if ((name.size() > static_cast<size_t>(CORVO_MAX_NAME)) != tooLong) continue;
      // At most three names, each cut to 70 bytes, so long names cannot swamp the message.
      if (listed++ == 3) break;
      examples += std::string(examples.empty() ? "" : ", ") + "\"" + Windows1252ToUtf8(name.substr(0, 70)) + "\"";
    }
    if (!examples.empty()) text += " (" + examples + ")";
  }
  return text;
}

bool ImportLabelsFromFile(Host& host, Owner owner, EditHistory& history, uint32_t imageSize, const std::string& path,
                          std::optional<ConflictChoice> choice) {
  SymbolFileError error;
  const std::optional<SymbolFile> file = ReadSymbolFile(path, &error);
  if (!file) {
    host.Message(owner, "The labels could not be imported.\n\n" + error.text, kImportCaption, Buttons::Ok,
                 Icon::Exclamation);
    return false;
  }
  const ImportPlan plan = PlanImport(*file, imageSize);
  // With `choice` given, the question is never asked; with no choice and no conflicts KeepProject
  // is used, which changes nothing since no entry conflicts.
  ConflictChoice decided = choice.value_or(ConflictChoice::KeepProject);
  if (plan.conflicts > 0 && !choice) {
    switch (host.Message(owner, ConflictQuestion(plan), kImportCaption, Buttons::YesNoCancel, Icon::Exclamation)) {
      case Answer::Yes:
        decided = ConflictChoice::TakeFile;
        break;
      case Answer::No:
        decided = ConflictChoice::KeepProject;
        break;
      // Cancel, or any other answer, returns false before ApplyImport, leaving the labels and the
      // history as they were.
      default:
        return false;
    }
  }
  const ImportOutcome outcome = ApplyImport(history, plan, decided);
  host.Message(owner, ImportMessage(outcome), kImportCaption);
  return true;
}

void RunImportLabels(Host& host, EditHistory& history, uint32_t imageSize) {
  const std::optional<std::string> path = host.OpenFileName(Owner::Frame, FileKind::Labels, ImportFilters(), "");
  if (!path) return;
  // The next import starts in the folder of a file that could be read.
  if (ImportLabelsFromFile(host, Owner::Frame, history, imageSize, *path)) host.FileUsed(FileKind::Labels, *path);
}

ExportedSymbols ExportSymbols(SymbolFormat format, uint32_t imageSize) {
  ExportedSymbols exported;
  const std::vector<PlannedLabel> labels = EngineLabels();
  std::string& out = exported.text;
  // Each written line is tallied and checked with ReadsBackAs, using the FileSymbol that the
  // matching parser would build from that line.
  const auto count = [&](const FileSymbol& symbol, const PlannedLabel& label) {
    ++exported.written;
    if (!ReadsBackAs(symbol, label, imageSize)) ++exported.readBackOtherwise;
  };
  switch (format) {
    case SymbolFormat::Ld65Labels:
      for (const PlannedLabel& label : labels) {
        out += "al " + Hex(ExportAddress(label), 6) + " ." + label.name + "\n";
        // Values go out as 6-digit addresses: an absolute label at $2100 is written "al 002100
        // .Name".
        count({label.name, ExportAddress(label)}, label);
      }
      break;
    case SymbolFormat::Ca65Debug: {
      out += "version\tmajor=2,minor=0\n";
      // The info line's sym count equals the number of sym lines written below, so
      // ParseCa65Debug's count check passes on this file.
      out += "info\tcsym=0,file=0,lib=0,line=0,mod=0,scope=0,seg=0,span=0,sym=" + std::to_string(labels.size()) +
             ",type=0\n";
      constexpr const char* kSizes[] = {"zeropage", "absolute", "far"};
      int id = 0;
      for (const PlannedLabel& label : labels) {
        // Ids run from 0 in EngineLabels order, and addrsize follows the kind through kSizes.
        out += "sym\tid=" + std::to_string(id++) + ",name=\"" + label.name +
               "\",addrsize=" + kSizes[static_cast<int>(label.kind)] + ",val=0x" + Hex(ExportAddress(label), 1) +
               ",type=lab\n";
        count({label.name, ExportAddress(label)}, label);
      }
      break;
    }
    case SymbolFormat::WlaSymbols:
      out += "; wla symbolic information file\n[labels]\n";
      for (const PlannedLabel& label : labels) {
        const uint32_t address = ExportAddress(label);
        // Always written as bank:address, e.g. a long label at $80EEC6 gives "80:EEC6 Name".
        out += Hex(address >> 16, 2) + ":" + Hex(address & 0xFFFF, 4) + " " + label.name + "\n";
        count({label.name, address}, label);
      }
      break;
    case SymbolFormat::EmulatorLabels:
      for (const PlannedLabel& label : labels) {
        const std::optional<EmulatorLine> line = EmulatorPlace(label, imageSize);
        if (!line) {
          ++exported.notWritten;
          continue;
        }
        // Hex(offset, 4) pads to at least four digits: work RAM offset 0x10 is written 0010, and a
        // ROM offset 0x1234A is written 1234A.
        out += std::string(kMemoryNames[static_cast<int>(line->memory)]) + ":" + Hex(line->offset, 4) + ":" +
               label.name + "\n";
        // The symbol is rebuilt as ParseEmulator would rebuild it, so ReadsBackAs compares the
        // value the import would see.
        FileSymbol symbol{label.name, line->offset, line->memory == EmulatorMemory::PrgRom};
        if (line->memory == EmulatorMemory::WorkRam) symbol.value = kWorkRam + line->offset;
        if (line->memory == EmulatorMemory::SaveRam) symbol.value = SaveRamAddress(line->offset);
        count(symbol, label);
      }
      break;
  }
  return exported;
}

std::string ExportMessage(const ExportedSymbols& exported) {
  std::string text = Plural(exported.written, "label", "labels") + " written to the file.";
  if (exported.readBackOtherwise > 0)
    text += "\n" + Plural(exported.readBackOtherwise, "of them is", "of them are") +
            " read back as another kind of label or at another address (the import places labels by address).";
  if (exported.notWritten > 0)
    text += "\n" + Plural(exported.notWritten, "label was", "labels were") +
            " left out: the format has no place for their addresses.";
  return text;
}

bool ExportLabelsToFile(Host& host, Owner owner, uint32_t imageSize, const std::string& path) {
  // An unknown or missing extension exports in the ld65 format.
  const SymbolFormat format = SymbolFormatOfPath(path).value_or(SymbolFormat::Ld65Labels);
  const ExportedSymbols exported = ExportSymbols(format, imageSize);
  const WriteResult written =
      WriteFileSafely(path, [&exported](std::FILE* file) { return WriteAll(file, exported.text); }, OutputKind::Text);
  if (!written) {
    host.Message(owner, WithReason("The labels could not be exported.", written.reason), kExportCaption,
                 Buttons::Ok, Icon::Exclamation);
    return false;
  }
  host.Message(owner, ExportMessage(exported), kExportCaption);
  return true;
}

}  // namespace corvedit

namespace corvedit {

void RunExportLabels(Host& host, uint32_t imageSize) {
  const std::optional<std::string> path = host.SaveFileName(Owner::Frame, FileKind::Labels, ExportFilters(), "");
  if (!path) return;
  // Import and export both pass FileKind::Labels to the host, and only a completed export is
  // recorded.
  if (ExportLabelsToFile(host, Owner::Frame, imageSize, *path)) host.FileUsed(FileKind::Labels, *path);
}

}  // namespace corvedit

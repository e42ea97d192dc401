#include "dump/source_export.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "analysis/rom_addresses.h"
#include "common/cp1252.h"
#include "corvo.h"
#include "dump/link_layout.h"
#include "dump/source_names.h"
#include "model/control_flow.h"

namespace corvedit {
namespace {

// The internal header: 64 bytes from bank 0's $FFC0, where the processor finds its vectors.
constexpr uint32_t kHeaderAddress = 0xFFC0;
constexpr uint32_t kHeaderSize = 64;
constexpr size_t kBytesPerRow = 16;
// A run of one byte value this long or longer (padding, cleared tables) is written with .res,
// at most kFillLine bytes a line, so that addresses still show now and then (ca65 takes at
// most 65535).
constexpr uint32_t kFillRun = 64;
constexpr uint32_t kFillLine = 0x1000;
// How far ahead of a REP, SEP or label the width of the next immediate is looked for.
constexpr int kWidthLookahead = 64;
constexpr const char* kIndent = "        ";

enum class FieldKind { Text, Byte, Word, Bytes, Vector };

struct HeaderField {
  uint8_t at;
  uint8_t size;
  FieldKind kind;
  const char* name;
  const char* handler;  // a vector's name for the code it points to
};

// clang-format off
constexpr HeaderField kHeaderFields[] = {
    {0x00, 21, FieldKind::Text,   "title",                    ""},
    {0x15, 1,  FieldKind::Byte,   "map mode",                 ""},
    {0x16, 1,  FieldKind::Byte,   "cartridge type",           ""},
    {0x17, 1,  FieldKind::Byte,   "ROM size",                 ""},
    {0x18, 1,  FieldKind::Byte,   "RAM size",                 ""},
    {0x19, 1,  FieldKind::Byte,   "country",                  ""},
    {0x1A, 1,  FieldKind::Byte,   "licensee",                 ""},
    {0x1B, 1,  FieldKind::Byte,   "version",                  ""},
    {0x1C, 2,  FieldKind::Word,   "checksum complement",      ""},
    {0x1E, 2,  FieldKind::Word,   "checksum",                 ""},
    {0x20, 4,  FieldKind::Bytes,  "unused",                   ""},
    {0x24, 2,  FieldKind::Vector, "native COP vector",        "COP_native"},
    {0x26, 2,  FieldKind::Vector, "native BRK vector",        "BRK_native"},
    {0x28, 2,  FieldKind::Vector, "native ABORT vector",      "ABORT_native"},
    {0x2A, 2,  FieldKind::Vector, "native NMI vector",        "NMI_native"},
    {0x2C, 2,  FieldKind::Word,   "unused",                   ""},
    {0x2E, 2,  FieldKind::Vector, "native IRQ vector",        "IRQ_native"},
    {0x30, 4,  FieldKind::Bytes,  "unused",                   ""},
    {0x34, 2,  FieldKind::Vector, "emulation COP vector",     "COP_emulation"},
    {0x36, 2,  FieldKind::Word,   "unused",                   ""},
    {0x38, 2,  FieldKind::Vector, "emulation ABORT vector",   "ABORT_emulation"},
    {0x3A, 2,  FieldKind::Vector, "emulation NMI vector",     "NMI_emulation"},
    {0x3C, 2,  FieldKind::Vector, "emulation RESET vector",   "RESET"},
    {0x3E, 2,  FieldKind::Vector, "emulation IRQ/BRK vector", "IRQ_emulation"},
};
// clang-format on

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, uint32_t value, int digits) {
  char text[8];
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = kHexDigits[value & 15];
  out.append(text, static_cast<size_t>(digits));
}

std::string Hex(uint32_t value, int digits) {
  std::string text;
  AppendHex(text, value, digits);
  return text;
}

// The first file offset of the internal header, where all its bytes lie in one area.
std::optional<uint32_t> HeaderStart(uint32_t size, const std::vector<RomArea>& areas) {
  const std::optional<uint32_t> start = analysis::RomOffset(size, kHeaderAddress);
  if (!start || uint64_t{*start} + kHeaderSize > size) return std::nullopt;
  const RomArea& area = areas[AreaOf(areas, *start)];
  if (*start + kHeaderSize > area.End()) return std::nullopt;
  return start;
}

// The file offset at SNES address `address` when the mapping puts it exactly there.
std::optional<uint32_t> ExactOffset(uint32_t size, uint32_t address) {
  if (address > 0xFFFFFF) return std::nullopt;
  const uint32_t offset = snes2addr(address);
  if (offset >= size || (addr2snes(offset) & 0xFFFFFF) != address) return std::nullopt;
  return offset;
}

// Whether `length` is one the opcode's row can have.
bool LengthFits(uint8_t opcode, int length) {
  const CorvoOpcode& row = get_OpcodeTable()[opcode];
  if (row.kind == CORVO_IMM_A || row.kind == CORVO_IMM_X) return length == 2 || length == 3;
  return length == row.sizeClass + 1;
}

// The lines, taken in ascending order, that can be instruction lines: each lies wholly in the
// image and in one area (an instruction does not run over the end of its bank), overlaps
// neither a line taken before it nor the internal header, and has a length its opcode can
// have. The others are written as data.
std::vector<InstructionLine> FittingLines(const Rom& rom, const std::vector<RomArea>& areas,
                                          const std::vector<InstructionLine>& lines) {
  const uint32_t size = ImageSize(rom);
  const std::optional<uint32_t> header = HeaderStart(size, areas);
  std::vector<InstructionLine> kept;
  uint32_t free = 0;  // the first offset after the last line taken
  for (const InstructionLine& line : lines) {
    if (line.offset < free || line.length < 1 || line.length > 4 || uint64_t{line.offset} + line.length > size)
      continue;
    if (!LengthFits(rom.RomImage[line.offset], line.length)) continue;
    if (line.offset + line.length > areas[AreaOf(areas, line.offset)].End()) continue;
    if (header && line.offset < *header + kHeaderSize && line.offset + line.length > *header) continue;
    kept.push_back(line);
    free = line.offset + line.length;
  }
  return kept;
}

// What the analysis reached with one length and without a conflict, as far as it fits.
std::vector<InstructionLine> ChooseCodeIn(const Rom& rom, const WidthAnalysis& analysis, const std::vector<RomArea>& areas) {
  std::vector<InstructionLine> lines;
  lines.reserve(analysis.reached.size());
  for (const ReachedInstruction& r : analysis.reached)
    if (!r.conflict && std::popcount(r.lengths) == 1)
      lines.push_back({r.offset, static_cast<uint8_t>(std::countr_zero(r.lengths) + 1)});
  return FittingLines(rom, areas, lines);
}

// Text for a comment: the name as UTF-8, without the characters that would end the line.
std::string CommentText(std::string_view name) {
  std::string text = Windows1252ToUtf8(name);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

struct Symbol {
  std::string name;       // as written in the source
  std::string original;   // the project's name where the rule changed it, else empty; for a
                          // generated symbol the name it asks for
  uint32_t value = 0;     // the label's value; a placed symbol's SNES address
  bool placed = false;    // defined at its place in the image, else an equate
  uint32_t offset = 0;    // where placed
};

class SourceWriter {
 public:
  SourceWriter(const Rom& rom, const std::string& base)
      : m_rom(rom), m_image(rom.RomImage.data()), m_size(ImageSize(rom)), m_base(base), m_rows(get_OpcodeTable()) {
    m_areas = RomAreas(m_size);
    for (int op = 0; op < 256; ++op) m_flow[op] = FlowRowOf(static_cast<uint8_t>(op));
  }

  const std::vector<RomArea>& Areas() const { return m_areas; }

  SourceExport Write(const std::vector<InstructionLine>& code) {
    m_code = FittingLines(m_rom, m_areas, code);
    m_header = HeaderStart(m_size, m_areas);
    MarkCode();
    CollectSymbols();
    NameSymbols();

    SourceExport result;
    result.base = m_base;
    m_out.reserve(size_t{m_size} * 12 + 4096);
    Preamble();
    for (size_t i = 0; i < m_areas.size(); ++i) Area(i);
    result.source = std::move(m_out);
    result.lines = static_cast<size_t>(std::count(result.source.begin(), result.source.end(), '\n'));
    result.instructions = m_code.size();
    result.dataBytes = m_size - m_codeBytes;
    result.areas = m_areas.size();
    result.linkConfig = LinkConfig(m_areas, m_base);
    result.makefile = Makefile(m_base);
    return result;
  }

 private:
  enum : uint8_t { kData = 0, kStart = 1, kInside = 2 };

  const FlowRow* Flow(uint8_t opcode) const { return m_flow[opcode]; }

  // ---- Layout ----

  void MarkCode() {
    m_mark.assign(m_size, kData);
    for (const InstructionLine& line : m_code) {
      m_mark[line.offset] = kStart;
      for (uint32_t i = 1; i < line.length; ++i) m_mark[line.offset + i] = kInside;
      m_codeBytes += line.length;
    }
  }

  uint32_t AddressOf(uint32_t offset) const {
    if (const RomArea& here = m_areas[m_areaIndex]; offset >= here.offset && offset < here.End())
      return here.address + (offset - here.offset);
    const RomArea& area = m_areas[AreaOf(m_areas, offset)];
    return area.address + (offset - area.offset);
  }

  // ---- Symbols ----

  void CollectSymbols() {
    const int longCount = get_LGstack();
    char** longNames = get_LGlabel();
    const uint32_t* longValues = get_LGlabela();
    for (int i = 0; i < longCount; ++i) {
      Symbol symbol;
      symbol.original = longNames[i] ? longNames[i] : "";
      symbol.value = longValues[i];
      if (const std::optional<uint32_t> offset = ExactOffset(m_size, symbol.value)) {
        symbol.placed = true;
        symbol.offset = *offset;
      }
      m_longByValue[symbol.value] = static_cast<int>(m_symbols.size());  // the last one is the listing's
      m_symbols.push_back(std::move(symbol));
    }
    m_firstDirect = m_symbols.size();
    m_directByValue.fill(-1);
    for (int i = 0; i < get_DPstack(); ++i) {
      Symbol symbol;
      symbol.original = get_DPlabel()[i] ? get_DPlabel()[i] : "";
      symbol.value = get_DPlabela()[i];
      m_directByValue[symbol.value] = static_cast<int>(m_symbols.size());
      m_symbols.push_back(std::move(symbol));
    }
    m_firstAbsolute = m_symbols.size();
    m_absoluteByValue.assign(0x10000, -1);
    for (int i = 0; i < get_ABstack(); ++i) {
      Symbol symbol;
      symbol.original = get_ABlabel()[i] ? get_ABlabel()[i] : "";
      symbol.value = get_ABlabela()[i];
      m_absoluteByValue[symbol.value] = static_cast<int>(m_symbols.size());
      m_symbols.push_back(std::move(symbol));
    }
    m_firstGenerated = m_symbols.size();

    // The symbol the listing shows at each place: the last long label of that address.
    m_labelled.assign(m_size, false);
    for (size_t i = 0; i < m_firstDirect; ++i)
      if (m_symbols[i].placed) m_labelled[m_symbols[i].offset] = true;

    // A generated name for the code each vector points to (the reset vector's first), and for
    // every target of a branch, jump or call, that is an instruction line and has no long label.
    if (m_header) {
      std::vector<const HeaderField*> vectors;
      for (const HeaderField& field : kHeaderFields)
        if (field.kind == FieldKind::Vector) vectors.push_back(&field);
      std::stable_partition(vectors.begin(), vectors.end(),
                            [](const HeaderField* field) { return std::string_view(field->handler) == "RESET"; });
      for (const HeaderField* field : vectors)
        if (const std::optional<uint32_t> target = VectorTarget(*m_header + field->at)) Generate(*target, field->handler);
    }
    for (const InstructionLine& line : m_code) {
      const FlowRow* row = Flow(m_image[line.offset]);
      if (!row || (row->kind != FlowKind::Branch && row->kind != FlowKind::Jump && row->kind != FlowKind::Call))
        continue;
      const std::optional<uint32_t> target = DirectTarget(line, *row);
      if (target) Generate(*target);
    }

    for (size_t i = 0; i < m_symbols.size(); ++i)
      if (m_symbols[i].placed) m_placed.push_back({m_symbols[i].offset, static_cast<int>(i)});
    std::stable_sort(m_placed.begin(), m_placed.end(),
                     [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
  }

  // The file offset a branch, jump or call goes to, as the processor computes it, where that
  // is an instruction line: relative targets and absolute operands stay in the program bank.
  std::optional<uint32_t> DirectTarget(const InstructionLine& line, const FlowRow& row) const {
    const uint32_t address = AddressOf(line.offset);
    const uint8_t* b = m_image + line.offset;
    uint32_t target;
    switch (row.operand) {
      case FlowOperand::Relative8:
        target = (address & 0xFF0000) | ((address + 2 + static_cast<int8_t>(b[1])) & 0xFFFF);
        break;
      case FlowOperand::Relative16:
        target = (address & 0xFF0000) | ((address + 3 + static_cast<int16_t>(b[1] | b[2] << 8)) & 0xFFFF);
        break;
      case FlowOperand::Absolute:
        target = (address & 0xFF0000) | b[1] | b[2] << 8;
        break;
      case FlowOperand::Long:
        target = b[1] | b[2] << 8 | b[3] << 16;
        break;
      default:
        return std::nullopt;
    }
    const std::optional<uint32_t> offset = ExactOffset(m_size, target);
    if (!offset || m_mark[*offset] != kStart) return std::nullopt;
    return offset;
  }

  // The instruction line a vector of the header at `at` points to.
  std::optional<uint32_t> VectorTarget(uint32_t at) const {
    const uint32_t vector = m_image[at] | m_image[at + 1] << 8;
    const std::optional<uint32_t> offset = analysis::RomOffset(m_size, vector);
    if (!offset || m_mark[*offset] != kStart) return std::nullopt;
    return offset;
  }

  void Generate(uint32_t offset, std::string name = "") {
    if (m_labelled[offset]) return;
    Symbol symbol;
    symbol.value = addr2snes(offset) & 0xFFFFFF;
    symbol.original = name.empty() ? "L_" + Hex(symbol.value, 6) : std::move(name);
    symbol.placed = true;
    symbol.offset = offset;
    m_labelled[offset] = true;
    m_symbols.push_back(std::move(symbol));
  }

  // The project's names first, those that need no change before the others, then the
  // generated ones.
  void NameSymbols() {
    NamePool pool;
    for (Symbol& symbol : std::span(m_symbols).first(m_firstGenerated))
      if (IsAcceptableName(symbol.original)) symbol.name = pool.Claim(symbol.original);
    for (Symbol& symbol : std::span(m_symbols).first(m_firstGenerated))
      if (symbol.name.empty()) symbol.name = pool.Claim(AcceptableName(symbol.original));
    // Where the name is the project's, no comment needs to say what it was.
    for (Symbol& symbol : std::span(m_symbols).first(m_firstGenerated))
      if (symbol.name == symbol.original) symbol.original.clear();
    // A generated name is taken as it is unless a project name or a generated name of the same
    // address (images past the mapping's reach repeat addresses) has it.
    std::vector<bool> addressNamed(size_t{1} << 24);
    for (Symbol& symbol : std::span(m_symbols).subspan(m_firstGenerated)) {
      std::string wanted = AcceptableName(std::exchange(symbol.original, {}));
      const bool plain = wanted.size() == 8 && wanted.compare(0, 2, "L_") == 0;
      if (plain && !pool.Taken(wanted) && !addressNamed[symbol.value]) {
        addressNamed[symbol.value] = true;
        symbol.name = std::move(wanted);
      } else {
        symbol.name = pool.Claim(wanted);
      }
    }
  }

  const Symbol* ListingLong(uint32_t value) const {
    const auto found = m_longByValue.find(value);
    return found == m_longByValue.end() ? nullptr : &m_symbols[found->second];
  }
  const Symbol* ListingDirect(uint8_t value) const {
    return m_directByValue[value] < 0 ? nullptr : &m_symbols[m_directByValue[value]];
  }
  const Symbol* ListingAbsolute(uint16_t value) const {
    return m_absoluteByValue[value] < 0 ? nullptr : &m_symbols[m_absoluteByValue[value]];
  }
  const Symbol* PlacedAt(uint32_t offset) const {
    // The last of the symbols placed there: the last long label in table order (the one the
    // listing shows), else the generated name.
    if (!m_labelled[offset]) return nullptr;
    const auto after = std::upper_bound(m_placed.begin(), m_placed.end(), offset,
                                        [](uint32_t o, const Placed& p) { return o < p.offset; });
    return &m_symbols[std::prev(after)->symbol];
  }
  // A symbol whose value is exactly `address`: one at its place in the image, else a long
  // label's equate.
  const Symbol* SymbolAt(uint32_t address) const {
    if (const std::optional<uint32_t> offset = ExactOffset(m_size, address))
      if (const Symbol* placed = PlacedAt(*offset)) return placed;
    return ListingLong(address);
  }

  // ---- Text ----

  void Line(std::string_view text) {
    m_out += text;
    m_out += '\n';
    m_blank = text.empty();
  }
  void Blank() {
    if (!m_blank) Line("");
  }

  void Definition(const Symbol& symbol, std::string_view value) {
    std::string line = symbol.name + " = " + std::string(value);
    if (!symbol.original.empty()) line += " ; was \"" + CommentText(symbol.original) + "\"";
    Line(line);
  }

  void Preamble() {
    const std::string source = SourceFileName(m_base);
    Line("; " + source + ": the ROM image as ca65 source for the 65816, written by corvedit.");
    Line("; Build: " + BuildCommand(m_base));
    Line("; (or: make). The result is the ROM image byte for byte, without a copier header.");
    Line(";");
    Line("; The code is what the width analysis reached from the vectors and the long labels,");
    Line("; each instruction with the register widths it found; everything else is .byte data.");
    Line("; L_BBAAAA names a branch, jump or call target that has no label of the project, and");
    Line("; RESET, NMI_native and the like the code a vector points to.");
    Line("; Label names: every character other than A-Z, a-z, 0-9 and _ became _; a name that");
    Line("; starts with a digit or is a register (A X Y S), an address-size letter (Z F) or a");
    Line("; mnemonic got a _ in front; a name given before got _2, _3, ... after it.");
    Line("");
    Line(std::string(kIndent) + ".p816");
    Line(std::string(kIndent) + ".smart -");
    Line(std::string(kIndent) + ".a8");
    Line(std::string(kIndent) + ".i8");

    const auto equates = [this](const char* title, size_t from, size_t to, int digits) {
      std::vector<const Symbol*> listed;
      for (size_t i = from; i < to; ++i)
        if (!m_symbols[i].placed) listed.push_back(&m_symbols[i]);
      if (listed.empty()) return;
      std::stable_sort(listed.begin(), listed.end(), [](const Symbol* a, const Symbol* b) { return a->value < b->value; });
      Line("");
      Line(title);
      for (const Symbol* symbol : listed)
        Definition(*symbol, "$" + Hex(symbol->value, symbol->value > 0xFFFFFF ? 8 : digits));
    };
    equates("; Direct-page labels", m_firstDirect, m_firstAbsolute, 2);
    equates("; Absolute labels", m_firstAbsolute, m_firstGenerated, 4);
    equates("; Long labels of addresses outside the ROM image", 0, m_firstDirect, 6);
  }

  void Area(size_t index) {
    const RomArea& area = m_areas[index];
    Line("");
    Line(".segment \"" + area.name + "\"");
    Line("; $" + Hex(area.address, 6) + " to $" + Hex(area.address + area.size - 1, 6) + ", file offset $" +
         Hex(area.offset, 6));
    Line("");
    m_areaIndex = index;
    m_nextPlaced = static_cast<size_t>(
        std::lower_bound(m_placed.begin(), m_placed.end(), area.offset,
                         [](const Placed& p, uint32_t offset) { return p.offset < offset; }) -
        m_placed.begin());
    uint32_t offset = area.offset;
    bool wasCode = false;
    while (offset < area.End()) {
      if (m_header && offset == *m_header) {
        Blank();
        Header();
        offset += kHeaderSize;
        wasCode = false;
        continue;
      }
      if (m_mark[offset] == kStart) {
        if (!wasCode) Blank();
        wasCode = true;
        offset = Instruction(offset);
        continue;
      }
      if (wasCode) Blank();
      wasCode = false;
      offset = DataRow(offset, area.End());
    }
  }

  // Label lines for the symbols placed at `offset`, and equates relative to * for those
  // placed inside the `length` bytes from it.
  void Labels(uint32_t offset, uint32_t length) {
    while (m_nextPlaced < m_placed.size() && m_placed[m_nextPlaced].offset < offset + length) {
      const Placed& placed = m_placed[m_nextPlaced++];
      const Symbol& symbol = m_symbols[placed.symbol];
      if (placed.offset == offset) {
        m_out += symbol.name;
        m_out += ':';
        if (!symbol.original.empty()) m_out += " ; was \"" + CommentText(symbol.original) + "\"";
        // A generated name says which absolute label the listing shows for the address.
        if (static_cast<size_t>(placed.symbol) >= m_firstGenerated)
          if (const Symbol* shown = ListingAbsolute(static_cast<uint16_t>(symbol.value))) {
            m_out += " ; ";
            m_out += shown->name;
          }
        m_out += '\n';
        m_blank = false;
      } else {
        Definition(symbol, "* + " + std::to_string(placed.offset - offset));
      }
    }
  }

  bool LabelAt(uint32_t offset) const {
    return m_nextPlaced < m_placed.size() && m_placed[m_nextPlaced].offset == offset;
  }

  uint32_t DataRow(uint32_t offset, uint32_t end) {
    if (LabelAt(offset)) {
      Labels(offset, 1);
    }
    const uint32_t run = FillRun(offset, end);
    if (run >= kFillRun) {
      m_out += kIndent;
      m_out += ".res " + std::to_string(run) + ", $";
      AppendHex(m_out, m_image[offset], 2);
      m_out += " ; $";
      AppendHex(m_out, AddressOf(offset), 6);
      m_out += '\n';
      m_blank = false;
      return offset + run;
    }
    // A row ends at the next instruction, label, header, area end or 16-byte boundary.
    const uint32_t address = AddressOf(offset);
    uint32_t stop = offset + 1;
    while (stop < end && stop - offset < kBytesPerRow && ((address + (stop - offset)) & 15) != 0 &&
           m_mark[stop] == kData && !(m_header && stop == *m_header) &&
           !(m_nextPlaced < m_placed.size() && m_placed[m_nextPlaced].offset == stop))
      ++stop;
    m_out += kIndent;
    m_out += ".byte ";
    for (uint32_t i = offset; i < stop; ++i) {
      if (i != offset) m_out += ',';
      m_out += '$';
      AppendHex(m_out, m_image[i], 2);
    }
    m_out += " ; $";
    AppendHex(m_out, address, 6);
    m_out += '\n';
    m_blank = false;
    return stop;
  }

  // How many data bytes from `offset` have its value, up to the next label, header or `end`,
  // and at most kFillLine.
  uint32_t FillRun(uint32_t offset, uint32_t end) const {
    const uint32_t label = m_nextPlaced < m_placed.size() ? m_placed[m_nextPlaced].offset : UINT32_MAX;
    uint32_t stop = offset + 1;
    while (stop < end && stop - offset < kFillLine && m_image[stop] == m_image[offset] && m_mark[stop] == kData &&
           stop != label && !(m_header && stop == *m_header))
      ++stop;
    return stop - offset;
  }

  void Header() {
    Line("; The internal header and the interrupt vectors");
    const uint32_t start = *m_header;
    for (const HeaderField& field : kHeaderFields) {
      const uint32_t at = start + field.at;
      Labels(at, field.size);
      const uint8_t* b = m_image + at;
      std::string text = std::string(kIndent);
      switch (field.kind) {
        case FieldKind::Text: {
          bool printable = true;
          for (int i = 0; i < field.size; ++i) printable = printable && b[i] >= 0x20 && b[i] < 0x7F && b[i] != '"' && b[i] != '\\';
          if (printable) {
            text += ".byte \"" + std::string(reinterpret_cast<const char*>(b), field.size) + "\"";
            break;
          }
          [[fallthrough]];
        }
        case FieldKind::Byte:
        case FieldKind::Bytes:
          text += ".byte ";
          for (int i = 0; i < field.size; ++i) text += (i ? ",$" : "$") + Hex(b[i], 2);
          break;
        case FieldKind::Word:
          text += ".word $" + Hex(b[0] | b[1] << 8, 4);
          break;
        case FieldKind::Vector:
          if (const std::optional<uint32_t> target = VectorTarget(at); target && PlacedAt(*target))
            text += ".addr " + PlacedAt(*target)->name;
          else
            text += ".word $" + Hex(b[0] | b[1] << 8, 4);
          break;
      }
      text += " ; ";
      text += field.name;
      Line(text);
    }
    Line("");
  }

  // ---- Instructions ----

  uint32_t Instruction(uint32_t offset) {
    // Instructions are written in order.
    while (m_code[m_nextCode].offset < offset) ++m_nextCode;
    const InstructionLine& line = m_code[m_nextCode];
    const bool labelled = LabelAt(offset);
    Labels(offset, line.length);
    // A routine's widths stand under its label, ...
    if (labelled) EarlyWidths(offset, true, true, 0);
    const uint8_t* b = m_image + offset;
    const CorvoOpcode& row = m_rows[b[0]];
    if (row.kind == CORVO_IMM_A) Width(m_asmA, line.length == 3 ? 16 : 8, ".a");
    if (row.kind == CORVO_IMM_X) Width(m_asmX, line.length == 3 ? 16 : 8, ".i");

    m_out += kIndent;
    Mnemonic(b[0], row);
    Operand(offset, line.length, b, row);
    m_out += '\n';
    m_blank = false;
    // ... and a REP's or SEP's under it, where the immediates after it have them.
    if (b[0] == 0xC2 || b[0] == 0xE2)
      EarlyWidths(offset + line.length, (b[1] & 0x20) != 0, (b[1] & 0x10) != 0, b[0] == 0xC2 ? 16 : 8);

    // A routine ends where the processor cannot go on with the next instruction.
    if (const FlowRow* flow = Flow(b[0])) {
      const bool ends = flow->kind == FlowKind::Jump || flow->kind == FlowKind::Return ||
                        flow->kind == FlowKind::InterruptReturn || flow->kind == FlowKind::Stop ||
                        (flow->kind == FlowKind::Branch && !flow->next);
      if (ends) Blank();
    }
    return offset + line.length;
  }

  // Sets the assembler's widths, for the registers asked, to those of the first immediate of
  // each that follows on the straight path from `from` without data, a REP or SEP of that
  // register, or a jump or call between (where `implied` is not 0, only to that width). Where no
  // such immediate follows, the directive waits for the next immediate that needs it.
  void EarlyWidths(uint32_t from, bool a, bool x, int implied) {
    uint32_t p = from;
    for (int n = 0; (a || x) && n < kWidthLookahead && p < m_size && m_mark[p] == kStart; ++n) {
      uint32_t length = 1;
      while (p + length < m_size && m_mark[p + length] == kInside) ++length;
      const uint8_t op = m_image[p];
      const int width = length == 3 ? 16 : 8;
      if (a && m_rows[op].kind == CORVO_IMM_A) {
        if (!implied || implied == width) Width(m_asmA, width, ".a");
        a = false;
      }
      if (x && m_rows[op].kind == CORVO_IMM_X) {
        if (!implied || implied == width) Width(m_asmX, width, ".i");
        x = false;
      }
      if ((op == 0xC2 || op == 0xE2) && length == 2) {
        if (m_image[p + 1] & 0x20) a = false;
        if (m_image[p + 1] & 0x10) x = false;
      }
      // A call may come back with other widths; only a conditional branch surely goes on.
      const FlowRow* flow = Flow(op);
      if (flow && !(flow->kind == FlowKind::Branch && flow->next)) return;
      p += length;
    }
  }

  void Width(int& state, int wanted, const char* directive) {
    if (state == wanted) return;
    state = wanted;
    m_out += kIndent;
    m_out += directive;
    m_out += wanted == 16 ? "16\n" : "8\n";
    m_blank = false;
  }

  void Mnemonic(uint8_t opcode, const CorvoOpcode& row) {
    // The long call and jumps carry their own mnemonics in ca65.
    switch (opcode) {
      case 0x22:
        m_out += "jsl";
        return;
      case 0x5C:
      case 0xDC:
        m_out += "jml";
        return;
      default: {
        const char lower[3] = {static_cast<char>(row.mnemonic[0] | 0x20), static_cast<char>(row.mnemonic[1] | 0x20),
                               static_cast<char>(row.mnemonic[2] | 0x20)};
        m_out.append(lower, 3);
      }
    }
  }

  void Operand(uint32_t offset, uint32_t length, const uint8_t* b, const CorvoOpcode& row) {
    const std::string_view prefix = row.prefix;
    const std::string_view suffix = row.suffix;
    if (row.sizeClass == 0) {
      if (prefix == "a") m_out += " a";
      return;
    }
    m_out += ' ';
    if (row.kind == CORVO_RELATIVE) {
      Relative(offset, length, b);
      return;
    }
    if (row.kind == CORVO_IMM_A || row.kind == CORVO_IMM_X) {
      m_out += "#$";
      if (length == 3) AppendHex(m_out, b[1] | b[2] << 8, 4);
      else AppendHex(m_out, b[1], 2);
      return;
    }
    // The opening of the operand without its "$": "", "#", "(" or "[".
    const std::string_view open = prefix.substr(0, prefix.find('$'));
    const bool paren = !open.empty() && open != "#";
    switch (row.sizeClass) {
      case 1: {
        // BRK, COP and WDM take their signature byte bare.
        const bool bare = b[0] == 0x00 || b[0] == 0x02 || b[0] == 0x42;
        if (!bare) m_out += open;
        if (const Symbol* name = ListingDirect(b[1])) {
          m_out += name->name;
        } else {
          m_out += '$';
          AppendHex(m_out, b[1], 2);
        }
        m_out += suffix;
        return;
      }
      case 2: {
        if (b[0] == 0x44 || b[0] == 0x54) {
          // ca65 writes MVN and MVP as source bank, destination bank; the bytes hold them the
          // other way round.
          m_out += "#$" + Hex(b[2], 2) + ",#$" + Hex(b[1], 2);
          return;
        }
        const uint16_t word = static_cast<uint16_t>(b[1] | b[2] << 8);
        m_out += open;
        if (const Symbol* name = ListingAbsolute(word)) {
          // A value below $100 would be taken as a direct-page address.
          if (word < 0x100 && !paren) m_out += "a:";
          m_out += name->name;
        } else if (const Symbol* target = ProgramBankTarget(offset, b[0], word)) {
          // Only the low 16 bits go into the instruction. Outside parentheses ca65 takes a
          // symbol of the image's areas that way; inside them, and for a long label's equate
          // that lies outside bank 0, it is told so.
          if (paren || (!target->placed && target->value > 0xFFFF)) m_out += ".loword(" + target->name + ")";
          else m_out += target->name;
        } else {
          if (word < 0x100 && !paren) m_out += "a:";
          m_out += '$';
          AppendHex(m_out, word, 4);
        }
        m_out += suffix;
        return;
      }
      default: {
        const uint32_t value = b[1] | b[2] << 8 | b[3] << 16;
        const bool longJump = b[0] == 0x22 || b[0] == 0x5C;
        const Symbol* name = ListingLong(value);
        if (!name && longJump) name = SymbolAt(value);
        if (name) {
          // A symbol of the image's areas is an absolute one to ca65, so it is forced long;
          // JSL and JML are long whatever their operand.
          if (!longJump) m_out += "f:";
          m_out += name->name;
        } else {
          if (value < 0x10000 && !longJump) m_out += "f:";
          m_out += '$';
          AppendHex(m_out, value, 6);
        }
        m_out += suffix;
        return;
      }
    }
  }

  // The symbol a JMP or JSR with an absolute or (absolute,X) operand goes to or reads its
  // table at: the address in the instruction's own bank.
  const Symbol* ProgramBankTarget(uint32_t offset, uint8_t opcode, uint16_t word) const {
    if (opcode != 0x20 && opcode != 0x4C && opcode != 0x7C && opcode != 0xFC) return nullptr;
    return SymbolAt((AddressOf(offset) & 0xFF0000) | word);
  }

  // A relative operand: the symbol at the target where it lies in the same area without the
  // displacement wrapping around the bank, else *+n.
  void Relative(uint32_t offset, uint32_t length, const uint8_t* b) {
    const int displacement = length == 2 ? static_cast<int8_t>(b[1]) : static_cast<int16_t>(b[1] | b[2] << 8);
    const int n = static_cast<int>(length) + displacement;
    const uint32_t address = AddressOf(offset);
    const int64_t low = int64_t{address & 0xFFFF} + n;
    if (low >= 0 && low <= 0xFFFF) {
      const uint32_t target = (address & 0xFF0000) | static_cast<uint32_t>(low);
      const RomArea& area = m_areas[m_areaIndex];
      if (const std::optional<uint32_t> at = ExactOffset(m_size, target); at && *at >= area.offset && *at < area.End())
        if (const Symbol* symbol = PlacedAt(*at)) {
          m_out += symbol->name;
          return;
        }
    }
    m_out += '*';
    if (n > 0) m_out += "+" + std::to_string(n);
    if (n < 0) m_out += std::to_string(n);
  }

  struct Placed {
    uint32_t offset;
    int symbol;
  };

  const Rom& m_rom;
  const uint8_t* m_image;
  uint32_t m_size;
  std::string m_base;
  std::vector<InstructionLine> m_code;
  const CorvoOpcode* m_rows;
  std::array<const FlowRow*, 256> m_flow{};

  std::vector<RomArea> m_areas;
  std::optional<uint32_t> m_header;
  std::vector<uint8_t> m_mark;
  size_t m_codeBytes = 0;

  std::vector<Symbol> m_symbols;  // long, direct-page, absolute, generated
  size_t m_firstDirect = 0;
  size_t m_firstAbsolute = 0;
  size_t m_firstGenerated = 0;
  std::unordered_map<uint32_t, int> m_longByValue;
  std::array<int, 256> m_directByValue{};
  std::vector<int> m_absoluteByValue;
  std::vector<bool> m_labelled;  // by offset: a symbol is placed there
  std::vector<Placed> m_placed;                  // every placed symbol, by offset

  std::string m_out;
  bool m_blank = true;
  size_t m_areaIndex = 0;
  size_t m_nextPlaced = 0;
  size_t m_nextCode = 0;
  int m_asmA = 8;
  int m_asmX = 8;
};

}  // namespace

std::vector<InstructionLine> ChooseCode(const Rom& rom, const WidthAnalysis& analysis) {
  return ChooseCodeIn(rom, analysis, RomAreas(ImageSize(rom)));
}

std::string SourceBaseName(const std::string& romPath) {
  std::string name = romPath.substr(romPath.find_last_of("/\\") == std::string::npos ? 0 : romPath.find_last_of("/\\") + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  for (char& c : name) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
    if (!kept) c = '_';
  }
  // A leading - would read as an option, a leading . hides the file.
  if (!name.empty() && (name[0] == '-' || name[0] == '.')) name[0] = '_';
  return name.empty() ? "rom" : name;
}

SourceExport ExportSource(const Rom& rom, const std::vector<InstructionLine>& code, const std::string& base) {
  return SourceWriter(rom, base).Write(code);
}

SourceExport ExportSource(const Rom& rom, const WidthAnalysis& analysis, const std::string& base) {
  SourceWriter writer(rom, base);
  return writer.Write(ChooseCodeIn(rom, analysis, writer.Areas()));
}

}  // namespace corvedit

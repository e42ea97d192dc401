// Assembles demo.asm into the demo ROM with the engine's own assembler, gives it a valid
// LoROM internal header and checksum, and writes a project file with the source's labels.
//
// Usage: make_demo demo.asm demo.smc demo.cvj
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "corvo.h"

namespace {

constexpr uint32_t kRomSize = 0x40000;  // 256 KiB: eight LoROM banks, ROM size code 8
constexpr uint32_t kHeader = 0x7FC0;

struct Line {
  int number;
  std::string text;     // without comment, trimmed
  std::string target;   // the label after "; ->", if any
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

[[noreturn]] void Fail(int line, const std::string& what) {
  std::fprintf(stderr, "demo.asm:%d: %s\n", line, what.c_str());
  std::exit(1);
}

uint32_t Offset(uint32_t address) { return snes2addr(address); }

class Assembler {
 public:
  explicit Assembler(std::vector<Line> lines) : m_lines(std::move(lines)) {}

  void Classify() {
    for (size_t i = 0; i < m_lines.size(); ++i) {
      if (!m_lines[i].target.empty()) operandLabels[m_lines[i].target] = true;
      const std::string& t = m_lines[i].text;
      if (!t.empty() && t.back() == ':' && i + 1 < m_lines.size() && m_lines[i + 1].text.rfind('.', 0) == 0)
        operandLabels[t.substr(0, t.size() - 1)] = true;
    }
  }

  void Pass(bool final) {
    m_final = final;
    m_address = 0x8000;
    for (const Line& line : m_lines) Statement(line);
  }

  std::vector<uint8_t> rom = std::vector<uint8_t>(kRomSize, 0);
  std::map<std::string, uint32_t> labels;
  std::map<std::string, bool> operandLabels;  // branch targets and data: named in operands

 private:
  // {name} and {name:long} become the label's address in hex.
  std::string Substitute(const Line& line, std::string text) {
    size_t open;
    while ((open = text.find('{')) != std::string::npos) {
      size_t close = text.find('}', open);
      if (close == std::string::npos) Fail(line.number, "missing }");
      std::string name = text.substr(open + 1, close - open - 1);
      bool isLong = false;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ":long") == 0) {
        isLong = true;
        name.resize(name.size() - 5);
      }
      uint32_t value = 0;
      if (m_final) {
        auto found = labels.find(name);
        if (found == labels.end()) Fail(line.number, "unknown label " + name);
        value = found->second;
      }
      char hex[8];
      std::snprintf(hex, sizeof hex, isLong ? "%.6X" : "%.4X", value & (isLong ? 0xFFFFFF : 0xFFFF));
      text.replace(open, close - open + 1, hex);
    }
    return text;
  }

  void Emit(const Line& line, const std::vector<uint8_t>& bytes) {
    uint32_t at = Offset(m_address);
    if (at + bytes.size() > kHeader) Fail(line.number, "program runs into the header");
    if (m_final) std::memcpy(rom.data() + at, bytes.data(), bytes.size());
    m_address += static_cast<uint32_t>(bytes.size());
  }

  void Statement(const Line& line) {
    const std::string& t = line.text;
    if (t.empty()) return;
    if (t.back() == ':') {
      std::string name = t.substr(0, t.size() - 1);
      if (!m_final && labels.count(name)) Fail(line.number, "label defined twice: " + name);
      labels[name] = m_address;
      return;
    }
    if (t.rfind(".org ", 0) == 0) {
      m_address = static_cast<uint32_t>(std::stoul(Trim(t.substr(5)).substr(1), nullptr, 16));
      return;
    }
    if (t.rfind(".db ", 0) == 0) {
      std::vector<uint8_t> bytes;
      std::stringstream list(t.substr(4));
      std::string item;
      while (std::getline(list, item, ','))
        bytes.push_back(static_cast<uint8_t>(std::stoul(Trim(item).substr(1), nullptr, 16)));
      Emit(line, bytes);
      return;
    }
    if (t.rfind(".dw ", 0) == 0) {
      uint32_t value = static_cast<uint32_t>(std::stoul(Substitute(line, Trim(t.substr(4))), nullptr, 16));
      Emit(line, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
      return;
    }
    if (t.rfind(".ascii ", 0) == 0) {
      std::string text = Trim(t.substr(7));
      if (text.size() < 2 || text.front() != '"' || text.back() != '"') Fail(line.number, "bad text");
      Emit(line, std::vector<uint8_t>(text.begin() + 1, text.end() - 1));
      return;
    }

    std::string instruction = Substitute(line, t);
    unsigned char out[8] = {};
    if (ParseASM(instruction.c_str(), out) != 0) Fail(line.number, "not an instruction: " + instruction);
    int length = out[0];
    const CorvoOpcode& row = get_OpcodeTable()[out[1]];
    uint32_t start = m_address;
    Emit(line, std::vector<uint8_t>(out + 1, out + 1 + length));
    if (m_final && row.kind == CORVO_RELATIVE) CheckBranch(line, start, length, out);
  }

  void CheckBranch(const Line& line, uint32_t start, int length, const unsigned char* out) {
    int32_t displacement = length == 2 ? static_cast<int8_t>(out[2]) : static_cast<int16_t>(out[2] | out[3] << 8);
    uint32_t target = start + length + displacement;
    if (line.target.empty()) Fail(line.number, "branch without \"; -> label\"");
    auto found = labels.find(line.target);
    if (found == labels.end()) Fail(line.number, "unknown branch target " + line.target);
    if (found->second != target) {
      char message[128];
      std::snprintf(message, sizeof message, "branch lands at $%.6X, %s is at $%.6X", target,
                    line.target.c_str(), found->second);
      Fail(line.number, message);
    }
  }

  std::vector<Line> m_lines;
  bool m_final = false;
  uint32_t m_address = 0x8000;
};

std::vector<Line> ReadSource(const char* path) {
  std::ifstream in(path);
  if (!in) Fail(0, std::string("cannot read ") + path);
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    Line line{number, "", ""};
    bool quoted = false;
    size_t comment = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '"') quoted = !quoted;
      if (text[i] == ';' && !quoted) {
        comment = i;
        break;
      }
    }
    if (comment != std::string::npos) {
      std::string note = Trim(text.substr(comment + 1));
      if (note.rfind("->", 0) == 0) line.target = Trim(note.substr(2));
      text.resize(comment);
    }
    line.text = Trim(text);
    lines.push_back(line);
  }
  return lines;
}

void PutWord(std::vector<uint8_t>& rom, uint32_t at, uint32_t value) {
  rom[at] = static_cast<uint8_t>(value);
  rom[at + 1] = static_cast<uint8_t>(value >> 8);
}

void WriteHeader(std::vector<uint8_t>& rom, const std::map<std::string, uint32_t>& labels) {
  const char title[] = "CORVEDIT DEMO        ";  // 21 characters
  std::memcpy(rom.data() + kHeader, title, 21);
  rom[kHeader + 0x15] = 0x20;  // LoROM, slow ROM
  rom[kHeader + 0x16] = 0x00;  // ROM only
  rom[kHeader + 0x17] = 0x08;  // 2 Mbit
  rom[kHeader + 0x18] = 0x00;  // no RAM
  rom[kHeader + 0x19] = 0x01;  // America
  rom[kHeader + 0x1A] = 0x00;
  rom[kHeader + 0x1B] = 0x00;  // version
  uint16_t nmi = static_cast<uint16_t>(labels.at("nmi"));
  uint16_t unused = static_cast<uint16_t>(labels.at("unused"));
  for (uint32_t v = 0x20; v < 0x40; v += 2) PutWord(rom, kHeader + v, unused);
  PutWord(rom, kHeader + 0x2A, nmi);  // native NMI
  PutWord(rom, kHeader + 0x3C, static_cast<uint16_t>(labels.at("reset")));  // emulation RESET

  // The checksum is the sum of all bytes; complement and checksum bytes add the same to it
  // whatever their value, so it is taken over the image holding $FFFF and $0000.
  PutWord(rom, kHeader + 0x1C, 0xFFFF);
  PutWord(rom, kHeader + 0x1E, 0x0000);
  uint32_t sum = 0;
  for (uint8_t b : rom) sum += b;
  PutWord(rom, kHeader + 0x1C, (sum & 0xFFFF) ^ 0xFFFF);
  PutWord(rom, kHeader + 0x1E, sum & 0xFFFF);
}

bool WriteAll(const char* path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

// The project file: signature, the ROM's absolute path in a 260-byte field, label block.
bool WriteProject(const char* path, const std::string& romPath) {
  if (romPath.size() >= 260) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  char field[260] = {};
  std::memcpy(field, romPath.data(), romPath.size());
  bool ok = std::fwrite("SNES Corvidforgeworks Project File\x1A", 1, 35, file) == 35 &&
            std::fwrite(field, 1, sizeof field, file) == sizeof field && SaveLabel(file) == 0;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_demo demo.asm demo.smc demo.cvj\n");
    return 2;
  }
  set_mapping(32);
  set_fastrom(0);
  Assembler assembler(ReadSource(argv[1]));
  assembler.Pass(false);
  assembler.Pass(true);
  WriteHeader(assembler.rom, assembler.labels);
  if (!WriteAll(argv[2], assembler.rom)) Fail(0, std::string("cannot write ") + argv[2]);

  ClearLabelsAndNotes();
  assembler.Classify();
  for (const auto& [name, address] : assembler.labels) {
    // A listing line is named by a long label, an operand of two bytes by an absolute one.
    if (assembler.operandLabels.count(name)) AddABLabel(name.c_str(), static_cast<uint16_t>(address));
    else AddLGLabel(name.c_str(), address);
  }
  AddDPLabel("counter", 0x14);
  AddDPLabel("frames", 0x15);
  // The reset code switches X to 16 bits at once; the note keeps the listing in step from
  // the first line of the main loop on, wherever the listing starts.
  AddFlagChange(Offset(assembler.labels.at("mainloop")), 1, 0);
  std::string romPath = std::filesystem::absolute(argv[2]).string();
  if (!WriteProject(argv[3], romPath)) Fail(0, std::string("cannot write ") + argv[3]);
  return 0;
}

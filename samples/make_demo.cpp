// make_demo: assembles samples/demo.asm into a LoROM image with a valid internal header,
// using the engine's own assembler for every instruction line, and writes a project file
// beside it that holds the source's labels.
//
//   make_demo SOURCE ROM PROJECT
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "corvo.h"
#include "project/project.h"

namespace {

// Turns a small assembly source into a 256 KiB LoROM image, 0xFF wherever nothing is placed, and
// writes a project file that names that image. main keeps each nonblank line, without its comment,
// together with its line number. Assembler::Build declares every label, runs a layout pass that
// fixes each label's address, walks the lines again to write the bytes, and then fills the
// internal header with the title, vectors and checksum. The labels go into the engine through its
// free functions, where ParseASM, GetLabelValue and WriteProjectFile read them, so they must be
// declared before either pass. Every error is an exception whose message names the source line.
constexpr uint32_t kRomSize = 0x40000;   // 256 KiB: ROM size code 8
// File offset of the 64-byte internal header. Put refuses any byte that lands in 0x7FC0..0x7FFF,
// so code can never overlap what WriteHeader fills in.
constexpr uint32_t kHeader = 0x7FC0;     // LoROM internal header, no copier header

// A trimmed line with its comment removed and never blank. number counts from 1 over every line of
// the file, blank ones included, so Check's messages point at the real line.
struct SourceLine {
  int number;
  std::string text;
};

// Carriage returns are trimmed as well, so sources with CRLF line ends read the same. An all-blank
// line gives "".
std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Drops a comment that starts with ';' outside a quoted string.
std::string StripComment(const std::string& s) {
  // The quote flag flips at every '"', so in `.db "a;b" ; note` the first ';' is kept and the
  // second one cuts the line. An unclosed quote keeps the rest of the line.
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == ';' && !quoted) return s.substr(0, i);
  }
  return s;
}

// The text must be '$' followed by at least one character. stoul reads hex digits until the first
// character that is not one; a non-digit first character makes stoul throw, and main catches that
// as a std::exception.
uint32_t Hex(const std::string& text) {
  if (text.size() < 2 || text[0] != '$') throw std::runtime_error("expected $hex: " + text);
  return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// Splits at commas outside quotes and trims each item, keeping the quotes so that Pass can tell a
// string from a number. For example, `$01, "a,b", $02` gives three items. An empty last item is
// dropped; an empty middle item is kept as "".
std::vector<std::string> SplitList(const std::string& s) {
  std::vector<std::string> items;
  std::string item;
  bool quoted = false;
  for (char c : s) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      items.push_back(Trim(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (!Trim(item).empty()) items.push_back(Trim(item));
  return items;
}

// Holds the source lines, the image being filled, the current SNES address, and the label
// addresses that the layout pass records for the branch displacements of the emit pass.
class Assembler {
 public:
  // The image starts as kRomSize bytes of 0xFF; bytes that no directive or instruction writes keep
  // that value.
  explicit Assembler(std::vector<SourceLine> lines) : lines_(std::move(lines)), image_(kRomSize, 0xFF) {}

  std::vector<uint8_t> Build() {
    // Sets the engine's mapping to the map-mode value that the header later records (0x20), and
    // SlowROM, before any label or address is used.
    set_mapping(0x20);
    set_fastrom(0);
    DeclareLabels();
    Pass(false);  // lay out: every label gets its address
    Pass(true);   // emit
    WriteHeader();
    return image_;
  }

 private:
  // Every label exists before the first pass, with a distinct placeholder value, so that the
  // assembler already gives instructions that name it their final size.
  void DeclareLabels() {
    int next = 0;
    for (const SourceLine& line : lines_) {
      const std::string& t = line.text;
      if (t.rfind(".dp ", 0) == 0) {
        std::istringstream in(t.substr(4));
        std::string name, value;
        in >> name >> value;
        // `.dp NAME $HH` gets its real value at once, since it is no code address; only the low
        // byte of the number is kept.
        Check(AddDPLabel(name.c_str(), static_cast<uint8_t>(Hex(value))) == 0, line, "label");
      } else if (t.size() > 2 && t.compare(t.size() - 2, 2, "::") == 0) {
        // Checked before the single colon, because `Name::` also ends in ':'. The placeholder
        // 0xF00000 + next lies above 16 bits, so instructions that name the label already assemble
        // in the long form. For example, the first label, `Main::`, gets 0xF00000.
        Check(AddLGLabel(t.substr(0, t.size() - 2).c_str(), 0xF00000u + next++) == 0, line, "label");
      } else if (t.back() == ':') {
        // A `Name:` label gets next, cut to 16 bits, as its placeholder. Each label, long or
        // absolute, takes the next value of the same counter, so no two share one.
        Check(AddABLabel(t.substr(0, t.size() - 1).c_str(), static_cast<uint16_t>(next++)) == 0, line,
              "label");
      }
    }
  }

  // Both passes walk the same lines with the same sizes, because every label already has its final
  // size. The addresses recorded with emit false therefore hold when emit is true. pc_ starts at
  // $008000 unless `.org` moves it.
  void Pass(bool emit) {
    pc_ = 0x008000;
    for (const SourceLine& line : lines_) {
      const std::string& t = line.text;
      if (t.rfind(".org ", 0) == 0) {
        // `.org $018000` moves the output to that SNES address; Put translates it into a file
        // offset for each byte.
        pc_ = Hex(Trim(t.substr(5)));
      } else if (t.rfind(".title ", 0) == 0) {
        title_ = Trim(t.substr(7));
        // Drops the first and last characters, the quotes: `.title "DEMO"` gives DEMO.
        title_ = title_.substr(1, title_.size() - 2);
      } else if (t.rfind(".nmi ", 0) == 0) {
        nmi_ = Trim(t.substr(5));
      } else if (t.rfind(".reset ", 0) == 0) {
        reset_ = Trim(t.substr(7));
      } else if (t.rfind(".dp ", 0) == 0) {
        // declared already
      } else if (t.back() == ':') {
        // The name runs up to the first colon, so `Name::` and `Name:` both give Name. ModifyLabel
        // replaces the placeholder with the real address, and addresses_ keeps that address for
        // the branches in the emit pass.
        std::string name = t.substr(0, t.find(':'));
        ModifyLabel(name.c_str(), pc_);
        addresses_[name] = pc_;
      } else if (t.rfind(".db ", 0) == 0) {
        for (const std::string& item : SplitList(t.substr(4))) {
          if (item.front() == '"') {
            // A string item emits the characters between its quotes as raw bytes, with no
            // terminator; a `$` item emits the low byte of its value.
            for (size_t i = 1; i + 1 < item.size(); ++i) Put(emit, static_cast<uint8_t>(item[i]));
          } else {
            Put(emit, static_cast<uint8_t>(Hex(item)));
          }
        }
      } else if (t.rfind(".dw ", 0) == 0) {
        for (const std::string& item : SplitList(t.substr(4))) {
          // An item that is not `$hex` is a label read from the engine. In the layout pass a label
          // defined further on still holds its placeholder, which does not matter because a word
          // is two bytes either way. The bytes are written low byte first.
          uint32_t value = item.front() == '$' ? Hex(item) : static_cast<uint32_t>(GetLabelValue(item.c_str()));
          Put(emit, static_cast<uint8_t>(value));
          Put(emit, static_cast<uint8_t>(value >> 8));
        }
      } else if (t.front() == '.') {
        // A line that starts with '.' and matches none of the directives above stops the build.
        Check(false, line, "unknown directive");
      } else {
        // Any other line goes to ParseASM as an instruction, after any `@label` has been turned
        // into a displacement.
        Instruction(line, emit);
      }
    }
  }

  void Instruction(const SourceLine& line, bool emit) {
    std::string text = line.text;
    size_t at = text.find('@');
    if (at != std::string::npos) {
      // A branch to a label: the assembler takes the raw displacement from the next instruction.
      std::string name = text.substr(at + 1);
      // In the layout pass the displacement stays 0, only so that the line assembles to its size.
      // In the emit pass it counts from the end of a two-byte branch. For example, a branch at
      // $8010 to $8005 gives 0x8005 - 0x8012 = -13, written as $F3, so `BNE @Loop` becomes `BNE
      // $F3`.
      int32_t displacement = 0;
      if (emit) {
        auto target = addresses_.find(name);
        Check(target != addresses_.end(), line, "unknown branch target");
        displacement = static_cast<int32_t>(target->second) - static_cast<int32_t>(pc_ + 2);
        Check(displacement >= -128 && displacement <= 127, line, "branch out of range");
      }
      char operand[8];
      std::snprintf(operand, sizeof operand, "$%02X", static_cast<unsigned>(displacement & 0xFF));
      text = text.substr(0, at) + operand;
    }
    unsigned char out[8] = {};
    // ParseASM leaves the length in out[0] and the bytes from out[1] on; they are put one by one,
    // so pc_ advances by the instruction's size.
    Check(ParseASM(text.c_str(), out) == 0, line, "does not assemble");
    Put(emit, out[1]);
    for (int i = 2; i <= out[0]; ++i) Put(emit, out[i]);
  }

  void Put(bool emit, uint8_t byte) {
    // Each byte is translated from pc_ on its own, so a run that crosses a bank follows snes2addr.
    // Both passes make these checks, so the layout pass already catches code that overlaps the
    // header or runs past the image, even though it writes nothing.
    uint32_t offset = snes2addr(pc_);
    if (offset >= kHeader && offset < 0x8000) throw std::runtime_error("code overlaps the header");
    if (offset >= kRomSize) throw std::runtime_error("code beyond the image");
    if (emit) image_[offset] = byte;
    ++pc_;
  }

  void WriteHeader() {
    uint8_t* h = image_.data() + kHeader;
    std::fill(h, h + 0x40, 0x00);
    std::fill(h, h + 21, ' ');
    // The title takes at most 21 characters; a shorter one keeps the space padding set just above.
    for (size_t i = 0; i < title_.size() && i < 21; ++i) h[i] = static_cast<uint8_t>(title_[i]);
    h[0x15] = 0x20;  // map mode: LoROM, SlowROM
    h[0x16] = 0x00;  // ROM only
    h[0x17] = 0x08;  // 2 Mbit
    h[0x18] = 0x00;  // no RAM
    h[0x19] = 0x01;  // America
    auto word = [h](int at, uint32_t value) {
      h[at] = static_cast<uint8_t>(value);
      h[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    // The vectors are looked up by name only now, after both passes, so they hold the final label
    // addresses.
    word(0x2A, static_cast<uint32_t>(GetLabelValue(nmi_.c_str())));
    word(0x3C, static_cast<uint32_t>(GetLabelValue(reset_.c_str())));
    // The checksum covers the whole image with complement + checksum in place, whose four
    // bytes always add up to 0x1FE.
    word(0x1C, 0xFFFF);
    word(0x1E, 0x0000);
    uint32_t sum = 0;
    for (uint8_t byte : image_) sum += byte;
    // For example, a sum of 0x12345 gives a checksum of 0x2345 and a complement of 0xDCBA, whose
    // four bytes again add up to 0x1FE.
    word(0x1C, ~sum & 0xFFFF);
    word(0x1E, sum & 0xFFFF);
  }

  static void Check(bool ok, const SourceLine& line, const char* what) {
    if (!ok) throw std::runtime_error("line " + std::to_string(line.number) + ": " + what + ": " + line.text);
  }

  std::vector<SourceLine> lines_;
  std::vector<uint8_t> image_;
  // Filled by label lines in the layout pass and read only by branches in the emit pass.
  std::map<std::string, uint32_t> addresses_;
  uint32_t pc_ = 0;
  std::string title_, nmi_, reset_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_demo SOURCE ROM PROJECT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "make_demo: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<SourceLine> lines;
  std::string text;
  // Blank and comment-only lines are still counted, so number matches the line in the file.
  for (int number = 1; std::getline(in, text); ++number) {
    text = Trim(StripComment(text));
    if (!text.empty()) lines.push_back({number, text});
  }
  try {
    std::vector<uint8_t> image = Assembler(std::move(lines)).Build();
    std::FILE* out = std::fopen(argv[2], "wb");
    // fclose is checked as well, because a buffered write can fail only when the file is closed.
    if (!out || std::fwrite(image.data(), 1, image.size(), out) != image.size() || std::fclose(out) != 0) {
      std::fprintf(stderr, "make_demo: cannot write %s\n", argv[2]);
      return 1;
    }
    // The project names the ROM by its full path, as the editor does.
    const std::string romPath = std::filesystem::absolute(argv[2]).string();
    std::FILE* project = std::fopen(argv[3], "wb");
    // WriteProjectFile gets only the file and the ROM path; the labels it stores are those Build
    // left in the engine.
    if (!project || !corvedit::WriteProjectFile(project, romPath) || std::fclose(project) != 0) {
      std::fprintf(stderr, "make_demo: cannot write %s\n", argv[3]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_demo: %s\n", e.what());
    return 1;
  }
  return 0;
}

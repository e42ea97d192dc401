// Disassemble: one instruction of the ROM image becomes one listing line of three
// tab-separated columns (address label, bytes, instruction).
//
// Every line is built by copying into the caller's buffer: hex digits two at a time from a
// table, fixed texts and label texts as fixed-size blocks that the next field partly
// overwrites. Nothing is formatted with printf and nothing is allocated. A line with whole
// names in both label places fills CORVO_MAX_LINE, and no block reaches beyond it.
#include <array>
#include <cstring>

#include "corvo.h"
#include "engine.h"
#include "label_tables.h"

namespace corvo {
namespace {

// The instruction column of an opcode around its operand: `head` is the mnemonic and, when
// there is an operand or a prefix, a blank and the prefix ("LDA #$", "ASL a", "CLC");
// `tail` is the suffix. Both are zero-filled after their text, so copying `tail` with the
// byte after it also ends the line.
struct Parts {
  char head[8];
  uint8_t headLength;
  char tail[6];
  uint8_t tailLength;
};

std::array<Parts, 256> MakeParts() {
  std::array<Parts, 256> table{};
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = Row(static_cast<uint8_t>(op));
    Parts& parts = table[op];
    std::size_t n = 3;
    std::memcpy(parts.head, row.mnemonic, n);
    if (row.sizeClass > 0 || row.prefix[0] != '\0') {
      parts.head[n++] = ' ';
      for (const char* c = row.prefix; *c != '\0'; ++c) parts.head[n++] = *c;
    }
    parts.headLength = static_cast<uint8_t>(n);
    parts.tailLength = static_cast<uint8_t>(std::strlen(row.suffix));
    std::memcpy(parts.tail, row.suffix, parts.tailLength);
  }
  return table;
}

const std::array<Parts, 256> kParts = MakeParts();

// Writes the operand text of a row that has one and returns the position after it.
char* PutOperand(char* p, const CorvoOpcode& row, int length, const uint8_t* b, uint32_t address) {
  switch (row.sizeClass) {
    case 1:
      if (row.kind == CORVO_FIXED) return p + DirectPageText(b[1], p);
      if (row.kind == CORVO_RELATIVE) {
        const uint32_t target = address + static_cast<uint32_t>(static_cast<int8_t>(b[1])) + 2;
        return p + AbsoluteText(static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target), p);
      }
      // A width-dependent immediate is never named; its high byte comes first.
      if (length == 3) p = PutHex(p, b[2]);
      return PutHex(p, b[1]);
    case 2:
      if (row.kind == CORVO_RELATIVE) {
        // Computed on the whole address so that a carry or borrow reaches the bank.
        const auto displacement = static_cast<int16_t>(b[2] << 8 | b[1]);
        const uint32_t target = address + static_cast<uint32_t>(displacement) + 3;
        return p + LongText(static_cast<uint8_t>(target >> 16), static_cast<uint8_t>(target >> 8),
                            static_cast<uint8_t>(target), p);
      }
      return p + AbsoluteText(b[2], b[1], p);
    case 3:
      return p + LongText(b[3], b[2], b[1], p);
    default:
      return p;
  }
}

}  // namespace
}  // namespace corvo

using namespace corvo;

CORVO_API void Disassemble(const unsigned char* image, uint32_t size, uint32_t* offset, int track,
                           char* out) {
  DisassembleLine(image, size, offset, track, out);
}

CORVO_API int DisassembleLine(const unsigned char* image, uint32_t size, uint32_t* offset, int track,
                              char* out) {
  const uint32_t at = *offset;
  if (at >= size) {
    out[0] = '\0';
    return 0;
  }
  const uint32_t available = size - at;
  uint8_t b[4] = {};
  if (available >= 4)
    std::memcpy(b, image + at, 4);
  else
    std::memcpy(b, image + at, available);

  const uint32_t address = addr2snes(at);
  AdoptNote(at);
  char* p = out + LongText(static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                           static_cast<uint8_t>(address), out);
  std::memcpy(p, ":\t\t", 3);
  p += 3;

  const CorvoOpcode& row = Row(b[0]);
  const int length = InstructionLength(row, aflag, xflag);

  // All four pairs of digits; those beyond the instruction are overwritten by what follows.
  PutHex(PutHex(PutHex(PutHex(p, b[0]), b[1]), b[2]), b[3]);

  // An instruction cut off by the end of the image: the bytes that exist, then "MNE ?".
  if (static_cast<uint32_t>(length) > available) {
    p += 2 * available;
    std::memcpy(p, "\t\t\t", 3);
    std::memcpy(p + 3, row.mnemonic, 3);
    std::memcpy(p + 6, " ?", 3);
    *offset = size;
    return static_cast<int>(p + 8 - out);
  }

  if (track == 1) corvo_width_step(b[0], b[1], &aflag, &xflag);

  p += 2 * length;
  std::memcpy(p, "\t\t\t", 3);
  p += length == 4 ? 2 : 3;
  const Parts& parts = kParts[b[0]];
  std::memcpy(p, parts.head, sizeof parts.head);
  p = PutOperand(p + parts.headLength, row, length, b, address);
  // The suffix and the terminating zero in one fixed-size copy: four bytes, or six for the
  // one suffix of five characters (",s),y"), which follows a direct-page operand and so
  // starts two bytes before the longest operands of other rows end; within CORVO_MAX_LINE
  // either way.
  if (parts.tailLength < 4)
    std::memcpy(p, parts.tail, 4);
  else
    std::memcpy(p, parts.tail, 6);
  *offset = at + static_cast<uint32_t>(length);
  return static_cast<int>(p + parts.tailLength - out);
}

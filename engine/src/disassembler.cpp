// Disassemble: one instruction of the ROM image becomes one listing line of three
// tab-separated columns (address label, bytes, instruction).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corvo.h"
#include "engine.h"

namespace {

// A resolve_label block that frees itself.
struct Text {
  char* text;
  explicit Text(char* t) : text(t) {}
  ~Text() { std::free(text); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
};

void TrackWidths(uint8_t opcode, uint8_t operand) {
  int a = get_aflag();
  int x = get_xflag();
  corvo_width_step(opcode, operand, &a, &x);
  set_aflag(a);
  set_xflag(x);
}

}  // namespace

CORVO_API void Disassemble(const unsigned char* image, uint32_t size, uint32_t* offset, int track,
                           char* out) {
  const uint32_t at = *offset;
  if (at >= size) {
    out[0] = '\0';
    return;
  }
  const uint32_t available = size - at;
  uint8_t b[4] = {};
  for (uint32_t i = 0; i < 4 && i < available; ++i) b[i] = image[at + i];

  const uint32_t address = addr2snes(at);
  corvo::AdoptNote(at);
  Text label(resolve_label(static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                           static_cast<uint8_t>(address)));
  const CorvoOpcode& row = corvo::Row(b[0]);
  const int length = corvo::InstructionLength(row, get_aflag(), get_xflag());

  // An instruction cut off by the end of the image: the bytes that exist, then "MNE ?".
  if (static_cast<uint32_t>(length) > available) {
    char bytes[9] = {};
    for (uint32_t i = 0; i < available; ++i)
      std::snprintf(bytes + 2 * i, sizeof bytes - 2 * i, "%.02X", b[i]);
    std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%s\t\t\t%s ?", label.text, bytes, row.mnemonic);
    *offset = size;
    return;
  }

  if (track == 1) TrackWidths(b[0], b[1]);

  const char* mnemonic = row.mnemonic;
  const char* prefix = row.prefix;
  const char* suffix = row.suffix;
  const char* name = label.text;

  switch (row.sizeClass) {
    case 0:
      if (prefix[0] != '\0')
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X\t\t\t%s %s", name, b[0], mnemonic, prefix);
      else
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X\t\t\t%s", name, b[0], mnemonic);
      break;
    case 1:
      if (row.kind == CORVO_FIXED) {
        Text operand(resolve_label(b[1]));
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X\t\t\t%s %s%s%s", name, b[0], b[1],
                      mnemonic, prefix, operand.text, suffix);
      } else if (row.kind == CORVO_RELATIVE) {
        const uint32_t target = address + static_cast<uint32_t>(static_cast<int8_t>(b[1])) + 2;
        Text operand(resolve_label(static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target)));
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X\t\t\t%s %s%s%s", name, b[0], b[1],
                      mnemonic, prefix, operand.text, suffix);
      } else if (length == 2) {  // width-dependent immediate at 8 bits: never named
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X\t\t\t%s %s%.02X%s", name, b[0], b[1],
                      mnemonic, prefix, b[1], suffix);
      } else {
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X%.02X\t\t\t%s %s%.02X%.02X%s", name, b[0],
                      b[1], b[2], mnemonic, prefix, b[2], b[1], suffix);
      }
      break;
    case 2:
      if (row.kind == CORVO_RELATIVE) {
        // Computed on the whole address so that a carry or borrow reaches the bank.
        const auto displacement = static_cast<int16_t>(b[2] << 8 | b[1]);
        const uint32_t target = address + static_cast<uint32_t>(displacement) + 3;
        Text operand(resolve_label(static_cast<uint8_t>(target >> 16), static_cast<uint8_t>(target >> 8),
                                   static_cast<uint8_t>(target)));
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X%.02X\t\t\t%s %s%s%s", name, b[0], b[1],
                      b[2], mnemonic, prefix, operand.text, suffix);
      } else {
        Text operand(resolve_label(b[2], b[1]));
        std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X%.02X\t\t\t%s %s%s%s", name, b[0], b[1],
                      b[2], mnemonic, prefix, operand.text, suffix);
      }
      break;
    default: {
      Text operand(resolve_label(b[3], b[2], b[1]));
      std::snprintf(out, CORVO_MAX_LINE, "%s:\t\t%.02X%.02X%.02X%.02X\t\t%s %s%s%s", name, b[0], b[1],
                    b[2], b[3], mnemonic, prefix, operand.text, suffix);
      break;
    }
  }
  *offset = at + static_cast<uint32_t>(length);
}

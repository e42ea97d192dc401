#include "help/opcode_reference.h"

#include <cstdio>

#include "corvo.h"

namespace corvedit {
namespace {

std::string Digits(int bytes) { return std::string(static_cast<size_t>(bytes) * 2, 'n'); }

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

struct Row {
  std::string listing;    // as a listing line shows it
  std::string assembler;  // as the assembler expects it
  std::string bytes;
  std::string width;
};

Row Describe(const CorvoOpcode& op) {
  std::string mnemonic = op.mnemonic;
  std::string prefix = op.prefix;
  std::string suffix = op.suffix;
  Row row;
  int size = op.sizeClass;
  if (size == 0) {
    row.listing = prefix.empty() ? mnemonic : mnemonic + " " + prefix;
    row.assembler = row.listing;
    row.bytes = "1";
    row.width = "";
    return row;
  }
  switch (op.kind) {
    case CORVO_RELATIVE: {
      // The listing shows where the branch lands; the assembler takes the displacement
      // itself, counted from the end of the instruction.
      row.listing = mnemonic + " " + prefix + Digits(size == 1 ? 2 : 3) + suffix + "  (target address)";
      row.assembler = mnemonic + " " + prefix + Digits(size) + suffix + "  (signed displacement)";
      row.bytes = std::to_string(1 + size);
      break;
    }
    case CORVO_IMM_A:
    case CORVO_IMM_X: {
      std::string narrow = mnemonic + " " + prefix + Digits(1) + suffix;
      std::string wide = mnemonic + " " + prefix + Digits(2) + suffix;
      row.listing = narrow + "  or  " + wide;
      row.assembler = row.listing;
      row.bytes = "2 or 3";
      row.width = op.kind == CORVO_IMM_A ? "3 bytes while A is 16 bits (A flag 0)"
                                         : "3 bytes while X and Y are 16 bits (X flag 0)";
      break;
    }
    default:
      row.listing = mnemonic + " " + prefix + Digits(size) + suffix;
      row.assembler = row.listing;
      row.bytes = std::to_string(1 + size);
      break;
  }
  return row;
}

}  // namespace

std::string OpcodeReferenceHtml() {
  std::string html =
      "<html><head><title>65c816 Reference</title></head><body>"
      "<h1>65c816 Reference</h1>"
      "<p>Every opcode of the 65c816 in the notation of this program. Hexadecimal values are "
      "written with <tt>$</tt>; <tt>nn</tt> stands for one operand byte. A label name may be typed "
      "in place of the digits, after the same prefix (<tt>JSR $init</tt>). Branches are listed with the address they reach, but typed with their "
      "displacement. REP and SEP change the widths that the immediate operands of the "
      "A- and X-width instructions follow.</p>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
      "<tr><th>Opcode</th><th>Mnemonic</th><th>Listing</th><th>Assembler</th><th>Bytes</th>"
      "<th>Width</th></tr>";
  const CorvoOpcode* table = get_OpcodeTable();
  for (int code = 0; code < 256; ++code) {
    const CorvoOpcode& op = table[code];
    Row row = Describe(op);
    char hex[8];
    std::snprintf(hex, sizeof hex, "$%.2X", code);
    html += "<tr><td><tt>" + std::string(hex) + "</tt></td><td>" + Escape(op.mnemonic) +
            "</td><td><tt>" + Escape(row.listing) + "</tt></td><td><tt>" + Escape(row.assembler) +
            "</tt></td><td>" + row.bytes + "</td><td>" + row.width + "</td></tr>";
  }
  html += "</table></body></html>";
  return html;
}

}  // namespace corvedit

/*
 * Builds the help window's 65c816 reference as one HTML string. OpcodeReferenceHtml writes a fixed
 * introduction and then walks all 256 entries of the engine's opcode table in code order. For each
 * entry, Describe turns the size class and operand kind into the listing, assembler, bytes and
 * width texts, using runs of n to show the operand digits. Escape turns the characters that HTML
 * treats specially into entities, so the mnemonic and operand texts show literally.
 */
#include "help/opcode_reference.h"

#include <cstdio>

#include "corvo.h"

namespace corvedit {
namespace {

// Two n per operand byte: Digits(1) is "nn" and Digits(3) is "nnnnnn".
std::string Digits(int bytes) { return std::string(static_cast<size_t>(bytes) * 2, 'n'); }

// Only <, > and & are replaced, which is enough for text between tags; quotes stay as they are,
// since no escaped text goes into an attribute.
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

// The text columns of one table row besides the opcode and mnemonic; width stays empty except for
// immediates whose length follows a flag.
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
  // Size class 0 means no operand bytes: at most the prefix follows the mnemonic, and the
  // instruction is one byte.
  if (size == 0) {
    row.listing = prefix.empty() ? mnemonic : mnemonic + " " + prefix;
    row.assembler = row.listing;
    row.bytes = "1";
    row.width = "";
    return row;
  }
  switch (op.kind) {
    case CORVO_RELATIVE: {
      // The listing shows where the branch lands; the line editor takes that target or the
      // displacement itself, counted from the end of the instruction; Find only the latter.
      row.listing = mnemonic + " " + prefix + Digits(size == 1 ? 2 : 3) + suffix + "  (target address)";
      row.assembler = mnemonic + " " + prefix + Digits(size == 1 ? 2 : 3) + suffix + "  (target)  or  " + mnemonic +
                      " " + prefix + Digits(size) + suffix + "  (signed displacement)";
      row.bytes = std::to_string(1 + size);
      break;
    }
    // These immediates take one or two operand bytes depending on a flag at run time, so both
    // forms are listed and the width column names the flag that selects the longer one.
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
    // Every other kind has a fixed operand of `size` bytes after the opcode byte, e.g. size 2
    // gives "nnnn" and 3 bytes.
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
      "in place of the digits, after the same prefix (<tt>JSR $init</tt>). Branches are listed with the address they "
      "reach; the line editor takes that address (or the label shown) and computes the displacement from the "
      "line's address, or the displacement itself when it is written as two digits (four for <tt>BRL</tt> and "
      "<tt>PER</tt>). Find has no line address and takes only the displacement. REP and SEP change the widths "
      "that the immediate operands of the A- and X-width instructions follow.</p>"
      "<p>Beside this notation the assembler reads the spellings of other assemblers: <tt>JML</tt> and "
      "<tt>JSL</tt> for the long <tt>JMP</tt> and <tt>JSR</tt> ($5C, $DC, $22); <tt>A</tt>, <tt>a</tt> or "
      "nothing after <tt>ASL</tt>, <tt>LSR</tt>, <tt>ROL</tt>, <tt>ROR</tt>, <tt>INC</tt> and <tt>DEC</tt>; "
      "<tt>BRK</tt>, <tt>COP</tt> and <tt>WDM</tt> without an operand (signature byte 0) or with <tt>$nn</tt>; "
      "<tt>MVN</tt> and <tt>MVP</tt> with two operands, source bank first (<tt>MVN #$12,#$34</tt> and "
      "<tt>MVN $12,$34</tt> are <tt>MVN $1234</tt>); <tt>,X</tt>, <tt>,Y</tt> and <tt>,S</tt> in either case. "
      "An operand that is neither a label name nor a well-formed number is refused.</p>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
      "<tr><th>Opcode</th><th>Mnemonic</th><th>Listing</th><th>Assembler</th><th>Bytes</th>"
      "<th>Width</th></tr>";
  // The loop reads an entry for each of the 256 byte values, so the table must hold that many
  // rows.
  const CorvoOpcode* table = get_OpcodeTable();
  for (int code = 0; code < 256; ++code) {
    const CorvoOpcode& op = table[code];
    Row row = Describe(op);
    char hex[8];
    // %.2X gives two upper-case digits, e.g. code 10 becomes "$0A"; the 8-byte buffer holds those
    // 3 characters and the terminator.
    std::snprintf(hex, sizeof hex, "$%.2X", code);
    // The bytes and width columns are not escaped: Describe builds them only from digits and fixed
    // words.
    html += "<tr><td><tt>" + std::string(hex) + "</tt></td><td>" + Escape(op.mnemonic) +
            "</td><td><tt>" + Escape(row.listing) + "</tt></td><td><tt>" + Escape(row.assembler) +
            "</tt></td><td>" + row.bytes + "</td><td>" + row.width + "</td></tr>";
  }
  html += "</table></body></html>";
  return html;
}

}  // namespace corvedit

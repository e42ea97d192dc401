// ParseASM and resolve_address: one typed line becomes the bytes of one instruction.
//
// The assembler knows no address and no register widths. It matches what was typed (the
// mnemonic, the text before and after the operand, and the number of operand bytes) against
// the rows of the opcode table, the same rows the disassembler prints from, so the
// instruction column of a listing line assembles back to its bytes.
#include <cstdint>
#include <cstring>

#include "corvo.h"
#include "engine.h"
#include "label_tables.h"

namespace {

// Working fields of one line; each holds its text and a terminating zero.
constexpr std::size_t kPrefixField = 4;   // two typed characters, three after normalization
constexpr std::size_t kSuffixField = 8;   // the longest row suffix has five characters
constexpr std::size_t kOperandField = 20;

// Letters and digits are ASCII only; bytes above 0x7F are neither, whatever the locale.
bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Value of one hex digit (either case), or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ToLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The whole text as a number of the given base, modulo 2^32; any character that is not a
// digit of the base makes it 0xFFFFFFFF.
uint32_t ConvertNumber(const char* text, uint32_t base) {
  uint32_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const uint32_t digit = static_cast<uint32_t>(*p - '0');
    if (*p < '0' || digit >= base) return 0xFFFFFFFFu;
    value = value * base + digit;
  }
  return value;
}

// The last entry of a table with this name, if any.
template <typename Table>
bool FindLabel(const char* name, const Table& table, uint32_t* value) {
  bool found = false;
  for (int i = 0; i < table.count; ++i) {
    if (table.names[i] != nullptr && std::strcmp(table.names[i], name) == 0) {
      *value = table.values[i];
      found = true;
    }
  }
  return found;
}

void StoreLowFirst(unsigned char* out, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out[2 + i] = static_cast<unsigned char>(value >> (8 * i));
}

bool RowMatches(const CorvoOpcode& row, const char* mnemonic, const char* prefix,
                const char* suffix, int n) {
  if (std::strcmp(row.mnemonic, mnemonic) != 0) return false;
  if (std::strcmp(row.prefix, prefix) != 0) return false;
  if (std::strcmp(row.suffix, suffix) != 0) return false;
  if (row.sizeClass == n) return true;
  // A 16-bit immediate is typed as one byte more than the row's narrow size.
  return row.sizeClass + 1 == n && (row.kind == CORVO_IMM_A || row.kind == CORVO_IMM_X);
}

// resolve_address, also called by ParseASM (directly, not through the exported symbol).
int ResolveAddress(const char* operand, unsigned char* out, char* prefix, int* length) {
  // The typed prefix has at most two characters; a longer text in the field cannot match a
  // row, and is left alone so that nothing is written past the 4-byte field.
  std::size_t typedLength = 0;
  while (typedLength < kPrefixField && prefix[typedLength] != '\0') ++typedLength;
  const std::size_t looked = typedLength < 2 ? typedLength : 2;
  const bool hasDollar = std::memchr(prefix, '$', looked) != nullptr;
  const bool hasPercent = std::memchr(prefix, '%', looked) != nullptr;
  const uint32_t base = hasDollar ? 16 : hasPercent ? 2 : 10;

  if (typedLength <= 2) {
    if (!hasDollar) {
      prefix[typedLength] = '$';
      prefix[typedLength + 1] = '\0';
    }
    if (hasPercent) {
      for (std::size_t i = 1; i <= 2; ++i) {
        if (prefix[i] == '%') {
          prefix[i] = '$';
          prefix[i + 1] = '\0';
          break;
        }
        if (prefix[i] == '\0') break;
      }
    }
  }

  // Labels come before numbers, so a label named like a number wins. The long table is
  // asked first, then the absolute one, then the direct-page one.
  uint32_t value = 0;
  if (FindLabel(operand, corvo::lgLabels, &value)) {
    StoreLowFirst(out, value, 3);
    *length = 4;
    return 1;
  }
  if (FindLabel(operand, corvo::abLabels, &value)) {
    StoreLowFirst(out, value, 2);
    *length = 3;
    return 1;
  }
  if (FindLabel(operand, corvo::dpLabels, &value)) {
    StoreLowFirst(out, value, 1);
    *length = 2;
    return 1;
  }

  if (base == 16) {
    // Pairs from the left: the first pair typed is the most significant byte. Only bytes 2
    // to 4 exist; pairs that would land beyond them are read and dropped. The length stays.
    const int n = *length - 1;
    const std::size_t available = std::strlen(operand);
    for (int k = 0; k < n; ++k) {
      const std::size_t at = 2 * static_cast<std::size_t>(k);
      int byte = 0xFF;
      if (at + 1 < available) {
        const int high = HexDigit(operand[at]);
        const int low = HexDigit(operand[at + 1]);
        if (high >= 0 && low >= 0) byte = high * 16 + low;
      }
      const int index = n + 1 - k;
      if (index >= 2 && index <= 4) out[index] = static_cast<unsigned char>(byte);
    }
    return 0;
  }

  // Decimal and binary: as many bytes as the value needs, up to three, zero bytes below
  // the highest non-zero one included.
  value = ConvertNumber(operand, base);
  int count = 0;
  for (int i = 0; i < 3; ++i)
    if ((value >> (8 * i)) & 0xFFu) count = i + 1;
  StoreLowFirst(out, value, count);
  *length = count + 1;
  return 0;
}

}  // namespace

CORVO_API int resolve_address(const char* operand, unsigned char* out, char* prefix, int* length) {
  return ResolveAddress(operand, out, prefix, length);
}

CORVO_API int ParseASM(const char* line, unsigned char* out) {
  const std::size_t lineLength = std::strlen(line);
  // A line shorter than the mnemonic, or a separator with nothing behind it, has no row.
  if (lineLength < 3 || lineLength == 4) {
    out[0] = 1;
    return -1;
  }

  char mnemonic[4] = {ToUpper(line[0]), ToUpper(line[1]), ToUpper(line[2]), '\0'};
  char prefix[kPrefixField] = {};
  char suffix[kSuffixField] = {};
  char operand[kOperandField] = {};
  int n = 0;

  if (lineLength > 4) {
    // The prefix is character 4, and character 5 too when it is neither a letter, a digit
    // nor the end of the line. Character 3 is skipped whatever it is.
    std::size_t start = 5;
    prefix[0] = line[4];
    if (line[5] != '\0' && !IsAlnum(line[5])) {
      prefix[1] = line[5];
      start = 6;
    }

    // The operand ends after the last letter or digit whose left neighbour is one too;
    // if that lies at index 5 or lower, the operand runs to the end of the line.
    std::size_t end = lineLength;
    for (std::size_t i = lineLength - 1; i >= 1; --i) {
      if (IsAlnum(line[i]) && IsAlnum(line[i - 1])) {
        if (i > 5) end = i + 1;
        break;
      }
    }

    const std::size_t suffixLength = lineLength - end;
    const std::size_t operandLength = end - start;
    n = static_cast<int>(operandLength / 2);
    if (suffixLength >= kSuffixField) {
      out[0] = static_cast<unsigned char>(n + 1);
      return -1;
    }
    for (std::size_t i = 0; i < suffixLength; ++i) suffix[i] = ToLower(line[end + i]);

    if (n >= 1) {
      if (operandLength >= kOperandField) {
        out[0] = static_cast<unsigned char>(n + 1);
        return -1;
      }
      std::memcpy(operand, line + start, operandLength);
      int length = n + 1;
      ResolveAddress(operand, out, prefix, &length);
      n = length - 1;
    }
  }

  int opcode = -1;
  for (int op = 0; op < 256; ++op)
    if (RowMatches(corvo::Row(static_cast<uint8_t>(op)), mnemonic, prefix, suffix, n)) opcode = op;

  out[0] = static_cast<unsigned char>(n + 1);
  if (opcode < 0) return -1;
  out[1] = static_cast<unsigned char>(opcode);
  return 0;
}

// ParseASM, ParseASMAt and resolve_address: one typed line becomes the bytes of one
// instruction.
//
// The assembler knows no register widths. It matches what was typed (the mnemonic, the text
// before and after the operand, and the number of operand bytes) against the rows of the
// opcode table, the same rows the disassembler prints from, so the instruction column of a
// listing line assembles back to its bytes. Spellings of other assemblers (JML, ASL A, BRK
// alone, MVN #$12,#$34 ...) are brought onto those rows before the match; there is no second
// table of instructions. Given the line's address, a branch may name its target as the
// listing shows it.
#include <cstdint>
#include <cstring>

#include "corvo.h"
#include "engine.h"
#include "label_tables.h"

namespace {

static_assert(CORVO_MAX_OPERAND >= CORVO_MAX_NAME, "every label name must fit the operand field");

// Working fields of one line; each holds its text and a terminating zero.
constexpr std::size_t kPrefixField = 4;  // two typed characters, three after normalization
constexpr std::size_t kSuffixField = 8;  // the longest row suffix has five characters
constexpr std::size_t kOperandField = CORVO_MAX_OPERAND + 1;

// The bytes of the output a line may set: length, opcode and three operand bytes.
constexpr int kOutputBytes = 5;

// JML and JSL name the long forms of JMP and JSR: the rows whose jump reaches a 24-bit
// address (a three-byte operand, or the indirect long JMP [$hhll]).
struct LongAlias {
  char typed[4];
  char row[4];
};
constexpr LongAlias kLongAliases[] = {{"JML", "JMP"}, {"JSL", "JSR"}};

// Instructions whose operand byte is a signature the processor skips: it may be left out
// (it is then 0) or written after a bare "$", as other assemblers write it.
constexpr char kSignatureMnemonics[][4] = {"BRK", "COP", "WDM"};

// Block moves: their two bank bytes may also be written as two operands, source bank first
// (MVN #$12,#$34 or MVN $12,$34), which is the order the listing prints them in ($1234).
constexpr char kBlockMoveMnemonics[][4] = {"MVN", "MVP"};

// Letters and digits are ASCII only; bytes above 0x7F are neither, whatever the locale.
bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Value of a digit (0-9, then a-f or A-F), or -1.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ToLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsDigitOf(char c, uint32_t base) {
  const int digit = DigitValue(c);
  return digit >= 0 && static_cast<uint32_t>(digit) < base;
}

// The whole text as a number of the given base, modulo 2^32; any character that is not a
// digit of the base makes it 0xFFFFFFFF and the result false.
bool ConvertNumber(const char* text, uint32_t base, uint32_t* value) {
  *value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!IsDigitOf(*p, base)) {
      *value = 0xFFFFFFFFu;
      return false;
    }
    *value = *value * base + static_cast<uint32_t>(DigitValue(*p));
  }
  return true;
}

template <std::size_t N>
bool IsOneOf(const char* mnemonic, const char (&list)[N][4]) {
  for (const char* name : list)
    if (std::strcmp(name, mnemonic) == 0) return true;
  return false;
}

bool IsLongForm(const CorvoOpcode& row) {
  return row.sizeClass == 3 || std::strcmp(row.prefix, "[$") == 0;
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

// A label's value into out[2..] and 1 plus its byte count into *length: the long table is
// asked first, then the absolute one, then the direct-page one.
bool LookUpLabel(const char* name, unsigned char* out, int* length) {
  uint32_t value = 0;
  if (FindLabel(name, corvo::lgLabels, &value)) {
    StoreLowFirst(out, value, 3);
    *length = 4;
    return true;
  }
  if (FindLabel(name, corvo::abLabels, &value)) {
    StoreLowFirst(out, value, 2);
    *length = 3;
    return true;
  }
  if (FindLabel(name, corvo::dpLabels, &value)) {
    StoreLowFirst(out, value, 1);
    *length = 2;
    return true;
  }
  return false;
}

// Reads the number base from the typed prefix and normalizes the prefix in place: "$" for
// hex, "#"/"("/"[" for decimal (becoming "#$"/"($"/"[$"), "#%"/"(%"/"[%" for binary.
uint32_t NormalizePrefix(char* prefix) {
  // The typed prefix has at most two characters; a longer text in the field cannot match a
  // row, and is left alone so that nothing is written past the 4-byte field.
  std::size_t typedLength = 0;
  while (typedLength < kPrefixField && prefix[typedLength] != '\0') ++typedLength;
  const std::size_t looked = typedLength < 2 ? typedLength : 2;
  const bool hasDollar = std::memchr(prefix, '$', looked) != nullptr;
  const bool hasPercent = std::memchr(prefix, '%', looked) != nullptr;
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
  return hasDollar ? 16 : hasPercent ? 2 : 10;
}

// Converts a number operand into out[2..]. Hex: the *length - 1 pairs typed, the first the
// most significant, *length kept (a pair that is not two hex digits gives 0xFF). Decimal and
// binary: as many bytes as the value needs, up to three, *length set to 1 plus that count.
// False when a character is not a digit of the base: no silent reading of a typo.
bool ConvertOperand(const char* operand, uint32_t base, unsigned char* out, int* length) {
  if (base == 16) {
    // Only bytes 2 to 4 exist; pairs that would land beyond them are read and dropped.
    const int n = *length - 1;
    const std::size_t available = std::strlen(operand);
    for (int k = 0; k < n; ++k) {
      const std::size_t at = 2 * static_cast<std::size_t>(k);
      int byte = 0xFF;
      if (at + 1 < available) {
        const int high = DigitValue(operand[at]);
        const int low = DigitValue(operand[at + 1]);
        if (high >= 0 && low >= 0) byte = high * 16 + low;
      }
      const int index = n + 1 - k;
      if (index >= 2 && index <= 4) out[index] = static_cast<unsigned char>(byte);
    }
    // Every character counts, an odd last digit (which is dropped) included.
    for (const char* p = operand; *p != '\0'; ++p)
      if (!IsDigitOf(*p, 16)) return false;
    return true;
  }
  uint32_t value = 0;
  const bool wellFormed = ConvertNumber(operand, base, &value);
  // Zero bytes below the highest non-zero one are stored too.
  int count = 0;
  for (int i = 0; i < 3; ++i)
    if ((value >> (8 * i)) & 0xFFu) count = i + 1;
  StoreLowFirst(out, value, count);
  *length = count + 1;
  return wellFormed;
}

// resolve_address, also used by ParseASM (directly, not through the exported symbol).
int ResolveAddress(const char* operand, unsigned char* out, char* prefix, int* length) {
  const uint32_t base = NormalizePrefix(prefix);
  // Labels come before numbers, so a label named like a number wins.
  if (LookUpLabel(operand, out, length)) return 1;
  return ConvertOperand(operand, base, out, length) ? 0 : -1;
}

// A typed line brought onto the columns of a row: the mnemonic, the prefix and suffix to
// compare, and the n operand bytes, which stand in bytes[2..] (the layout of the output).
struct Shape {
  char mnemonic[4] = {};
  bool longOnly = false;  // JML or JSL: only the long forms
  char prefix[kPrefixField] = {};
  char suffix[kSuffixField] = {};
  int n = 0;
  int stored = 0;  // operand bytes converted into bytes[2..], at most 3
  unsigned char bytes[kOutputBytes] = {};
  bool valid = true;  // false: an operand that is neither a label nor a number
};

// How a row takes the shape: as typed, or (given an address) a wider relative operand as the
// target of the branch.
enum class Fit { None, AsTyped, Target };

Fit RowFit(const CorvoOpcode& row, const Shape& shape, bool atAddress) {
  if (std::strcmp(row.mnemonic, shape.mnemonic) != 0) return Fit::None;
  if (shape.longOnly && !IsLongForm(row)) return Fit::None;
  if (std::strcmp(row.prefix, shape.prefix) != 0) return Fit::None;
  if (std::strcmp(row.suffix, shape.suffix) != 0) return Fit::None;
  if (row.sizeClass == shape.n) return Fit::AsTyped;
  // A 16-bit immediate is typed as one byte more than the row's narrow size.
  if (row.sizeClass + 1 == shape.n && (row.kind == CORVO_IMM_A || row.kind == CORVO_IMM_X))
    return Fit::AsTyped;
  // A branch target as the listing shows it: four digits (or an absolute label) for the 8-bit
  // branches, six (or a long label) for the 16-bit ones and the 8-bit ones alike.
  if (atAddress && row.kind == CORVO_RELATIVE && shape.n > row.sizeClass && shape.n <= 3)
    return Fit::Target;
  return Fit::None;
}

// Replaces the target in bytes[2..] with the displacement from the end of the instruction at
// `address`. The listing shows an 8-bit branch's target by its low 16 bits and a 16-bit one's
// by its low 24, so the difference is taken in as many bits as the target was written with;
// false when the displacement does not fit the instruction.
bool TargetToDisplacement(const CorvoOpcode& row, Shape& shape, uint32_t address) {
  const int bits = shape.n == 3 ? 24 : 16;
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  uint32_t target = shape.bytes[2] | uint32_t{shape.bytes[3]} << 8;
  if (shape.n == 3) target |= uint32_t{shape.bytes[4]} << 16;
  const uint32_t next = address + row.sizeClass + 1;
  const uint32_t difference = (target - next) & mask;
  const bool negative = (difference >> (bits - 1)) != 0;
  const int64_t displacement = negative ? int64_t{difference} - (int64_t{1} << bits) : int64_t{difference};
  const int64_t reach = row.sizeClass == 1 ? 128 : 32768;
  if (displacement < -reach || displacement >= reach) return false;
  const auto raw = static_cast<uint32_t>(displacement);
  shape.bytes[2] = static_cast<unsigned char>(raw);
  shape.bytes[3] = static_cast<unsigned char>(raw >> 8);
  shape.n = row.sizeClass;
  shape.stored = row.sizeClass;
  return true;
}

// Matches the shape against every row; the last row that takes it stays (at most one can).
// Sets bytes[1] and returns true when one does.
bool MatchRow(Shape& shape, const uint32_t* address) {
  if (!shape.valid) return false;
  int opcode = -1;
  Fit fit = Fit::None;
  for (int op = 0; op < 256; ++op) {
    const Fit f = RowFit(corvo::Row(static_cast<uint8_t>(op)), shape, address != nullptr);
    if (f != Fit::None) {
      opcode = op;
      fit = f;
    }
  }
  if (opcode < 0) return false;
  if (fit == Fit::Target && !TargetToDisplacement(corvo::Row(static_cast<uint8_t>(opcode)), shape, *address))
    return false;
  shape.bytes[1] = static_cast<unsigned char>(opcode);
  return true;
}

bool HasRow(const char* mnemonic, const char* prefix) {
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = corvo::Row(static_cast<uint8_t>(op));
    if (std::strcmp(row.mnemonic, mnemonic) == 0 && std::strcmp(row.prefix, prefix) == 0) return true;
  }
  return false;
}

// The prefix of the mnemonic's row with an operand byte (BRK, COP and WDM have one row).
const char* SignaturePrefix(const char* mnemonic) {
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = corvo::Row(static_cast<uint8_t>(op));
    if (std::strcmp(row.mnemonic, mnemonic) == 0 && row.sizeClass == 1) return row.prefix;
  }
  return "";
}

// The mnemonic has a row whose operand is printed bare, without a prefix (WDM).
bool HasBareRow(const char* mnemonic) {
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = corvo::Row(static_cast<uint8_t>(op));
    if (std::strcmp(row.mnemonic, mnemonic) == 0 && row.sizeClass > 0 && row.prefix[0] == '\0') return true;
  }
  return false;
}

void SetPrefix(Shape& shape, const char* prefix) {
  std::memset(shape.prefix, 0, sizeof shape.prefix);
  std::strncpy(shape.prefix, prefix, sizeof shape.prefix - 1);
}

// A label or a hex number written without a prefix, as the listing prints WDM's byte.
void ReadBareOperand(const char* text, std::size_t length, Shape& shape) {
  while (length > 0 && text[length - 1] == ' ') --length;
  shape.n = static_cast<int>(length / 2);
  if (length > CORVO_MAX_OPERAND) {
    shape.valid = false;
    return;
  }
  char operand[kOperandField] = {};
  std::memcpy(operand, text, length);
  int bytes = shape.n + 1;
  if (length >= 1 && LookUpLabel(operand, shape.bytes, &bytes)) {
    shape.n = bytes - 1;
  } else if (shape.n >= 1) {
    shape.valid = ConvertOperand(operand, 16, shape.bytes, &bytes);
  }
  shape.stored = shape.n < 3 ? shape.n : 3;
}

// One bank byte of a block move: "#" if wanted, then "$" and hex digits, "%" and binary
// digits, or decimal digits, blanks around it allowed.
bool ReadBank(const char* text, std::size_t length, unsigned char* bank) {
  std::size_t at = 0;
  while (at < length && text[at] == ' ') ++at;
  while (length > at && text[length - 1] == ' ') --length;
  if (at < length && text[at] == '#') ++at;
  uint32_t base = 10;
  if (at < length && (text[at] == '$' || text[at] == '%')) {
    base = text[at] == '$' ? 16 : 2;
    ++at;
  }
  // Eight digits hold any byte written with leading zeros; more is not a bank.
  if (at == length || length - at > 8) return false;
  char digits[9] = {};
  std::memcpy(digits, text + at, length - at);
  uint32_t value = 0;
  if (!ConvertNumber(digits, base, &value) || value > 0xFF) return false;
  *bank = static_cast<unsigned char>(value);
  return true;
}

// MVN and MVP written as two operands, source bank first. The instruction holds the
// destination bank in its first operand byte and the source bank in its second, and the
// listing prints the two as one operand, second byte first: MVN #$12,#$34 is MVN $1234.
void ReadBankPair(const char* text, const char* comma, Shape& shape) {
  SetPrefix(shape, "$");
  shape.n = 2;
  shape.valid = std::strchr(comma + 1, ',') == nullptr &&
                ReadBank(text, static_cast<std::size_t>(comma - text), &shape.bytes[3]) &&
                ReadBank(comma + 1, std::strlen(comma + 1), &shape.bytes[2]);
  shape.stored = shape.valid ? 2 : 0;
}

// The line as the listing's notation reads it: character 4 (and 5, when it is neither a
// letter, a digit nor the end) is the prefix; the operand ends after the last letter or digit
// whose left neighbour is one too (or, if that lies at index 5 or lower, at the end of the
// line); the rest is the suffix. Blanks after the operand are padding (the listing pads long
// label names to six characters) and belong to neither.
void ReadListingForm(const char* line, std::size_t lineLength, Shape& shape) {
  std::size_t start = 5;
  shape.prefix[0] = line[4];
  if (line[5] != '\0' && !IsAlnum(line[5])) {
    shape.prefix[1] = line[5];
    start = 6;
  }
  std::size_t end = lineLength;
  for (std::size_t i = lineLength - 1; i >= 1; --i) {
    if (IsAlnum(line[i]) && IsAlnum(line[i - 1])) {
      if (i > 5) end = i + 1;
      break;
    }
  }
  std::size_t suffixStart = end;
  while (suffixStart < lineLength && line[suffixStart] == ' ') ++suffixStart;
  std::size_t suffixEnd = lineLength;
  while (suffixEnd > suffixStart && line[suffixEnd - 1] == ' ') --suffixEnd;
  while (end > start && line[end - 1] == ' ') --end;

  const std::size_t operandLength = end - start;
  shape.n = static_cast<int>(operandLength / 2);
  if (suffixEnd - suffixStart >= kSuffixField || operandLength > CORVO_MAX_OPERAND) {
    shape.valid = false;
    return;
  }
  for (std::size_t i = suffixStart; i < suffixEnd; ++i) shape.suffix[i - suffixStart] = ToLower(line[i]);

  char operand[kOperandField] = {};
  std::memcpy(operand, line + start, operandLength);
  int length = shape.n + 1;
  // A name of a single character is a label too; any other operand of one character stays
  // unread and the prefix as typed, so it matches no row.
  if (operandLength >= 1 && LookUpLabel(operand, shape.bytes, &length)) {
    NormalizePrefix(shape.prefix);
    shape.n = length - 1;
  } else if (shape.n >= 1) {
    shape.valid = ConvertOperand(operand, NormalizePrefix(shape.prefix), shape.bytes, &length);
    shape.n = length - 1;
  }
  shape.stored = shape.n < 3 ? shape.n : 3;

  // BRK $12 and COP $12, as other assemblers write them; WDM $12 likewise.
  if (IsOneOf(shape.mnemonic, kSignatureMnemonics) && std::strcmp(shape.prefix, "$") == 0)
    SetPrefix(shape, SignaturePrefix(shape.mnemonic));
}

// Whether no lower opcode has the same mnemonic, prefix and suffix: the rows of one written
// form (LDA $12, LDA $1234, LDA $123456) differ only in size.
bool FirstOfItsForm(int opcode) {
  const CorvoOpcode& row = corvo::Row(static_cast<uint8_t>(opcode));
  for (int op = 0; op < opcode; ++op) {
    const CorvoOpcode& other = corvo::Row(static_cast<uint8_t>(op));
    if (std::strcmp(other.mnemonic, row.mnemonic) == 0 && std::strcmp(other.prefix, row.prefix) == 0 &&
        std::strcmp(other.suffix, row.suffix) == 0)
      return false;
  }
  return true;
}

// A label name between one of the mnemonic's row prefixes and row suffixes, for names the
// listing form cannot cut out (a name that starts or ends with a character other than a
// letter or digit, such as _init or 008000:). True when such a name makes a row match.
bool ReadNamedOperand(const char* text, const Shape& typed, const uint32_t* address, Shape& shape) {
  const std::size_t textLength = std::strlen(text);
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = corvo::Row(static_cast<uint8_t>(op));
    if (std::strcmp(row.mnemonic, typed.mnemonic) != 0 || row.sizeClass == 0) continue;
    if (!FirstOfItsForm(op)) continue;
    const std::size_t prefixLength = std::strlen(row.prefix);
    const std::size_t suffixLength = std::strlen(row.suffix);
    if (prefixLength == 0 || textLength < prefixLength + suffixLength) continue;
    if (std::strncmp(text, row.prefix, prefixLength) != 0) continue;
    bool suffixMatches = true;
    for (std::size_t i = 0; i < suffixLength; ++i)
      suffixMatches = suffixMatches && ToLower(text[textLength - suffixLength + i]) == row.suffix[i];
    if (!suffixMatches) continue;
    std::size_t nameLength = textLength - suffixLength - prefixLength;
    while (nameLength > 0 && text[prefixLength + nameLength - 1] == ' ') --nameLength;
    if (nameLength == 0 || nameLength > CORVO_MAX_OPERAND) continue;
    char name[kOperandField] = {};
    std::memcpy(name, text + prefixLength, nameLength);

    Shape candidate;
    std::memcpy(candidate.mnemonic, typed.mnemonic, sizeof candidate.mnemonic);
    candidate.longOnly = typed.longOnly;
    SetPrefix(candidate, row.prefix);
    std::memcpy(candidate.suffix, row.suffix, suffixLength);
    int length = 1;
    if (!LookUpLabel(name, candidate.bytes, &length)) continue;
    candidate.n = length - 1;
    candidate.stored = candidate.n;
    if (MatchRow(candidate, address)) {
      shape = candidate;
      return true;
    }
  }
  return false;
}

// One line, with or without the address of the instruction's first byte.
int Assemble(const char* line, const uint32_t* address, unsigned char* out) {
  const std::size_t lineLength = std::strlen(line);
  // A line shorter than the mnemonic, or a separator with nothing behind it, has no row.
  if (lineLength < 3 || lineLength == 4) {
    out[0] = 1;
    return -1;
  }

  Shape shape;
  for (int i = 0; i < 3; ++i) shape.mnemonic[i] = ToUpper(line[i]);
  for (const LongAlias& alias : kLongAliases) {
    if (std::strcmp(shape.mnemonic, alias.typed) == 0) {
      std::memcpy(shape.mnemonic, alias.row, sizeof shape.mnemonic);
      shape.longOnly = true;
    }
  }
  const Shape typed = shape;

  // Character 3 is skipped whatever it is; the operand field starts at character 4.
  const char* text = lineLength > 4 ? line + 4 : "";
  const bool accumulator = HasRow(shape.mnemonic, "a");
  const char* comma = std::strchr(text, ',');
  bool listingForm = false;
  if (text[0] == '\0') {
    // The mnemonic alone: the accumulator form, or a signature byte of 0.
    if (accumulator) {
      SetPrefix(shape, "a");
    } else if (IsOneOf(shape.mnemonic, kSignatureMnemonics)) {
      SetPrefix(shape, SignaturePrefix(shape.mnemonic));
      shape.n = 1;
      shape.stored = 1;
    }
  } else if (accumulator && (std::strcmp(text, "A") == 0 || std::strcmp(text, "a") == 0)) {
    SetPrefix(shape, "a");
  } else if (IsOneOf(shape.mnemonic, kBlockMoveMnemonics) && comma != nullptr) {
    ReadBankPair(text, comma, shape);
  } else if (HasBareRow(shape.mnemonic) && std::strchr("$#([", text[0]) == nullptr) {
    ReadBareOperand(text, lineLength - 4, shape);
  } else {
    ReadListingForm(line, lineLength, shape);
    listingForm = true;
  }

  bool matched = MatchRow(shape, address);
  if (!matched && listingForm) matched = ReadNamedOperand(text, typed, address, shape);
  out[0] = static_cast<unsigned char>(shape.n + 1);
  for (int i = 0; i < shape.stored; ++i) out[2 + i] = shape.bytes[2 + i];
  if (!matched) return -1;
  out[1] = shape.bytes[1];
  return 0;
}

}  // namespace

CORVO_API int resolve_address(const char* operand, unsigned char* out, char* prefix, int* length) {
  return ResolveAddress(operand, out, prefix, length);
}

CORVO_API int ParseASM(const char* line, unsigned char* out) { return Assemble(line, nullptr, out); }

CORVO_API int ParseASMAt(const char* line, uint32_t address, unsigned char* out) {
  return Assemble(line, &address, out);
}

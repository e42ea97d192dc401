// ParseASM and ParseASMAt on any line, and resolve_address on any operand and prefix field:
// nothing is read or written outside the line, the 5 output bytes and the 4-byte prefix
// field, and a matched row agrees with the bytes written. At an address a line reads as
// without one, except that a branch may also take its target.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "corvo.h"
#include "fuzz_support.h"

namespace {

constexpr unsigned char kUntouched = 0xA5;

void DefineLabels() {
  AddDPLabel("ZP", 0x10);
  AddDPLabel("z", 0x20);
  AddABLabel("LOOP", 0x8123);
  AddABLabel("12", 0xBEEF);
  AddABLabel("_init", 0x8000);
  AddLGLabel("INIT", 0x808000);
  AddLGLabel("RESETS", 0xC01234);
  AddLGLabel("008000:", 0x008000);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The typed mnemonic names the row: its own, or JML and JSL for the long JMP and JSR.
bool NamesRow(const char* line, const CorvoOpcode& row) {
  const char typed[4] = {Upper(line[0]), Upper(line[1]), Upper(line[2]), '\0'};
  if (std::strcmp(typed, row.mnemonic) == 0) return true;
  const bool longForm = row.sizeClass == 3 || std::strcmp(row.prefix, "[$") == 0;
  return longForm && ((std::strcmp(typed, "JML") == 0 && std::strcmp(row.mnemonic, "JMP") == 0) ||
                      (std::strcmp(typed, "JSL") == 0 && std::strcmp(row.mnemonic, "JSR") == 0));
}

// A matched row agrees with the bytes written; an unmatched line left the opcode alone.
void CheckOutput(const char* line, int result, const unsigned char* out) {
  FUZZ_CHECK(result == 0 || result == -1);
  if (result == -1) {
    FUZZ_CHECK(out[1] == kUntouched);
    return;
  }
  const CorvoOpcode& row = get_OpcodeTable()[out[1]];
  const int n = out[0] - 1;
  FUZZ_CHECK(n >= 0 && n <= 3);
  FUZZ_CHECK(row.sizeClass == n ||
             (row.sizeClass + 1 == n && (row.kind == CORVO_IMM_A || row.kind == CORVO_IMM_X)));
  FUZZ_CHECK(std::strlen(line) >= 3);
  FUZZ_CHECK(NamesRow(line, row));
}

void CheckLine(const uint8_t* data, std::size_t size) {
  // Blocks of exactly the sizes the interface promises, so that AddressSanitizer sees any
  // access beyond them.
  char* line = new char[size + 1];
  std::memcpy(line, data, size);
  line[size] = '\0';
  unsigned char* out = new unsigned char[5];
  std::memset(out, kUntouched, 5);
  const int result = ParseASM(line, out);
  CheckOutput(line, result, out);

  // The address from the input's first bytes (they stay part of the line too).
  uint32_t address = 0;
  for (std::size_t i = 0; i < size && i < 3; ++i) address = address << 8 | data[i];
  unsigned char* at = new unsigned char[5];
  std::memset(at, kUntouched, 5);
  const int resultAt = ParseASMAt(line, address, at);
  CheckOutput(line, resultAt, at);
  if (result == 0) {
    FUZZ_CHECK(resultAt == 0);
    FUZZ_CHECK(std::memcmp(out, at, 2 + (out[0] - 1)) == 0);
  } else if (resultAt == 0) {
    FUZZ_CHECK(get_OpcodeTable()[at[1]].kind == CORVO_RELATIVE);
  }
  delete[] at;
  delete[] out;
  delete[] line;
}

// First byte: length to claim; next four: the prefix field as it comes (maybe unterminated);
// the rest: the operand.
void CheckResolve(const uint8_t* data, std::size_t size) {
  if (size < 5) return;
  char* prefix = new char[4];
  std::memcpy(prefix, data + 1, 4);
  const std::size_t operandSize = size - 5;
  char* operand = new char[operandSize + 1];
  std::memcpy(operand, data + 5, operandSize);
  operand[operandSize] = '\0';
  unsigned char* out = new unsigned char[5];
  std::memset(out, kUntouched, 5);
  int length = 1 + data[0] % 12;

  const int result = resolve_address(operand, out, prefix, &length);
  FUZZ_CHECK(result == 0 || result == 1 || result == -1);
  FUZZ_CHECK(length >= 1);
  FUZZ_CHECK(out[0] == kUntouched && out[1] == kUntouched);
  delete[] out;
  delete[] operand;
  delete[] prefix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool labelsDefined = (DefineLabels(), true);
  (void)labelsDefined;
  CheckLine(data, size);
  CheckResolve(data, size);
  return 0;
}

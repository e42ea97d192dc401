/*
 * Implements the naming rules of the exported source. IsAcceptableName tests a name as it stands,
 * AcceptableName rewrites any name into one that passes, and NamePool hands out each rewritten
 * name once. Both tests share one reserved-word set: a fixed list plus every mnemonic in the
 * engine's opcode table, compared in upper case.
 */
#include "dump/source_names.h"

#include <cctype>
#include <set>

#include "corvo.h"

namespace corvedit {
namespace {

bool IdentifierCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Words ca65 reads as something other than a symbol, in upper case: the registers, the
// address-size letters of z:, a: and f:, and every mnemonic of its 65816 mode.
const std::set<std::string, std::less<>>& ReservedWords() {
  // Built by the lambda on first use; a function-local static is initialised once, even when first
  // called from several threads.
  static const std::set<std::string, std::less<>> words = [] {
    std::set<std::string, std::less<>> all{"A", "X", "Y", "S", "Z", "F", "JSL", "JML", "CPA", "DEA",
                                           "INA", "SWA", "TAD", "TAS", "TDA", "TSA"};
    const CorvoOpcode* rows = get_OpcodeTable();
    // All 256 table rows are read; mnemonics shared by several opcodes collapse into one set
    // entry.
    for (int op = 0; op < 256; ++op) all.insert(rows[op].mnemonic);
    return all;
  }();
  return words;
}

// Upper-casing before the lookup makes "lda", "Lda" and "LDA" alike; the std::less<> comparator
// lets a plain string be looked up directly.
bool Reserved(std::string_view name) { return ReservedWords().count(Upper(name)) != 0; }

}  // namespace

bool IsAcceptableName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name)
    if (!IdentifierCharacter(c)) return false;
  return !Reserved(name);
}

std::string AcceptableName(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (!IdentifierCharacter(c)) c = '_';
  // Examples: "my-label" becomes "my_label", "3d" becomes "_3d", "x" becomes "_x" since X is a
  // register, and an empty name becomes "_".
  if (result.empty() || (result[0] >= '0' && result[0] <= '9') || Reserved(result)) result = "_" + result;
  return result;
}

std::string NamePool::Claim(const std::string& wanted) {
  if (m_taken.insert(wanted).second) return wanted;
  // Counting starts at 2, so the first holder keeps the bare name and the second gets _2; the loop
  // ends because each try inserts a new string until one is free.
  for (unsigned n = 2;; ++n) {
    std::string candidate = wanted + "_" + std::to_string(n);
    if (m_taken.insert(candidate).second) return candidate;
  }
}

}  // namespace corvedit

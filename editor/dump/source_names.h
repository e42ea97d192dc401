// Names in the exported source: the project's labels and the generated target names made
// acceptable to ca65, each once.
//
// The rule, as the source's opening comment and the help state it:
//   1. Every character other than A-Z, a-z, 0-9 and _ becomes _.
//   2. A name that is then empty, starts with a digit, or is (in any case) a register
//      (A, X, Y, S), an address-size letter (Z, F) or a mnemonic ca65 knows in 65816 mode
//      (the instruction set's, JSL, JML and the aliases CPA, DEA, INA, SWA, TAD, TAS, TDA,
//      TSA) gets a _ in front.
//   3. A name that is then the same as one given before gets _2, _3, ... after it. Names
//      that needed no change are given first, so each of them stays as it is.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace corvedit {

// Steps 1 and 2 of the rule.
std::string AcceptableName(std::string_view name);

// Whether ca65 takes `name` as a symbol as it stands.
bool IsAcceptableName(std::string_view name);

// Step 3: hands out names, each at most once.
class NamePool {
 public:
  // `wanted` (acceptable already), or the first of wanted_2, wanted_3, ... not yet given.
  std::string Claim(const std::string& wanted);
  bool Taken(const std::string& name) const { return m_taken.count(name) != 0; }

 private:
  std::unordered_set<std::string> m_taken;
};

}  // namespace corvedit

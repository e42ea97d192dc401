// Reading a listing back: every line's instruction column, assembled at the line's address,
// must give exactly the bytes the line was disassembled from. Used on the demo ROM, on
// programs assembled by ca65 and on random images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "corvo.h"

namespace corvedit::testing {

struct ReadBackCount {
  int lines = 0;   // instruction lines that read back
  int cutOff = 0;  // lines of an instruction cut off by the end of the image ("MNE ?")
};

// Walks the listing of image[begin, end) line after line as the Code view computes it (REP
// and SEP followed, width notes adopted, from the widths in force) and checks each line. A
// line whose instruction the end of the image cuts off shows its mnemonic and "?": that is
// not an instruction, so it is not typed back by design; the assembler must refuse it, and it
// is counted apart. Lines that do not read back are reported (at most 20 of them, with the
// line and what the assembler made of it). Also checks that without the address (Find's
// reading) every line but a branch gives the same bytes. The instruction texts go to `texts`
// when given.
inline ReadBackCount ExpectListingReadsBack(const unsigned char* image, uint32_t size, uint32_t begin,
                                            uint32_t end, std::vector<std::string>* texts = nullptr) {
  ReadBackCount count;
  int failures = 0;
  char line[CORVO_MAX_LINE];
  uint32_t offset = begin;
  while (offset < end && offset < size) {
    const uint32_t at = offset;
    const uint32_t address = addr2snes(at);
    Disassemble(image, size, &offset, 1, line);
    const char* tab = std::strrchr(line, '\t');
    const std::string text = tab ? tab + 1 : line;
    const uint32_t length = offset - at;
    if (texts) texts->push_back(text);

    unsigned char out[8];
    std::memset(out, 0xEE, sizeof out);
    const int result = ParseASMAt(text.c_str(), address, out);
    const bool cutOff = offset == size && text.size() == 5 && text.compare(3, 2, " ?") == 0;
    if (cutOff) {
      ++count.cutOff;
      if (result == 0 && failures++ < 20) ADD_FAILURE() << "a cut-off line assembled: " << line;
      continue;
    }
    const bool same = result == 0 && out[0] == length && std::memcmp(out + 1, image + at, length) == 0;
    if (!same) {
      if (failures++ < 20) {
        std::string bytes = result == 0 ? "" : "refused";
        char pair[4];
        for (int i = 1; result == 0 && i <= out[0] && i < 5; ++i) {
          std::snprintf(pair, sizeof pair, "%.02X ", out[i]);
          bytes += pair;
        }
        ADD_FAILURE() << "does not read back: " << line << "  -> " << bytes;
      }
      continue;
    }
    const bool branch = get_OpcodeTable()[image[at]].kind == CORVO_RELATIVE;
    if (!branch) {
      unsigned char plain[8];
      std::memset(plain, 0xEE, sizeof plain);
      if ((ParseASM(text.c_str(), plain) != 0 || std::memcmp(plain, out, 5) != 0) && failures++ < 20)
        ADD_FAILURE() << "reads otherwise without its address: " << line;
    }
    ++count.lines;
  }
  return count;
}

}  // namespace corvedit::testing

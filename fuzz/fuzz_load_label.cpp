// LoadLabel on any bytes, through a memory file. A refused block leaves the tables and notes
// exactly as they were; an accepted one saves back to exactly the bytes that were read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "corvo.h"
#include "fuzz_support.h"

namespace {

void SetBaseline() {
  ClearLabelsAndNotes();
  AddDPLabel("BASE", 0x01);
  AddABLabel("LOOP", 0x8123);
  AddLGLabel("START", 0x808000);
  AddFlagChange(7, 0, 1);
  AddFlagChange(3, 1, 0);
}

std::vector<uint8_t> Saved() {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&buffer, &size);
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(SaveLabel(file) == 0);
  std::fclose(file);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<uint8_t> baseline = (SetBaseline(), Saved());
  SetBaseline();

  std::vector<uint8_t> copy(data, data + size);
  std::FILE* file = fmemopen(size ? copy.data() : nullptr, size, "rb");
  if (!file) return 0;
  const int result = LoadLabel(file);
  const long consumed = std::ftell(file);
  std::fclose(file);

  FUZZ_CHECK(result == 0 || result == -1);
  if (result == -1) {
    FUZZ_CHECK(Saved() == baseline);
  } else {
    FUZZ_CHECK(consumed >= 16 && static_cast<std::size_t>(consumed) <= size);
    const std::vector<uint8_t> saved = Saved();
    FUZZ_CHECK(saved.size() == static_cast<std::size_t>(consumed));
    FUZZ_CHECK(std::memcmp(saved.data(), data, saved.size()) == 0);
  }
  return 0;
}

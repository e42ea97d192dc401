// Disassemble over random images with random widths, width notes, labels and mapping.
// Input: one byte of switches, one byte of counts, the notes, the labels, then the image.
// Every line fits its buffer untruncated, every step advances by the instruction's length
// (or to the end of a cut-off instruction), and with no labels the instruction column
// assembles back to the bytes at the line's address.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "corvo.h"
#include "fuzz_support.h"

namespace {

// Longest possible line: names are shown with at most CORVO_MAX_NAME characters, and a line
// with such names in both places fills the buffer but for its terminating zero.
constexpr std::size_t kLongestLine = CORVO_MAX_LINE - 1;

void CheckRoundTrip(const char* line, const uint8_t* bytes, int length, uint32_t address) {
  const char* text = std::strrchr(line, '\t');
  FUZZ_CHECK(text != nullptr);
  unsigned char out[8] = {};
  FUZZ_CHECK(ParseASMAt(text + 1, address, out) == 0);
  FUZZ_CHECK(out[0] == length);
  FUZZ_CHECK(std::memcmp(out + 1, bytes, static_cast<std::size_t>(length)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  ClearLabelsAndNotes();
  UnMapAddressConversionDllFunction();

  const uint8_t switches = in.Byte();
  set_aflag(switches & 1);
  set_xflag((switches >> 1) & 1);
  const int track = (switches >> 2) & 1;
  set_mapping((switches & 8) ? 0x20 : 0x21);
  set_fastrom((switches >> 4) & 1);

  const uint8_t counts = in.Byte();
  const int notes = counts & 0x0F;
  const int labels = counts >> 4;
  AddNotes(in, notes);
  for (int i = 0; i < labels; ++i) {
    const uint8_t kind = in.Byte();
    const uint32_t value = in.Value(3);
    std::string name(in.Byte() % 24, 'L');
    for (char& c : name) c = static_cast<char>(in.Byte() | 1);  // any byte but zero
    if (kind % 3 == 0) AddDPLabel(name.c_str(), static_cast<uint8_t>(value));
    else if (kind % 3 == 1) AddABLabel(name.c_str(), static_cast<uint16_t>(value));
    else AddLGLabel(name.c_str(), value);
  }

  // The image in a block of exactly its size: Disassemble must not read beyond it.
  const auto imageSize = static_cast<uint32_t>(in.Left());
  auto* image = new unsigned char[imageSize ? imageSize : 1];
  std::memcpy(image, in.Rest(), imageSize);
  char* line = new char[CORVO_MAX_LINE];

  uint32_t offset = 0;
  while (offset < imageSize) {
    const int aflag = get_aflag(), xflag = get_xflag();
    const int length = next_bytes(image, imageSize, offset);
    set_aflag(aflag);
    set_xflag(xflag);
    const uint32_t before = offset;
    const uint32_t address = addr2snes(before);
    Disassemble(image, imageSize, &offset, track, line);
    FUZZ_CHECK(std::strlen(line) <= kLongestLine);
    if (before + static_cast<uint32_t>(length) <= imageSize) {
      FUZZ_CHECK(offset == before + static_cast<uint32_t>(length));
      if (labels == 0) CheckRoundTrip(line, image + before, length, address);
    } else {
      FUZZ_CHECK(offset == imageSize);
    }
  }
  // Past the end: an empty line and no advance.
  Disassemble(image, imageSize, &offset, track, line);
  FUZZ_CHECK(line[0] == '\0' && offset == imageSize);

  delete[] line;
  delete[] image;
  return 0;
}

// What the fuzz targets share: a check that stops the fuzzer with a message and a crash
// report, a reader of the fuzzer's input and the width notes read from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "corvo.h"

#define FUZZ_CHECK(condition)                                                         \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

// Reads the input front to back; past its end every byte reads as zero.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Little-endian value of `count` bytes.
  uint32_t Value(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return value;
  }
  const uint8_t* Rest() const { return data_ + at_; }
  std::size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// `count` width notes from the input, each a 16-bit key and a byte whose low two bits are the
// accumulator's and the index registers' widths.
inline void AddNotes(FuzzInput& in, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t key = in.Value(2);
    const uint8_t widths = in.Byte();
    AddFlagChange(key, widths & 1, (widths >> 1) & 1);
  }
}

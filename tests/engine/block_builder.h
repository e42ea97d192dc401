// Builds label blocks byte by byte for the tests, and moves blocks through real files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corvo.h"

using Block = std::vector<uint8_t>;

class BlockBuilder {
 public:
  BlockBuilder& Counts(int32_t dp, int32_t ab, int32_t lg, int32_t notes) {
    Int(dp);
    Int(ab);
    Int(lg);
    Int(notes);
    return *this;
  }
  // A label record: length byte, the name and its zero byte, and the value in `valueBytes`.
  BlockBuilder& Label(const std::string& name, uint32_t value, int valueBytes) {
    bytes_.push_back(static_cast<uint8_t>(name.size() + 1));
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    bytes_.push_back(0);
    Value(value, valueBytes);
    return *this;
  }
  BlockBuilder& Note(int32_t a, int32_t x, uint32_t key) {
    Int(a);
    Int(x);
    Value(key, 4);
    return *this;
  }
  BlockBuilder& Raw(const Block& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  Block Bytes() const { return bytes_; }

 private:
  void Int(int32_t value) { Value(static_cast<uint32_t>(value), 4); }
  void Value(uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  Block bytes_;
};

// LoadLabel from a temporary file holding `block`; *consumed receives the file position after.
inline int LoadBlock(const Block& block, long* consumed = nullptr) {
  std::FILE* file = std::tmpfile();
  if (!file) return -2;
  if (!block.empty()) std::fwrite(block.data(), 1, block.size(), file);
  std::rewind(file);
  const int result = LoadLabel(file);
  if (consumed) *consumed = std::ftell(file);
  std::fclose(file);
  return result;
}

// SaveLabel into a temporary file, then the file's bytes; *result receives SaveLabel's result.
inline Block SaveBlock(int* result = nullptr) {
  std::FILE* file = std::tmpfile();
  if (!file) return {};
  const int saved = SaveLabel(file);
  if (result) *result = saved;
  Block block;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) block.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  return block;
}

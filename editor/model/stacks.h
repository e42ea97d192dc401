// Growable stacks of bytes and of 32-bit values: 256 entries at first, 256 more at each
// growth, never shrinking. Pop gives -1 when empty; push gives -1 when the stack cannot grow.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

namespace corvedit {

template <typename Entry>
class Stack {
 public:
  static constexpr int kGrowth = 256;

  Stack() { Grow(); }

  int Push(int32_t value) {
    if (count >= static_cast<int>(block.size()) && !Grow()) return -1;
    block[count++] = static_cast<Entry>(value);
    return value;
  }

  int32_t Pop() {
    if (count <= 0) return -1;
    return block[--count];
  }

  void Clear() { count = 0; }
  int Count() const { return count; }
  int Capacity() const { return static_cast<int>(block.size()); }

 private:
  bool Grow() {
    try {
      block.resize(block.size() + kGrowth);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  std::vector<Entry> block;
  int count = 0;
};

using ByteStack = Stack<uint8_t>;  // entries pop as 0..255, so -1 always means empty
using IntStack = Stack<int32_t>;

}  // namespace corvedit

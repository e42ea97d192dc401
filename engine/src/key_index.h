// Indexes from 32-bit keys to small records, for the look-ups every listing line makes: the
// width note at a file offset and the long label at an address. Nothing here is exported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine.h"

namespace corvo {

// One bit for each possible value of the low kBits bits of a key, set when some indexed key
// has them. Most look-ups of keys that are not indexed end at one clear bit, and keys close
// to each other (consecutive offsets and addresses) read neighbouring bits.
template <int kBits>
class PresenceBits {
 public:
  bool MayHold(uint32_t key) const { return (words_[(key & kMask) >> 6] >> (key & 63)) & 1; }
  void Set(uint32_t key) { words_[(key & kMask) >> 6] |= uint64_t{1} << (key & 63); }
  void Unset(uint32_t key) { words_[(key & kMask) >> 6] &= ~(uint64_t{1} << (key & 63)); }
  void Clear() { std::memset(words_, 0, sizeof words_); }

 private:
  static constexpr uint32_t kMask = (uint32_t{1} << kBits) - 1;
  uint64_t words_[(std::size_t{1} << kBits) / 64];
};

// A map from 32-bit keys to records: open addressing with linear probing, Fibonacci hashing,
// at most half of the slots in use so that a miss ends within a probe or two, and presence
// bits for the low kPresenceBits bits of the keys in front of the slots. The slots grow with
// the keys and are sized anew when the index is emptied, so memory and the cost of emptying
// follow the number of keys held, not the largest number ever held.
//
// Record is trivially copyable and has a member `entry` that is nonzero in every record the
// index holds (a position + 1); a zero `entry` marks an empty slot. Objects live in static
// storage: they start empty and allocate at the first insertion.
template <typename Record, int kPresenceBits>
class KeyIndex {
 public:
  KeyIndex() = default;
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;
  ~KeyIndex() { std::free(slots_); }

  // False when `key` is certainly not indexed: one bit, read before any slot.
  bool MayHold(uint32_t key) const { return present_.MayHold(key); }

  // The record of `key`, or nullptr.
  const Record* Find(uint32_t key) const {
    const Slot* slot = FindSlot(key);
    return slot ? &slot->record : nullptr;
  }
  Record* Find(uint32_t key) {
    const Slot* slot = FindSlot(key);
    return slot ? &const_cast<Slot*>(slot)->record : nullptr;
  }

  // The record of `key`; when the key has none, `fresh` (with a nonzero entry) is inserted
  // first. The reference stays valid until the next insertion, removal or emptying.
  Record& Insert(uint32_t key, const Record& fresh) {
    if (Record* held = Find(key)) return *held;
    if (2 * (size_ + 1) > capacity_) Resize(capacity_ ? 2 * capacity_ : kMinSlots);
    present_.Set(key);
    ++size_;
    uint32_t at = Home(key);
    while (slots_[at].record.entry != 0) at = (at + 1) & mask_;
    slots_[at] = {key, fresh};
    return slots_[at].record;
  }

  // Removes `key` and its record. The slots after it move back into the gap, so no look-up
  // meets a marker of a removed key. Its presence bit stays set until the index is emptied,
  // since another key may share the low bits; that costs a probe at most.
  void Erase(uint32_t key) {
    const Slot* slot = FindSlot(key);
    if (slot == nullptr) return;
    auto hole = static_cast<uint32_t>(slot - slots_);
    --size_;
    staleBits_ = true;
    for (uint32_t at = (hole + 1) & mask_; slots_[at].record.entry != 0; at = (at + 1) & mask_) {
      // A key moves back unless its home lies after the hole, up to where it stands.
      const uint32_t home = Home(slots_[at].key);
      if (((at - home) & mask_) >= ((at - hole) & mask_)) {
        slots_[hole] = slots_[at];
        hole = at;
      }
    }
    slots_[hole] = Slot{};
  }

  // Room for `count` keys without growing on the way.
  void Reserve(std::size_t count) {
    if (count == 0) return;
    uint32_t wanted = capacity_ ? capacity_ : kMinSlots;
    while (wanted < 2 * count) wanted *= 2;
    if (wanted != capacity_) Resize(wanted);
  }

  // Removes every key; the slots are sized for `expected` keys to come.
  void Clear(std::size_t expected) {
    if (staleBits_) {
      present_.Clear();
      staleBits_ = false;
    } else {
      for (uint32_t at = 0; at < capacity_; ++at)
        if (slots_[at].record.entry != 0) present_.Unset(slots_[at].key);
    }
    size_ = 0;
    uint32_t wanted = 0;
    if (expected > 0)
      for (wanted = kMinSlots; wanted < 2 * expected;) wanted *= 2;
    if (wanted == capacity_) {
      if (capacity_ > 0) std::memset(static_cast<void*>(slots_), 0, capacity_ * sizeof(Slot));
      return;
    }
    std::free(slots_);
    slots_ = nullptr;
    capacity_ = 0;
    mask_ = 0;
    if (wanted > 0) Resize(wanted);
  }

  std::size_t size() const { return size_; }

 private:
  static constexpr uint32_t kMinSlots = 64;

  struct Slot {
    uint32_t key;
    Record record;
  };

  const Slot* FindSlot(uint32_t key) const {
    // A set bit means a key was inserted since the index was last emptied, so slots exist.
    if (!present_.MayHold(key)) return nullptr;
    for (uint32_t at = Home(key);; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.record.entry == 0) return nullptr;
      if (slot.key == key) return &slot;
    }
  }

  // Fibonacci hashing: the top bits of the product depend on every bit of the key.
  uint32_t Home(uint32_t key) const { return (key * 0x9E3779B1u) >> shift_; }

  // Moves the keys into `capacity` new slots (a power of two).
  void Resize(uint32_t capacity) {
    Slot* old = slots_;
    const uint32_t oldCapacity = capacity_;
    slots_ = static_cast<Slot*>(AllocZeroed(std::size_t{capacity} * sizeof(Slot)));
    capacity_ = capacity;
    mask_ = capacity - 1;
    shift_ = 32;
    for (uint32_t c = capacity; c > 1; c >>= 1) --shift_;
    for (uint32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].record.entry == 0) continue;
      uint32_t at = Home(old[i].key);
      while (slots_[at].record.entry != 0) at = (at + 1) & mask_;
      slots_[at] = old[i];
    }
    std::free(old);
  }

  PresenceBits<kPresenceBits> present_;
  Slot* slots_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t mask_ = 0;
  uint32_t shift_ = 32;
  std::size_t size_ = 0;
  bool staleBits_ = false;  // bits of removed keys may be set
};

}  // namespace corvo

// Values kept for file offsets, in pages allocated when an offset of theirs is first written,
// so that the width analysis holds state only for the parts of an image its walk reaches.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvedit::analysis {

template <typename T, T kEmpty>
class OffsetPages {
 public:
  static constexpr int kPageBits = 12;
  static constexpr uint32_t kPageSize = uint32_t{1} << kPageBits;

  explicit OffsetPages(uint32_t size) : m_pages((uint64_t{size} + kPageSize - 1) >> kPageBits) {}

  // `offset` must lie below the size.
  T Get(uint32_t offset) const {
    const std::unique_ptr<Page>& page = m_pages[offset >> kPageBits];
    return page ? (*page)[offset & (kPageSize - 1)] : kEmpty;
  }

  T& At(uint32_t offset) {
    std::unique_ptr<Page>& page = m_pages[offset >> kPageBits];
    if (!page) {
      page = std::make_unique<Page>();
      page->fill(kEmpty);
    }
    return (*page)[offset & (kPageSize - 1)];
  }

  // Calls visit(offset, value) for every offset of the allocated pages, in ascending order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (size_t p = 0; p < m_pages.size(); ++p) {
      if (!m_pages[p]) continue;
      const uint32_t base = static_cast<uint32_t>(p << kPageBits);
      for (uint32_t i = 0; i < kPageSize; ++i) visit(base + i, (*m_pages[p])[i]);
    }
  }

 private:
  using Page = std::array<T, kPageSize>;
  std::vector<std::unique_ptr<Page>> m_pages;
};

}  // namespace corvedit::analysis

/*
 * Maps SNES addresses to image offsets for the width analysis and names the vectors its walk
 * starts from. RomMap caches, per 4 KiB page, the page's first offset or a mark to map each
 * address on its own.
 */
#include "analysis/rom_addresses.h"

#include "corvo.h"

namespace corvedit::analysis {
namespace {

constexpr Vector kVectors[] = {
    {0xFFFC, true},   // RESET
    {0xFFFA, true},   // NMI (emulation)
    {0xFFFE, true},   // IRQ and BRK (emulation)
    {0xFFF4, true},   // COP (emulation)
    {0xFFEA, false},  // NMI
    {0xFFEE, false},  // IRQ
    {0xFFE6, false},  // BRK
    {0xFFE4, false},  // COP
};

}  // namespace

std::optional<uint32_t> RomOffset(uint32_t imageSize, uint32_t address) {
  address &= 0xFFFFFF;
  const uint32_t bank = address >> 16;
  const uint32_t low = address & 0xFFFF;
  if (bank == 0x7E || bank == 0x7F) return std::nullopt;
  // (bank & 0x7F) < 0x40 covers banks 00-3F and 80-BF together.
  if (low < 0x8000 && (bank & 0x7F) < 0x40) return std::nullopt;
  const uint32_t offset = snes2addr(address);
  // The round trip rejects addresses the mapping folds onto others, since they come back with
  // different low 16 bits.
  if (offset >= imageSize || (addr2snes(offset) & 0xFFFF) != low) return std::nullopt;
  return offset;
}

std::optional<uint32_t> RomMap::ReadPage(uint32_t address) const {
  int64_t& page = m_pages[address >> 12];
  if (page == kUnread) {
    const uint32_t first = address & 0xFFF000;
    const std::optional<uint32_t> low = RomOffset(m_size, first);
    const std::optional<uint32_t> high = RomOffset(m_size, first | 0xFFF);
    // A page is taken whole only when both its ends are ROM and land exactly 0xFFF apart.
    page = low && high && *high == *low + 0xFFF ? int64_t{*low} : kByAddress;
  }
  if (page == kByAddress) return RomOffset(m_size, address);
  return static_cast<uint32_t>(page + (address & 0xFFF));
}

std::span<const Vector> EntryVectors() { return kVectors; }

}  // namespace corvedit::analysis

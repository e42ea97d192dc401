// Which SNES addresses the width analysis reads as ROM, and the page map that answers it fast.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "analysis/rom_addresses.h"
#include "corvo.h"
#include "engine_state.h"

namespace corvedit::analysis {
namespace {

class RomAddressesTest : public ::testing::Test {
 protected:
  void TearDown() override { corvedit::testing::ResetEngineState(); }
};

struct Case {
  uint32_t address;
  std::optional<uint32_t> offset;
};

TEST_F(RomAddressesTest, TheConsolesOwnAreasAndLoRomsLowerHalvesAreNotRom) {
  corvedit::testing::ResetEngineState(0x20);
  const uint32_t size = 0x100000;  // 1 MiB of LoROM: banks 00-1F
  const Case lorom[] = {
      {0x008000, 0x000000}, {0x00FFFF, 0x007FFF}, {0x018000, 0x008000}, {0x808000, 0x000000},
      {0x1FFFFF, 0x0FFFFF}, {0x208000, std::nullopt},  // past the image
      {0x001234, std::nullopt},                        // work RAM mirror
      {0x002100, std::nullopt},                        // registers
      {0x7E8000, std::nullopt}, {0x7F0000, std::nullopt},  // work RAM
      {0x400000, std::nullopt},                        // a lower half: LoROM folds it onto the upper
      {0x9F8000, 0x0F8000},
  };
  for (const Case& c : lorom) EXPECT_EQ(RomOffset(size, c.address), c.offset) << std::hex << c.address;

  corvedit::testing::ResetEngineState(0x21);
  const Case hirom[] = {
      {0xC00000, 0x000000}, {0xC0FFFF, 0x00FFFF}, {0x008000, 0x008000}, {0x808000, 0x008000},
      {0xCF0000, 0x0F0000}, {0x0F8000, 0x0F8000}, {0xD00000, std::nullopt},  // past the image
      {0x000000, std::nullopt}, {0x7E0000, std::nullopt}, {0x7F8000, std::nullopt},
  };
  for (const Case& c : hirom) EXPECT_EQ(RomOffset(size, c.address), c.offset) << std::hex << c.address;
}

// A plug-in mapping that swaps the two halves of every 4 KiB page and leaves out one page:
// the page map finds the pages it cannot take whole and reads those address by address.
uint32_t SwappedToOffset(uint32_t address) { return (address & 0x3FFFFF) ^ 0x800; }
uint32_t SwappedToSnes(uint32_t offset) { return 0xC00000 | ((offset ^ 0x800) & 0x3FFFFF); }
uint32_t HoleToOffset(uint32_t address) {
  const uint32_t offset = address & 0x3FFFFF;
  return (offset >> 12) == 0x12 ? 0xFFFFFFFF : offset;
}
uint32_t HoleToSnes(uint32_t offset) { return 0xC00000 | (offset & 0x3FFFFF); }

TEST_F(RomAddressesTest, ThePageMapGivesWhatRomOffsetGivesForEveryAddress) {
  struct Mapping {
    int layout;
    CorvoConvertFn toSnes;
    CorvoConvertFn toOffset;
    uint32_t size;
  } const mappings[] = {
      {0x20, nullptr, nullptr, 0x100000},         {0x21, nullptr, nullptr, 0x100000},
      {0x20, nullptr, nullptr, 0x18001},          {0x21, nullptr, nullptr, 0x10801},
      {0x21, SwappedToSnes, SwappedToOffset, 0x40000}, {0x21, HoleToSnes, HoleToOffset, 0x40000},
  };
  for (const Mapping& m : mappings) {
    corvedit::testing::ResetEngineState(m.layout);
    if (m.toSnes) MapAddressConversionDllFunction(m.toSnes, m.toOffset);
    const RomMap map(m.size);
    // Both ends and the middle of every page of the address space, and the bytes around them.
    uint32_t differences = 0;
    for (uint32_t page = 0; page < 0x1000; ++page)
      for (uint32_t at : {0x000u, 0x001u, 0x7FEu, 0x7FFu, 0x800u, 0x801u, 0xFFEu, 0xFFFu}) {
        const uint32_t address = page << 12 | at;
        differences += map.Offset(address) != RomOffset(m.size, address);
      }
    EXPECT_EQ(differences, 0u) << "layout " << m.layout << " size " << m.size;
  }
}

}  // namespace
}  // namespace corvedit::analysis

/*
 * Checks how file offsets convert to SNES addresses and back under the mapping and fastrom
 * settings, through table-driven parameterized cases, a sampled round trip below 0x400000, and
 * user-supplied converter functions. Each case sets the engine state first, because addr2snes and
 * snes2addr read the current mapping and fastrom.
 */
#include <cstdint>

#include "engine_fixture.h"

namespace {

// One addr2snes expectation: the mapping and fastrom values to set, the file offset, and the
// address it should give.
struct MapCase {
  int mapping;
  int fastrom;
  uint32_t offset;
  uint32_t snes;
};

class MappingTest : public EngineTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MappingTest, OffsetToSnes) {
  const MapCase& c = GetParam();
  set_mapping(c.mapping);
  set_fastrom(c.fastrom);
  EXPECT_EQ(addr2snes(c.offset), c.snes) << std::hex << c.offset;
}

// Under 0x20 each 0x8000-byte chunk fills the upper half of a bank: offset 0x10000 is the third
// chunk, so it gives 028000, and fastrom 1 adds bank 80. Under 0x21 the offset follows bank C0, so
// 0x12345 gives C12345; mappings 0 and 0x30 give the same here.
INSTANTIATE_TEST_SUITE_P(
    Edges, MappingTest,
    ::testing::Values(MapCase{0x20, 0, 0, 0x008000}, MapCase{0x20, 0, 0x7FFF, 0x00FFFF},
                      MapCase{0x20, 0, 0x8000, 0x018000}, MapCase{0x20, 0, 0x10000, 0x028000},
                      MapCase{0x20, 0, 0x3FFFFF, 0x7FFFFF}, MapCase{0x20, 1, 0, 0x808000},
                      MapCase{0x20, 1, 0x400000, 0x008000}, MapCase{0x21, 0, 0, 0xC00000},
                      MapCase{0x21, 0, 0x12345, 0xC12345}, MapCase{0x21, 1, 0x12345, 0xC12345},
                      MapCase{0x21, 0, 0x400000, 0x000000}, MapCase{0, 0, 0x12345, 0xC12345},
                      MapCase{0x30, 1, 0x12345, 0xC12345}));

struct BackCase {
  int mapping;
  uint32_t snes;
  uint32_t offset;
};

class MappingBackTest : public EngineTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MappingBackTest, SnesToOffset) {
  const BackCase& c = GetParam();
  set_mapping(c.mapping);
  EXPECT_EQ(snes2addr(c.snes), c.offset) << std::hex << c.snes;
}

// Under 0x20 the bank's top bit is ignored, so 808000 and 008000 both give 0, and so does
// FF808000.
INSTANTIATE_TEST_SUITE_P(
    Edges, MappingBackTest,
    ::testing::Values(BackCase{0x20, 0x808000, 0}, BackCase{0x20, 0x008000, 0},
                      BackCase{0x20, 0x018000, 0x8000}, BackCase{0x20, 0x011234, 0x1234},
                      BackCase{0x20, 0x7E0000, 0x3F0000}, BackCase{0x20, 0xFF808000, 0},
                      BackCase{0x21, 0xC12345, 0x12345}, BackCase{0x21, 0x808000, 0x8000},
                      BackCase{0x21, 0x7E1234, 0x7E1234}, BackCase{0, 0xC12345, 0x12345}));

// The odd step 0x1FF lands at varied positions within banks but never on 0x3FFFFF, so that last
// offset is checked on its own.
TEST_F(EngineTest, MappingRoundTripsBelowFourMegabytes) {
  for (int mapping : {0x20, 0x21}) {
    for (int fast : {0, 1}) {
      set_mapping(mapping);
      set_fastrom(fast);
      for (uint32_t offset = 0; offset < 0x400000; offset += 0x1FF)
        ASSERT_EQ(snes2addr(addr2snes(offset)), offset) << mapping << " " << fast << " " << offset;
      ASSERT_EQ(snes2addr(addr2snes(0x3FFFFF)), 0x3FFFFFu);
    }
  }
}

uint32_t PlusOne(uint32_t v) { return v + 1; }
uint32_t TimesTwo(uint32_t v) { return v * 2; }

// Installed converters apply under every mapping; a null one leaves that direction on its formula,
// and removing them restores both formulas.
TEST_F(EngineTest, ReplacementsOverrideFormulasUntilRemoved) {
  set_mapping(0x20);
  set_fastrom(1);
  MapAddressConversionDllFunction(PlusOne, TimesTwo);
  EXPECT_EQ(addr2snes(0x10), 0x11u);
  EXPECT_EQ(snes2addr(0x10), 0x20u);
  set_mapping(0x21);
  EXPECT_EQ(addr2snes(0x10), 0x11u);

  // Each direction is tested on its own: with one replacement the other keeps the formula.
  MapAddressConversionDllFunction(nullptr, TimesTwo);
  EXPECT_EQ(addr2snes(0x10), 0xC00010u);
  EXPECT_EQ(snes2addr(0x10), 0x20u);

  UnMapAddressConversionDllFunction();
  set_mapping(0x20);
  EXPECT_EQ(addr2snes(0), 0x808000u);
  EXPECT_EQ(snes2addr(0x808000), 0u);
}

}  // namespace

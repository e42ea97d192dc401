/*
 * Tests the bounded image accessors. ImageSize is the smaller of the byte vector's length and
 * RomSize. ReadImage builds up to four bytes little-endian and gives nullopt if any byte lies past
 * that bound. WriteImage copies only the bytes that fit and returns how many it wrote.
 * SixteenBytes puts i * 0x11 at offset i, so each expected value follows from its offset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "model/rom.h"

namespace corvedit {
namespace {

// An image of 16 bytes 00, 11, 22, ... FF, allocated to its exact size so that the
// sanitizer build reports a read or write past its end.
Rom SixteenBytes() {
  Rom rom;
  for (int i = 0; i < 16; ++i) rom.RomImage.push_back(static_cast<uint8_t>(i * 0x11));
  rom.RomImage.shrink_to_fit();
  rom.RomSize = 16;
  return rom;
}

TEST(RomImage, SizeIsTheImageBoundedByRomSize) {
  Rom rom = SixteenBytes();
  EXPECT_EQ(ImageSize(rom), 16u);
  rom.RomSize = 8;
  EXPECT_EQ(ImageSize(rom), 8u);
  rom.RomSize = 0x100000;  // larger than the bytes that exist
  EXPECT_EQ(ImageSize(rom), 16u);
}

TEST(RomImage, ReadsLittleEndianUpToTheLastByte) {
  const Rom rom = SixteenBytes();
  for (int count = 1; count <= 4; ++count) {
    const uint64_t last = 16 - count;  // the last offset where `count` bytes exist
    uint32_t expected = 0;
    // The expected value is built from the highest byte down. For count 2 at offset 14 it is 0xFF
    // << 8 | 0xEE = 0xFFEE, which is bytes EE, FF read little-endian.
    for (int i = count - 1; i >= 0; --i) expected = expected << 8 | static_cast<uint32_t>((last + i) * 0x11);
    EXPECT_EQ(ReadImage(rom, last, count), expected) << count;
    // One offset later, the last byte would be offset 16, past the image, so the whole read fails
    // rather than returning fewer bytes.
    EXPECT_EQ(ReadImage(rom, last + 1, count), std::nullopt) << count;
  }
  EXPECT_EQ(ReadImage(rom, 0, 2), 0x1100u);
  EXPECT_EQ(ReadImage(rom, 16, 1), std::nullopt);
  // These offsets are near the top of uint64_t, so adding the count would wrap to a small in-range
  // offset; both reads must still fail.
  EXPECT_EQ(ReadImage(rom, std::numeric_limits<uint64_t>::max(), 1), std::nullopt);
  EXPECT_EQ(ReadImage(rom, std::numeric_limits<uint64_t>::max() - 1, 2), std::nullopt);
}

TEST(RomImage, ReadStopsAtRomSize) {
  Rom rom = SixteenBytes();
  rom.RomSize = 8;
  // With RomSize 8, offsets 6 and 7 hold 0x66 and 0x77 and read as 0x7766. From offset 7 the read
  // needs offset 8, which the vector has but RomSize excludes.
  EXPECT_EQ(ReadImage(rom, 6, 2), 0x7766u);
  EXPECT_EQ(ReadImage(rom, 7, 2), std::nullopt);
}

TEST(RomImage, WriteDropsTheBytesPastTheEnd) {
  Rom rom = SixteenBytes();
  const uint8_t bytes[] = {0xA1, 0xA2, 0xA3, 0xA4};
  EXPECT_EQ(WriteImage(rom, 14, bytes, 4), 2u);
  EXPECT_EQ(rom.RomImage.size(), 16u);
  EXPECT_EQ(rom.RomImage[13], 0xDD);
  EXPECT_EQ(rom.RomImage[14], 0xA1);
  EXPECT_EQ(rom.RomImage[15], 0xA2);

  const std::vector<uint8_t> before = rom.RomImage;
  EXPECT_EQ(WriteImage(rom, 16, bytes, 4), 0u);
  EXPECT_EQ(WriteImage(rom, std::numeric_limits<uint64_t>::max(), bytes, 4), 0u);
  EXPECT_EQ(WriteImage(rom, 3, bytes, 0), 0u);
  EXPECT_EQ(rom.RomImage, before);

  EXPECT_EQ(WriteImage(rom, 12, bytes, 4), 4u);
  EXPECT_EQ(ReadImage(rom, 12, 4), 0xA4A3A2A1u);
}

TEST(RomImage, WriteStopsAtRomSize) {
  Rom rom = SixteenBytes();
  rom.RomSize = 8;
  const uint8_t bytes[] = {0xB1, 0xB2, 0xB3};
  // Only B1 and B2 fit below RomSize 8, so offset 8 keeps its original 0x88.
  EXPECT_EQ(WriteImage(rom, 6, bytes, 3), 2u);
  EXPECT_EQ(rom.RomImage[7], 0xB2);
  EXPECT_EQ(rom.RomImage[8], 0x88);
}

}  // namespace
}  // namespace corvedit

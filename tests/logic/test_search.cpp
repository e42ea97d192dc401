#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "search/search.h"

namespace corvedit {
namespace {

// The plain scan, literally: from `first`, one step at a time, comparing from the last byte
// to the first at every position while 0 <= p <= size - length.
std::optional<uint32_t> PlainScan(const std::vector<uint8_t>& image, const std::vector<uint8_t>& pattern,
                                  int64_t first, bool down) {
  const int64_t size = static_cast<int64_t>(image.size());
  const int64_t length = static_cast<int64_t>(pattern.size());
  for (int64_t p = first; p >= 0 && p <= size - length; p += down ? 1 : -1) {
    int64_t i = length - 1;
    while (i >= 0 && image[p + i] == pattern[i]) --i;
    if (i < 0) return static_cast<uint32_t>(p);
  }
  return std::nullopt;
}

std::optional<uint32_t> Fast(const std::vector<uint8_t>& image, const std::vector<uint8_t>& pattern,
                             int64_t first, bool down) {
  return SearchBytes(image.data(), static_cast<uint32_t>(image.size()), pattern.data(),
                     static_cast<uint32_t>(pattern.size()), first, down);
}

// Images over small alphabets make many partial matches, so every skip is exercised; the
// patterns are cut from the image (they match somewhere) or random (they mostly do not).
TEST(SearchBytes, AgreesWithThePlainScanOnRandomImages) {
  std::mt19937 random(20240611);
  int checked = 0;
  for (int round = 0; round < 3000; ++round) {
    const int alphabet = 1 + static_cast<int>(random() % 4 == 0 ? 256 : random() % 4 + 1);
    std::vector<uint8_t> image(random() % 200);
    for (uint8_t& byte : image) byte = static_cast<uint8_t>(random() % alphabet);
    std::vector<uint8_t> pattern(random() % 20);
    if (!image.empty() && random() % 2 && pattern.size() <= image.size()) {
      const size_t at = random() % (image.size() - pattern.size() + 1);
      std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), pattern.size(), pattern.begin());
    } else {
      for (uint8_t& byte : pattern) byte = static_cast<uint8_t>(random() % alphabet);
    }
    for (int start = 0; start < 6; ++start) {
      const int64_t first = static_cast<int64_t>(random() % (image.size() + 4)) - 2;
      for (bool down : {true, false}) {
        ASSERT_EQ(Fast(image, pattern, first, down), PlainScan(image, pattern, first, down))
            << "round " << round << " first " << first << " down " << down << " size " << image.size()
            << " length " << pattern.size();
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 3000 * 12);
}

TEST(SearchBytes, OneByteAtEveryPlaceAroundTheBlocks) {
  // The one-byte search upwards compares whole blocks at a time; a match at every distance
  // from the start and from offset 0, around the block sizes, must be found.
  std::vector<size_t> sizes;
  for (size_t size = 1; size <= 20; ++size) sizes.push_back(size);
  for (size_t size : {63, 64, 65, 127, 128, 129, 200}) sizes.push_back(size);
  for (size_t size : sizes)
    for (size_t at = 0; at < size; ++at) {
      std::vector<uint8_t> image(size, 0x55);
      image[at] = 0xAA;
      for (int64_t first = 0; first < static_cast<int64_t>(size); ++first) {
        ASSERT_EQ(Fast(image, {0xAA}, first, false), PlainScan(image, {0xAA}, first, false));
        ASSERT_EQ(Fast(image, {0xAA}, first, true), PlainScan(image, {0xAA}, first, true));
      }
    }
}

struct EdgeCase {
  const char* name;
  std::vector<uint8_t> pattern;
  int64_t first;
  bool down;
  std::optional<uint32_t> expected;
};

class SearchEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SearchEdges, OnATenByteImage) {
  const std::vector<uint8_t> image = {0xA9, 0x12, 0xA9, 0x34, 0x12, 0x00, 0x41, 0x42, 0x43, 0xEE};
  const EdgeCase& c = GetParam();
  EXPECT_EQ(Fast(image, c.pattern, c.first, c.down), c.expected);
  EXPECT_EQ(PlainScan(image, c.pattern, c.first, c.down), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchEdges,
    ::testing::Values(EdgeCase{"MatchAtTheStart", {0xA9}, 0, true, 0u},
                      EdgeCase{"NextMatch", {0xA9}, 1, true, 2u},
                      EdgeCase{"LastByte", {0xEE}, 0, true, 9u},
                      EdgeCase{"EndsOnTheLastByte", {0x43, 0xEE}, 0, true, 8u},
                      EdgeCase{"UpFromTheEnd", {0xA9, 0x12}, 8, false, 0u},
                      EdgeCase{"UpFromMinusOne", {0xA9}, -1, false, std::nullopt},
                      EdgeCase{"DownFromPastTheEnd", {0xEE}, 10, true, std::nullopt},
                      // A first position above size - length ends at once, even upwards.
                      EdgeCase{"UpFromAboveTheLastWindow", {0xA9, 0x12}, 9, false, std::nullopt},
                      EdgeCase{"LongerThanTheImage", std::vector<uint8_t>(11, 0xA9), 0, true, std::nullopt},
                      EdgeCase{"WholeImage", {0xA9, 0x12, 0xA9, 0x34, 0x12, 0x00, 0x41, 0x42, 0x43, 0xEE}, 0, true, 0u},
                      EdgeCase{"EmptyPatternMatchesAtOnce", {}, 4, true, 4u},
                      EdgeCase{"EmptyPatternAtTheSize", {}, 10, false, 10u},
                      EdgeCase{"CaseMatters", {0x61, 0x62, 0x63}, 0, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvedit

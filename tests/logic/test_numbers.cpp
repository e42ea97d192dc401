#include <gtest/gtest.h>

#include "common/numbers.h"

namespace corvedit {
namespace {

struct ParseCase {
  const char* text;
  int result;
  uint32_t value;  // stored value when result is 0
};

constexpr uint32_t kUnwritten = 0xA5A5A5A5;

class ParseHexTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHexTest, WholeTextOrNothing) {
  uint32_t value = kUnwritten;
  EXPECT_EQ(ParseHex(GetParam().text, &value), GetParam().result);
  EXPECT_EQ(value, GetParam().result == 0 ? GetParam().value : kUnwritten);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseHexTest,
    ::testing::Values(ParseCase{"", 0, 0}, ParseCase{"0", 0, 0}, ParseCase{"7fFf", 0, 0x7FFF},
                      ParseCase{"DEADBEEF", 0, 0xDEADBEEF}, ParseCase{"abcdef", 0, 0xABCDEF},
                      // Beyond eight digits the leading ones are shifted out.
                      ParseCase{"123456789", 0, 0x23456789}, ParseCase{"FFFFFFFFF1", 0, 0xFFFFFFF1},
                      ParseCase{" 12", -1, 0}, ParseCase{"12 ", -1, 0}, ParseCase{"$12", -1, 0},
                      ParseCase{"-1", -1, 0}, ParseCase{"+1", -1, 0}, ParseCase{"0x10", -1, 0},
                      ParseCase{"1G", -1, 0}, ParseCase{"g", -1, 0}));

class ParseDecimalTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, WholeTextOrNothing) {
  uint32_t value = kUnwritten;
  EXPECT_EQ(ParseDecimal(GetParam().text, &value), GetParam().result);
  EXPECT_EQ(value, GetParam().result == 0 ? GetParam().value : kUnwritten);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimalTest,
    ::testing::Values(ParseCase{"", 0, 0}, ParseCase{"0", 0, 0}, ParseCase{"0042", 0, 42},
                      ParseCase{"4294967295", 0, 4294967295u},
                      // 32-bit arithmetic: larger numbers wrap.
                      ParseCase{"4294967296", 0, 0}, ParseCase{"12345678901", 0, 3755744309u},
                      ParseCase{"1a", -1, 0}, ParseCase{"A", -1, 0}, ParseCase{" 1", -1, 0},
                      ParseCase{"-1", -1, 0}, ParseCase{"1.5", -1, 0}));

struct MulCase {
  uint32_t a, b, product;
};

class FixedMulTest : public ::testing::TestWithParam<MulCase> {};

TEST_P(FixedMulTest, Bits16To47OfTheFullProduct) {
  EXPECT_EQ(FixedMul(GetParam().a, GetParam().b), GetParam().product);
}

INSTANTIATE_TEST_SUITE_P(Products, FixedMulTest,
                         ::testing::Values(MulCase{0x10000, 5, 5}, MulCase{0x8000, 0x8000, 0x4000},
                                           MulCase{3, 0x5555, 0}, MulCase{0x28F5C, 100, 0xFF},
                                           MulCase{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFE0000},
                                           MulCase{0xFFFFFFFF, 0x10000, 0xFFFFFFFF}));

}  // namespace
}  // namespace corvedit

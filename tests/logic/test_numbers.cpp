/*
 * Tests the number helpers: the hex and decimal parsers, which accept the whole text or fail
 * without writing, the hex digit lookup, and a fixed-point multiply. The parser cases share one
 * parameterised test, which tells a success from a failure by whether the output still holds a
 * sentinel.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/numbers.h"

namespace corvedit {
namespace {

using Parser = int (*)(const char*, uint32_t*);

// One parser call: the function under test, its input, the return expected (0 or -1), and the
// value it should store.
struct ParseCase {
  Parser parse;
  const char* text;
  int result;
  uint32_t value;  // stored value when result is 0
};

// gtest finds this overload by argument lookup and uses it to name a failing case, telling the
// parsers apart by comparing the function pointer.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << (c.parse == ParseHex ? "ParseHex(\"" : "ParseDecimal(\"") << c.text << "\")";
}

// Output is filled with this before each call; a failed parse must leave it unchanged.
constexpr uint32_t kUnwritten = 0xA5A5A5A5;

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, WholeTextOrNothing) {
  uint32_t value = kUnwritten;
  EXPECT_EQ(GetParam().parse(GetParam().text, &value), GetParam().result);
  // Output is compared with the case's value only on success; otherwise it must still hold the
  // sentinel.
  EXPECT_EQ(value, GetParam().result == 0 ? GetParam().value : kUnwritten);
}

constexpr Parser kHex = ParseHex;
constexpr Parser kDec = ParseDecimal;

// Empty text parses as 0; any sign, space, "$" or "0x" prefix fails.
INSTANTIATE_TEST_SUITE_P(
    Hex, Parse,
    ::testing::Values(ParseCase{kHex, "", 0, 0}, ParseCase{kHex, "0", 0, 0}, ParseCase{kHex, "7fFf", 0, 0x7FFF},
                      ParseCase{kHex, "DEADBEEF", 0, 0xDEADBEEF}, ParseCase{kHex, "abcdef", 0, 0xABCDEF},
                      // Beyond eight digits the leading ones are shifted out.
                      ParseCase{kHex, "123456789", 0, 0x23456789}, ParseCase{kHex, "FFFFFFFFF1", 0, 0xFFFFFFF1},
                      ParseCase{kHex, " 12", -1, 0}, ParseCase{kHex, "12 ", -1, 0}, ParseCase{kHex, "$12", -1, 0},
                      ParseCase{kHex, "-1", -1, 0}, ParseCase{kHex, "+1", -1, 0}, ParseCase{kHex, "0x10", -1, 0},
                      ParseCase{kHex, "1G", -1, 0}, ParseCase{kHex, "g", -1, 0}));

// 12345678901 minus 2 × 4294967296 is 3755744309, the value 32-bit wrapping leaves.
INSTANTIATE_TEST_SUITE_P(
    Decimal, Parse,
    ::testing::Values(ParseCase{kDec, "", 0, 0}, ParseCase{kDec, "0", 0, 0}, ParseCase{kDec, "0042", 0, 42},
                      ParseCase{kDec, "4294967295", 0, 4294967295u},
                      // 32-bit arithmetic: larger numbers wrap.
                      ParseCase{kDec, "4294967296", 0, 0}, ParseCase{kDec, "12345678901", 0, 3755744309u},
                      ParseCase{kDec, "1a", -1, 0}, ParseCase{kDec, "A", -1, 0}, ParseCase{kDec, " 1", -1, 0},
                      ParseCase{kDec, "-1", -1, 0}, ParseCase{kDec, "1.5", -1, 0}));

TEST(HexDigitValue, DigitsOfEitherCaseAndNothingElse) {
  const std::string digits = "0123456789abcdef";
  // Covers every char value, including the negative ones of a signed char, so bytes above 0x7F
  // must give -1.
  for (int c = -128; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    // Upper-case A to F is lowered before the lookup, so both cases map to 10 to 15.
    const size_t lower = digits.find(static_cast<char>(ch >= 'A' && ch <= 'F' ? ch - 'A' + 'a' : ch));
    const int expected = c != 0 && lower != std::string::npos ? static_cast<int>(lower) : -1;
    EXPECT_EQ(HexDigitValue(ch), expected) << "character " << c;
  }
}

struct MulCase {
  uint32_t a, b, product;
};

class FixedMulTest : public ::testing::TestWithParam<MulCase> {};

// For example, 0x28F5C × 100 = 0xFFFFF0, and shifting right by 16 gives 0xFF; 0xFFFFFFFF × 0x10000
// keeps all 32 bits set.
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

// What the Code view draws for a listing line whose names are wider than their columns.
#include <gtest/gtest.h>

#include <string>

#include "codeview/code_geometry.h"
#include "codeview/line_editor_rules.h"
#include "codeview/shown_line.h"

namespace corvedit {
namespace {

// One table row: the test's name, the tab-separated listing line, how many characters at the end
// of the operand must survive a cut (",x" is 2, ",s),y" is 5), and the expected result.
struct ShownCase {
  const char* name;
  std::string line;
  int suffixLength;
  std::string shown;
};

class ShownLineTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownLineTest, CutsFieldsToTheirColumns) {
  const ShownCase& c = GetParam();
  const std::string shown = ShownListingLine(c.line, c.suffixLength);
  EXPECT_EQ(shown, c.shown);
  // A cut field must still fit: a 13-character label keeps 11 characters plus the marker, 12 in
  // all.
  EXPECT_LE(LineField(shown, kColumnLabel).size(), static_cast<size_t>(kLabelCells));
  EXPECT_LE(LineField(shown, kColumnInstruction).size(), static_cast<size_t>(kInstructionCells));
  // The bytes are never touched.
  EXPECT_EQ(LineField(shown, kColumnBytes), LineField(c.line, kColumnBytes));
}

// Tracing LongOperandKeepsItsSuffix: "LDA " (4), the name cut to 18 characters, the marker (1) and
// ",x" (2) make 25, the same width InstructionOf25Fits shows fitting uncut. The lambda gives each
// instance its case's name.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShownLineTest,
    ::testing::Values(
        ShownCase{"Fits", "008000:\t\tEA\t\t\tNOP", 0, "008000:\t\tEA\t\t\tNOP"},
        ShownCase{"TwelveCharactersFit", "ABCDEFGHIJKL:\t\tEA\t\t\tNOP", 0, "ABCDEFGHIJKL:\t\tEA\t\t\tNOP"},
        ShownCase{"ThirteenAreCut", "ABCDEFGHIJKLM:\t\tEA\t\t\tNOP", 0, "ABCDEFGHIJK\x85:\t\tEA\t\t\tNOP"},
        ShownCase{"LongLabel", "main_loop_waits_for_the_vertical_blank:\t\t60\t\t\tRTS", 0,
                  "main_loop_w\x85:\t\t60\t\t\tRTS"},
        ShownCase{"InstructionOf25Fits", "008000:\t\tBD3412\t\t\tLDA $name_of_eighteen,x", 2,
                  "008000:\t\tBD3412\t\t\tLDA $name_of_eighteen,x"},
        ShownCase{"LongOperandKeepsItsSuffix", "008000:\t\tBD3412\t\t\tLDA $sprite_table_of_the_objects,x", 2,
                  "008000:\t\tBD3412\t\t\tLDA $sprite_table_of_t\x85,x"},
        ShownCase{"LongestSuffix", "008000:\t\tB312\t\t\tLDA ($pointer_to_the_object_list,s),y", 5,
                  "008000:\t\tB312\t\t\tLDA ($pointer_to_th\x85,s),y"},
        ShownCase{"Both", "a_long_name_for_a_line:\t\t2200801F\t\t\tJSL far_routine_in_another_bank_", 0,
                  "a_long_name\x85:\t\t2200801F\t\t\tJSL far_routine_in_anoth\x85"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvedit

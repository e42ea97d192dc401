// Which rows a listing window paints after what it shows changed, and when it moves its pixels
// first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/row_repaint.h"

namespace corvedit {
namespace {

// Rows as letters: "abcdef" is six rows showing a, b, c...
std::vector<char> Rows(const std::string& letters) { return {letters.begin(), letters.end()}; }

struct Case {
  const char* name;
  const char* shown;
  const char* next;
  int shift;
  std::vector<int> rows;
};

TEST(RowRepaint, MovesThePixelsWhenTheRowsMovedAndPaintsTheRest) {
  const Case cases[] = {
      {"nothing changed", "abcdef", "abcdef", 0, {}},
      {"one row changed", "abcdef", "abXdef", 0, {2}},
      {"a line down", "abcdef", "bcdefg", 1, {5}},
      {"a line up", "abcdef", "Zabcde", -1, {0}},
      {"three lines down", "abcdefgh", "defghijk", 3, {5, 6, 7}},
      {"a line down, a moved row changed too", "abcdef", "bcXefg", 1, {2, 5}},
      {"a page down", "abcdef", "ghijkl", 0, {0, 1, 2, 3, 4, 5}},
      {"too little in common to move", "abcdef", "efghij", 0, {0, 1, 2, 3, 4, 5}},
      {"the rows before unknown", "", "abcdef", 0, {0, 1, 2, 3, 4, 5}},
      {"a row more than before", "abcde", "bcdefg", 0, {0, 1, 2, 3, 4, 5}},
      {"rows alike: staying keeps most", "aaaaaa", "aaaaab", 0, {5}},
  };
  for (const Case& c : cases) {
    const RowRepaint plan = PlanRowRepaint(Rows(c.shown), Rows(c.next));
    EXPECT_EQ(plan.shift, c.shift) << c.name;
    EXPECT_EQ(plan.rows, c.rows) << c.name;
  }
}

// Whatever the plan, the rows it keeps show after the move what they are to show.
TEST(RowRepaint, KeptRowsShowWhatTheyAreToShow) {
  const std::string shown = "abcabcxyzxyzabc";
  for (const std::string next : {"bcabcxyzxyzabcq", "qabcabcxyzxyzab", "abcabcxyzxyzabc", "cabcxyzxyzabcqq"}) {
    const RowRepaint plan = PlanRowRepaint(Rows(shown), Rows(next));
    std::vector<bool> painted(next.size());
    for (int row : plan.rows) painted[static_cast<size_t>(row)] = true;
    for (size_t i = 0; i < next.size(); ++i) {
      if (painted[i]) continue;
      const int from = static_cast<int>(i) + plan.shift;
      ASSERT_TRUE(from >= 0 && from < static_cast<int>(shown.size())) << next << " row " << i;
      EXPECT_EQ(shown[static_cast<size_t>(from)], next[i]) << next << " row " << i;
    }
  }
}

}  // namespace
}  // namespace corvedit

// Which rows of a listing window to paint after what it shows changed. A step of a line moves
// every row by one: the window then moves the pixels it shows by that many rows and paints
// only the rows that differ from what the move brought to their place.
#pragma once

#include <cstddef>
#include <vector>

namespace corvedit {

struct RowRepaint {
  int shift = 0;          // rows the shown pixels move up first (negative: down)
  std::vector<int> rows;  // the rows to paint after that move
};

// `shown` is what each row of the window shows, `next` what it is to show (rows of any type
// with ==). A move is chosen when it leaves more rows right than staying does and at least
// half of them; rows are compared whole, so a row that differs in anything is painted.
template <typename Row>
RowRepaint PlanRowRepaint(const std::vector<Row>& shown, const std::vector<Row>& next) {
  RowRepaint plan;
  const int count = static_cast<int>(next.size());
  const auto kept = [&](int i, int shift) {
    const int from = i + shift;
    return shown.size() == next.size() && from >= 0 && from < count && next[i] == shown[from];
  };
  const auto keptRows = [&](int shift) {
    int kept_count = 0;
    for (int i = 0; i < count; ++i) kept_count += kept(i, shift);
    return kept_count;
  };
  if (shown.size() == next.size() && count > 1) {
    // The candidates: where the new first row was, or where the old first row went.
    int best = keptRows(0);
    for (int j = 1; j < count; ++j) {
      if (next[0] == shown[j]) {
        if (const int rows = keptRows(j); rows > best && 2 * rows >= count) {
          best = rows;
          plan.shift = j;
        }
        break;
      }
    }
    for (int j = 1; j < count; ++j) {
      if (shown[0] == next[j]) {
        if (const int rows = keptRows(-j); rows > best && 2 * rows >= count) {
          best = rows;
          plan.shift = -j;
        }
        break;
      }
    }
  }
  for (int i = 0; i < count; ++i)
    if (!kept(i, plan.shift)) plan.rows.push_back(i);
  return plan;
}

}  // namespace corvedit

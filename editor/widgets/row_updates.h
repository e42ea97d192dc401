// Asks a listing window (the Code view, the Data view) to paint the rows whose look changed.
// A step of a line moves the window's pixels by a row and paints the one row that came in,
// not the whole listing.
#pragma once

#include <QRect>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/row_repaint.h"

namespace corvedit {

// Asks for row `row` of the listing area to be painted with the rows on either side: a
// glyph may reach a pixel or two into the next row (an accent above a capital), and the paint
// draws the rows beside its area for that, so a changed row changes pixels of its neighbours.
inline void UpdateRowBand(QWidget& window, const QRect& listing, int rowHeight, int row) {
  if (row >= 0) window.update(QRect(listing.left(), listing.top() + (row - 1) * rowHeight, listing.width(), 3 * rowHeight) & listing);
}

// `listing` is the window's listing area, rows of `rowHeight` pixels from its top; `shown` is
// what each row shows once the paints asked for are done (empty when unknown) and becomes
// `next`. Row r of `next` is the row at r * rowHeight.
template <typename Row>
void UpdateChangedRows(QWidget& window, const QRect& listing, int rowHeight, std::vector<Row>& shown,
                       std::vector<Row> next) {
  const RowRepaint plan = PlanRowRepaint(shown, next);
  const int rows = static_cast<int>(next.size());
  shown = std::move(next);
  const auto updateRow = [&](int row) { UpdateRowBand(window, listing, rowHeight, row); };
  if (plan.rows.size() == static_cast<size_t>(rows)) {
    window.update(listing);
    return;
  }
  // Only whole rows move; Qt paints the rows the move uncovers, and a row cut by the lower
  // edge, which stays where it is, is painted again.
  const int whole = std::min(rows, listing.height() / rowHeight);
  if (plan.shift != 0) {
    const QRect moved(listing.left(), listing.top(), listing.width(), whole * rowHeight);
    const int dy = -plan.shift * rowHeight;
    window.scroll(0, dy, moved);
    for (int row = whole; row < rows; ++row) updateRow(row);
    // A child over the rows (the line editor) stays where it is while its pixels moved with
    // the rows: it is painted again, and so is the place its pixels went to.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible() || !child->geometry().intersects(moved)) continue;
      child->update();
      window.update(child->geometry().translated(0, dy) & moved);
    }
  }
  for (int row : plan.rows) updateRow(row);
}

}  // namespace corvedit

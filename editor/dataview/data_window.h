// The "Data" window: paints the hex dump of the image, turns the caret keys, typing, clicks,
// the scroll bar and the mouse wheel into the Data view's operations, and draws the caret
// while it has the focus.
//
// The frame creates one at most, owns it and learns of its end through QObject::destroyed
// (closing deletes it). The view state and the image must outlive it.
#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "dataview/data_nav.h"
#include "widgets/listing_glyphs.h"
#include "widgets/scroll_input.h"

class QScrollBar;

namespace corvedit {

class DataWindow : public QWidget {
  Q_OBJECT

 public:
  DataWindow(DataView& view, Rom& rom, QWidget* owner);

  // Puts the caret on file offset `offset`, its row at the top, and takes the focus (the
  // go-to and the search): 0, or -1 when the offset is not below the image size.
  int GoTo(uint32_t offset);

  // An Undo or Redo put back the bytes from `offset` on: they are painted, and the caret goes
  // to the first of them when the view does not show it.
  void ShowRestored(uint32_t offset);

  QScrollBar* ScrollBar() const { return m_scrollBar; }
  // Where the caret is drawn, empty while it is not.
  QRect CaretRect() const { return m_caretRect; }

 signals:
  // The image changed under the caret, so other views showing it paint it again.
  void imageWritten();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnScrollAction(int action);
  void OnSliderReleased();
  void OnScrollValueChanged(int value);
  void Show(const DataUpdate& update);
  void ShowThumb(int thumb);
  void Wheel(QWheelEvent* event);
  void Type(char32_t c);
  // What a row shows: its pixels follow from these alone.
  struct ShownRow {
    DataRowText text;
    int caretX = -1;  // where the caret is drawn in the row, -1 for nowhere
    bool operator==(const ShownRow&) const = default;
  };
  // Paints the rows whose look changed since the last request (moving the shown pixels first
  // when the rows moved, so that a line step paints one row).
  void RepaintDataView();
  // Paints every row, whatever they showed before.
  void RepaintAll();

  DataView& m_view;
  Rom& m_rom;
  QFont m_font;  // the listing font
  int m_ascent;  // its baseline below the top of a row
  ListingGlyphs m_glyphs;
  QScrollBar* m_scrollBar;
  WheelNotches m_wheel;
  int m_thumb = 0;     // the scroll-bar position the rows were last shown with
  QRect m_caretRect;   // where the caret was last drawn
  // What each row shows once the paints asked for are done; empty when not known.
  std::vector<ShownRow> m_rows;
};

}  // namespace corvedit

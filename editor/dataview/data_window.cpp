#include "dataview/data_window.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "dataview/data_geometry.h"
#include "widgets/listing_font.h"
#include "widgets/row_updates.h"

namespace corvedit {
namespace {

const QColor kTextColour(0, 0, 255);
const QColor kBackground(255, 255, 255);
const QColor kCaretColour(0, 0, 0);

// The first size shows all 74 characters beside the scroll bar's strip, and 20 rows.
constexpr int kFirstWidth = kDataTextWidth + 8 + kDataRightMargin;
constexpr int kFirstHeight = 20 * kDataRowHeight;

DataKey CaretKeyFor(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      return DataKey::PageUp;
    case Qt::Key_PageDown:
      return DataKey::PageDown;
    case Qt::Key_Left:
      return DataKey::Left;
    case Qt::Key_Right:
      return DataKey::Right;
    case Qt::Key_Up:
      return DataKey::Up;
    case Qt::Key_Down:
      return DataKey::Down;
    default:
      return DataKey::Other;
  }
}

// The character code a key writes when it has no text of its own on every platform.
int ControlCodeFor(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    default:
      return -1;
  }
}

}  // namespace

DataWindow::DataWindow(DataView& view, Rom& rom, QWidget* owner)
    : QWidget(owner, Qt::Window),
      m_view(view),
      m_rom(rom),
      m_font(ListingFont()),
      m_ascent(QFontMetrics(m_font).ascent()),
      m_glyphs(m_font) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Data"));
  // The view takes the keyboard when clicked or activated; Tab is typed, not used to move
  // the focus (focusNextPrevChild).
  setFocusPolicy(Qt::StrongFocus);
  QPalette white = palette();
  white.setColor(QPalette::Window, kBackground);
  setPalette(white);

  m_scrollBar = NewScrollBar(this);
  connect(m_scrollBar, &QScrollBar::actionTriggered, this, &DataWindow::OnScrollAction);
  connect(m_scrollBar, &QScrollBar::sliderReleased, this, &DataWindow::OnSliderReleased);
  connect(m_scrollBar, &QScrollBar::valueChanged, this, &DataWindow::OnScrollValueChanged);

  // The position, the caret and the nibble keep their values from the last time the view
  // was open in this project; the size is the image's.
  m_view.DataSize = static_cast<int32_t>(ImageSize(m_rom));
  ShowThumb(DataThumb(m_view));
  resize(kFirstWidth, kFirstHeight);
}

int DataWindow::GoTo(uint32_t offset) {
  if (DataViewGoTo(m_view, m_rom, offset) != 0) return -1;
  ShowThumb(DataThumb(m_view));
  raise();
  activateWindow();
  setFocus();
  RepaintDataView();
  return 0;
}

void DataWindow::ShowRestored(uint32_t offset) { Show(ShowRestoredByte(m_view, offset)); }

void DataWindow::ShowThumb(int thumb) {
  m_thumb = thumb;
  m_scrollBar->setValue(thumb);
}

void DataWindow::Show(const DataUpdate& update) {
  if (update.thumb) ShowThumb(*update.thumb);
  RepaintDataView();
}

void DataWindow::RepaintDataView() {
  const int rows = (height() + kDataRowHeight - 1) / kDataRowHeight;
  const std::optional<CaretPoint> caret = PlaceDataCaret(m_view);
  const int caretRow = caret && hasFocus() ? caret->y / kDataRowHeight : -1;
  std::vector<ShownRow> next(static_cast<size_t>(std::max(rows, 0)));
  for (int row = 0; row < rows; ++row) {
    next[static_cast<size_t>(row)].text = DataRow(m_view, m_rom, row);
    if (row == caretRow) next[static_cast<size_t>(row)].caretX = caret->x;
  }
  UpdateChangedRows(*this, QRect(0, 0, width() - kDataRightMargin, height()), kDataRowHeight, m_rows, std::move(next));
}

void DataWindow::RepaintAll() {
  m_rows.clear();
  RepaintDataView();
}

void DataWindow::OnScrollAction(int action) {
  const DataUpdate update = ScrollData(m_view, ScrollRequestFor(action), m_scrollBar->sliderPosition());
  // Inside the action the bar takes its final value from the slider position.
  m_thumb = update.thumb.value_or(m_thumb);
  m_scrollBar->setSliderPosition(m_thumb);
  RepaintDataView();
}

void DataWindow::OnSliderReleased() { Show(ScrollData(m_view, ScrollRequest::ThumbPosition)); }

void DataWindow::OnScrollValueChanged(int value) {
  // The bar's "Scroll here" sets a value without a scroll action; like a released thumb, it
  // snaps back to where the rows are.
  if (value == m_thumb || m_scrollBar->isSliderDown()) return;
  OnSliderReleased();
}

void DataWindow::Wheel(QWheelEvent* event) {
  const int notches = m_wheel.Take(event);
  const ScrollRequest request = notches > 0 ? ScrollRequest::LineUp : ScrollRequest::LineDown;
  for (int i = 0; i < std::abs(notches) * kWheelLines; ++i) Show(ScrollData(m_view, request));
  event->accept();
}

void DataWindow::wheelEvent(QWheelEvent* event) { Wheel(event); }

bool DataWindow::eventFilter(QObject* watched, QEvent* event) {
  // Over the bar the wheel scrolls rows too, never the thumb straight away.
  if (watched == m_scrollBar && event->type() == QEvent::Wheel) {
    Wheel(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void DataWindow::Type(char32_t c) {
  if (TypeDataChar(m_view, m_rom, c)) emit imageWritten();
  RepaintDataView();
}

void DataWindow::keyPressEvent(QKeyEvent* event) {
  const DataKey key = CaretKeyFor(event->key());
  if (key != DataKey::Other) {
    Show(MoveDataCaret(m_view, key));
    return;
  }
  const int control = ControlCodeFor(event->key());
  if (control >= 0) {
    Type(static_cast<char32_t>(control));
    return;
  }
  // Delete and the other editing keys type nothing, nor do Alt combinations (menu keys).
  if (event->key() == Qt::Key_Delete || event->text().isEmpty() ||
      (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
    QWidget::keyPressEvent(event);
    return;
  }
  for (char32_t c : event->text().toUcs4()) Type(c);
}

bool DataWindow::focusNextPrevChild(bool) { return false; }

void DataWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (ClickData(m_view, at.x(), at.y())) RepaintDataView();
}

void DataWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceScrollBar(m_scrollBar, kDataRightMargin);
  m_view.DataRows = height() / kDataRowHeight;
  ShowThumb(DataThumb(m_view));
  RepaintAll();
}

void DataWindow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The caret is created hidden; the paint shows it when its byte is in view.
  m_view.CaretHidden = 1;
  RepaintAll();
}

void DataWindow::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Another window took the keyboard; a menu opening over the view did not.
  if (event->reason() != Qt::PopupFocusReason) EndDataTyping(m_view);
  RepaintDataView();
}

void DataWindow::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect().intersected(QRect(0, 0, width() - kDataRightMargin, height()));
  if (area.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRect(area);
  painter.fillRect(area, kBackground);
  painter.setFont(m_font);
  painter.setPen(kTextColour);

  // Only the rows inside the paint rectangle and those beside it, one character per 8-pixel
  // cell.
  const int first = std::max(area.top() / kDataRowHeight - 1, 0);
  const int last = area.bottom() / kDataRowHeight + 1;
  for (int row = first; row <= last; ++row) {
    const DataRowText text = DataRow(m_view, m_rom, row);
    const int y = kDataRowHeight * row + m_ascent;
    for (int i = 0; i < kDataRowChars; ++i) {
      // Rows and cells beside the area are drawn too: a glyph's edge may reach into it.
      const int x = kDataCharWidth * i;
      if (text[i] == u' ' || x + 2 * kDataCharWidth <= area.left() || x - kDataCharWidth > area.right()) continue;
      m_glyphs.Add(text[i], x, y);
    }
    m_glyphs.Draw(painter);
  }

  const std::optional<CaretPoint> at = PlaceDataCaret(m_view);
  m_caretRect = at && hasFocus() ? QRect(at->x, at->y, kCaretWidth, kCaretHeight) : QRect();
  if (!m_caretRect.isEmpty()) painter.fillRect(m_caretRect, kCaretColour);
}

}  // namespace corvedit

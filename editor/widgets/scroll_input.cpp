#include "widgets/control_ids.h"
#include "widgets/scroll_input.h"

#include <QAbstractSlider>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace corvedit {

// Maps slider actions to scroll requests; SliderNoAction and any action not listed here give
// Other.
ScrollRequest ScrollRequestFor(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return ScrollRequest::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
      return ScrollRequest::LineDown;
    case QAbstractSlider::SliderPageStepSub:
      return ScrollRequest::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return ScrollRequest::PageDown;
    case QAbstractSlider::SliderMove:
      return ScrollRequest::ThumbTrack;
    case QAbstractSlider::SliderToMinimum:
      return ScrollRequest::Top;
    case QAbstractSlider::SliderToMaximum:
      return ScrollRequest::Bottom;
    default:
      return ScrollRequest::Other;
  }
}

std::optional<ScrollRequest> ScrollRequestForKey(const QKeyEvent* event) {
  // The keypad flag is dropped so that keypad arrows and page keys act like the main ones.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Up:
        return ScrollRequest::LineUp;
      case Qt::Key_Down:
        return ScrollRequest::LineDown;
      case Qt::Key_PageUp:
        return ScrollRequest::PageUp;
      case Qt::Key_PageDown:
        return ScrollRequest::PageDown;
      default:
        return std::nullopt;
    }
  }
  // Home and End without Ctrl, or with any other modifier, give no request.
  if (mods == Qt::ControlModifier) {
    if (event->key() == Qt::Key_Home) return ScrollRequest::Top;
    if (event->key() == Qt::Key_End) return ScrollRequest::Bottom;
  }
  return std::nullopt;
}

int WheelNotches::Take(const QWheelEvent* event) {
  constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;  // 120
  // Only the vertical turn counts: a wheel tilted sideways scrolls nothing.
  m_rest += event->angleDelta().y();
  // Division truncates toward zero, so the remainder keeps its sign. For example, 90 + 90 gives 1
  // notch with 60 left over, and -150 gives -1 with -30 left over. Each view needs its own
  // instance for the remainder to build up.
  const int notches = m_rest / kNotch;
  m_rest -= notches * kNotch;
  return notches;
}

QScrollBar* NewScrollBar(QWidget* view) {
  auto* bar = new QScrollBar(Qt::Vertical, view);
  bar->setObjectName(ControlName(Control::ScrollBar));
  // The bar never takes focus, so keys keep going to the view.
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setRange(0, 100);
  // The view sees the bar's events before the bar does.
  bar->installEventFilter(view);
  return bar;
}

void PlaceScrollBar(QScrollBar* bar, int margin) {
  const QWidget* view = bar->parentWidget();
  // For example, a style extent of 16 with a 12-pixel margin gives a 12-pixel bar at x = width -
  // 12, running the full height of the view.
  const int extent = std::min(view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar), margin);
  bar->setGeometry(view->width() - extent, 0, extent, view->height());
}

}  // namespace corvedit

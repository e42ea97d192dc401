// What the views share in turning scroll-bar actions and the mouse wheel into their scroll
// requests, and in making and placing their bar.
#pragma once

#include <optional>

#include "model/scroll_request.h"

class QKeyEvent;
class QScrollBar;
class QWidget;
class QWheelEvent;

namespace corvedit {

// The request a QAbstractSlider action stands for: the arrows are line requests, the
// trough page requests, dragging the thumb ThumbTrack, Top and Bottom the bar's own menu.
ScrollRequest ScrollRequestFor(int action);

// The request a key stands for in a view without a caret: Up and Down the line requests,
// Page Up and Page Down the page requests, Ctrl+Home and Ctrl+End the top and the bottom, so
// that the keys step back exactly as the bar does. Nothing for other keys.
std::optional<ScrollRequest> ScrollRequestForKey(const QKeyEvent* event);

// A view's own vertical bar: id 0, positions 0 to 100, never taking the keyboard. The view
// filters the bar's events, so that the wheel over the bar scrolls the view by rows.
QScrollBar* NewScrollBar(QWidget* view);

// Puts a view's bar along the right edge of the view, in the strip of `margin` pixels that
// the view leaves unpainted there: as wide as the style's bars, never wider than the strip.
void PlaceScrollBar(QScrollBar* bar, int margin);

// Rows one wheel notch scrolls, as line requests.
inline constexpr int kWheelLines = 3;

// Counts a wheel's turns in whole notches of 120 units; smaller steps (touchpads, smooth
// wheels) add up until they make a notch.
class WheelNotches {
 public:
  // Notches turned by the event: positive away from the user (towards the top), negative
  // towards the user.
  int Take(const QWheelEvent* event);

 private:
  int m_rest = 0;
};

}  // namespace corvedit

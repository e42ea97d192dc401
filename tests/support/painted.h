// What the listing windows' widget tests look at: the window as painted, and its closing.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

namespace corvedit::testing {

// The window as it paints itself over a magenta ground, so that any pixel it leaves
// unpainted shows; neither its background nor its children (scroll bar, editor) are drawn.
inline QImage Painted(QWidget* window) {
  QImage image(window->size(), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  window->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// Closes the window as the user does and carries out the deletion it asks for on close.
inline void CloseAsTheUserDoes(QWidget* window) {
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace corvedit::testing

/*
 * Paints the About picture with QPainter into a fixed 242 by 222 pixmap, layer by layer: the sky,
 * the moon, the cartridge, the bird and the captions. The picture is then shown edge to edge as
 * the only content of a modal dialog whose size follows it.
 */
#include "shell/about_dialog.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvedit {

QPixmap AboutPicture() {
  // A new pixmap's pixels are undefined, so the gradient must fill the whole rectangle before
  // anything else is drawn.
  QPixmap picture(242, 222);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, 222);
  sky.setColorAt(0, QColor(36, 44, 92));
  sky.setColorAt(1, QColor(150, 96, 140));
  p.fillRect(picture.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 240, 200));
  p.drawEllipse(QPointF(208, 76), 15, 15);

  // A corvid perched on a cartridge.
  p.setBrush(QColor(90, 90, 96));
  p.drawRoundedRect(QRectF(70, 140, 110, 58), 6, 6);
  p.setBrush(QColor(60, 60, 66));
  p.drawRect(QRectF(82, 190, 86, 12));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(84, 150, 82, 30));

  // The body is one outline from the beak tip over the head, back and tail, then along the belly
  // and back to the tip. The wing, eye and legs are painted after it so they land on top.
  QPainterPath bird;
  bird.moveTo(78, 92);       // beak tip
  bird.lineTo(96, 84);
  bird.cubicTo(100, 66, 126, 62, 134, 80);  // head
  bird.cubicTo(156, 88, 176, 104, 206, 132);  // back to the tail
  bird.lineTo(196, 138);
  bird.cubicTo(170, 132, 150, 138, 132, 142);  // belly
  bird.cubicTo(112, 140, 100, 120, 98, 100);
  bird.lineTo(78, 92);
  p.setBrush(QColor(16, 16, 24));
  p.drawPath(bird);
  p.setBrush(QColor(60, 64, 90));
  QPainterPath wing;
  wing.moveTo(118, 104);
  wing.cubicTo(140, 96, 170, 108, 190, 130);
  wing.cubicTo(160, 124, 136, 126, 120, 118);
  wing.closeSubpath();
  p.drawPath(wing);
  p.setBrush(QColor(240, 220, 80));
  p.drawEllipse(QPointF(112, 80), 3, 3);
  // The shapes so far use NoPen; the legs are plain lines, so they need a pen of their own to show
  // at all.
  p.setPen(QPen(QColor(16, 16, 24), 3));
  p.drawLine(QPointF(124, 140), QPointF(122, 148));
  p.drawLine(QPointF(142, 140), QPointF(144, 148));

  p.setPen(QColor(250, 250, 250));
  QFont title("Sans");
  title.setPixelSize(18);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 8, 242, 24), Qt::AlignCenter, "corvedit");
  QFont small("Sans");
  small.setPixelSize(10);
  p.setFont(small);
  p.drawText(QRect(0, 30, 242, 16), Qt::AlignCenter, "SNES Corvidforgeworks Development Kit");
  p.drawText(QRect(0, 202, 242, 16), Qt::AlignCenter, "65c816 disassembler and editor");
  return picture;
}

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle("About this Program");
  // Clearing the context help hint drops the "?" button from the title bar, which the dialog has
  // no use for.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* picture = new QLabel(this);
  picture->setPixmap(AboutPicture());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture);
  // With zero margins the layout's size is the label's, which is the pixmap's, and SetFixedSize
  // pins the dialog to it so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace corvedit

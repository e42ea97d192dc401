#include "shell/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace corvedit {
namespace {

const QColor kInk(32, 32, 32);
const QColor kPaper(255, 255, 255);
const QColor kFolder(232, 196, 72);
const QColor kBlue(40, 90, 200);
const QColor kGreen(30, 140, 60);
const QColor kRed(200, 40, 40);
const QColor kTag(250, 220, 120);

void Page(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(2, 14)}));
  p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
}

void Lens(QPainter& p) {
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(QColor(190, 225, 250));
  p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
  p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8.5, 8.5), QPointF(13, 13));
}

void Arrowhead(QPainter& p, QPointF tip, QPointF back, QColor color) {
  QPointF d = tip - back;
  QPointF n(-d.y(), d.x());
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(QPolygonF({tip, back + n * 0.6, back - n * 0.6}));
}

void Tag(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kTag);
  p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(5, 1), QPoint(11, 1), QPoint(11, 9), QPoint(5, 9)}));
  p.setBrush(kPaper);
  p.drawEllipse(QRect(3, 4, 2, 2));
}

void Cross(QPainter& p, QRectF r) {
  p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void Letters(QPainter& p, const QString& big, const QString& small, QColor color) {
  QFont font("Sans");
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRect(0, -1, 10, 13), Qt::AlignCenter, big);
  font.setPixelSize(7);
  font.setBold(false);
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(QRect(7, 8, 9, 8), Qt::AlignCenter, small);
}

void Draw(QPainter& p, ToolImage image) {
  switch (image) {
    case ToolImage::NewProject:  // New Project: a blank page with a star
      Page(p);
      p.setPen(QPen(kFolder.darker(130), 1.5));
      p.drawLine(QPointF(12, 9), QPointF(15.5, 12.5));
      p.drawLine(QPointF(15.5, 9), QPointF(12, 12.5));
      break;
    case ToolImage::OpenProject:  // Open Project: an opening folder
      p.setPen(kInk);
      p.setBrush(kFolder.darker(115));
      p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 13), QPoint(1, 13)}));
      p.setBrush(kFolder);
      p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(4, 7), QPoint(15, 7), QPoint(12, 13)}));
      break;
    case ToolImage::SaveProject:  // Save Project: a floppy disk
      p.setPen(kInk);
      p.setBrush(kBlue);
      p.drawRect(1, 1, 13, 13);
      p.setBrush(kPaper);
      p.drawRect(4, 1, 7, 5);
      p.setBrush(QColor(180, 180, 180));
      p.drawRect(4, 9, 7, 5);
      break;
    case ToolImage::RomInfo: {  // View Rom Info: an "i" in a blue circle
      p.setPen(kInk);
      p.setBrush(kBlue);
      p.drawEllipse(QRectF(0.5, 0.5, 14, 14));
      p.setPen(Qt::NoPen);
      p.setBrush(kPaper);
      p.drawRect(7, 6, 2, 6);
      p.drawRect(7, 3, 2, 2);
      break;
    }
    case ToolImage::ViewData: {  // View Data: a hex dump
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(0, 1, 15, 13);
      QFont font("Monospace");
      font.setPixelSize(6);
      p.setFont(font);
      p.setPen(kBlue);
      p.drawText(QRect(1, 2, 14, 6), Qt::AlignCenter, "0F A9");
      p.drawText(QRect(1, 8, 14, 6), Qt::AlignCenter, "3C 7E");
      break;
    }
    case ToolImage::ViewCode:  // View Code: an indented listing
      Page(p);
      p.setPen(kBlue);
      p.drawLine(4, 5, 8, 5);
      p.drawLine(6, 7, 11, 7);
      p.drawLine(6, 9, 10, 9);
      p.drawLine(4, 11, 9, 11);
      break;
    case ToolImage::Goto:  // Go to Address: an arrow into a marked line
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(9, 1, 6, 13);
      p.setPen(QPen(kGreen, 2));
      p.drawLine(QPointF(1, 7.5), QPointF(7, 7.5));
      Arrowhead(p, QPointF(11, 7.5), QPointF(7, 7.5), kGreen);
      break;
    case ToolImage::Find:  // Find: a magnifying glass
      Lens(p);
      break;
    case ToolImage::FindAgain:  // Find Again: the glass with a repeat arrow
      Lens(p);
      p.setPen(QPen(kGreen, 1.5));
      p.drawArc(QRectF(9, 0.5, 6, 6), 90 * 16, -270 * 16);
      Arrowhead(p, QPointF(12, 0.5), QPointF(10, 0.5), kGreen);
      break;
    case ToolImage::FollowJump: {  // Follow Jump: an arrow jumping over a gap
      QPainterPath path;
      path.moveTo(1.5, 13);
      path.cubicTo(2, 1, 12, 1, 12.5, 10);
      p.setPen(QPen(kBlue, 1.8));
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      Arrowhead(p, QPointF(12.5, 14.5), QPointF(12.5, 10), kBlue);
      break;
    }
    case ToolImage::FollowSubroutine:  // Follow Subroutine: an arrow down into a block
      p.setPen(kInk);
      p.setBrush(QColor(200, 220, 250));
      p.drawRect(5, 9, 10, 6);
      p.setPen(QPen(kBlue, 1.8));
      p.drawLine(QPointF(2, 1), QPointF(2, 6));
      p.drawLine(QPointF(2, 6), QPointF(7, 6));
      Arrowhead(p, QPointF(10, 6), QPointF(7, 6), kBlue);
      break;
    case ToolImage::ReturnFromSubroutine: {  // Return From Subroutine: a U-turn back up
      QPainterPath path;
      path.moveTo(12, 2);
      path.lineTo(12, 9);
      path.arcTo(QRectF(5, 6, 7, 7), 0, -180);
      p.setPen(QPen(kGreen, 1.8));
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      Arrowhead(p, QPointF(5, 3), QPointF(5, 7), kGreen);
      break;
    }
    case ToolImage::ClearCallTrace:  // Clear Call Trace Buffer: a stack with a red cross
      p.setPen(kInk);
      p.setBrush(QColor(200, 220, 250));
      for (int y = 3; y <= 12; y += 3) p.drawRect(1, y, 10, 2);
      Cross(p, QRectF(9, 8, 6, 6));
      break;
    case ToolImage::IncrementCode:  // Increment Code: a green plus
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawRect(6, 2, 4, 12);
      p.drawRect(2, 6, 12, 4);
      break;
    case ToolImage::DecrementCode:  // Decrement Code: a red minus
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawRect(2, 6, 12, 4);
      break;
    case ToolImage::AddLabel:  // Add Label: a tag with a plus
      Tag(p);
      p.setPen(QPen(kGreen, 2));
      p.drawLine(QPointF(12, 9), QPointF(12, 15));
      p.drawLine(QPointF(9, 12), QPointF(15, 12));
      break;
    case ToolImage::ModifyLabel:  // Modify Label: a tag with a pencil
      Tag(p);
      p.setPen(QPen(QColor(90, 60, 30), 2.5, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(8, 15), QPointF(15, 8));
      p.setPen(QPen(kInk, 1));
      p.drawPoint(7, 15);
      break;
    case ToolImage::DestroyLabel:  // Destroy Label: a tag with a red cross
      Tag(p);
      Cross(p, QRectF(9.5, 9.5, 5, 5));
      break;
    case ToolImage::AFlag16:  // A flag 16 bits
      Letters(p, "A", "16", kBlue);
      break;
    case ToolImage::XFlag16:  // X flag 16 bits
      Letters(p, "X", "16", kBlue);
      break;
    case ToolImage::Help: {  // Help: a question mark in a circle
      p.setPen(kInk);
      p.setBrush(QColor(250, 230, 110));
      p.drawEllipse(QRectF(0.5, 0.5, 14, 14));
      QFont font("Sans");
      font.setPixelSize(12);
      font.setBold(true);
      p.setFont(font);
      p.setPen(kInk);
      p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "?");
      break;
    }
    default:
      break;
  }
}

}  // namespace

QPixmap ToolbarImage(ToolImage image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  Draw(painter, image);
  return pixmap;
}

}  // namespace corvedit

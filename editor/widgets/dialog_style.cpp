#include "widgets/dialog_style.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace corvedit {

void ApplyDialogGrey(QWidget* dialog) {
  const QColor grey = QColor::fromRgb(kDialogGrey);
  QPalette palette = dialog->palette();
  palette.setColor(QPalette::Window, grey);
  palette.setColor(QPalette::Button, grey);
  dialog->setPalette(palette);
  dialog->setAutoFillBackground(true);
}

QFont DialogFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace corvedit

// "About this Program": the program's picture, closed with Esc or the close box.
#pragma once

#include <QDialog>
#include <QPixmap>

namespace corvedit {

// The 242 x 222 picture of the About dialog, drawn in code.
QPixmap AboutPicture();

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* owner);
};

}  // namespace corvedit

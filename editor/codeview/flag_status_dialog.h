// "Flag Status": asks for the register widths to note at the top line of the Code view.
// exec() gives -1 for Cancel (also Escape or the close box), else bit 0 set for A at 8 bits
// and bit 1 set for X at 8 bits.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace corvedit {

class FlagStatusDialog : public QDialog {
  Q_OBJECT

 public:
  // a8, x8: the widths the radio buttons start with (true = 8 bits).
  FlagStatusDialog(bool a8, bool x8, QWidget* owner);

  void reject() override;

 private:
  void CreateWidgets(bool a8, bool x8);
  void ConnectWidgets();

  QRadioButton* m_a8 = nullptr;
  QRadioButton* m_a16 = nullptr;
  QRadioButton* m_x8 = nullptr;
  QRadioButton* m_x16 = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace corvedit
